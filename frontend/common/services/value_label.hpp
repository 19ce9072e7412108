#pragma once
// A label that shows a value (a fit's outcome, a bound flag, a legend's
// end, a pointer read-out): a screen reader hears its caption with the value
// it shows ("Fit status: Solution converged", "Most pairs: 7892"), the name
// following the text as it changes, and is told of each change.
#include <QLabel>
#include <QString>

namespace kestro::frontend {

class ValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(const QString& caption, QWidget* parent = nullptr);

    const QString& caption() const { return m_caption; }
    // A new caption (a parameter row renamed for another model); a listening
    // reader is told.
    void setCaption(const QString& caption);
    // What a reader hears: the caption, then the text shown, if any.
    QString heardName() const;

private:
    QString m_caption;
};

}  // namespace kestro::frontend
