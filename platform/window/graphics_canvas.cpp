/*
 * Draws lines, shapes and text into an in-memory picture and hands out copies of it or of its
 * changed part. Coordinates pass through the viewport and window mapping to pixels, and a painter
 * begun on demand draws them. Beside the pixels, a grid remembers the character and colour of each
 * text cell, so repeated text costs little; drawing over a cell must therefore reset its entry.
 * Drawing also widens m_dirty, which copyChangesInto empties. Public methods that touch this state
 * take m_mutex, and the private helpers expect it to be held already.
 */
#include "platform/window/graphics_canvas.hpp"

#include <QBuffer>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/files/open_failure.hpp"
#include "platform/files/replacing_file.hpp"
#include "platform/window/palette.hpp"

namespace kestro::window {

namespace {
// Far beyond any window, close enough to zero that int conversion is safe.
constexpr double pixelLimit = 1.0e6;
// Text sizes beyond this are no window.
constexpr int maximumTextSize = 1000;
constexpr int fontPixelSize = 13;
// A few colours of the printable characters.
constexpr std::size_t glyphCacheLimit = 4096;
const QColor background(0, 0, 0);

// Rounds halves upward, so 2.5 becomes 3 and -2.5 becomes -2. Callers rule out NaN first, because
// clamping does not remove it and its conversion to int is undefined.
int toPixelInteger(double value) {
    return static_cast<int>(std::floor(std::clamp(value, -pixelLimit, pixelLimit) + 0.5));
}

// Cuts the segment to the box (Liang-Barsky) in floating point, so a far-away
// end point keeps the line's direction; false when nothing is inside.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& box) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double entering = 0.0;
    double leaving = 1.0;
    // Each index stands for one edge: left, right, top, bottom. A negative p means the line enters
    // across that edge, a positive one that it leaves. From (-10, 5) to (10, 5) in a box from 0 to
    // 8 across and 0 to 10 down, entering becomes 0.5 and leaving 0.9, so x runs from 0 to 8.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left(), box.right() - x0, y0 - box.top(), box.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge never crosses it: it is wholly outside when q is
        // negative, else the edge sets no limit. Skipping it also avoids a division by zero.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            entering = std::max(entering, t);
        } else {
            leaving = std::min(leaving, t);
        }
    }
    if (entering > leaving) return false;
    // The new start waits in locals because the new end is still worked out from the old x0 and
    // y0.
    const double startX = x0 + entering * dx;
    const double startY = y0 + entering * dy;
    x1 = x0 + leaving * dx;
    y1 = y0 + leaving * dy;
    x0 = startX;
    y0 = startY;
    return true;
}
}  // namespace

GraphicsCanvas::GraphicsCanvas(int rows, int columns, std::ostream* lineEcho)
    : m_lineEcho(lineEcho),
      m_textRows(std::clamp(rows, 1, maximumTextSize)),
      m_textColumns(std::clamp(columns, 1, maximumTextSize)) {
    // The picture may be larger than the requested text size, so the cell grid can have more
    // columns and rows than m_textColumns and m_textRows.
    const int width = std::max(minimumWidth, m_textColumns * cellWidth);
    const int height = std::max(minimumHeight, m_textRows * cellHeight);
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(background);
    m_viewport = m_image.rect();
    m_dirty = m_image.rect();
    // Rounded up so that a cell cut by the picture's edge has an entry too; with cells 8 pixels
    // wide, 100 pixels would need 13 columns.
    m_cellColumns = (width + cellWidth - 1) / cellWidth;
    const int cellRows = (height + cellHeight - 1) / cellHeight;
    // A blank stands for a cell showing plain background, while 0 marks one whose pixels were
    // drawn over and whose content is unknown.
    m_cellText.assign(static_cast<std::size_t>(m_cellColumns * cellRows), ' ');
    m_cellColour.assign(m_cellText.size(), background.rgb());
}

// The painter must end before the image it draws on is destroyed.
GraphicsCanvas::~GraphicsCanvas() { endPainter(); }

// Call this before using m_painter. Ending a painter loses its settings, so the hint, clip and
// font are given again at each begin, while the font itself is prepared once.
void GraphicsCanvas::ensurePainter() {
    if (m_painter.isActive()) return;
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setClipRect(m_viewport);
    // Fonts need the GUI application; without one, text is left out rather
    // than taking the program down.
    if (!m_fontReady && QGuiApplication::instance() != nullptr) {
        m_font = QFont(QStringLiteral("DejaVu Sans Mono"));
        m_font.setStyleHint(QFont::TypeWriter);
        m_font.setPixelSize(fontPixelSize);
        m_font.setKerning(false);
        const QFontMetricsF metrics(m_font);
        // Every character advances exactly one cell, so text placed by
        // column lines up with what is drawn by pixel.
        m_font.setLetterSpacing(QFont::AbsoluteSpacing,
                                cellWidth - metrics.horizontalAdvance(QLatin1Char('M')));
        const QFontMetrics cellMetrics(m_font);
        // Centres the font's height in the cell and gives the baseline: a cell 20 high and a font
        // 16 high with ascent 12 would give 2 + 12 = 14.
        m_fontAscent = (cellHeight - cellMetrics.height()) / 2 + cellMetrics.ascent();
        m_fontReady = true;
    }
    if (m_fontReady) m_painter.setFont(m_font);
}

void GraphicsCanvas::endPainter() {
    if (m_painter.isActive()) m_painter.end();
}

// Takes the pixels a drawing may have touched, edges included. Resetting the cells to 0 forces the
// next text there to be drawn, even if it repeats the old characters; otherwise it would be
// skipped and stay hidden under the drawing. Cutting to the image keeps the cell indices in range.
void GraphicsCanvas::markDrawn(const QRect& pixels) {
    const QRect touched = pixels & m_viewport & m_image.rect();
    if (touched.isEmpty()) return;
    m_dirty |= touched;
    for (int row = touched.top() / cellHeight; row <= touched.bottom() / cellHeight; ++row) {
        for (int column = touched.left() / cellWidth; column <= touched.right() / cellWidth; ++column) {
            m_cellText[static_cast<std::size_t>(row * m_cellColumns + column)] = 0;
        }
    }
}

// Until setWindow is called, coordinates are pixel offsets from the viewport's top left with y
// downward; afterwards y grows upward. With a viewport from (65, 15) to (460, 475) and a window
// from (-10, -0.1) to (110, 1.3), the point (0, 0) lands near pixel (97.9, 442.1).
GraphicsCanvas::PixelPoint GraphicsCanvas::toPixel(double x, double y) const {
    if (!m_hasWorld) return {m_viewport.left() + x, m_viewport.top() + y};
    // A window of no width maps everything onto its low edge.
    const double xScale =
        m_xHigh != m_xLow ? (m_viewport.right() - m_viewport.left()) / (m_xHigh - m_xLow) : 0.0;
    const double yScale =
        m_yHigh != m_yLow ? (m_viewport.bottom() - m_viewport.top()) / (m_yHigh - m_yLow) : 0.0;
    return {m_viewport.left() + (x - m_xLow) * xScale, m_viewport.bottom() - (y - m_yLow) * yScale};
}

// The corners may come in any order. Both rounded edges belong to the result, so it is at least
// one pixel wide and high: 10.2 and 12.6 give columns 10 to 13.
QRect GraphicsCanvas::pixelRectangle(double x1, double y1, double x2, double y2, bool& valid) const {
    const PixelPoint first = toPixel(x1, y1);
    const PixelPoint second = toPixel(x2, y2);
    valid = std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(second.x) &&
            std::isfinite(second.y);
    if (!valid) return {};
    const int left = toPixelInteger(std::min(first.x, second.x));
    const int right = toPixelInteger(std::max(first.x, second.x));
    const int top = toPixelInteger(std::min(first.y, second.y));
    const int bottom = toPixelInteger(std::max(first.y, second.y));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void GraphicsCanvas::setViewport(int left, int top, int right, int bottom) {
    std::lock_guard lock(m_mutex);
    m_viewport = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                       QPoint(std::max(left, right), std::max(top, bottom)));
    // A painter already active keeps its old clip unless told; an inactive one gets the new clip
    // in ensurePainter.
    if (m_painter.isActive()) m_painter.setClipRect(m_viewport);
}

void GraphicsCanvas::setWindow(double xLow, double yLow, double xHigh, double yHigh) {
    std::lock_guard lock(m_mutex);
    // One value that is not finite rejects the whole call and leaves the earlier mapping in force.
    // Low and high may be swapped, which mirrors the picture.
    if (!(std::isfinite(xLow) && std::isfinite(yLow) && std::isfinite(xHigh) && std::isfinite(yHigh))) {
        return;
    }
    m_hasWorld = true;
    m_xLow = xLow;
    m_yLow = yLow;
    m_xHigh = xHigh;
    m_yHigh = yHigh;
}

void GraphicsCanvas::clearViewport() {
    std::lock_guard lock(m_mutex);
    ensurePainter();
    m_painter.fillRect(m_viewport, background);
    markDrawn(m_viewport);
}

void GraphicsCanvas::setColour(ui::Colour colour) {
    std::lock_guard lock(m_mutex);
    m_colour = toQColor(colour);
}

void GraphicsCanvas::moveTo(double x, double y) {
    std::lock_guard lock(m_mutex);
    // The pen is kept in pixels, so a later change of viewport or window does not move it.
    m_pen = toPixel(x, y);
}

void GraphicsCanvas::lineTo(double x, double y) {
    std::lock_guard lock(m_mutex);
    const PixelPoint target = toPixel(x, y);
    PixelPoint from = m_pen;
    PixelPoint to = target;
    // The pen moves even when nothing gets drawn. A target that is not finite thus also suppresses
    // the following line, until a finite point is reached.
    m_pen = target;
    if (!(std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(to.x) && std::isfinite(to.y))) {
        return;
    }
    // The box is a little larger than the viewport, so that ends cut at its edges round to pixels
    // outside, where the painter's clip hides them.
    const QRectF box = QRectF(m_viewport).adjusted(-1.0, -1.0, 1.0, 1.0);
    if (!clipSegment(from.x, from.y, to.x, to.y, box)) return;
    const QPoint start(toPixelInteger(from.x), toPixelInteger(from.y));
    const QPoint end(toPixelInteger(to.x), toPixelInteger(to.y));
    ensurePainter();
    m_painter.setPen(QPen(m_colour, 0));
    if (start == end) {
        m_painter.drawPoint(start);
    } else {
        m_painter.drawLine(start, end);
    }
    // Built from the corners, not QRect::normalized(), which drops the end
    // columns and rows of a line drawn leftward or upward.
    markDrawn(QRect(QPoint(std::min(start.x(), end.x()), std::min(start.y(), end.y())),
                    QPoint(std::max(start.x(), end.x()), std::max(start.y(), end.y()))));
}

void GraphicsCanvas::rectangle(double x1, double y1, double x2, double y2, bool filled) {
    std::lock_guard lock(m_mutex);
    bool valid = false;
    const QRect pixels = pixelRectangle(x1, y1, x2, y2, valid);
    if (!valid) return;
    ensurePainter();
    if (filled) {
        m_painter.fillRect(pixels, m_colour);
    } else {
        m_painter.setPen(QPen(m_colour, 0));
        m_painter.setBrush(Qt::NoBrush);
        // An outlined QRect covers one pixel more than its size.
        m_painter.drawRect(pixels.adjusted(0, 0, -1, -1));
    }
    markDrawn(pixels);
}

void GraphicsCanvas::ellipse(double x1, double y1, double x2, double y2, bool filled) {
    std::lock_guard lock(m_mutex);
    bool valid = false;
    const QRect pixels = pixelRectangle(x1, y1, x2, y2, valid);
    if (!valid) return;
    ensurePainter();
    m_painter.setPen(QPen(m_colour, 0));
    m_painter.setBrush(filled ? QBrush(m_colour) : QBrush(Qt::NoBrush));
    // Reduced like the outlined rectangle, since the outline adds a pixel to the right and below.
    m_painter.drawEllipse(pixels.adjusted(0, 0, -1, -1));
    m_painter.setBrush(Qt::NoBrush);
    markDrawn(pixels);
}

const QImage& GraphicsCanvas::glyph(char character, QRgb colour) {
    // The character takes the low eight bits and the colour those above. The unsigned cast keeps
    // characters from 128 up from spreading sign bits into the colour.
    const std::uint64_t key = (std::uint64_t{colour} << 8) | static_cast<unsigned char>(character);
    const auto found = m_glyphs.find(key);
    if (found != m_glyphs.end()) return found->second;
    // Many colours of text would otherwise keep every picture ever made.
    if (m_glyphs.size() >= glyphCacheLimit) m_glyphs.clear();
    QImage cell(cellWidth, cellHeight, QImage::Format_RGB32);
    cell.fill(background);
    if (m_fontReady && character != ' ') {
        QPainter painter(&cell);
        painter.setFont(m_font);
        painter.setPen(QColor::fromRgb(colour));
        painter.drawText(QPoint(0, m_fontAscent), QString(QLatin1Char(character)));
    }
    return m_glyphs.emplace(key, std::move(cell)).first->second;
}

// Row and column count from 1, and callers must not pass less. Text past the right edge is cut,
// not wrapped, and rows below the grid draw nothing.
void GraphicsCanvas::drawTextCells(int row, int column, std::string_view text) {
    const int cellRows = static_cast<int>(m_cellText.size()) / m_cellColumns;
    if (row > cellRows) return;
    const QRgb colour = m_colour.rgb();
    ensurePainter();
    // Text is placed by window rows and columns, not clipped to the viewport.
    m_painter.setClipping(false);
    const int top = (row - 1) * cellHeight;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const int cellColumn = column - 1 + i;
        if (cellColumn >= m_cellColumns) break;
        // Control characters become blanks, which also keeps 0 free as the mark for cells drawn
        // over.
        const char character = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) < 32
                                   ? ' '
                                   : text[static_cast<std::size_t>(i)];
        // Only cells whose character or colour changes are drawn.
        const std::size_t cell = static_cast<std::size_t>((row - 1) * m_cellColumns + cellColumn);
        // A blank looks the same in every colour, so only its character is compared.
        if (m_cellText[cell] == character && (character == ' ' || m_cellColour[cell] == colour)) {
            continue;
        }
        m_cellText[cell] = character;
        m_cellColour[cell] = colour;
        const QPoint corner(cellColumn * cellWidth, top);
        m_painter.drawImage(corner, glyph(character, colour));
        m_dirty |= QRect(corner, QSize(cellWidth, cellHeight)) & m_image.rect();
    }
    m_painter.setClipRect(m_viewport);
}

void GraphicsCanvas::placeText(std::string_view text) {
    drawTextCells(m_cursorRow, m_cursorColumn, text);
    m_cursorColumn += static_cast<int>(text.size());
    // Empty text leaves the state alone, so textAt can place the cursor without starting a line.
    if (!text.empty()) m_lineOpen = true;
}

void GraphicsCanvas::newLine() {
    m_cursorColumn = 1;
    m_lineOpen = false;
    if (m_cursorRow < m_textRows) {
        ++m_cursorRow;
        return;
    }
    // Past the last row the whole picture moves up one text row.
    ensurePainter();
    m_painter.setClipping(false);
    // The moved part is copied first because source and destination overlap in the same image.
    const QImage moved = m_image.copy(0, cellHeight, m_image.width(), m_image.height() - cellHeight);
    m_painter.drawImage(0, 0, moved);
    m_painter.fillRect(QRect(0, m_image.height() - cellHeight, m_image.width(), cellHeight), background);
    m_painter.setClipRect(m_viewport);
    const std::size_t rowCells = static_cast<std::size_t>(m_cellColumns);
    // The cell records must move with the pixels, or later text would be compared with the wrong
    // row. The rotation brings the old top row to the end, where it is overwritten.
    std::rotate(m_cellText.begin(), m_cellText.begin() + static_cast<std::ptrdiff_t>(rowCells),
                m_cellText.end());
    std::rotate(m_cellColour.begin(), m_cellColour.begin() + static_cast<std::ptrdiff_t>(rowCells),
                m_cellColour.end());
    // The bottom cells hold the uncovered strip, which is not whole text cells.
    std::fill(m_cellText.end() - static_cast<std::ptrdiff_t>(rowCells), m_cellText.end(), 0);
    m_dirty = m_image.rect();
}

void GraphicsCanvas::textAt(int row, int column, std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_cursorRow = std::clamp(row, 1, m_textRows);
    m_cursorColumn = std::clamp(column, 1, m_textColumns);
    // Text placed here opens the line again, so a following writeLine goes to the next row; after
    // empty text, writeLine writes at this very position.
    m_lineOpen = false;
    placeText(text);
}

void GraphicsCanvas::writeLine(std::string_view line) {
    std::lock_guard lock(m_mutex);
    if (m_lineEcho != nullptr) *m_lineEcho << line << '\n' << std::flush;
    // The line break waits until the next line arrives, so a line on the last row does not scroll
    // the picture before it must.
    if (m_lineOpen) newLine();
    placeText(line);
    m_lineOpen = true;
}

std::vector<std::string> GraphicsCanvas::textLines() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    const auto columns = static_cast<std::size_t>(m_cellColumns);
    for (std::size_t start = 0; start + columns <= m_cellText.size(); start += columns) {
        std::string line(m_cellText.begin() + static_cast<std::ptrdiff_t>(start),
                         m_cellText.begin() + static_cast<std::ptrdiff_t>(start + columns));
        std::replace(line.begin(), line.end(), '\0', ' ');
        // For a line of blanks the search gives npos, and adding 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool GraphicsCanvas::hasChanges() const {
    std::lock_guard lock(m_mutex);
    return !m_dirty.isEmpty();
}

// Returns the rectangle the caller has to repaint and forgets it, so each change is handed out
// once; a second target of the same size would miss it.
QRect GraphicsCanvas::copyChangesInto(QImage& target) {
    std::lock_guard lock(m_mutex);
    if (target.size() != m_image.size()) {
        // A new target holds nothing yet, so all of it has changed.
        target = m_image.copy();
        m_dirty = QRect();
        return target.rect();
    }
    if (m_dirty.isEmpty()) return {};
    QPainter copier(&target);
    copier.drawImage(m_dirty.topLeft(), m_image, m_dirty);
    return std::exchange(m_dirty, QRect());
}

// The copy is independent of later drawing, and m_dirty stays as it is, so taking a snapshot hides
// no change from copyChangesInto.
QImage GraphicsCanvas::snapshot() {
    std::lock_guard lock(m_mutex);
    endPainter();
    return m_image.copy();
}

// Returns nothing on success, else the reason. The PNG is encoded in memory first, so a failed
// encoding never touches the file, and the lock is held only inside snapshot, not while writing.
std::optional<std::string> GraphicsCanvas::savePng(const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!snapshot().save(&buffer, "PNG")) return "the picture could not be encoded as PNG";
    files::ReplacingFile file(path);
    if (!file.isOpen()) return files::notOpenedReason(file);
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!file.commit()) return files::systemErrorText(file.errorNumber());
    return std::nullopt;
}

}  // namespace kestro::window
