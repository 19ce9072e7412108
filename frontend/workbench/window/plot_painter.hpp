#pragma once
// Paints a variogram plot scene and the pair-count legend into images.
#include <QFont>
#include <QImage>

namespace kestro::workbench {

struct PlotScene;

// The picture on white: axes and ticks in black, labels, the lag classes'
// discs in their colours with black rims, the model curve in blue.
QImage paintPlot(const PlotScene& scene, QSize size, const QFont& font);

// The font of the plot's labels: `font`, unless the picture is too short for
// it below a label (the margin under the distance axis is one semivariance
// step, the labels start half a step below the axis): then a smaller one
// whose digits fit, down to a floor.
QFont plotLabelFont(const PlotScene& scene, const QImage& image, const QFont& font);

// The 255 legend colours side by side across the image, the last one just
// beyond its right edge.
QImage paintLegend(const PlotScene& scene, QSize size);

}  // namespace kestro::workbench
