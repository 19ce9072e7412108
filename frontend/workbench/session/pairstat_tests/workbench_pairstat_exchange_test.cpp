// The exchange with the built pairstat, started through runAndWait: the lag
// table it computes and each of the nine fitted blocks, loaded for each model,
// with RMSE and AIC worked afresh from the file pairstat wrote.
#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <fstream>
#include <sstream>

#include "frontend/common/services/program_directory.hpp"
#include "frontend/common/services/run_and_wait.hpp"
#include "frontend/common/services/testing/scripted_dialogs.hpp"
#include "frontend/common/services/testing/test_application.hpp"
#include "frontend/state/shared/shared_values.hpp"
#include "frontend/workbench/exchange/exchange_files.hpp"
#include "frontend/workbench/session/fit_module.hpp"
#include "frontend/workbench/testing/fake_workbench.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using namespace kestro::workbench;
using kestro::workbench::testing::FakeControls;
using kestro::workbench::testing::FakeHost;
using kestro::files::testing::TempFolder;

// A 15 x 15 field with a smooth trend and a deterministic ripple, x y value.
std::string fieldData() {
    // The nodes lie 10 apart, so x and y run from 0 to 140 over 225 lines. The ripple takes the
    // values 0 to 0.4: row 1, column 2 gives (7 + 6) % 5 = 3, which adds 0.3.
    std::ostringstream text;
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 15; ++column)
            text << 10 * column << ' ' << 10 * row << ' '
                 << 5 + std::sin(column / 3.0) * std::cos(row / 4.0) + 0.1 * ((7 * row + 3 * column) % 5) << '\n';
    return text.str();
}

// One fitted block as it stands in the file: p holds `count` parameters, while gamma and fitted
// run in step, one entry for each lag class.
struct Block {
    int code = 0, count = 0;
    double sse = 0;
    std::vector<double> p, gamma, fitted;
};

// The blocks read with the standard stream, not with the workbench's reader.
std::vector<Block> blocksOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<Block> blocks;
    // One Block serves for every turn of the loop; push_back stores a copy, and the assign calls
    // reset the vectors before the next block is read into them.
    Block block;
    // Ends when no further code and count can be read, which is the normal way out at the end of
    // the file.
    while (in >> block.code >> block.count) {
        block.p.assign(static_cast<std::size_t>(block.count), 0.0);
        for (double& value : block.p) in >> value;
        // Read only to step over it, as are h and w below; the test works out its own AIC.
        double aic = 0;
        int rows = 0;
        in >> block.sse >> aic >> rows;
        block.gamma.assign(static_cast<std::size_t>(rows), 0.0);
        // Copied for its length; the row loop overwrites the values.
        block.fitted = block.gamma;
        for (int i = 0; i < rows; ++i) {
            double h = 0, w = 0;
            in >> h >> block.gamma[static_cast<std::size_t>(i)] >> block.fitted[static_cast<std::size_t>(i)] >> w;
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Runs the real pairstat behind fake controls and a fake host, all in one temporary folder, so the
// files it leaves can be read both by FitModule and by the test itself.
class PairstatExchange : public ::testing::Test {
protected:
    PairstatExchange()
        : host(folder.path()),
          programs(QStringLiteral(KESTRO_BIN_DIR), QString::fromStdString(folder.path().string())),
          fit(data, shared, controls, host) {
        kestro::frontend::testing::testApplication();
        folder.write("field data.txt", fieldData());
        controls.dataFile = folder.file("field data.txt").string();
        controls.lagCount = "12";
        controls.lagTolerance = "0";
        // Takes the place of the host's pairstat start. The program runs with programs.work() as
        // its current directory, and the earlier directory is put back whether or not the start
        // succeeded.
        host.pairstat = [this] {
            previous = QDir::currentPath();
            QDir::setCurrent(programs.work());
            const bool started = static_cast<bool>(
                kestro::frontend::runAndWait(QString::fromUtf8(kPairstatCommand), dialogs, programs));
            QDir::setCurrent(previous);
            return started;
        };
    }

    // The order of these members matters: host and programs are built from folder's path, and fit
    // is given data, shared, controls and host, so those have to be declared before it.
    TempFolder folder;
    FakeHost host;
    kestro::frontend::testing::ScriptedDialogs dialogs;
    kestro::frontend::ProgramDirectory programs;
    WorkbenchData data;
    kestro::frontend::SharedValues shared;
    FakeControls controls;
    FitModule fit;
    QString previous;
};

// One calculation produces both files; the lag table is compared first, then each of the nine
// blocks is loaded in turn and compared with the test's own reading.
TEST_F(PairstatExchange, TheLagTableAndEveryModelsBlockFromTheBuiltPairstat) {
    ASSERT_TRUE(fit.calculateVariogram()) << (host.shown.empty() ? "" : host.shown[0]);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(dialogs.shown.empty());

    // The table as written, read here with the standard stream.
    std::ifstream table(folder.file("variogram"));
    int rows = 0;
    double h1, h2, g1, g2;
    table >> rows >> h1 >> h2 >> g1 >> g2;
    ASSERT_GE(rows, 8);
    EXPECT_LE(rows, 14);  // at most nlag + 2 classes
    EXPECT_EQ(data.rows, rows);
    EXPECT_EQ(shared.lagCount, rows);
    EXPECT_EQ(data.extremes.h2, h2);
    EXPECT_EQ(data.extremes.g1, g1);
    for (int i = 0; i < rows; ++i) {
        double h, gamma, variance, pairs;
        table >> h >> gamma >> variance >> pairs;
        // A variance that is not above 0 is taken over as 1e-10, so that weights dividing by it
        // stay finite.
        EXPECT_EQ(data.table.sd[static_cast<std::size_t>(i)], variance > 0 ? variance : 1e-10);
        EXPECT_EQ(data.table.pairs[static_cast<std::size_t>(i)], pairs);
        EXPECT_GE(pairs, 3);
    }

    const std::vector<Block> blocks = blocksOf(folder.file("variofitted").string());
    // The loop below indexes the blocks by model position, so a different number has to stop the
    // test here.
    ASSERT_EQ(blocks.size(), 9u);
    for (int position = 0; position < 9; ++position) {
        SCOPED_TRACE(position + 1);
        // loadFitted takes the model from this position, which counts from 0, while model numbers
        // count from 1.
        controls.model = position;
        ASSERT_TRUE(fit.loadFitted()) << (host.shown.empty() ? "" : host.shown.back());
        const Block& block = blocks[static_cast<std::size_t>(position)];
        EXPECT_EQ(block.code, position + 1);
        EXPECT_EQ(shared.modelNumber, position + 1);
        // Models 1 to 4 have three parameters, 5 to 7 have four, 8 and 9 have five.
        EXPECT_EQ(shared.parameterCount, position < 4 ? 3 : position < 7 ? 4 : 5);
        EXPECT_EQ(shared.lagCount, rows);
        // Exact equality is meant: both sides convert the same text of the same file.
        for (std::size_t j = 0; j < block.p.size(); ++j) EXPECT_EQ(data.p[j], block.p[j]);
        // Summed from the rows rather than taken from block.sse, because loadFitted also sums its
        // own from the rounded values in the file.
        double sse = 0;
        for (std::size_t i = 0; i < block.gamma.size(); ++i) {
            sse += (block.gamma[i] - block.fitted[i]) * (block.gamma[i] - block.fitted[i]);
            EXPECT_EQ(data.table.fitted[i], block.fitted[i]);
        }
        // The logarithm below needs a sum above 0.
        ASSERT_GT(sse, 0.0);
        // The sum is divided by the number of classes, with nothing taken off for the parameters.
        // Four classes, a sum of 0.05 and three parameters give an RMSE of sqrt(0.0125) = 0.112
        // and an AIC of 4 ln(0.05) + 6 = -5.983.
        const double rmse = std::sqrt(sse / rows);
        const double aic = rows * std::log(sse) + 2.0 * shared.parameterCount;
        // The boxes show them rounded to their decimals.
        EXPECT_NEAR(std::stod(controls.rmse), rmse, 5e-4 * std::max(1.0, rmse)) << controls.rmse;
        EXPECT_NEAR(std::stod(controls.aic), aic, 5e-2) << controls.aic;
        ASSERT_TRUE(controls.plot);
        EXPECT_TRUE(controls.plot->hasAxes);
        // One disc is drawn for each lag class.
        EXPECT_EQ(controls.plot->discs.size(), static_cast<std::size_t>(rows));
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(PairstatExchange, AMissingDataFileEndsPairstatAndTheCalculationReportsIt) {
    // Put there so that its absence at the end shows that the calculation removed it and that
    // pairstat wrote no new one.
    folder.write("variogram", "an earlier table\n");
    controls.dataFile = folder.file("no such data.txt").string();
    EXPECT_FALSE(fit.calculateVariogram());
    // This is the message for a run that left no table; a program that could not be started is
    // reported with a different one.
    EXPECT_EQ(host.take(), std::vector<std::string>{"Error calculating semivariogram"});
    EXPECT_FALSE(folder.exists("variogram"));
    EXPECT_FALSE(data.computed);
}

}  // namespace
