/*
 * Checks that two particle switches start false, flip independently and return their new state;
 * both end false again, as their state outlives the test.
 */
#include "velk/core/DebugSwitches.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugSwitchesTest, EachToggleInvertsItsOwnSwitch)
{
    EXPECT_FALSE(IsParticleDrawOff());
    EXPECT_FALSE(IsParticleUpdateOff());

    EXPECT_TRUE(ToggleParticleDraw());
    EXPECT_TRUE(IsParticleDrawOff());
    EXPECT_FALSE(IsParticleUpdateOff());

    EXPECT_TRUE(ToggleParticleUpdate());
    EXPECT_FALSE(ToggleParticleDraw());
    EXPECT_FALSE(IsParticleDrawOff());
    EXPECT_TRUE(IsParticleUpdateOff());
    EXPECT_FALSE(ToggleParticleUpdate());
}

} // namespace
