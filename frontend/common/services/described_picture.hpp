#pragma once
// A widget showing a picture (a result map, the variogram plot) that a screen
// reader meets as an image, where a plain widget is a filler with nothing to
// say: named by what it shows, described by what a sighted user reads from it.
#include <QString>
#include <QWidget>

namespace kestro::frontend {

class DescribedPicture : public QWidget {
    Q_OBJECT
public:
    explicit DescribedPicture(QWidget* parent = nullptr);

    // What the picture shows now. Set only when it differs, so that a
    // listening reader hears each change once.
    void describe(const QString& description);
};

}  // namespace kestro::frontend
