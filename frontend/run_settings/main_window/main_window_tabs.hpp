#pragma once
// The three tabs of the main window, their controls made with their start
// texts, states and tooltips and laid out in their framed groups.
class QWidget;

namespace kestro::frontend {

struct MainWindowControls;

QWidget* buildFilesTab(MainWindowControls& c);
QWidget* buildKrigingTab(MainWindowControls& c);
QWidget* buildVariogramTab(MainWindowControls& c);

}  // namespace kestro::frontend
