#pragma once
// The graphics window's picture: a QImage that the program draws into from
// its own thread, and that a window copies from at its own pace. Drawing never
// waits for the window, so a run that draws a million points is not slowed by
// repainting.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/ui.hpp"

namespace kestro::window {

class GraphicsCanvas final : public ui::GraphicsWindow {
public:
    // One text cell; 40 rows x 105 columns then give 840 x 640 pixels.
    static constexpr int cellWidth = 8;
    static constexpr int cellHeight = 16;
    // The plots' screen areas reach to these pixel sizes.
    static constexpr int minimumWidth = 767;
    static constexpr int minimumHeight = 557;

    // `lineEcho`, when given, also receives the lines written to the window
    // (a run without a display still shows its progress).
    GraphicsCanvas(int rows, int columns, std::ostream* lineEcho = nullptr);
    ~GraphicsCanvas() override;

    void setViewport(int left, int top, int right, int bottom) override;
    void setWindow(double xLow, double yLow, double xHigh, double yHigh) override;
    void clearViewport() override;
    void setColour(ui::Colour colour) override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void rectangle(double x1, double y1, double x2, double y2, bool filled) override;
    void ellipse(double x1, double y1, double x2, double y2, bool filled) override;
    void textAt(int row, int column, std::string_view text) override;
    void writeLine(std::string_view line) override;

    QSize size() const { return m_image.size(); }
    int textRows() const { return m_textRows; }
    int textColumns() const { return m_textColumns; }

    // Copies the part drawn since the last call into `target` and returns
    // that part; empty when nothing was drawn. A target of another size
    // (a null image at first) becomes a whole copy.
    QRect copyChangesInto(QImage& target);
    // The text written to the window, row by row: blanks at the ends of rows
    // and empty rows below the last written one left out; a cell that
    // drawing has covered reads as a blank.
    std::vector<std::string> textLines() const;
    bool hasChanges() const;
    QImage snapshot();
    // Saves the picture as a PNG file at `path`, replaced as every output is
    // (files::ReplacingFile: never through a FIFO, a folder or another
    // user's link); the reason when it was not saved.
    std::optional<std::string> savePng(const std::string& path);

private:
    struct PixelPoint {
        double x = 0.0;
        double y = 0.0;
    };
    PixelPoint toPixel(double x, double y) const;
    QRect pixelRectangle(double x1, double y1, double x2, double y2, bool& valid) const;
    void ensurePainter();
    void endPainter();
    void markDrawn(const QRect& pixels);
    void drawTextCells(int row, int column, std::string_view text);
    const QImage& glyph(char character, QRgb colour);
    void placeText(std::string_view text);
    void newLine();

    mutable std::mutex m_mutex;
    QImage m_image;
    QPainter m_painter;
    QFont m_font;
    int m_fontAscent = 0;
    bool m_fontReady = false;
    // One cell's picture per character and colour: shaping text costs far
    // more than copying a cell, and a progress line is rewritten per point.
    std::unordered_map<std::uint64_t, QImage> m_glyphs;
    std::ostream* m_lineEcho;

    QRect m_viewport;
    bool m_hasWorld = false;
    double m_xLow = 0.0, m_yLow = 0.0, m_xHigh = 1.0, m_yHigh = 1.0;
    QColor m_colour{255, 255, 255};
    PixelPoint m_pen;
    QRect m_dirty;

    int m_textRows;
    int m_textColumns;
    int m_cursorRow = 1;
    int m_cursorColumn = 1;
    bool m_lineOpen = false;
    // What each text cell shows, so a progress line rewritten at every point
    // repaints only the characters that changed; 0 marks a cell that
    // drawing has touched.
    int m_cellColumns;
    std::vector<char> m_cellText;
    std::vector<QRgb> m_cellColour;
};

}  // namespace kestro::window
