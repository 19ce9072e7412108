/*
 * Turns the main window's controls into one KrigingSettings value. Edit boxes are copied as plain
 * text, options and tick boxes as bools, and the two lists as positions. Nothing is parsed or
 * range-checked here: MainWindow::saveAll hands the result to checkSettings first and to
 * writeRunFiles after that. The controls are only read, but each pointer used is dereferenced
 * without a null test, so the tabs must have been built before the call.
 */
#include "frontend/run_settings/main_window/gather_settings.hpp"

#include <QCheckBox>
#include <QLineEdit>

#include "frontend/run_settings/main_window/list_selection.hpp"
#include "frontend/run_settings/main_window/main_window_controls.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"

namespace kestro::frontend {

namespace {

// The text is converted to UTF-8 and is not trimmed; an empty box gives an empty string.
std::string text(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

KrigingSettings gatherSettings(const MainWindowControls& c) {
    KrigingSettings s;
    s.title = text(c.title);
    s.DatFile = text(c.dataFileEdit);
    s.Outdir = text(c.outputDirectoryEdit);
    s.Infile = text(c.controlFileEdit);
    s.krgfile = text(c.krigedFileEdit);
    s.reportFile = text(c.reportFileEdit);
    s.parfile = text(c.parameterFileEdit);
    s.numcol = text(c.columnCountEdit);
    s.colx = text(c.xColumnEdit);
    s.coly = text(c.yColumnEdit);
    s.colz = text(c.dataColumnEdit);
    s.valmis = text(c.missingValueEdit);
    s.xblock = text(c.blockSizeXEdit);
    s.yblock = text(c.blockSizeYEdit);
    s.rad = text(c.radiusEdit);
    s.min_int = text(c.minimumPointsEdit);
    s.max_int = text(c.maximumPointsEdit);
    s.sigsq = text(c.dataUncertaintyEdit);
    s.numint = text(c.spacingEdit);
    s.minxint = text(c.xMinimumEdit);
    s.maxxint = text(c.xMaximumEdit);
    s.minyint = text(c.yMinimumEdit);
    s.maxyint = text(c.yMaximumEdit);
    s.gridfile = text(c.gridFileEdit);
    s.lags = text(c.lagCountEdit);
    s.tolag = text(c.lagToleranceEdit);
    s.distance = text(c.maxDistanceEdit);
    s.C0 = text(c.c0Edit);
    s.C1 = text(c.c1Edit);
    s.A1 = text(c.a1Edit);
    s.C2 = text(c.c2Edit);
    s.A2 = text(c.a2Edit);
    s.alfa = text(c.alphaEdit);

    // Only one button of a pair is read, so block kriging is recorded as punctual being false.
    s.punctual = c.punctualOption->isChecked();
    s.locvar = c.localVariogramOption->isChecked();
    s.calc_rad = c.calculateRadiusOption->isChecked();
    // The data-range choice has no field of its own; when it is the one checked, these three are
    // all false.
    s.interlimit = c.ownLimitsOption->isChecked();
    s.intergrid = c.gridFileOption->isChecked();
    s.define_boundary = c.boundaryOption->isChecked();
    s.lognormal = c.lognormal->isChecked();
    s.trend = c.trend->isChecked();
    s.noneg = c.nonNegativeWeightsBox->isChecked();
    s.maxdis = c.maxDistanceBox->isChecked();
    s.compute_var = c.computeVariogramOption->isChecked();
    s.plot_var = c.plotVariogramBox->isChecked();
    s.plot_map = c.plotMapBox->isChecked();
    // Positions count from 0, and typed text that matches no item gives -1. "Spherical" is stored
    // as 0 here, while defineParametersRule writes 1 for it to the shared model number.
    s.varmodel = selectedPosition(c.modelList);
    s.Weighting = selectedPosition(c.weightingList);
    return s;
}

}  // namespace kestro::frontend
