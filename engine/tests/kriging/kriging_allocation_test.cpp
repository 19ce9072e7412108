// Kriging a point allocates nothing: the pass's batch slots and its kriging
// thread are sized once, so a run of many points does not touch the heap per point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/kriging/kriging_estimator.hpp"
#include "engine/core/passes/batch_kriging.hpp"
#include "engine/core/search/cell_index.hpp"
#include "engine/core/search/search_shape.hpp"
#include "engine/testing/allocation_counter.hpp"
#include "engine/testing/kriging_test_support.hpp"
#include "engine/testing/pass_searches.hpp"

namespace kestro::engine {
namespace {

// Counts heap allocations while 100 points are searched for, settled and kriged, and requires
// none. Everything that may allocate, from the data and cell index to the worker and its batch
// slots, is built before counting is switched on. The searches fill slots, settle hands them back
// with an action, and the worker krigs those marked for it. The expectations run after counting is
// switched off again.
TEST(KrigingAllocations, NoneWhileKrigingPoints) {
    struct Case {
        const char* name;
        bool punctual;
        float step;  // between prediction points: small steps keep neighbourhoods unchanged
    };
    const Case cases[] = {
        {"punctual, new neighbourhoods", true, 7.0f},
        {"punctual, repeated neighbourhoods", true, 0.01f},
        {"block, new neighbourhoods", false, 7.0f},
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(0.0f, 100.0f);
    std::vector<float> X(400), Y(400), Z(400);
    for (std::size_t k = 0; k < X.size(); ++k) {
        X[k] = coordinate(random);
        Y[k] = coordinate(random);
        Z[k] = X[k] * 0.1f + Y[k] * 0.05f;
    }
    CellIndex index;
    buildCellIndex(X, Y, Z, CellBounds{0.0f, 100.0f, 0.0f, 100.0f}, 8, 8, index);
    const SearchShape shape;
    constexpr std::int32_t kMaxNeighbours = 30;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pass 1 with MINPTS 2 krigs the points with 3 neighbours or more.
        testing::PassSearches searches(PassSearch::radiusWithHits, kMaxNeighbours, 100, 2);
        KrigingOptions options;
        options.punctual = c.punctual;
        options.XSIDE = 2.0f;
        options.YSIDE = 2.0f;
        KrigingWorker worker(kMaxNeighbours, testing::isotropicModel(fit::kSpherical, 0.1f, 1.0f, 40.0f),
                             options, nullptr, false);
        SerialState start;
        start.NEST = 8;
        // The serial state, with NEST 8, has to be handed over before the first point is kriged.
        worker.startFrom(start);
        std::int64_t kriged = 0;
        testing::g_allocations = 0;
        testing::g_countAllocations = true;
        for (int k = 0; k < 100; ++k) {
            // The points form a 10 by 10 grid: a step of 7 spans 20 to 83, a step of 0.01 just 20
            // to 20.09.
            const float px = 20.0f + c.step * static_cast<float>(k % 10);
            const float py = 20.0f + c.step * static_cast<float>(k / 10);
            searches.radius(X, Y, px, py, index, 25.0f, shape, c.punctual);
        }
        for (PointSlot& slot : searches.settle(index.generation)) {
            if (slot.action != PointAction::krige) continue;
            worker.krige(slot, X, Y, Z, slot.fitDraw, false);
            if (slot.outcome.result.INFO == 0) ++kriged;
        }
        testing::g_countAllocations = false;
        EXPECT_EQ(testing::g_allocations, 0u);
        // Without this count the test would also pass if nearly all points were skipped or failed.
        EXPECT_GT(kriged, 90);
    }
}

}  // namespace
}  // namespace kestro::engine
