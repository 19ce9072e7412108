#pragma once
// The main window's settings after a fresh start, with only the data file
// and its columns set, written out by hand for the tests.
#include "frontend/run_settings/rules/kriging_settings.hpp"

namespace kestro::frontend::testing {

inline KrigingSettings freshSettings() {
    KrigingSettings s;
    s.title = "Kriging analysis";
    s.DatFile = "soil.txt";
    s.Outdir = "/start";
    s.Infile = "control.txt";
    s.krgfile = "kriged.txt";
    s.reportFile = "report.txt";
    s.parfile = "parameter.txt";
    s.numcol = "3";
    s.colx = "1";
    s.coly = "2";
    s.colz = "3";
    s.valmis = "-9999";
    s.xblock = "10";
    s.yblock = "10";
    s.rad = "100";
    s.min_int = "90";
    s.max_int = "100";
    s.sigsq = "0.0";
    s.numint = "1";
    s.minxint = s.maxxint = s.minyint = s.maxyint = "0";
    s.lags = "30";
    s.tolag = "50";
    s.distance = "100";
    s.C0 = "0";
    s.C1 = "1";
    s.A1 = "10";
    s.C2 = "1";
    s.A2 = "1";
    s.alfa = "1";
    return s;
}

}  // namespace kestro::frontend::testing
