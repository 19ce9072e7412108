#pragma once
// The boundary digitiser: the data file's points plotted on a square scale,
// a polygon clicked over them with the mouse (right button to begin and to
// end, left button for each vertex, a rubber band to the pointer), and the
// boundary saved for the grid generator.
#include <QPointF>
#include <QMainWindow>

#include "frontend/boundary/data/boundary_vertices.hpp"
#include "frontend/boundary/data/data_points.hpp"
#include "frontend/boundary/data/plot_scale.hpp"

class QLabel;
class QToolBar;
class QToolButton;

namespace kestro::frontend {

class ProgramState;
class ReadingProgress;
class UserScalePicture;

namespace form_name {
inline constexpr const char* boundaryDigitiser = "Draw";
}  // namespace form_name

// A main window, so that a screen reader meets it as a frame.
class BoundaryDigitiser : public QMainWindow {
    Q_OBJECT
public:
    explicit BoundaryDigitiser(ProgramState& state);

    // Reads the x and y columns the main window names; false, after its
    // message, when the reading stopped.
    bool readXyData(const QString& name);
    // Sets the scale from the points read and plots them.
    void plotData();

    bool drawing() const { return m_drawing; }
    const BoundaryVertices& vertices() const { return m_vertices; }
    const DataPoints& points() const { return m_points; }
    const PlotScale& scale() const { return m_scale; }

    QToolBar* toolbar = nullptr;
    UserScalePicture* picture = nullptr;
    QLabel *xReadout = nullptr, *yReadout = nullptr, *instructions = nullptr;
    QToolButton *saveButton = nullptr, *resetButton = nullptr, *gridButton = nullptr, *copyButton = nullptr,
                *printButton = nullptr;
    // The progress window, shared with the map viewer.
    ReadingProgress* reading() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildWindow();
    void pictureClicked(Qt::MouseButton button, QPointF user);
    void showPointer(QPointF user);
    void startBoundary();
    void placeVertex(const Vertex& vertex);
    void endBoundary();
    void finishAndSave();
    bool saveBoundary(const std::vector<Vertex>& vertices);
    void resetBoundary();
    void openGridDialog();
    void printGraph();
    void copyGraph();

    ProgramState& m_state;
    DataPoints m_points;
    PlotScale m_scale;
    BoundaryVertices m_vertices;
    bool m_drawing = false;
    QPointF m_anchor;
};

// Opens the digitiser on a data file, reads its points and plots them; the
// window closes again when the reading stops.
void digitiseBoundary(ProgramState& state, const QString& name);

// Hooks the digitiser into the program.
void registerBoundary(ProgramState& state);

}  // namespace kestro::frontend
