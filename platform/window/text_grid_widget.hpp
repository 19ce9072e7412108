#pragma once
// Shows a TextGrid in a monospace font and takes one typed value at a time.
#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/text_grid.hpp"

namespace kestro::window {

class TextGridWidget final : public QAbstractScrollArea {
public:
    using InputReply = std::function<void(std::optional<std::string>)>;

    explicit TextGridWidget(std::shared_ptr<TextGrid> grid, QWidget* parent = nullptr);
    ~TextGridWidget() override;

    const std::shared_ptr<TextGrid>& grid() const { return m_grid; }
    // The size that shows the grid's rows and columns.
    QSize sizeHint() const override;
    // The width that shows `columns` columns.
    int widthForColumns(int columns) const;
    // Typed characters are shown at the cursor until Enter hands them over.
    void beginInput(InputReply reply);
    // Brings the view up to date now instead of at the next tick.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();
    // Tells a screen reader, when one listens, what the writes since the
    // last time changed in the window's text.
    void announceChanges();

    std::shared_ptr<TextGrid> m_grid;
    QFont m_font;
    int m_cellWidth = 8;
    int m_cellHeight = 16;
    int m_ascent = 12;
    QTimer m_refreshTimer;
    std::uint64_t m_shownRevision = ~std::uint64_t{0};
    InputReply m_inputReply;
    QString m_input;
    int m_inputRow = 1;
    int m_inputColumn = 1;
    QString m_announced;
    std::size_t m_announcedDropped = 0;
    // False until a screen reader listens: what is there by then is not news.
    bool m_announcing = false;
};

}  // namespace kestro::window
