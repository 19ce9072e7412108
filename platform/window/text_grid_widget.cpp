/*
 * Paints a TextGrid and collects one typed value at a time. A timer polls the grid's revision, and
 * refresh() then updates the scroll bars, schedules a repaint and reports the changes to a screen
 * reader; paintEvent copies just the lines in sight. Typed characters stay in m_input, drawn over
 * the grid, until Enter commits them to it and calls the pending reply. A reply still pending when
 * another input begins or the widget is destroyed is called with nullopt.
 */
#include "platform/window/text_grid_widget.hpp"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <climits>

#include "platform/window/accessible_text.hpp"

namespace kestro::window {

namespace {
// Fast enough to look live, slow enough that a line per point costs nothing.
constexpr int refreshMilliseconds = 33;
constexpr int fontPointSize = 10;
const QColor textColour(0, 0, 0);
const QColor paperColour(255, 255, 255);
}  // namespace

TextGridWidget::TextGridWidget(std::shared_ptr<TextGrid> grid, QWidget* parent)
    : QAbstractScrollArea(parent), m_grid(std::move(grid)) {
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_font.setPointSize(fontPointSize);
    const QFontMetrics metrics(m_font);
    // At least 1, because the scroll bar and paint code divide by the cell size.
    m_cellWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_cellHeight = std::max(1, metrics.lineSpacing());
    m_ascent = metrics.ascent();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Base, paperColour);
    colours.setColor(QPalette::Window, paperColour);
    viewport()->setPalette(colours);
    QObject::connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        // m_shownRevision starts with all bits set while the grid counts from 0, so the first tick
        // always refreshes.
        if (m_grid->revision() != m_shownRevision) refresh();
    });
    m_refreshTimer.start(refreshMilliseconds);
}

TextGridWidget::~TextGridWidget() {
    // A program still waiting for its value learns that none will come.
    if (m_inputReply) m_inputReply(std::nullopt);
}

QSize TextGridWidget::sizeHint() const {
    return {widthForColumns(m_grid->columns()), m_grid->rows() * m_cellHeight + 2 * frameWidth() + 4};
}

int TextGridWidget::widthForColumns(int columns) const {
    return columns * m_cellWidth + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 4;
}

void TextGridWidget::updateScrollBars() {
    const TextGridView state = m_grid->view(0, 0);
    QScrollBar* vertical = verticalScrollBar();
    // Must be read before setRange moves the maximum. A view at 12 of 12 follows to 15 when three
    // more lines scroll off, while one the user scrolled back to 5 stays at 5.
    const bool following = vertical->value() >= vertical->maximum();
    vertical->setRange(0, static_cast<int>(state.scrolledLines));
    vertical->setPageStep(m_grid->rows());
    if (following) vertical->setValue(vertical->maximum());
    const int visibleColumns = std::max(1, viewport()->width() / m_cellWidth);
    QScrollBar* horizontal = horizontalScrollBar();
    // The value is the first column shown: with a longest line of 120 and 80 visible columns it
    // runs from 0 to 40.
    horizontal->setRange(0, std::max(0, static_cast<int>(state.longestLine) - visibleColumns));
    horizontal->setPageStep(visibleColumns);
}

void TextGridWidget::refresh() {
    // Taken before the grid is read: a write that arrives during the refresh leaves a differing
    // revision, so the next tick refreshes again.
    m_shownRevision = m_grid->revision();
    updateScrollBars();
    viewport()->update();
    announceChanges();
}

void TextGridWidget::announceChanges() {
    if (!QAccessible::isActive()) {
        // Forgets the baseline, so that when a screen reader listens again the first pass just
        // stores the text and announces nothing.
        m_announcing = false;
        return;
    }
    // Copies the scrollback as well as the screen, a cost paid only while a screen reader is
    // active.
    const TextGridView all = m_grid->view(0, INT_MAX);
    const QString text = accessibleText(all.lines);
    if (m_announcing) {
        // The dropped count only grows, so the difference is the number of lines that left the top
        // since the last announcement.
        for (const TextChange& change : textChanges(m_announced, text, all.droppedLines - m_announcedDropped)) {
            if (change.removed.isEmpty()) {
                QAccessibleTextInsertEvent event(this, change.position, change.inserted);
                QAccessible::updateAccessibility(&event);
            } else if (change.inserted.isEmpty()) {
                QAccessibleTextRemoveEvent event(this, change.position, change.removed);
                QAccessible::updateAccessibility(&event);
            } else {
                QAccessibleTextUpdateEvent event(this, change.position, change.removed, change.inserted);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    m_announced = text;
    m_announcedDropped = all.droppedLines;
    m_announcing = true;
}

void TextGridWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextGridWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(m_font);
    painter.setPen(textColour);
    // One row more than fits, to cover a row cut off by the bottom edge.
    const int visibleRows = viewport()->height() / m_cellHeight + 1;
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    const TextGridView state = m_grid->view(first, visibleRows);
    const int firstColumn = horizontalScrollBar()->value();
    for (std::size_t index = 0; index < state.lines.size(); ++index) {
        const std::string& line = state.lines[index];
        // Lines that end left of the first visible column have nothing to draw, and skipping them
        // keeps the length passed below positive.
        if (static_cast<int>(line.size()) <= firstColumn) continue;
        const int y = static_cast<int>(index) * m_cellHeight;
        painter.drawText(2, y + m_ascent + 2,
                         QString::fromLatin1(line.data() + firstColumn,
                                             static_cast<qsizetype>(line.size()) - firstColumn));
    }
    if (!m_inputReply) return;
    // The value being typed, with a caret after it.
    const std::size_t inputLine = state.scrolledLines + static_cast<std::size_t>(m_inputRow - 1);
    const int y = static_cast<int>(inputLine) - static_cast<int>(first);
    const int x = (m_inputColumn - 1 - firstColumn) * m_cellWidth + 2;
    const int top = y * m_cellHeight + 2;
    // Clears the grid's text under the input, with one extra cell for the caret.
    painter.fillRect(x, top, (static_cast<int>(m_input.size()) + 1) * m_cellWidth, m_cellHeight,
                     paperColour);
    painter.drawText(x, top + m_ascent, m_input);
    painter.fillRect(x + static_cast<int>(m_input.size()) * m_cellWidth, top, 2, m_cellHeight,
                     textColour);
}

void TextGridWidget::beginInput(InputReply reply) {
    if (m_inputReply) m_inputReply(std::nullopt);
    m_inputReply = std::move(reply);
    m_input.clear();
    // The grid may open a new line here, so the refresh below has to follow it for the scroll
    // range to include that line.
    const auto [row, column] = m_grid->beginInput();
    m_inputRow = row;
    m_inputColumn = column;
    QScrollBar* vertical = verticalScrollBar();
    refresh();
    // Brings the input line into sight even if the user had scrolled back.
    vertical->setValue(vertical->maximum());
    setFocus();
}

void TextGridWidget::keyPressEvent(QKeyEvent* event) {
    if (!m_inputReply) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const std::string value = m_input.toStdString();
            // The grid gets Latin-1, one byte per cell, while the reply gets the value as UTF-8.
            m_grid->commitInput(m_input.toLatin1().toStdString());
            // The reply is moved out and the input state reset before the call, so the callback
            // may itself call beginInput without the finished reply counting as still pending. A
            // moved-from std::function has an unspecified state, hence the explicit nullptr.
            InputReply reply = std::move(m_inputReply);
            m_inputReply = nullptr;
            m_input.clear();
            refresh();
            reply(value);
            return;
        }
        case Qt::Key_Backspace:
            // Does nothing when the input is already empty.
            m_input.chop(1);
            break;
        default:
            // Keys without printable text, such as arrows or Escape, keep their usual handling in
            // the scroll area.
            if (event->text().isEmpty() || !event->text().at(0).isPrint()) {
                QAbstractScrollArea::keyPressEvent(event);
                return;
            }
            m_input += event->text();
            break;
    }
    // Typing changes m_input but not the grid's revision, so the timer would not repaint it.
    viewport()->update();
}

}  // namespace kestro::window
