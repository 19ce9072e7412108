// Ordinary punctual kriging in long double, the rounding benchmark's own
// reference beside gstat: records at one location merged into their mean as
// the engine merges them, each grid point kriged from its MAXPTS nearest
// data with the model in cancellation-free form, the system solved by
// Gaussian elimination with partial pivoting.
// Usage: long_double_kriging <data file> <grid file> <output file> <MAXPTS> <Exp|Gau|Sph> <C0> <C1> <A1>
// The data file has a header line and x, y, value columns; the grid file x, y
// per line. Writes the prediction and the standard error per grid point.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Long = long double;

struct Datum {
    Long x = 0, y = 0, value = 0;
};

std::vector<Datum> mergedData(const char* path) {
    std::ifstream in(path);
    std::string heading;
    std::getline(in, heading);
    std::vector<Datum> raw;
    for (Datum d; in >> d.x >> d.y >> d.value;) raw.push_back(d);
    std::sort(raw.begin(), raw.end(),
              [](const Datum& a, const Datum& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Datum> merged;
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t j = i;
        Long sum = 0;
        while (j < raw.size() && raw[j].x == raw[i].x && raw[j].y == raw[i].y) sum += raw[j++].value;
        merged.push_back({raw[i].x, raw[i].y, sum / static_cast<Long>(j - i)});
        i = j;
    }
    return merged;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr, "usage: long_double_kriging data grid output MAXPTS Exp|Gau|Sph C0 C1 A1\n");
        return 2;
    }
    const std::vector<Datum> data = mergedData(argv[1]);
    const std::size_t MAXPTS = std::min<std::size_t>(std::stoul(argv[4]), data.size());
    const std::string model = argv[5];
    const Long C0 = std::stold(argv[6]), C1 = std::stold(argv[7]), A1 = std::stold(argv[8]);
    const auto gamma = [&](Long h) -> Long {
        if (h < 1E-6L) return 0;
        const Long t = h / A1;
        if (model == "Exp") return C0 - C1 * std::expm1(-t);
        if (model == "Gau") return C0 - C1 * std::expm1(-t * t);
        return t < 1 ? C0 + C1 * (1.5L * t - 0.5L * t * t * t) : C0 + C1;
    };
    std::ifstream grid(argv[2]);
    std::FILE* out = std::fopen(argv[3], "w");
    if (out == nullptr) return 1;
    const std::size_t n = MAXPTS, order = n + 1;
    std::vector<Datum> nearest = data;
    std::vector<Long> A(order * order), b(order), rightHandSide(order);
    for (Long x, y; grid >> x >> y;) {
        const auto distance = [&](const Datum& d) { return std::hypot(d.x - x, d.y - y); };
        std::partial_sort(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(n), nearest.end(),
                          [&](const Datum& a, const Datum& c) { return distance(a) < distance(c); });
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < n; ++k)
                A[i * order + k] = gamma(std::hypot(nearest[i].x - nearest[k].x, nearest[i].y - nearest[k].y));
            A[i * order + n] = A[n * order + i] = 1;
            b[i] = gamma(distance(nearest[i]));
        }
        A[n * order + n] = 0;
        b[n] = 1;
        rightHandSide = b;
        bool singular = false;
        for (std::size_t c = 0; c < order && !singular; ++c) {
            std::size_t pivot = c;
            for (std::size_t r = c + 1; r < order; ++r)
                if (std::fabs(A[r * order + c]) > std::fabs(A[pivot * order + c])) pivot = r;
            singular = A[pivot * order + c] == 0;
            for (std::size_t k = 0; k < order; ++k) std::swap(A[pivot * order + k], A[c * order + k]);
            std::swap(b[pivot], b[c]);
            for (std::size_t r = c + 1; r < order && !singular; ++r) {
                const Long f = A[r * order + c] / A[c * order + c];
                for (std::size_t k = c; k < order; ++k) A[r * order + k] -= f * A[c * order + k];
                b[r] -= f * b[c];
            }
        }
        if (singular) {
            std::fprintf(out, "NA NA\n");
            continue;
        }
        for (std::size_t r = order; r-- > 0;) {
            Long s = b[r];
            for (std::size_t k = r + 1; k < order; ++k) s -= A[r * order + k] * b[k];
            b[r] = s / A[r * order + r];
        }
        Long prediction = 0, variance = 0;
        for (std::size_t i = 0; i < n; ++i) prediction += b[i] * nearest[i].value;
        for (std::size_t i = 0; i < order; ++i) variance += b[i] * rightHandSide[i];
        std::fprintf(out, "%.10Lf %.10Lf\n", prediction, std::sqrt(std::max(variance, Long(0))));
    }
    std::fclose(out);
    return 0;
}
