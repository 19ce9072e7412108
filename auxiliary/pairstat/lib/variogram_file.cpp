/*
 * Writes a lag table as text and derives the fit weights from it. Neither function changes the
 * table: the caller stores the weights as its w, which the written file leaves out.
 */
#include "auxiliary/pairstat/lib/variogram_file.hpp"

#include <cmath>

#include "platform/numeric/free_format_writer.hpp"

namespace kestro::pairstat {

void writeVariogram(std::ostream& out, const LagTable& table) {
    using numeric::FreeFormatLine;
    out << FreeFormatLine().integer(table.size()).str() << '\n';
    out << FreeFormatLine().real64(table.dmin).real64(table.dmax).str() << '\n';
    out << FreeFormatLine().real64(table.gmin).real64(table.gmax).str() << '\n';
    for (std::size_t i = 0; i < table.h.size(); ++i) {
        out << FreeFormatLine()
                   .real64(table.h[i])
                   .real64(table.g[i])
                   .real64(table.v[i])
                   .integer(table.pairs[i])
                   .str()
            << '\n';
    }
}

std::vector<double> lagWeights(const LagTable& table, double valueVariance) {
    std::vector<double> weights(table.h.size());
    // The floor scales with the squared variance, as the class variances do when the values change
    // units. For a variance of 2 it is 4e-20, so 100 pairs with v = 0 weigh 5e10.
    const double floor = kVarianceFloor * valueVariance * valueVariance;
    for (std::size_t i = 0; i < table.h.size(); ++i) {
        const double variance = table.v[i] <= floor ? floor : table.v[i];
        weights[i] = std::sqrt(static_cast<double>(table.pairs[i]) / variance);
    }
    return weights;
}

}  // namespace kestro::pairstat
