#include "frontend/run_settings/main_window/gather_settings.hpp"

#include <QCheckBox>
#include <QLineEdit>

#include "frontend/run_settings/main_window/list_selection.hpp"
#include "frontend/run_settings/main_window/main_window_controls.hpp"
#include "frontend/run_settings/main_window/option_button.hpp"

namespace kestro::frontend {

namespace {

std::string text(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace

KrigingSettings gatherSettings(const MainWindowControls& c) {
    KrigingSettings s;
    s.title = text(c.title);
    s.DatFile = text(c.DatFile);
    s.Outdir = text(c.Outdir);
    s.Infile = text(c.Infile);
    s.krgfile = text(c.krgfile);
    s.reportFile = text(c.reportFile);
    s.parfile = text(c.parfile);
    s.numcol = text(c.numcol);
    s.colx = text(c.colx);
    s.coly = text(c.coly);
    s.colz = text(c.colz);
    s.valmis = text(c.valmis);
    s.xblock = text(c.xblock);
    s.yblock = text(c.yblock);
    s.rad = text(c.rad);
    s.min_int = text(c.min_int);
    s.max_int = text(c.max_int);
    s.sigsq = text(c.sigsq);
    s.numint = text(c.numint);
    s.minxint = text(c.minxint);
    s.maxxint = text(c.maxxint);
    s.minyint = text(c.minyint);
    s.maxyint = text(c.maxyint);
    s.gridfile = text(c.gridfile);
    s.lags = text(c.lags);
    s.tolag = text(c.tolag);
    s.distance = text(c.distance);
    s.C0 = text(c.C0);
    s.C1 = text(c.C1);
    s.A1 = text(c.A1);
    s.C2 = text(c.C2);
    s.A2 = text(c.A2);
    s.alfa = text(c.alfa);

    s.punctual = c.punctual->isChecked();
    s.locvar = c.locvar->isChecked();
    s.calc_rad = c.calc_rad->isChecked();
    s.interlimit = c.interlimit->isChecked();
    s.intergrid = c.intergrid->isChecked();
    s.define_boundary = c.define_boundary->isChecked();
    s.lognormal = c.lognormal->isChecked();
    s.trend = c.trend->isChecked();
    s.noneg = c.noneg->isChecked();
    s.maxdis = c.maxdis->isChecked();
    s.compute_var = c.compute_var->isChecked();
    s.plot_var = c.plot_var->isChecked();
    s.plot_map = c.plot_map->isChecked();
    s.varmodel = selectedPosition(c.varmodel);
    s.Weighting = selectedPosition(c.Weighting);
    return s;
}

}  // namespace kestro::frontend
