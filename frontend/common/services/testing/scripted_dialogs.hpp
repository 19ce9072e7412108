#pragma once
// Dialogs for tests: every message and question is recorded, questions and
// file dialogs take the answers queued beforehand, and nothing ever blocks.
// A question or file dialog without a queued answer fails the test and gets
// No, Cancel or a cancelled dialog.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QPrinter>
#include <gtest/gtest.h>

#include "frontend/common/services/dialogs.hpp"

namespace kestro::frontend::testing {

class ScriptedDialogs final : public Dialogs {
public:
    struct FileRequest {
        QString title;
        QString initialName;
        bool save = false;
        QString filter;
    };

    // Everything shown, in order: messages as they are, questions with "? " before them.
    std::vector<std::string> shown;
    std::vector<FileRequest> fileRequests;
    std::deque<bool> answers;                  // Yes or OK: true
    std::deque<std::optional<QString>> files;  // nothing: cancelled
    // Print dialogs: nothing cancels, an empty name keeps the printer as it
    // came (with no printer installed, printing then fails), a name prints
    // into that PDF file.
    std::deque<std::optional<QString>> printers;
    int printDialogs = 0;

    void message(QWidget*, const QString& text) override { shown.push_back(text.toStdString()); }
    bool askYesNo(QWidget*, const QString& text) override { return answer(text); }
    bool askOkCancel(QWidget*, const QString& text) override { return answer(text); }
    std::optional<QString> openFileName(QWidget*, const QString& title, const QString& initialName,
                                        const QString& filter) override {
        return file({title, initialName, false, filter});
    }
    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& initialName,
                                        const QString& filter) override {
        return file({title, initialName, true, filter});
    }

    bool choosePrinter(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        if (printers.empty()) {
            ADD_FAILURE() << "unanswered print dialog";
            return false;
        }
        const std::optional<QString> choice = printers.front();
        printers.pop_front();
        if (!choice) return false;
        if (!choice->isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(*choice);
        }
        return true;
    }

    // The messages and questions shown so far, then forgets them.
    std::vector<std::string> take() { return std::exchange(shown, {}); }

private:
    bool answer(const QString& text) {
        shown.push_back("? " + text.toStdString());
        if (answers.empty()) {
            ADD_FAILURE() << "unanswered question: " << text.toStdString();
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::optional<QString> file(FileRequest request) {
        fileRequests.push_back(request);
        if (files.empty()) {
            ADD_FAILURE() << "unanswered file dialog: " << request.title.toStdString();
            return std::nullopt;
        }
        const bool chosen = files.front().has_value();
        const QString name = files.front().value_or(QString());
        files.pop_front();
        if (!chosen) return std::nullopt;
        return name;
    }
};

}  // namespace kestro::frontend::testing
