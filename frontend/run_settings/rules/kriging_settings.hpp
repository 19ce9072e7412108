#pragma once
// What the main window holds for one engine run: its text boxes as typed and
// its choices, gathered when Save or Run is pressed.
#include <string>

namespace kestro::frontend {

struct KrigingSettings {
    // Texts as typed (UTF-8).
    std::string title, DatFile, Outdir, Infile, krgfile, reportFile, parfile;
    std::string numcol, colx, coly, colz, valmis;
    std::string xblock, yblock, rad, min_int, max_int, sigsq;
    std::string numint, minxint, maxxint, minyint, maxyint, gridfile;
    std::string lags, tolag, distance, C0, C1, A1, C2, A2, alfa;

    // Options and check boxes.
    bool punctual = false;     // else block kriging
    bool locvar = true;        // else global variogram
    bool calc_rad = true;      // else set radius
    bool interlimit = false;   // define limit
    bool intergrid = false;    // define grid file
    bool define_boundary = false;  // a field boundary, its grid not generated yet
    bool lognormal = false;
    bool trend = false;
    bool noneg = false;
    bool maxdis = false;
    bool compute_var = true;   // else define parameters
    bool plot_var = true;
    bool plot_map = true;

    // Positions of the combo boxes' selections; -1 for none (typed text that
    // names none of the items), which Save and Run refuse.
    int varmodel = 1;
    int Weighting = 1;
};

}  // namespace kestro::frontend
