#pragma once
// The splash's artwork: a small kriged map with its data points, drawn at start.
#include <QImage>
#include <QSize>

namespace kestro::frontend {

QImage splashArtwork(QSize size);

}  // namespace kestro::frontend
