#pragma once
// Shared pieces of the fitter's tests: a line collector, a dense solver and
// two minimisers written independently of the fitter (Gauss-Newton here,
// Nelder-Mead from the numeric run time's test helpers).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fit/marq.hpp"
#include "platform/numeric/testing/nelder_mead.hpp"

namespace kestro::engine::testing {

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;

struct Lines {
    std::vector<std::string> lines;
    kestro::fit::MarqLineSink sink() {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
    bool contains(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Index of the first line at or after `from` that contains `text`, or -1.
    long find(std::string_view text, long from = 0) const {
        for (std::size_t i = static_cast<std::size_t>(std::max(from, 0L)); i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
        }
        return -1;
    }
};

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

// Inverse of a small dense matrix by Gauss-Jordan with partial pivoting in long double.
inline Matrix inverse(const Matrix& matrix) {
    const std::size_t n = matrix.size();
    std::vector<std::vector<long double>> work(n, std::vector<long double>(2 * n, 0.0L));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) work[i][j] = matrix[i][j];
        work[i][n + i] = 1.0L;
    }
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r) {
            if (std::fabs(work[r][col]) > std::fabs(work[pivot][col])) pivot = r;
        }
        std::swap(work[col], work[pivot]);
        const long double p = work[col][col];
        for (auto& value : work[col]) value /= p;
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col) continue;
            const long double f = work[r][col];
            for (std::size_t c = 0; c < 2 * n; ++c) work[r][c] -= f * work[col][c];
        }
    }
    Matrix result(n, Vector(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) result[i][j] = static_cast<double>(work[i][n + j]);
    }
    return result;
}

inline Vector multiply(const Matrix& matrix, const Vector& vector) {
    Vector result(matrix.size(), 0.0);
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        for (std::size_t j = 0; j < vector.size(); ++j) result[i] += matrix[i][j] * vector[j];
    }
    return result;
}

// Weighted sum of squares of a model over points.
using Model = std::function<double(const Vector& p, double x)>;
struct Problem {
    Vector x, y, sigma;
    Model model;
    double phi(const Vector& p) const {
        double sum = 0.0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            const double r = (model(p, x[j]) - y[j]) / sigma[j];
            sum += r * r;
        }
        return sum;
    }
};

// The independent minimiser, Nelder-Mead on a box.
using kestro::numeric::testing::nelderMead;

// Gauss-Newton with an analytic Jacobian and a halving line search, run
// until a full cycle no longer lowers the sum.
// c0 + c1 exp(-x / a), observed with a fixed wobble.
inline Problem exponentialDecay() {
    Problem problem;
    for (int j = 0; j < 25; ++j) {
        const double x = 0.4 * j;
        problem.x.push_back(x);
        problem.y.push_back(0.5 + 4.0 * std::exp(-x / 2.5) + 0.05 * std::sin(2.3 * j));
        problem.sigma.push_back(0.1 + 0.01 * j);
    }
    problem.model = [](const Vector& p, double x) { return p[0] + p[1] * std::exp(-x / p[2]); };
    return problem;
}

using Jacobian = std::function<Vector(const Vector& p, double x)>;
inline Vector gaussNewton(const Problem& problem, const Jacobian& jacobian, Vector p) {
    const std::size_t n = p.size();
    double current = problem.phi(p);
    for (int iteration = 0; iteration < 500; ++iteration) {
        Matrix normal(n, Vector(n, 0.0));
        Vector rightSide(n, 0.0);
        for (std::size_t j = 0; j < problem.x.size(); ++j) {
            const Vector row = jacobian(p, problem.x[j]);
            const double w = 1.0 / (problem.sigma[j] * problem.sigma[j]);
            const double r = problem.y[j] - problem.model(p, problem.x[j]);
            for (std::size_t a = 0; a < n; ++a) {
                rightSide[a] += w * row[a] * r;
                for (std::size_t b = 0; b < n; ++b) normal[a][b] += w * row[a] * row[b];
            }
        }
        const Vector step = multiply(inverse(normal), rightSide);
        double t = 1.0;
        bool improved = false;
        for (int cut = 0; cut < 60; ++cut, t *= 0.5) {
            Vector trial(n);
            for (std::size_t k = 0; k < n; ++k) trial[k] = p[k] + t * step[k];
            const double value = problem.phi(trial);
            if (value < current) {
                p = trial;
                current = value;
                improved = true;
                break;
            }
        }
        if (!improved) break;
    }
    return p;
}

// Loads a problem into a block and arrays and runs the fitter with a residual
// routine that evaluates the model at the block's parameters.
struct Fit {
    kestro::fit::MARQ_BLOCK block;
    kestro::fit::MarqArrays arrays;
    kestro::fit::MarqStatus status;
    explicit Fit(kestro::fit::MarqCapacity capacity = kestro::fit::kEngineMarqCapacity) : arrays(capacity) {
        kestro::fit::MQDFLT(block);
        block.NTRACE = -4;
    }
    void load(const Problem& problem, const Vector& start) {
        block.NV = static_cast<std::int32_t>(start.size());
        for (std::size_t k = 0; k < start.size(); ++k) block.X[k] = start[k];
        for (std::size_t j = 0; j < problem.x.size(); ++j) {
            arrays.Y()[j] = problem.y[j];
            arrays.YSIG()[j] = problem.sigma[j];
        }
    }
    static kestro::fit::MarqResidualRoutine residuals(const Problem& problem) {
        return [&problem](kestro::fit::MARQ_BLOCK& b, std::span<double> fit) {
            const Vector p(b.X.begin(), b.X.begin() + b.NV);
            for (std::size_t j = 0; j < fit.size(); ++j) fit[j] = problem.model(p, problem.x[j]);
        };
    }
    void run(const Problem& problem, const kestro::fit::MarqLineSink& sink = {}) {
        status = kestro::fit::MARQ(block, arrays, static_cast<std::int32_t>(problem.x.size()),
                                             residuals(problem), sink);
    }
    Vector parameters() const { return Vector(block.X.begin(), block.X.begin() + block.NV); }
};

}  // namespace kestro::engine::testing
