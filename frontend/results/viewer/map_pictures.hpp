#pragma once
// The widgets that show a map and a legend strip: each only blits its
// backing store, painted again when its size changes. A screen reader meets
// a map as an image, described by the viewer.
#include <QWidget>

#include "frontend/common/services/described_picture.hpp"
#include "frontend/results/viewer/map_canvas.hpp"

namespace kestro::frontend {

class MapPicture : public DescribedPicture {
    Q_OBJECT
public:
    explicit MapPicture(QWidget* parent = nullptr);

    MapCanvas& canvas() { return m_canvas; }
    const QImage& image() const { return m_canvas.image(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MapCanvas m_canvas;
};

class LegendStrip : public QWidget {
    Q_OBJECT
public:
    explicit LegendStrip(QWidget* parent = nullptr);

    void setColours(const ColourTable& colours);
    const QImage& image() const { return m_image; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void repaintImage();

    ColourTable m_colours = ColourTable::computed();
    bool m_haveColours = false;
    QImage m_image;
};

}  // namespace kestro::frontend
