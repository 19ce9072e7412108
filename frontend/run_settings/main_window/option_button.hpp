#pragma once
// An option button whose group the window manages: options of one frame
// exclude each other by the window's rules, and the choice of prediction
// area, which spans frames, may be left with none selected. A click on a
// selected option leaves it selected. A screen reader meets it as an option
// button all the same.
#include <QRadioButton>

namespace kestro::frontend {

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};

}  // namespace kestro::frontend
