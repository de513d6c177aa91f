#include "plot/figures_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "report/figure_table.h"

namespace kinevar {
namespace {

QLabel* cell(const std::string& text, Qt::Alignment alignment, bool bold = false) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QWidget* sectionBox(const FigureSection& section) {
    if (section.rows.empty()) {  // a note
        auto* note = new QLabel(QString::fromStdString(section.title));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: #555; font-style: italic;"));
        return note;
    }
    auto* box = new QGroupBox(QString::fromStdString(section.title));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    int row = 0;
    for (std::size_t c = 0; c < section.columns.size(); ++c)
        grid->addWidget(cell(section.columns[c], Qt::AlignRight, true), row, int(c) + 1);
    if (!section.columns.empty()) ++row;
    for (const FigureRow& figure : section.rows) {
        grid->addWidget(cell(figure.label, Qt::AlignLeft), row, 0);
        for (std::size_t c = 0; c < figure.values.size(); ++c)
            grid->addWidget(cell(figure.values[c], Qt::AlignRight), row, int(c) + 1);
        grid->addWidget(cell(figure.unit, Qt::AlignLeft), row, int(figure.values.size()) + 1);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    return box;
}

}  // namespace

FiguresPanel::FiguresPanel(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(6, 6, 6, 6);
}

void FiguresPanel::showRun(const RunPlot& run) {
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const FigureSection& section :
         figureTable(*run.results, run.figures, run.model.has_value())) {
        QWidget* box = sectionBox(section);
        layout_->addWidget(box);
        // Shown now: in a panel already on screen, Qt would show it only on the next turn of the
        // event loop, and the size asked for right after this run would leave it out.
        box->show();
    }
    layout_->addStretch(1);
}

}  // namespace kinevar
