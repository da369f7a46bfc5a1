#include <gtest/gtest.h>

#include "engine/core/Rng.h"

TEST(Rng, Placeholder) { EXPECT_EQ(orb::Rng(1).range(3, 3), 3); }
