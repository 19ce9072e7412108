/*
 * Runs the window in which a polygon is clicked over the plotted points of a data file.
 * digitiseBoundary shows the window, has readXyData fill m_points and plotData derive m_scale from
 * them and draw, or closes the window when the reading stopped. From then on the picture's mouse
 * signals lead: m_drawing decides whether a click begins, extends or ends the polygon, m_vertices
 * collects its corners and m_anchor holds the latest one for the rubber band. registerBoundary
 * makes the window known to the program state and sets the procedure that opens it.
 */
#include "frontend/boundary/digitiser/boundary_digitiser.hpp"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "frontend/common/text/number_text.hpp"
#include "frontend/common/widgets/reading_progress.hpp"
#include "frontend/common/widgets/user_scale_picture.hpp"
#include "frontend/run_settings/main_window/main_window.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

const QColor kPointColour(0, 0, 255);
const QColor kBoundaryColour(Qt::black);
// The side column is about this many characters wide.
constexpr int kSideColumnCharacters = 24;

// The length is passed along because a string_view need not end in a null character.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double numberIn(const QLineEdit* box) { return numberOfText(box->text().toStdString()); }

// An icon the desktop theme does not have comes back null, and the button then shows its caption
// alone. The tool tip doubles as the name a screen reader speaks. The button has no parent until
// the toolbar takes it.
QToolButton* pictureButton(const char* name, const QString& caption, const QString& toolTip, QIcon icon) {
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    return button;
}

QLabel* readOut(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

BoundaryDigitiser::BoundaryDigitiser(ProgramState& state) : m_state(state) {
    setObjectName(form_name::boundaryDigitiser);
    setWindowTitle(QStringLiteral("Boundary Definition"));
    // Closing the window deletes this object, its points and vertices included, so no pointer to
    // it may be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    // Stays off until finishAndSave has written a boundary file; resetBoundary turns it off again.
    gridButton->setEnabled(false);

    connect(picture, &UserScalePicture::mousePressed, this, &BoundaryDigitiser::pictureClicked);
    connect(picture, &UserScalePicture::mouseMoved, this, &BoundaryDigitiser::showPointer);
    connect(saveButton, &QToolButton::clicked, this, &BoundaryDigitiser::finishAndSave);
    connect(resetButton, &QToolButton::clicked, this, &BoundaryDigitiser::resetBoundary);
    connect(gridButton, &QToolButton::clicked, this, &BoundaryDigitiser::openGridDialog);
    connect(printButton, &QToolButton::clicked, this, &BoundaryDigitiser::printGraph);
    connect(copyButton, &QToolButton::clicked, this, &BoundaryDigitiser::copyGraph);
}

void BoundaryDigitiser::buildWindow() {
    QStyle* look = style();
    saveButton = pictureButton("Command1", QStringLiteral("Save"), QStringLiteral("Save boundary"),
                               look->standardIcon(QStyle::SP_DialogSaveButton));
    resetButton = pictureButton("Command2", QStringLiteral("Reset"), QStringLiteral("Reset/redraw boundary"),
                                look->standardIcon(QStyle::SP_BrowserReload));
    gridButton =
        pictureButton("Command3", QStringLiteral("Grid"), QStringLiteral("Generate grid using current boundary"),
                      look->standardIcon(QStyle::SP_FileDialogDetailedView));
    copyButton = pictureButton("Copy", QStringLiteral("Copy"), QStringLiteral("Copy graph"),
                               QIcon::fromTheme(QStringLiteral("edit-copy")));
    printButton = pictureButton("Command4", QStringLiteral("Print"), QStringLiteral("Print graph"),
                                QIcon::fromTheme(QStringLiteral("document-print")));
    // Laid out as an ordinary widget above the picture, not through addToolBar, so it keeps its
    // place and cannot be docked elsewhere.
    toolbar = new QToolBar;
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    for (QToolButton* button : {saveButton, resetButton, gridButton, copyButton, printButton})
        toolbar->addWidget(button);
    // The toolbar's own button for the buttons a narrow window has no room for.
    if (auto* more = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More buttons"));

    picture = new UserScalePicture;
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAccessibleName(QStringLiteral("Boundary drawing area"));

    instructions = new QLabel(QStringLiteral(
        "Click right mouse button to begin, then click left mouse button to mark boundary vertices in clockwise or "
        "anti-clockwise direction, click right mouse button again to end"));
    instructions->setObjectName(QStringLiteral("Label3"));
    instructions->setWordWrap(true);
    xReadout = readOut("Label1");
    yReadout = readOut("Label2");
    // With a fixed width the column does not grow and shrink with the read-outs' text, which would
    // resize the picture while the pointer moves.
    const int sideWidth = fontMetrics().averageCharWidth() * kSideColumnCharacters;
    for (QLabel* label : {instructions, xReadout, yReadout}) label->setFixedWidth(sideWidth);

    auto* side = new QVBoxLayout;
    side->addWidget(instructions);
    side->addSpacing(fontMetrics().height());
    side->addWidget(xReadout);
    side->addWidget(yReadout);
    side->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(picture, 1);
    body->addLayout(side);
    auto* central = new QWidget;
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
}

// Works on a local result and moves it into m_points at the very end, so a reading that stops
// leaves the earlier points as they were.
bool BoundaryDigitiser::readXyData(const QString& name) {
    reading()->start(name);
    auto* main = m_state.form<MainWindow>(form_name::mainWindow);
    XyColumnChoice choice;
    // Without a main window there are no columns to take, which is reported in the same way as a
    // column left unspecified.
    if (main != nullptr) {
        const MainWindowControls& c = main->controls();
        choice = chooseXyColumns(numberIn(c.columnCountEdit), numberIn(c.xColumnEdit), numberIn(c.yColumnEdit));
    } else {
        choice.error = xy_text::noColumn;
    }
    XyFileRead read;
    if (!choice.error) {
        read = readXyFile(name.toStdString(), choice.columns, [this](std::size_t stored, std::size_t maximum) {
            reading()->setProgress(std::int64_t(stored), std::int64_t(maximum));
        });
    }
    // Hidden before the outcome is looked at, so that the progress window is gone on every path by
    // the time a message appears.
    reading()->hide();
    Dialogs& dialogs = m_state.dialogs();
    if (choice.error) {
        dialogs.message(this, qText(*choice.error));
        return false;
    }
    if (!read.failure.empty()) {
        dialogs.message(this, QString::fromStdString(read.failure));
        return false;
    }
    // A file can be read without a fault and still give no point, for instance when its records
    // all lie at (0, 0) or its single record is cut short.
    if (read.points.size() == 0) {
        dialogs.message(this, QStringLiteral("No data point could be read from %1 with x in column %2 and y in "
                                             "column %3; check the file and its columns.")
                                  .arg(name)
                                  .arg(choice.columns.x)
                                  .arg(choice.columns.y));
        return false;
    }
    m_points = std::move(read.points);
    return true;
}

// Serves both the first plot and resetBoundary: it leaves drawing mode, empties the polygon and
// draws again from m_points without reading the file. The scale has to be set before the circles,
// whose centres and radius are in data units.
void BoundaryDigitiser::plotData() {
    m_drawing = false;
    m_vertices.start();
    picture->unsetCursor();
    m_scale = plotScale(m_points.extents);
    picture->clearDrawing();
    picture->setUserScale(m_scale.left, m_scale.right, m_scale.top, m_scale.bottom);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        picture->drawCircle({m_points.x[i], m_points.y[i]}, m_scale.markerRadius, kPointColour);
        // Counts from 1, so the last point brings the bar to its maximum: with 400 points the
        // final call reports 400 of 400.
        reading()->setProgress(std::int64_t(i + 1), std::int64_t(m_points.size()));
    }
    reading()->hide();
}

// The right button switches between beginning and ending; a left click outside drawing mode is
// ignored. Positions are narrowed to float, which limits large coordinates: near 512345 the steps
// are 0.03125, so 512345.67 is kept as 512345.65625.
void BoundaryDigitiser::pictureClicked(Qt::MouseButton button, QPointF user) {
    if (button == Qt::RightButton) {
        if (m_drawing) endBoundary();
        else startBoundary();
    } else if (button == Qt::LeftButton && m_drawing) {
        placeVertex({static_cast<float>(user.x()), static_cast<float>(user.y())});
    }
}

void BoundaryDigitiser::startBoundary() {
    m_drawing = true;
    m_vertices.start();
    picture->setBand(std::nullopt);
    picture->setCursor(Qt::CrossCursor);
}

// A vertex that is refused at the limit returns before anything is drawn, so the picture gains no
// corner that m_vertices does not hold.
void BoundaryDigitiser::placeVertex(const Vertex& vertex) {
    if (!m_vertices.place(vertex)) {
        m_state.dialogs().message(this, qText(boundary_text::tooManyVertices));
        return;
    }
    const QPointF here(vertex.x, vertex.y);
    const std::vector<Vertex>& placed = m_vertices.placed();
    // The new vertex is already the last in the list, so the line starts from the one before it:
    // with three placed, it runs from index 1 to index 2. The first vertex gets a marker and no
    // line.
    if (placed.size() > 1) {
        const Vertex& previous = placed[placed.size() - 2];
        picture->drawLine({previous.x, previous.y}, here, kBoundaryColour);
    }
    picture->drawCircle(here, m_scale.markerRadius, kBoundaryColour);
    m_anchor = here;
    picture->setBand(std::nullopt);
}

// Until the first vertex is placed m_anchor does not belong to this polygon, so neither band nor
// read-outs change. The position goes through float as a click does, so the read-outs show the
// values that would be stored.
void BoundaryDigitiser::showPointer(QPointF user) {
    if (!m_drawing || m_vertices.clicks() == 0) return;
    const float x = static_cast<float>(user.x());
    const float y = static_cast<float>(user.y());
    picture->setBand(QLineF(m_anchor, QPointF(x, y)));
    xReadout->setText(QStringLiteral("X = ") + QString::fromStdString(singleNumberText(x)));
    yReadout->setText(QStringLiteral("Y = ") + QString::fromStdString(singleNumberText(y)));
}

// Drawing mode ends before the question is asked, so pointer movement can no longer bring the band
// back. Declining discards the vertices here, whereas cancelling the file dialog after OK keeps
// them for the Save button.
void BoundaryDigitiser::endBoundary() {
    m_drawing = false;
    picture->unsetCursor();
    picture->setBand(std::nullopt);
    if (m_state.dialogs().askOkCancel(this, QStringLiteral("Save Boundary ?"))) finishAndSave();
    else m_vertices.start();
}

void BoundaryDigitiser::mousePressEvent(QMouseEvent* event) {
    update();
    QWidget::mousePressEvent(event);
}

void digitiseBoundary(ProgramState& state, const QString& name) {
    auto* draw = state.form<BoundaryDigitiser>(form_name::boundaryDigitiser);
    state.showWindow(form_name::boundaryDigitiser);
    if (!draw->readXyData(name)) {
        // WA_DeleteOnClose makes this close the end of the object, so draw must not be touched
        // afterwards.
        draw->close();
        return;
    }
    draw->plotData();
}

void registerBoundary(ProgramState& state) {
    state.registerWindow(form_name::boundaryDigitiser, [](ProgramState& s) { return new BoundaryDigitiser(s); });
    registerReading(state);
    // The procedure is stored inside the very state it refers to; a copy of that state would still
    // act on the original.
    state.procedures.digitiseBoundary = [&state](const QString& name) { digitiseBoundary(state, name); };
}

// Looked up in the program state at each call, so no pointer to the shared window is kept here.
ReadingProgress* BoundaryDigitiser::reading() const {
    return m_state.form<ReadingProgress>(form_name::readingProgress);
}

}  // namespace kestro::frontend
