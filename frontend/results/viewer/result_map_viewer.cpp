/*
 * Builds the window that shows two maps side by side and carries out its toolbar commands. The
 * constructor has buildWindow create the widgets and fill m_controls, then connects the buttons.
 * Opening a file splits the chosen path and passes it to the program state's drawResultMaps
 * procedure; the drawing code then paints through controls() and reports back with showFile and
 * showPointsWithoutEstimate. Printing, copying and rescaling work on what the window currently
 * holds, and every message and file choice goes through the program state's dialogs.
 */
#include "frontend/results/viewer/result_map_viewer.hpp"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

#include "frontend/common/services/print_window.hpp"
#include "frontend/results/output/map_description.hpp"
#include "frontend/results/viewer/map_canvas.hpp"
#include "frontend/results/viewer/map_pictures.hpp"
#include "frontend/results/viewer/map_range_dialog.hpp"
#include "frontend/results/viewer/toolbar_icons.hpp"
#include "frontend/state/forms/program_state.hpp"

namespace kestro::frontend {

namespace {

// The strip takes a little under half of a map's width, its caption the rest.
constexpr int kCaptionStretch = 11;
// With 11 parts for the caption, the strip gets 9 of every 20, so about 45 percent of its map's
// width as long as no minimum size interferes.
constexpr int kStripStretch = 9;
// Picture buttons a little taller than a line of text.
constexpr double kIconSizeInLines = 1.6;

// The tip doubles as the accessible name, because the button carries an icon and no text that a
// screen reader could speak. The parent owns the button and also supplies the font that sets the
// icon's size.
QToolButton* pictureButton(QWidget* parent, const char* name, const QIcon& icon, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(false);
    const int side = static_cast<int>(parent->fontMetrics().height() * kIconSizeInLines);
    button->setIconSize({side, side});
    return button;
}

// A square of the colour of points without an estimate, a line high.
class NoEstimateSwatch final : public QWidget {
public:
    // Fixed at one font line each way, so that the layout cannot stretch the square when the text
    // beside it wraps over several lines.
    explicit NoEstimateSwatch(QWidget* parent) : QWidget(parent) {
        const int side = fontMetrics().height();
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgb(kNoEstimateColour));
    }
};

// Top alignment is added to whatever the caller asks for, which suits the end labels under the
// strips. A label that stands beside something taller has to set its alignment again afterwards.
QLabel* namedLabel(QWidget* parent, const char* name, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

}  // namespace

ResultMapViewer::ResultMapViewer(ProgramState& state) : m_state(state) {
    setObjectName(QLatin1String(form_name::resultMapViewer));
    setWindowTitle(QStringLiteral("Kestro Map"));
    // Closing the window destroys it together with its widgets, m_lastOpened and m_showsMaps. Code
    // that holds on to a viewer while events run must therefore use a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Has to come before the connections: until it has run, every pointer in m_controls is null.
    buildWindow();
    connect(m_controls.openFileButton, &QToolButton::clicked, this, &ResultMapViewer::openKrigedFile);
    connect(m_controls.printButton, &QToolButton::clicked, this, &ResultMapViewer::printMaps);
    connect(m_controls.copyButtons[0], &QToolButton::clicked, this, [this] { copyMap(0); });
    connect(m_controls.copyButtons[1], &QToolButton::clicked, this, [this] { copyMap(1); });
    connect(m_controls.rescaleButton, &QToolButton::clicked, this, &ResultMapViewer::showRangeDialog);
}

// Creates the widgets with the window as parent, arranges them in nested layouts and hands those
// to the central widget at the end. The object names are plain strings, two of them shared by both
// Copy buttons.
void ResultMapViewer::buildWindow() {
    auto* buttons = new QHBoxLayout;
    m_controls.openFileButton = pictureButton(this, "Command1", toolbar_icon::openFile(), QStringLiteral("Open File"));
    m_controls.printButton = pictureButton(this, "Command4", toolbar_icon::print(), QStringLiteral("Print form"));
    m_controls.copyButtons[0] =
        pictureButton(this, "Copy", toolbar_icon::copy(0), QStringLiteral("Copy prediction graph"));
    m_controls.copyButtons[1] =
        pictureButton(this, "Copy", toolbar_icon::copy(1), QStringLiteral("Copy graph of variance"));
    m_controls.rescaleButton =
        pictureButton(this, "schange", toolbar_icon::rescale(), QStringLiteral("Rescale Max & Min"));
    // Both Copy buttons have the same object name, so this property is what tells them apart: 0
    // for the prediction, 1 for its error.
    for (int index = 0; index < 2; ++index) m_controls.copyButtons[index]->setProperty("index", index);
    // Hidden until there is something to rescale; ResultMaps::drawResultMaps shows it after a
    // drawing that finished.
    m_controls.rescaleButton->hide();
    for (QToolButton* button : {m_controls.openFileButton, m_controls.printButton, m_controls.copyButtons[0],
                                m_controls.copyButtons[1], m_controls.rescaleButton})
        buttons->addWidget(button);
    // A long folder is cut at the right, not made the window's least width;
    // the file's name comes first.
    m_controls.fileLabel = namedLabel(this, "mapFile", Qt::AlignLeft);
    // Replaces the top alignment set by namedLabel, so that the text stands level with the middle
    // of the buttons.
    m_controls.fileLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_controls.fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_controls.fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buttons->addSpacing(fontMetrics().height());
    buttons->addWidget(m_controls.fileLabel, 1);

    // One grid for both maps, so that their pictures, strips and end labels
    // line up whatever the captions take.
    auto* maps = new QGridLayout;
    // Fills one map's controls through the references passed in and places them from grid column
    // `column` on. The picture spans two columns in row 0, the caption and strip share row 1, and
    // the end labels lie under the strip in row 2.
    auto addMap = [this, maps](int column, MapPicture*& picture, LegendStrip*& strip, QLabel*& minimum,
                               QLabel*& maximum, const char* pictureName, const char* stripName, const char* minName,
                               const char* maxName, const QString& caption, MappedQuantity quantity) {
        picture = new MapPicture(this);
        picture->setObjectName(QLatin1String(pictureName));
        // Not the caption: that is the label beside the legend strip.
        picture->setAccessibleName(QString::fromStdString(mapName(quantity)));
        // Gives the picture a spoken description before the first drawing; describeMaps replaces
        // it once a file has been painted.
        picture->describe(QString::fromStdString(emptyMapDescription()));
        strip = new LegendStrip(this);
        strip->setObjectName(QLatin1String(stripName));
        strip->setAccessibleName(caption + QStringLiteral(" legend"));
        minimum = namedLabel(this, minName, Qt::AlignLeft);
        maximum = namedLabel(this, maxName, Qt::AlignRight);
        auto* title = new QLabel(caption, this);
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        title->setWordWrap(true);
        auto* ends = new QHBoxLayout;
        ends->addWidget(minimum);
        ends->addStretch();
        ends->addWidget(maximum);
        maps->addWidget(picture, 0, column, 1, 2);
        maps->addWidget(title, 1, column);
        maps->addWidget(strip, 1, column + 1);
        maps->addLayout(ends, 2, column + 1);
        maps->setColumnStretch(column, kCaptionStretch);
        maps->setColumnStretch(column + 1, kStripStretch);
    };
    addMap(0, m_controls.predictionMap, m_controls.predictionLegend, m_controls.predictionMinimumLabel,
           m_controls.predictionMaximumLabel, "Picture1", "pic_legend1", "Labelmin1", "Labelmax1",
           QStringLiteral("Predicted"), MappedQuantity::Prediction);
    // Starts at column 2 because each map takes two columns: the prediction has 0 and 1, the error
    // 2 and 3. The row under the maps spans all four.
    addMap(2, m_controls.errorMap, m_controls.errorLegend, m_controls.errorMinimumLabel, m_controls.errorMaximumLabel,
           "Picture2", "pic_legend2", "Labelmin2", "Labelmax2", QStringLiteral("Std Deviation of Prediction"),
           MappedQuantity::StandardError);
    // Under both maps: the points without an estimate, after a square of
    // the colour they are painted in.
    auto* withoutEstimate = new QHBoxLayout;
    withoutEstimate->setSpacing(fontMetrics().height() / 2);
    m_controls.noEstimateSwatch = new NoEstimateSwatch(this);
    m_controls.noEstimateSwatch->setObjectName(QStringLiteral("noEstimateColour"));
    m_controls.noEstimateLabel = namedLabel(this, "noEstimate", Qt::AlignLeft);
    m_controls.noEstimateLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_controls.noEstimateLabel->setWordWrap(true);
    withoutEstimate->addWidget(m_controls.noEstimateSwatch);
    withoutEstimate->addWidget(m_controls.noEstimateLabel, 1);
    maps->addLayout(withoutEstimate, 3, 0, 1, 4);
    // Nothing is drawn yet, so the line starts hidden. The label and the swatch must both exist by
    // now, since the call uses both.
    showPointsWithoutEstimate(QString());
    // Extra height goes to the pictures in row 0, while captions, strips and labels keep the
    // height they need.
    maps->setRowStretch(0, 1);
    maps->setVerticalSpacing(2);

    auto* central = new QWidget;
    // The window takes ownership of the central widget. Adding the layouts to it below also moves
    // the widgets they hold from the window to this widget.
    setCentralWidget(central);
    auto* window = new QVBoxLayout(central);
    window->addLayout(buttons);
    window->addLayout(maps, 1);
}

// Marks the window as showing maps, a mark that stays set until the window is destroyed. Both
// names go into one arg call, so a percent sign in a file name is not taken for a place marker.
void ResultMapViewer::showFile(const std::filesystem::path& path) {
    m_showsMaps = true;
    m_controls.fileLabel->setText(QStringLiteral("Maps of %1 in %2")
                                      .arg(QString::fromStdString(path.filename().string()),
                                           QString::fromStdString(path.parent_path().string())));
}

void ResultMapViewer::showPointsWithoutEstimate(const QString& text) {
    m_controls.noEstimateLabel->setText(text);
    m_controls.noEstimateLabel->setVisible(!text.isEmpty());
    m_controls.noEstimateSwatch->setVisible(!text.isEmpty());
}

// Chooses the name offered first, asks for a file and starts a drawing from it. Cancelling before
// any file was picked yields an empty name and ends here; cancelling later goes on with the name
// picked before.
void ResultMapViewer::openKrigedFile() {
    // The dialog starts at the main window's kriged output file, in its
    // output folder; cancelled, it hands back the name it returned last.
    QString initial = m_lastOpened;
    if (m_state.procedures.krigedOutputFile) {
        const QString output = m_state.procedures.krigedOutputFile();
        if (!output.isEmpty()) initial = output;
    }
    const QString name = m_state.dialogs().openFileName(this, QString(), initial).value_or(m_lastOpened);
    m_lastOpened = name;
    // Split after the last slash, which stays with the folder: "/data/out/map.txt" becomes
    // "/data/out/" and "map.txt". A file in the root keeps "/" as its folder, and a name without a
    // slash is not drawn.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (name.isEmpty() || slash < 0) return;
    const QString directory = name.left(slash + 1);
    const QString file = name.mid(slash + 1);
    m_state.pickedFile = file;
    if (m_state.procedures.drawResultMaps) m_state.procedures.drawResultMaps(directory, file, false);
}

// Asks twice, first whether to print at all and then for the printer; declining either leaves
// without a message. A message appears when printWindow reports failure.
void ResultMapViewer::printMaps() {
    Dialogs& dialogs = m_state.dialogs();
    if (!dialogs.askOkCancel(this, QStringLiteral("Print Graph ?"))) return;
    // The print dialog also offers printing to a file where no printer is set up.
    QPrinter printer(QPrinter::HighResolution);
    if (!dialogs.choosePrinter(this, printer)) return;
    if (!printWindow(this, printer)) dialogs.message(this, QStringLiteral("Error Printing"));
}

// Index 1 copies the error map and any other value the prediction. The image comes from the map
// picture alone, so caption, strip and end labels are not part of it.
void ResultMapViewer::copyMap(int index) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(index == 1 ? m_controls.errorMap->image() : m_controls.predictionMap->image());
}

void ResultMapViewer::showRangeDialog() { m_state.showWindow(form_name::mapRangeDialog); }

}  // namespace kestro::frontend
