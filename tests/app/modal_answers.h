// Answers the modal windows that the form opens, as a user would, while the code under test
// waits in their event loops: message boxes are read and closed, the save dialog is given a
// name or cancelled, the progress dialog lets its held worker go or is cancelled, and any other
// dialog is noted and closed, or handed once to the test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>

#include "run_with_progress.h"

namespace kinevar::test {

struct SaveDialogSeen {
    QString title;
    QStringList filters;
    QString selectedFilter;
    bool confirmsOverwrite = true;
    QString folder;  // where it opened
};

class ModalAnswers {
public:
    QString saveAs;               // typed into the save dialog; empty: the dialog is cancelled
    bool cancelProgress = false;  // press "Annuler" as soon as the progress dialog shows
    // The button of a message box to press, by its text; empty, or not there: its first button.
    QString press;
    // Given any other dialog once, to fill and close; unset, the dialog is cancelled.
    std::function<void(QDialog&)> otherDialog;

    QStringList messages;  // texts of the message boxes, in order
    QList<SaveDialogSeen> saveDialogs;
    QStringList progressLabels;  // one per progress dialog
    QStringList otherDialogs;    // titles of any other dialog

    // The workers started meanwhile wait at their first progress report until their progress
    // dialog has been answered: whatever the machine's load, a run is never over before its
    // dialog is seen, and "Annuler" always finds it running.
    explicit ModalAnswers(QWidget* mainWindow) : mainWindow_(mainWindow) {
        holdWorkersAtFirstReport(true);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    ~ModalAnswers() { holdWorkersAtFirstReport(false); }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

private:
    void answer() {
        QSet<QObject*> visible;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == mainWindow_ || !window->isVisible()) continue;
            visible.insert(window);
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                messages << box->text();
                QAbstractButton* chosen = box->buttons().value(0);
                for (QAbstractButton* button : box->buttons())
                    if (!press.isEmpty() && button->text() == press) chosen = button;
                chosen->click();
            } else if (seen_.contains(window)) {
                continue;  // already answered, still closing
            } else if (auto* files = qobject_cast<QFileDialog*>(window)) {
                seen_.insert(window);
                answerSaveDialog(*files);
            } else if (auto* progress = qobject_cast<QProgressDialog*>(window)) {
                seen_.insert(window);
                progressLabels << progress->labelText();
                if (cancelProgress)
                    progress->findChild<QPushButton*>()->click();
                else
                    releaseHeldWorker();
            } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
                otherDialogs << dialog->windowTitle();
                if (!otherDialog) {
                    dialog->reject();
                    continue;
                }
                seen_.insert(window);
                otherDialog(*dialog);
            }
        }
        seen_.intersect(visible);  // a later window may reuse the address of a closed one
    }

    void answerSaveDialog(QFileDialog& files) {
        saveDialogs << SaveDialogSeen{
            files.windowTitle(), files.nameFilters(), files.selectedNameFilter(),
            !files.testOption(QFileDialog::DontConfirmOverwrite), files.directory().absolutePath()};
        if (saveAs.isEmpty()) return files.reject();
        // The dialog's own name field: selectFile() would only change directory (see the notes).
        auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(saveAs);
        QTest::keyClick(name, Qt::Key_Return);
    }

    QWidget* mainWindow_;
    QTimer timer_;
    QSet<QObject*> seen_;  // windows answered that may still be visible
};

}  // namespace kinevar::test
