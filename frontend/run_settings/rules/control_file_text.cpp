/*
 * Turns the settings and the values derived from them into the text of the control file, and the
 * control file's name into the line of the pointer file. Both quote text with apostrophes and
 * share one rule for doubling those inside it. Nothing is written to disk here, and the lines
 * carry no line ending, so the caller adds both.
 */
#include "frontend/run_settings/rules/control_file_text.hpp"

#include "frontend/common/text/number_text.hpp"
#include "frontend/common/text/print_line.hpp"

namespace kestro::frontend {

namespace {

class ControlLines {
public:
    void line(std::string_view text) { m_lines.emplace_back(text); }
    // The key brings the opening apostrophe and this adds the closing one: "title= '" with
    // Müller's Feld gives title= 'Müller''s Feld'.
    void text(std::string_view key, std::string_view value) {
        m_lines.push_back(PrintLine().text(key).text(doubledApostrophes(value)).text("'").str());
    }
    void number(std::string_view key, double value) { m_lines.push_back(PrintLine().text(key).number(value).str()); }
    // Converts the text of a box first, then calls the overload for double, so both kinds of value
    // are printed alike.
    void number(std::string_view key, std::string_view boxText) { number(key, numberOfText(boxText)); }
    // Moves the lines out and leaves the collector empty, so it is the last call.
    std::vector<std::string> take() { return std::move(m_lines); }

private:
    std::vector<std::string> m_lines;
};

// Fixed values the window always writes.
constexpr double kOrdinaryKriging = 1;
constexpr double kBlockDiscretisation = 10;
constexpr double kIsotropic = 1;
constexpr double kNone = 0;

}  // namespace

// Keeps an apostrophe inside a value from ending the quoted text early: d'été becomes d''été.
// Going byte by byte is harmless in UTF-8, where no multibyte letter contains the apostrophe's
// byte.
std::string doubledApostrophes(std::string_view text) {
    std::string doubled;
    for (char c : text) {
        doubled += c;
        if (c == '\'') doubled += '\'';
    }
    return doubled;
}

// Writes each key whatever the options say, so the limits appear even when setLimits is off, and
// the result is always 56 lines. The window's test counts them, so a new key changes that number.
std::vector<std::string> controlFileLines(const KrigingSettings& s, const ControlValues& v) {
    ControlLines out;
    out.line("$kcf");
    out.text("title= '", s.title);
    out.text("datfil= '", s.DatFile);
    out.text("outdir= '", s.Outdir);
    out.text("repfil= '", s.reportFile);
    out.text("outfil= '", s.krgfile);
    out.text("parfil= '", s.parfile);
    out.number("numcol=", s.numcol);
    out.number("icol_x=", s.colx);
    out.number("icol_y=", s.coly);
    out.number("icol_z=", s.colz);
    out.number("jordkrg=", kOrdinaryKriging);
    out.number("jpntkrg=", v.punctual);
    out.number("jlockrg=", v.local);
    out.number("nest=", kBlockDiscretisation);
    out.number("dstinc=", s.numint);
    out.number("valmis=", s.valmis);
    out.number("jsetint=", v.setLimits);
    out.number("xlint=", s.minxint);
    out.number("xhint=", s.maxxint);
    out.number("ylint=", s.minyint);
    out.number("yhint=", s.maxyint);
    out.number("jsetrad=", v.setRadius);
    out.number("radius=", s.rad);
    out.number("minpts=", v.minPoints);
    out.number("maxpts=", v.maxPoints);
    out.number("sigsqr=", s.sigsq);
    out.number("isomod=", kIsotropic);
    out.number("modtyp=", v.modelNumber);
    out.number("isearch=", kNone);
    out.number("igeos=", kNone);
    out.number("icircs=", kNone);
    out.number("phi=", kNone);
    out.number("psin=", kNone);
    out.number("pcos=", kNone);
    out.number("jcomvar=", v.compute);
    out.number("nlag=", v.lagCount);
    out.number("hmax=", v.maxLagDistance);
    out.number("tolag=", v.lagTolerance);
    out.number("iwei=", v.weightType);
    out.number("jigraph=", v.plotVariogram);
    out.number("jimap=", v.plotMap);
    out.number("CO=", s.C0);
    out.number("C1=", s.C1);
    out.number("A1=", s.A1);
    out.number("C2=", s.C2);
    out.number("A2=", s.A2);
    out.number("Alfa=", s.alfa);
    out.number("xside=", s.xblock);
    out.number("yside=", s.yblock);
    out.number("lognorm=", v.lognormal);
    out.number("itrend=", v.trend);
    out.number("iconvex=", v.convex);
    out.number("igrids=", v.gridFile);
    // An empty name still gives a line, gridfile=''.
    out.text("gridfile='", s.gridfile);
    out.line("$end");
    return out.take();
}

// A plain name such as control.txt stays bare. One with a blank, comma, tab or quote is wrapped,
// so Steuerung Ä'1.txt becomes 'Steuerung Ä''1.txt'. A double quote causes the wrapping but is not
// doubled, and an empty name stays empty.
std::string pointerFileLine(std::string_view controlFileName) {
    if (controlFileName.find_first_of(" ,\t'\"") == std::string_view::npos) return std::string(controlFileName);
    return "'" + doubledApostrophes(controlFileName) + "'";
}

}  // namespace kestro::frontend
