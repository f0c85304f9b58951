#include <gtest/gtest.h>
#include "core/Spell.h"
TEST(Spell, Builds) { qel::Spell s; EXPECT_EQ(s.damage_max, 50); }
