#pragma once
// The workbench's picture box `m_variogramPlot`: it keeps the last plot scene,
// paints it into an image at its own size and blits that. In cross-hair mode
// it reports the pointer in the plot's own coordinates. A screen reader meets
// it as an image described by the scene.
#include <optional>

#include <QImage>
#include <QWidget>

#include "frontend/common/services/described_picture.hpp"
#include "frontend/workbench/plot/plot_scene.hpp"

namespace kestro::workbench {

class VariogramPlot : public frontend::DescribedPicture {
    Q_OBJECT
public:
    explicit VariogramPlot(QWidget* parent = nullptr);

    void setScene(const PlotScene& scene);
    const PlotScene& scene() const { return m_scene; }
    // What the picture shows now, for copying and tests.
    const QImage& image() const { return m_image; }

    void setCrossHair(bool on);
    bool crossHair() const { return m_crossHair; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The pointer in distance and semivariance, while in cross-hair mode.
    void pointerMoved(double distance, double semivariance);
    void buttonReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void repaintImage();

    PlotScene m_scene;
    QImage m_image;
    bool m_crossHair = false;
};

// The legend strip `m_legend`: the pair-count colours of the last scene.
class PairLegend : public QWidget {
    Q_OBJECT
public:
    explicit PairLegend(QWidget* parent = nullptr);
    void setScene(const PlotScene& scene);
    // Blank until the first plot is drawn.
    void clear();
    const QImage& image() const { return m_image; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void repaintImage();

    std::optional<PlotScene> m_scene;
    QImage m_image;
};

}  // namespace kestro::workbench
