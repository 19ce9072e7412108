#pragma once
// The one way the forms program shows message boxes, questions and file
// dialogs, so that tests can answer them instead of a person.
#include <optional>

#include <QString>

class QPrinter;
class QWidget;

namespace kestro::frontend {

// Title of every message box and question of the forms program.
inline constexpr const char* kProgramTitle = "Kestro";

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool askOkCancel(QWidget* parent, const QString& text) = 0;
    // File dialogs opening on `initialName`, listing the files that `filter`
    // matches (such as "*.txt"; empty for every file); nothing when the user cancels.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title, const QString& initialName,
                                                const QString& filter = QString()) = 0;
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& initialName,
                                                const QString& filter = QString()) = 0;
    // The print dialog for `printer`; false when the user cancels.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
};

// The real dialogs: Qt's modal message boxes and file dialogs.
class QtDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    bool askOkCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title, const QString& initialName,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title, const QString& initialName,
                                        const QString& filter) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
};

}  // namespace kestro::frontend
