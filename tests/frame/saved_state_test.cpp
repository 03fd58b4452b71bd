#include "frame/saved_state.h"

#include "engine/store/prefs.h"

#include <gtest/gtest.h>

namespace {

TEST(SavedState, FreshStoreReadsTheAbsentValues) {
  engine::ScopedPrefs prefs;
  EXPECT_EQ(saved::Get(saved::coins), 0);
  EXPECT_EQ(saved::Get(saved::currentLevelNumber), 0);
  EXPECT_EQ(saved::Get(saved::lastLevelUnlocked), 0);
  EXPECT_EQ(saved::Get(saved::stars), "");
  EXPECT_EQ(saved::Get(saved::shotsOn), 1);
  EXPECT_EQ(saved::Get(saved::musicOn), 1);
  EXPECT_EQ(saved::Get(saved::currentSkin), 0);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor1Video), 1);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor3Video), 3);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor3_1Video), 3);
  EXPECT_EQ(saved::Get(saved::watchesLeftFor5Video), 5);
  EXPECT_FALSE(saved::Has(saved::shotsOn));
}

TEST(SavedState, OnlyZeroTurnsSoundOff) {
  engine::ScopedPrefs prefs;
  saved::Set(saved::shotsOn, 1);
  EXPECT_EQ(saved::Get(saved::shotsOn), 1);
  saved::Set(saved::shotsOn, 0);
  EXPECT_EQ(saved::Get(saved::shotsOn), 0);
}

TEST(SavedState, KeysWithAnotherTypeReadAsAbsent) {
  engine::ScopedPrefs prefs;
  engine::Prefs::SetString("watchesLeftFor5Video", "five");
  EXPECT_EQ(saved::Get(saved::watchesLeftFor5Video), 5);
  EXPECT_EQ(saved::SkinUnlockedKey(18), "skinUnlocked18");
}

}  // namespace
