// The in-process data reader: the columns checked first, a large file thinned
// to a random 5000 in file order after the user agrees, the log transform,
// and a bad file reported with its error number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>

#include "frontend/workbench/session/vario_data_reader.hpp"
#include "platform/files/testing/temp_folder.hpp"

namespace {

using namespace kestro::workbench;
using kestro::files::testing::TempFolder;

// Records "n, x, y, value" with x = n, y = 2n and value = n + 0.5.
std::string numberedRecords(int count) {
    std::string text = "";
    // Blanks and a comma are mixed as separators: record 1 is "1 1, 2 1.5". Since x is the
    // record's number, a stored point tells which record it came from.
    for (int n = 1; n <= count; ++n)
        text += std::to_string(n) + " " + std::to_string(n) + ", " + std::to_string(2 * n) + " " +
                std::to_string(n) + ".5\n";
    return text;
}

// Runs the reader on a file in a temporary folder, with callbacks that record what the user would
// see. The store and the generator live as long as the fixture, so a second read in one test meets
// what the first left behind.
class DataReader : public ::testing::Test {
protected:
    DataReader() {
        callbacks.message = [this](const std::string& text) { shown.push_back(text); };
        // Questions join the messages in `shown`, marked by "? ", so one list gives both in their
        // order.
        callbacks.askYesNo = [this](const std::string& text) {
            shown.push_back("? " + text);
            return answerYes;
        };
        callbacks.warning = [this](const std::string& text) { warnings.push_back(text); };
        callbacks.progressMaximum = [this](int maximum) { progressMaximum = maximum; };
        callbacks.progress = [this](int value) { progress.push_back(value); };
        callbacks.uniform = [this] { return uniform(generator); };
    }

    // The default columns are four per record, x in 2, y in 3 and the value in 4, without the log
    // transform.
    int read(const std::string& text, VarioDataColumns columns = {4, 2, 3, 4, false}) {
        folder.write("data.txt", text);
        return readVariogramData(folder.file("data.txt"), columns, store, callbacks);
    }

    TempFolder folder;
    PointStore store;
    VarioDataCallbacks callbacks;
    std::vector<std::string> shown, warnings;
    std::vector<int> progress;
    int progressMaximum = -1;
    bool answerYes = true;
    // The fixed seed makes the thinned sample repeatable from run to run.
    std::mt19937_64 generator{20240611};
    std::uniform_real_distribution<double> uniform{0.0, 1.0};
};

// Exactly 5000 is still within the limit, as the reader asks only above it.
TEST_F(DataReader, FiveThousandRecordsAreReadWholeWithoutAQuestion) {
    EXPECT_EQ(read(numberedRecords(5000)), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(store.count, 5000);
    EXPECT_TRUE(store.loaded);
    EXPECT_EQ(store.x[4999], 5000.0);
    EXPECT_EQ(store.y[4999], 10000.0);
    EXPECT_EQ(store.z[0], 1.5f);
    EXPECT_EQ(progressMaximum, 5000);
    // One call per record, then the 0 that resets the bar.
    EXPECT_EQ(progress.size(), 5001u);
    EXPECT_EQ(progress.back(), 0);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Reading Data", "Data Read"}));
}

// The question comes after the counting pass and before the store is cleared, so a refusal keeps
// the ten points of the earlier read. It returns 1, as a fault does, but reports no error.
TEST_F(DataReader, MoreThanFiveThousandAskAndNoLeavesTheStore) {
    EXPECT_EQ(read(numberedRecords(10)), 0);
    answerYes = false;
    EXPECT_EQ(read(numberedRecords(5001)), 1);
    EXPECT_EQ(shown, std::vector<std::string>{"? No. of data > 5000 It is recomended to use the local variogram. "
                                              "Do you still want to continue?"});
    EXPECT_EQ(store.count, 10);
    EXPECT_TRUE(store.loaded);
}

TEST_F(DataReader, YesThinsToARandomFiveThousandInFileOrder) {
    EXPECT_EQ(read(numberedRecords(12000)), 0);
    EXPECT_EQ(store.count, 5000);
    // A thinned store is allocated with 5100 places, of which the first 5000 are filled; the
    // comparisons below therefore stop at 5000.
    EXPECT_EQ(store.x.size(), 5100u);
    std::vector<double> first(store.x.begin(), store.x.begin() + 5000);
    // The shuffle decides which records are kept, not their order, because the file is read from
    // top to bottom. Strictly rising x shows both the order and that no record was taken twice.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end());
    for (std::size_t k = 0; k < 5000; ++k) {
        EXPECT_EQ(store.y[k], 2 * store.x[k]);
        ASSERT_EQ(store.z[k], static_cast<float>(store.x[k] + 0.5));
    }
    // Spread over the whole file, not its head.
    EXPECT_GT(first.back(), 11000.0);
    // Each record is kept with a chance of 5000 / 12000, so losing all of the first 99 has odds of
    // about 1 in 10^23.
    EXPECT_LT(first.front(), 100.0);

    EXPECT_EQ(read(numberedRecords(12000)), 0);
    // The generator carries on from the first read, so the same file gives another sample.
    EXPECT_NE(std::vector<double>(store.x.begin(), store.x.begin() + 5000), first);
}

// The values are e and e squared, whose natural logarithms are 1 and 2; the float comparison
// allows for the store's single precision.
TEST_F(DataReader, TheLogTransformTakesTheValueColumn) {
    EXPECT_EQ(read("1 1 1 2.718281828459045\n2 2 2 7.38905609893065\n", {4, 2, 3, 4, true}), 0);
    EXPECT_FLOAT_EQ(store.z[0], 1.0f);
    EXPECT_FLOAT_EQ(store.z[1], 2.0f);
    EXPECT_EQ(warnings.back(), "Log transform data");
}

TEST_F(DataReader, FaultsGetTheirMessage) {
    struct Case {
        const char* name;
        std::string text;
        VarioDataColumns columns;
        std::string message;
    };
    // The column count is checked against 50 first, then the columns against the count, then for
    // being at least 1. All zeros pass the second check, since 0 > 0 is false, and fail the third.
    // The log of 0 is found in the reading pass, after the first point is stored; the short record
    // already while counting.
    const Case cases[] = {
        {"log of 0", "1 1 1 2\n2 2 2 0\n", {4, 2, 3, 4, true}, "Bad File, Error # 5"},
        {"value column beyond the count", "1 1 1\n", {3, 1, 2, 4, false}, "Error, Column x, y, z > No. Column"},
        {"a column of 0", "1 1 1\n", {3, 0, 2, 3, false}, "Error, Data column has not been specified"},
        {"no columns", "1 1 1\n", {0, 0, 0, 0, false}, "Error, Data column has not been specified"},
        {"too many columns", "1 1 1\n", {51, 1, 2, 3, false}, "Error, Max No. Column = 50"},
        {"a record cut short", "1 1 1\n2 2 2\n3\n", {3, 1, 2, 3, false}, "Bad File, Error # 62"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        warnings.clear();
        EXPECT_EQ(read(c.text, c.columns), 1);
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
        // Column faults return before the file is opened and give just a message. File faults also
        // set the status line and reset the progress bar.
        if (c.message.rfind("Bad File", 0) == 0) {
            EXPECT_EQ(warnings.back(), c.message);
            EXPECT_EQ(progress.back(), 0);
            EXPECT_FALSE(store.loaded);
        }
    }
    shown.clear();
    EXPECT_EQ(readVariogramData(folder.file("missing.txt"), {3, 1, 2, 3, false}, store, callbacks), 1);
    EXPECT_EQ(shown, std::vector<std::string>{"Bad File, Error # 53"});
}

TEST(ShuffleIndex, APermutationDrawnFromTheTop) {
    std::vector<std::int32_t> index = {1, 2, 3, 4};
    // One draw u for each i from 4 down to 1, picking place floor(u * i) + 1: 4, 1, 2 and 1.
    const double draws[] = {0.9, 0.1, 0.5, 0.0};
    std::size_t next = 0;
    // i = 4 keeps 4 in place; i = 3 swaps with 1; i = 2 and 1 stay.
    shuffleIndex(index, 4, [&] { return draws[next++]; });
    EXPECT_EQ(index, (std::vector<std::int32_t>{3, 2, 1, 4}));

    std::mt19937 generator(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<std::int32_t> many(1000);
    std::iota(many.begin(), many.end(), 1);
    shuffleIndex(many, 1000, [&] { return uniform(generator); });
    std::vector<std::int32_t> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> expected(1000);
    std::iota(expected.begin(), expected.end(), 1);
    // Sorting back to 1..1000 proves that no index was lost or doubled, which thinning needs to
    // keep exactly 5000 records.
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(many, expected);
}

}  // namespace
