#pragma once
// Printing a window on one page.
class QPrinter;
class QWidget;

namespace kestro::frontend {

// How the window reaches the page.
enum class PrintedAs {
    // Drawn again at the printer's resolution: sharp text and lines.
    Drawn,
    // Its picture on the screen, scaled: for drawings made in invert mode,
    // which a printer's paint engine cannot draw.
    ScreenPicture,
};

// Prints `window` on one page of `printer`, as large as the page allows
// without distorting it; false when the printer cannot print.
bool printWindow(QWidget* window, QPrinter& printer, PrintedAs as = PrintedAs::Drawn);

}  // namespace kestro::frontend
