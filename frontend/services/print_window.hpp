#pragma once
// Printing a window as it looks on the screen.
class QPrinter;
class QWidget;

namespace kestro::frontend {

// Prints `window`'s picture on one page of `printer`, as large as the page
// allows without distorting it; false when the printer cannot print.
bool printWindow(QWidget* window, QPrinter& printer);

}  // namespace kestro::frontend
