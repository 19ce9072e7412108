// The boundary digitiser driven with the mouse through Qt Test: the plot,
// the vertices and rubber band, the saved file, the buttons.
#include <QPointer>
#include <QPrinterInfo>

#include "frontend/boundary/digitiser/testing/digitiser_fixture.hpp"

using namespace kestro::frontend;

namespace {

using DrawWindow = kestro::frontend::testing::DigitiserTest;

// Five corners, all inside the plotted scale of about -0.83 to 10.83 in x and -3.33 to 8.33 in y,
// though (5, 6) lies above the data. The last corner is 3 away from the first, so it is not taken
// for a closing vertex.
const std::vector<QPointF> kPentagon = {{1, 1}, {8, 1}, {9, 4}, {5, 6}, {1, 4}};

TEST_F(DrawWindow, PlotsThePointsOnASquareScale) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    // The fixture's pixel helpers dereference digitiser() without a check, so a missing window has
    // to end the test here.
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Boundary Definition"));
    EXPECT_FALSE(window->gridButton->isEnabled());
    EXPECT_FALSE(window->reading()->isVisible());
    // The header and the record at (0, 0) are not plotted.
    EXPECT_EQ(window->points().size(), 5u);
    // 0..10 by 0..5 squared about the centre, a twelfth of 10 all round.
    EXPECT_NEAR(window->scale().left, -10.0 / 12, 1e-12);
    EXPECT_NEAR(window->scale().right, 10 + 10.0 / 12, 1e-12);
    // The y range of 5 is widened to the x range of 10 about its centre 2.5, giving -2.5 to 7.5,
    // and then takes the same margin of 0.833 at both ends.
    EXPECT_NEAR(window->scale().bottom, -2.5 - 10.0 / 12, 1e-12);
    EXPECT_NEAR(window->scale().top, 7.5 + 10.0 / 12, 1e-12);
    // About 0.083 data units, a tenth of the margin.
    EXPECT_FLOAT_EQ(window->scale().markerRadius, 10.0f / 120);

    const float r = window->scale().markerRadius;
    // Looks one radius to the right of each point and one radius below it, so the outline must be
    // blue at the right distance and not merely somewhere close by.
    for (QPointF point : {QPointF(0, 5), QPointF(10, 0), QPointF(5, 2.5)}) {
        EXPECT_TRUE(colourNear(point + QPointF(r, 0), blue)) << point.x() << ", " << point.y();
        EXPECT_TRUE(colourNear(point - QPointF(0, r), blue)) << point.x() << ", " << point.y();
    }
    // A reach of 4 searches a 9 by 9 pixel square, wider than the default, since here a miss is
    // the expected result.
    EXPECT_FALSE(colourNear({0, 0}, notWhite, 4));
    // Drawn again at another size: the points stay under their pixels.
    window->resize(window->width() + 150, window->height() - 60);
    // Lets the resize and the redraw arrive before pixelOf works from the new widget size.
    QApplication::processEvents();
    EXPECT_TRUE(colourNear(QPointF(10 + r, 5), blue));
    EXPECT_FALSE(colourNear({0, 0}, notWhite, 4));
}

// Follows one boundary from the first click to the file. The steps build on each other: three
// vertices, the band from the third, the other two and a closing click, then the save that the
// final right click starts.
TEST_F(DrawWindow, ClickedVerticesAreDrawnAndSaved) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    ASSERT_NE(window, nullptr);
    // Left clicks before the right click place nothing; moves show nothing.
    clickAt(Qt::LeftButton, {3, 3});
    moveTo({4, 4});
    EXPECT_EQ(window->vertices().clicks(), 0u);
    EXPECT_EQ(window->xReadout->text(), QString());

    clickAt(Qt::RightButton, {1, 1});
    EXPECT_TRUE(window->drawing());
    // The right click itself placed no vertex, so three left clicks make a count of exactly three.
    for (std::size_t i = 0; i < 3; ++i) clickAt(Qt::LeftButton, kPentagon[i]);
    EXPECT_EQ(window->vertices().clicks(), 3u);
    // The edges in the foreground colour, through their middles.
    EXPECT_TRUE(colourNear({4.5, 1}, dark, 1));
    EXPECT_TRUE(colourNear({8.5, 2.5}, dark, 1));
    // (5, 2.5) is the middle of the line from (9, 4) back to (1, 1), so the outline is not closed
    // while it is being drawn. The blue marker at that point does not count as dark.
    EXPECT_FALSE(colourNear({5, 2.5}, dark, 1));

    // The rubber band runs from the last vertex to the pointer, with the read-outs.
    EXPECT_FALSE(window->picture->band());
    moveTo({6, 5.5});
    ASSERT_TRUE(window->picture->band());
    // The band's ends are in data units. It starts at (9, 4), the third vertex, and is compared to
    // within a pixel because mouse positions are rounded to whole pixels.
    EXPECT_NEAR(window->picture->band()->p1().x(), 9, pixelSize());
    EXPECT_NEAR(window->picture->band()->p2().x(), 6, pixelSize());
    EXPECT_NEAR(window->picture->band()->p2().y(), 5.5, pixelSize());
    // "X = ", then the number text of a 32-bit value: 7 digits at most.
    const struct {
        QLabel* label;
        const char* start;
        double expected;
    } readOuts[] = {{window->xReadout, "X =  ", 6.0}, {window->yReadout, "Y =  ", 5.5}};
    for (const auto& [label, start, expected] : readOuts) {
        const QString text = label->text();
        ASSERT_TRUE(text.startsWith(QString::fromLatin1(start))) << text.toStdString();
        // The prefix is five characters long, so mid(5) leaves the number alone.
        EXPECT_NEAR(text.mid(5).toDouble(), expected, pixelSize()) << text.toStdString();
        // The decimal point and outer blanks are taken out first, so that only the digits are
        // counted.
        EXPECT_LE(text.mid(5).remove(QLatin1Char('.')).trimmed().size(), 7) << text.toStdString();
    }
    // The band is drawn over the picture, not into it.
    const QImage shown = window->picture->grab().toImage();
    // Halfway between the vertex (9, 4) and the pointer at (6, 5.5), a place with no marker or
    // edge, so only the band can colour it.
    const QPoint middle = pixelOf({7.5, 4.75});
    EXPECT_FALSE(window->picture->image().pixel(middle) != qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(middle), qRgb(255, 255, 255));

    for (std::size_t i = 3; i < kPentagon.size(); ++i) clickAt(Qt::LeftButton, kPentagon[i]);
    clickAt(Qt::LeftButton, {1.2, 0.8});  // closes on the first vertex
    const QString boundary = workFile(QStringLiteral("field edge.txt"));
    // The answer and the file name are queued before the right click, because the question and the
    // save dialog both come up while that click is handled.
    dialogs.answers = {true};
    dialogs.files = {boundary};
    clickAt(Qt::RightButton, {1.2, 0.8});
    EXPECT_FALSE(window->drawing());
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? Save Boundary ?"});
    EXPECT_EQ(dialogs.fileRequests.back().title, QStringLiteral("Save boundary as ..."));
    EXPECT_EQ(dialogs.fileRequests.back().initialName, QStringLiteral("boundary"));
    EXPECT_TRUE(dialogs.fileRequests.back().save);
    EXPECT_EQ(dialogs.fileRequests.back().filter, QStringLiteral("*.txt"));
    // Six clicks were made but five vertices are expected: the click at (1.2, 0.8) is 0.2 from (1,
    // 1) on each axis and is dropped as the closing one.
    expectBoundary(boundary, kPentagon);
    // Each line: x in the first print zone, y from column 15, CR LF.
    for (const QByteArray& line : read(boundary).split('\n')) {
        // The line break at the end of the file leaves an empty last piece after the split.
        if (line.isEmpty()) continue;
        EXPECT_TRUE(line.endsWith(" \r")) << line.toStdString();
        // Column 1 is blank where a minus sign would stand, and the digits start in column 2.
        EXPECT_EQ(line[0], ' ');
        EXPECT_NE(line[1], ' ');
        // Nothing but x may stand in the first 14 columns. With x written as 1.02, the trimmed
        // text has 4 characters and the next blank is at index 5, so both sides are 4.
        EXPECT_EQ(line.mid(0, 14).trimmed().size(), line.indexOf(' ', 1) - 1);
        EXPECT_EQ(line[13], ' ');
        // Index 14 is column 15, the blank sign place of a positive y, whose first digit follows
        // at index 15.
        EXPECT_EQ(line[14], ' ');
        EXPECT_NE(line[15], ' ');
    }
    EXPECT_TRUE(window->gridButton->isEnabled());
    ASSERT_NE(gridDialog(), nullptr);
    EXPECT_EQ(gridDialog()->boundaryFileEdit->text(), boundary);
    // Saving creates the grid dialog and hands it the file name, but does not bring it on screen.
    EXPECT_FALSE(gridDialog()->isVisible());

    // Saved again: the same vertices, no further one dropped.
    const QString again = workFile(QStringLiteral("again.txt"));
    dialogs.files = {again};
    QTest::mouseClick(window->saveButton, Qt::LeftButton);
    EXPECT_EQ(read(again), read(boundary));
}

TEST_F(DrawWindow, TheClosingVertexMustLieWithinHalfAUnit) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    ASSERT_NE(window, nullptr);
    // Rounding to pixels must stay well below the 0.2 by which 0.7 exceeds the limit of a half, or
    // the sixth click could be taken for a closing one.
    ASSERT_LT(pixelSize(), 0.05);
    std::vector<QPointF> six = kPentagon;
    // Only 0.1 away in y, so the distance in x alone has to keep this vertex.
    six.emplace_back(1.7, 1.1);  // 0.7 away in x: a vertex of its own
    const QString boundary = workFile(QStringLiteral("six.txt"));
    dialogs.answers = {true};
    dialogs.files = {boundary};
    digitise(six);
    expectBoundary(boundary, six);
}

TEST_F(DrawWindow, CancelledQuestionsAndDialogsSaveNothing) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    ASSERT_NE(window, nullptr);
    // "Save Boundary ?" cancelled: the boundary is given up, its lines stay.
    dialogs.answers = {false};
    digitise(kPentagon);
    EXPECT_EQ(window->vertices().clicks(), 0u);
    EXPECT_TRUE(colourNear({4.5, 1}, dark, 1));
    QTest::mouseClick(window->saveButton, Qt::LeftButton);
    // The question comes from the right click that ends the drawing; the message comes from the
    // save button, which finds no vertices left.
    EXPECT_EQ(dialogs.take(), (std::vector<std::string>{"? Save Boundary ?", "No boundary is specified yet"}));

    // The save dialog cancelled: nothing written, the grid stays out of reach.
    const QString before = QDir::currentPath();
    dialogs.answers = {true};
    // An empty optional stands for a save dialog that was cancelled.
    dialogs.files = {std::nullopt};
    digitise(kPentagon);
    EXPECT_FALSE(window->gridButton->isEnabled());
    // "boundary" is the name the save dialog proposes, so neither the current folder nor the work
    // folder may have gained a file of that name.
    EXPECT_FALSE(QFile::exists(QDir(before).filePath(QStringLiteral("boundary"))));
    EXPECT_TRUE(QDir(work.path()).entryList({QStringLiteral("boundary*")}, QDir::Files).isEmpty());
    // The boundary is still there to save.
    dialogs.files = {workFile(QStringLiteral("later"))};
    QTest::mouseClick(window->saveButton, Qt::LeftButton);
    expectBoundary(workFile(QStringLiteral("later.txt")), kPentagon);
    EXPECT_TRUE(window->gridButton->isEnabled());

    // A right click straight after starting: no vertex to save.
    dialogs.take();
    dialogs.answers = {true};
    clickAt(Qt::RightButton, {3, 3});
    clickAt(Qt::RightButton, {3, 3});
    // The question is asked before the vertices are counted, so an empty boundary brings both
    // texts even when the answer is yes.
    EXPECT_EQ(dialogs.take(), (std::vector<std::string>{"? Save Boundary ?", "No boundary is specified yet"}));
}

TEST_F(DrawWindow, TheVertexLimit) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    ASSERT_NE(window, nullptr);
    clickAt(Qt::RightButton, {1, 1});
    // 201 clicks along most of a circle: the last is refused.
    const double pi = std::acos(-1.0);
    std::vector<QPointF> circle;
    for (int i = 0; i < 201; ++i)
        circle.emplace_back(5 + 4 * std::cos(1.6 * pi * i / 201), 2.5 + 4 * std::sin(1.6 * pi * i / 201));
    for (const QPointF& vertex : circle) clickAt(Qt::LeftButton, vertex);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"Error, No. of vertex <200"});
    EXPECT_EQ(window->vertices().clicks(), 200u);
    const QString boundary = workFile(QStringLiteral("round.txt"));
    dialogs.answers = {true};
    dialogs.files = {boundary};
    clickAt(Qt::RightButton, {1, 1});
    // The 201st click was refused, so the file must hold the first 200 vertices.
    circle.pop_back();
    expectBoundary(boundary, circle);
}

TEST_F(DrawWindow, ANewBoundaryReplacesTheSavedOneAndResetStartsAgain) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    ASSERT_NE(window, nullptr);
    dialogs.answers = {true, true};
    // The names are used in order, the first for the pentagon and the second for the square.
    dialogs.files = {workFile(QStringLiteral("first.txt")), workFile(QStringLiteral("second.txt"))};
    digitise(kPentagon);
    const std::vector<QPointF> square = {{2, 2}, {6, 2}, {6, 5}, {2, 5}};
    digitise(square);
    expectBoundary(workFile(QStringLiteral("second.txt")), square);

    QTest::mouseClick(window->resetButton, Qt::LeftButton);
    EXPECT_FALSE(window->gridButton->isEnabled());
    EXPECT_FALSE(window->drawing());
    // (4, 2) is the middle of the square's lower edge, so reset wipes the drawn lines, while the
    // check after it finds the data markers still there.
    EXPECT_FALSE(colourNear({4, 2}, dark, 1));
    EXPECT_TRUE(colourNear(QPointF(10 + window->scale().markerRadius, 5), blue));
    dialogs.take();
    QTest::mouseClick(window->saveButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"No boundary is specified yet"});
}

// Covers the limits on the column numbers first, then a file that does not exist and one without a
// number in it. Each case must give exactly one message.
TEST_F(DrawWindow, ColumnsTheDigitiserCannotReadCloseIt) {
    const QString data = writeField();
    const struct {
        const char *columnCount, *xColumn;
        const char* message;
    } cases[] = {
        {"60", "1", "Error, Max No. Column = 50"},
        {"3", "4", "Error, Column x, y > No. Column"},
    };
    for (const auto& k : cases) {
        setDataFile(data);
        c->columnCountEdit->setText(QString::fromLatin1(k.columnCount));
        c->xColumnEdit->setText(QString::fromLatin1(k.xColumn));
        click(c->generateBoundaryButton);
        EXPECT_EQ(dialogs.take(), std::vector<std::string>{k.message});
        // Objects given to deleteLater are destroyed only when this event is delivered, which
        // without a running event loop has to be forced before the window can be looked up as
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(digitiser(), nullptr);
    }
    setDataFile(workFile(QStringLiteral("missing.txt")));
    click(c->generateBoundaryButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{("File : " + workFile("missing.txt") + " not found").toStdString()});
    setDataFile(writeFile(QStringLiteral("words.txt"), "a b c\nd e f\n"));
    click(c->generateBoundaryButton);
    // Guards the index in the next statement, which would read past the end if no message had been
    // shown.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // rfind with position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(dialogs.take()[0].rfind("No data point could be read from", 0), 0u);
}

TEST_F(DrawWindow, PrintingAndCopying) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    ASSERT_NE(window, nullptr);
    dialogs.answers = {false};
    QTest::mouseClick(window->printButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? Print Graph ?"});
    // Answering no to the question must keep the print dialog from opening at all.
    EXPECT_EQ(dialogs.printDialogs, 0);

    // Into a PDF file chosen in the print dialog.
    const QString pdf = workFile(QStringLiteral("boundary.pdf"));
    dialogs.answers = {true};
    dialogs.printers = {pdf};
    QTest::mouseClick(window->printButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? Print Graph ?"});
    EXPECT_TRUE(read(pdf).startsWith("%PDF"));

    // The print dialog cancelled: nothing.
    dialogs.answers = {true};
    dialogs.printers = {std::nullopt};
    QTest::mouseClick(window->printButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.take(), std::vector<std::string>{"? Print Graph ?"});

    // No printer installed, as on a build machine: the printing fails.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dialogs.answers = {true};
        dialogs.printers = {QString()};
        QTest::mouseClick(window->printButton, Qt::LeftButton);
        EXPECT_EQ(dialogs.take(), (std::vector<std::string>{"? Print Graph ?", "Error Printing"}));
    }

    // Emptied first, so that an image left from earlier cannot pass for the copied one.
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->copyButton, Qt::LeftButton);
    const QImage copied = QApplication::clipboard()->image();
    // The copy is the square plot area without the empty strips beside it, so its side is the
    // shorter side of the picture.
    EXPECT_EQ(copied.width(), std::min(window->picture->width(), window->picture->height()));
    EXPECT_EQ(copied.height(), copied.width());
}

TEST_F(DrawWindow, ClosingForgetsTheBoundary) {
    BoundaryDigitiser* window = openDigitiser(writeField());
    ASSERT_NE(window, nullptr);
    clickAt(Qt::RightButton, {1, 1});
    clickAt(Qt::LeftButton, {1, 1});
    // Turns null when the window is destroyed, which the plain pointer would not show.
    QPointer<BoundaryDigitiser> closed = window;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    BoundaryDigitiser* reopened = openDigitiser(writeField());
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->drawing());
    EXPECT_EQ(reopened->vertices().clicks(), 0u);
    EXPECT_FALSE(reopened->gridButton->isEnabled());
}

}  // namespace
