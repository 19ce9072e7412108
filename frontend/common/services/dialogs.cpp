/*
 * Puts the program's messages, questions and choices to the user through Qt's modal dialogs, each
 * call returning only once its dialog is closed, and reduces the answers to a bool or an optional
 * name.
 */
#include "frontend/common/services/dialogs.hpp"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace kestro::frontend {

namespace {

// Qt's file dialogs return an empty string on cancel, which becomes nullopt here, so a name that
// is present is never empty.
std::optional<QString> chosen(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return name;
}

}  // namespace

void QtDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kProgramTitle, text, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(QWidget* parent, const QString& text) {
    // Only Yes gives true; dismissing the box with Escape counts as No.
    return QMessageBox::question(parent, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, kProgramTitle, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

std::optional<QString> QtDialogs::openFileName(QWidget* parent, const QString& title, const QString& initialName,
                                               const QString& filter) {
    return chosen(QFileDialog::getOpenFileName(parent, title, initialName, filter));
}

std::optional<QString> QtDialogs::saveFileName(QWidget* parent, const QString& title, const QString& initialName,
                                               const QString& filter) {
    return chosen(QFileDialog::getSaveFileName(parent, title, initialName, filter));
}

bool QtDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
    // The dialog works on the caller's printer, so the settings accepted there are in `printer`
    // when this returns true.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kestro::frontend
