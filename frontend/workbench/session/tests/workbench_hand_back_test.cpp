// The parameter texts handed back: by the model's parameters, and only those
// the workbench has set.
#include <gtest/gtest.h>

#include "frontend/workbench/session/hand_back.hpp"

namespace {

using namespace kestro::workbench;

// Fills all five parameter slots, then varies the model number and the set flags to see which
// texts are handed back. The first three slots keep their names, while the fourth is alfa for
// model 7 and C2 for model 8.
TEST(HandBackParameters, TheModelsParametersThatTheWorkbenchSet) {
    WorkbenchData data;
    data.p = {0.125, 2.5, 40, 1.5, 90};
    EXPECT_FALSE(handBackParameters(data, 2).C0);  // nothing set yet: nothing written

    data.parameterSet = {true, true, true, true, true};
    const HandBackParameters three = handBackParameters(data, 1);
    EXPECT_EQ(three.C0, "0.1250");
    EXPECT_EQ(three.C1, "2.500");
    EXPECT_EQ(three.A1, "40.00");
    EXPECT_FALSE(three.alfa || three.C2 || three.A2);

    const HandBackParameters matern = handBackParameters(data, 7);
    EXPECT_EQ(matern.alfa, "1.500");
    EXPECT_FALSE(matern.C2 || matern.A2);

    const HandBackParameters twoStructures = handBackParameters(data, 8);
    EXPECT_EQ(twoStructures.C2, "1.500");
    EXPECT_EQ(twoStructures.A2, "90.00");
    EXPECT_FALSE(twoStructures.alfa);

    // Model 9 has all five parameters, so the flags alone hold back C0, A1 and C2 here.
    data.parameterSet = {false, true, false, false, true};
    const HandBackParameters some = handBackParameters(data, 9);
    EXPECT_FALSE(some.C0 || some.A1 || some.C2);
    EXPECT_EQ(some.C1, "2.500");
    EXPECT_EQ(some.A2, "90.00");
}

}  // namespace
