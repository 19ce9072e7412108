#pragma once
// Dialogs for programs that run with nobody to answer (benchmarks, probes):
// messages go to the error output, questions are answered No, file and
// printer dialogs are cancelled.
#include <cstdio>

#include "frontend/common/services/dialogs.hpp"

namespace kestro::frontend::testing {

class PrintedDialogs final : public frontend::Dialogs {
public:
    void message(QWidget*, const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool askYesNo(QWidget*, const QString&) override { return false; }
    bool askOkCancel(QWidget*, const QString&) override { return false; }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
};

}  // namespace kestro::frontend::testing
