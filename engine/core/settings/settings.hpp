#pragma once
// The engine's run settings: the keys of the control file's group KCF, each
// starting at 0 or empty and set only by the control-file read, plus the
// values derived from them once after the read.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestro::engine {

// The most numbers a data record may hold (NUMCOL), and the most neighbours (MAXPTS).
inline constexpr std::int32_t kMaxColumns = 300;
inline constexpr std::int32_t kMaxNeighbours = 500;

// Most lags a run may ask for. The classes and the fit's arrays grow with
// NLAG; this keeps a mistyped NLAG from asking for gigabytes (the main window
// offers at most 400).
inline constexpr std::int32_t kMaxLagCount = 100000;

// The parameter file's name when PARFIL is empty.
inline constexpr std::string_view kDefaultParameterFile = "parameter.txt";

struct Settings {
    // Texts (their declared lengths are in control_file.cpp).
    std::string TITLE, DATFIL, OUTDIR, REPFIL, OUTFIL, GRIDFILE, PARFIL;
    // Data columns.
    std::int32_t NUMCOL = 0, ICOL_X = 0, ICOL_Y = 0, ICOL_Z = 0;
    // Kriging kind.
    std::int32_t JORDKRG = 0, JPNTKRG = 0, JLOCKRG = 0, NEST = 0;
    float XSIDE = 0, YSIDE = 0;
    std::int32_t LOGNORM = 0, ITREND = 0, ICONVEX = 0;
    // Prediction points.
    float DSTINC = 0;
    std::int32_t JSETINT = 0, IGRIDS = 0;
    float XLINT = 0, XHINT = 0, YLINT = 0, YHINT = 0;
    float VALMIS = 0;
    // Neighbourhood.
    std::int32_t JSETRAD = 0;
    float RADIUS = 0;
    std::int32_t MINPTS = 0, MAXPTS = 0;
    float SIGSQR = 0;
    // Anisotropy and search shape.
    std::int32_t ISOMOD = 0, ISEARCH = 0, ICIRCS = 0, IGEOS = 0;
    float PHI = 0, PSIN = 0, PCOS = 0;
    // Variogram model and its estimation.
    std::int32_t MODTYP = 0, JCOMVAR = 0, NLAG = 0, IWEI = 0;
    float HMAX = 0, TOLAG = 0;
    float CO = 0, C1 = 0, A1 = 0, C2 = 0, A2 = 0, ALFA = 0;
    // Plots.
    std::int32_t JIGRAPH = 0, JIMAP = 0;
};

// A switch key is on when it equals 1; every other value is off.
inline bool isOn(std::int32_t value) { return value == 1; }

// On/off values of the switches, computed once after the read. JLOCKRG is
// not among them: data input may change it, so the run keeps its value with
// the values it works out (RunValues).
struct Switches {
    bool ordinary = false;       // JORDKRG
    bool punctual = false;       // JPNTKRG
    bool setInterval = false;    // JSETINT
    bool setRadius = false;      // JSETRAD
    bool geos = false;           // IGEOS
    bool computeVariogram = false; // JCOMVAR
    bool graph = false;          // JIGRAPH
    bool map = false;            // JIMAP
    bool lognormal = false;      // LOGNORM
    bool trend = false;          // ITREND
    bool convex = false;         // ICONVEX
    bool gridFile = false;       // IGRIDS
    // Search shape: circular unless ISEARCH is 1 or (ISOMOD is 0 and ICIRCS is not 1).
    bool circularSearch = true;
};

Switches deriveSwitches(const Settings& settings);

// PARFIL, or the default name when it is empty.
std::string parameterFileName(const Settings& settings);

}  // namespace kestro::engine
