#pragma once
// The main settings window. Closing it ends the program.
#include <QMainWindow>

namespace kestro::frontend {

class ProgramState;

class kriging_form : public QMainWindow {
    Q_OBJECT
public:
    explicit kriging_form(ProgramState& state);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ProgramState& m_state;
};

}  // namespace kestro::frontend
