/*
 * Ties each key of the control file to a field of one Settings object and reads the file through
 * that table. controlFileKeys builds the table and readControlFile hands it to the namelist
 * reader, which works on the caller's settings directly, with no copying step afterwards.
 */
#include "engine/core/settings/control_file.hpp"

namespace kestro::engine {

using numeric::NamelistKey;
using numeric::TextSetting;

// The table holds pointers into `s`, so `s` must outlive it and stay where it is. A new setting
// needs an entry here as well as a field in Settings, or its key is tied to nothing. Text keys
// also carry their longest permitted length.
std::vector<NamelistKey> controlFileKeys(Settings& s) {
    return {
        {"TITLE", TextSetting{&s.TITLE, kTitleLength}},
        {"DATFIL", TextSetting{&s.DATFIL, kLongNameLength}},
        {"OUTDIR", TextSetting{&s.OUTDIR, kLongNameLength}},
        {"REPFIL", TextSetting{&s.REPFIL, kShortNameLength}},
        {"OUTFIL", TextSetting{&s.OUTFIL, kShortNameLength}},
        {"NUMCOL", &s.NUMCOL},
        {"ICOL_X", &s.ICOL_X},
        {"ICOL_Y", &s.ICOL_Y},
        {"ICOL_Z", &s.ICOL_Z},
        {"JORDKRG", &s.JORDKRG},
        {"JPNTKRG", &s.JPNTKRG},
        {"JLOCKRG", &s.JLOCKRG},
        {"NEST", &s.NEST},
        {"DSTINC", &s.DSTINC},
        {"JSETINT", &s.JSETINT},
        {"VALMIS", &s.VALMIS},
        {"XLINT", &s.XLINT},
        {"XHINT", &s.XHINT},
        {"YLINT", &s.YLINT},
        {"YHINT", &s.YHINT},
        {"JSETRAD", &s.JSETRAD},
        {"RADIUS", &s.RADIUS},
        {"MINPTS", &s.MINPTS},
        {"MAXPTS", &s.MAXPTS},
        {"SIGSQR", &s.SIGSQR},
        {"ISOMOD", &s.ISOMOD},
        {"MODTYP", &s.MODTYP},
        {"ISEARCH", &s.ISEARCH},
        {"ICIRCS", &s.ICIRCS},
        {"IGEOS", &s.IGEOS},
        {"PHI", &s.PHI},
        {"PSIN", &s.PSIN},
        {"PCOS", &s.PCOS},
        {"JCOMVAR", &s.JCOMVAR},
        {"NLAG", &s.NLAG},
        {"HMAX", &s.HMAX},
        {"TOLAG", &s.TOLAG},
        {"IWEI", &s.IWEI},
        {"JIGRAPH", &s.JIGRAPH},
        {"JIMAP", &s.JIMAP},
        {"CO", &s.CO},
        {"C1", &s.C1},
        {"A1", &s.A1},
        {"C2", &s.C2},
        {"A2", &s.A2},
        {"ALFA", &s.ALFA},
        {"XSIDE", &s.XSIDE},
        {"YSIDE", &s.YSIDE},
        {"LOGNORM", &s.LOGNORM},
        {"ITREND", &s.ITREND},
        {"ICONVEX", &s.ICONVEX},
        {"IGRIDS", &s.IGRIDS},
        {"GRIDFILE", TextSetting{&s.GRIDFILE, kLongNameLength}},
        {"PARFIL", TextSetting{&s.PARFIL, kLongNameLength}},
    };
}

std::optional<numeric::NamelistError> readControlFile(const std::string& path, Settings& settings) {
    auto errors = numeric::readNamelist(path, "KCF", controlFileKeys(settings));
    if (errors.empty()) return std::nullopt;
    // Later errors are dropped: of three errors in a file, the caller sees the first alone.
    return errors.front();
}

}  // namespace kestro::engine
