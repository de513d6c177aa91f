#include "form_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string_view>
#include <vector>

#include "dialog_units.h"
#include "form_template.h"
#include "group_frame.h"
#include "model/case_fields.h"
#include "picture_control.h"

namespace kinevar {
namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QLabel* addLabel(QWidget& form, const DialogUnits& units, std::string_view text,
                 const DluRect& rect, const QString& name) {
    auto* label = new QLabel(qText(text), &form);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(units.toPixels(rect));
    return label;
}

// An input that no model reads is greyed, label and field; both say so, and what the input is
// where its label does not.
void explainInput(const InputField& input, QLabel& label, QLineEdit& edit) {
    const bool read = input.readers != InputReaders::NoModel;
    const QString tip = fieldToolTip(input);
    for (QWidget* widget : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&edit)}) {
        widget->setToolTip(tip);
        widget->setEnabled(read);
    }
}

// Buttons and edits take the focus in the order they are created, so they are built last, in
// tab order.
void addFocusableControls(QWidget& form, const DialogUnits& units, FormWidgets& widgets) {
    const auto fields = formFields();
    widgets.edits.assign(fields.size(), nullptr);
    for (int id : formTabOrder()) {
        for (const FormButton& button : formButtons()) {
            if (button.controlId != id) continue;
            auto* push = new QPushButton(qText(button.caption), &form);
            push->setAutoDefault(false);  // the form has no default button: Enter never clicks
            push->setDefault(false);
            push->setGeometry(units.toPixels(button.rect));
            if (id == kCalculateControl) {
                push->setObjectName(QStringLiteral("calculateButton"));
                widgets.calculate = push;
            } else if (id == kMeshModelControl) {
                push->setObjectName(QStringLiteral("meshModelButton"));
                widgets.meshModel = push;
            } else if (id == kSweepControl) {
                push->setObjectName(QStringLiteral("sweepButton"));
                widgets.sweep = push;
            } else {
                push->setObjectName(QStringLiteral("cancelButton"));
                widgets.cancel = push;
            }
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].controlId != id) continue;
            auto* edit = new QLineEdit(&form);
            edit->setObjectName(qText(fields[i].key));
            edit->setGeometry(units.toPixels(fields[i].rect));
            widgets.edits[i] = edit;
        }
    }
}

}  // namespace

QString fieldToolTip(const InputField& input) {
    QString tip = qText(input.key);
    if (!input.help.empty()) tip += QStringLiteral(" : ") + qText(input.help);
    if (input.readers != InputReaders::EveryModel)
        tip += QStringLiteral(" ; ") + QString::fromStdString(readersText(input)) +
               (input.readers == InputReaders::NoModel
                    ? QStringLiteral(" (gardée dans les fichiers de cas)")
                    : QString());
    return tip + QLatin1Char('.');
}

FormWidgets buildFormWidgets(QWidget& form, const DialogUnits& units) {
    // Group boxes first, so that everything inside them lies above them.
    for (const FormGroup& group : formGroups()) {
        auto* frame = new GroupFrame(qText(group.caption), &form);
        frame->setGeometry(units.toPixels(group.rect));
    }
    for (const FormPicture& picture : formPictures()) makePictureControl(&form, picture, units);
    for (const FormStaticText& text : formStaticTexts())
        addLabel(form, units, text.text, text.rect, QStringLiteral("caption"));
    std::vector<QLabel*> labels;
    for (const FormField& field : formFields()) {
        const InputField* input = findInputField(field.key);
        labels.push_back(addLabel(form, units, input->label, field.labelRect,
                                  QStringLiteral("label_") + qText(field.key)));
    }
    FormWidgets widgets;
    addFocusableControls(form, units, widgets);
    const auto fields = formFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        explainInput(*findInputField(fields[i].key), *labels[i], *widgets.edits[i]);
    return widgets;
}

}  // namespace kinevar
