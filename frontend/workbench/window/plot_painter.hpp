#pragma once
// Paints a variogram plot scene and the pair-count legend into images.
#include <QFont>
#include <QImage>

namespace kestro::workbench {

struct PlotScene;

// The picture on white: axes and ticks in black, labels, the lag classes'
// discs in their colours with black rims, the model curve in blue.
QImage paint_plot(const PlotScene& scene, QSize size, const QFont& font);

// The 255 legend colours side by side across the image, the last one just
// beyond its right edge.
QImage paint_legend(const PlotScene& scene, QSize size);

}  // namespace kestro::workbench
