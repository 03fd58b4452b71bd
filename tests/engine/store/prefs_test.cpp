/*
 * Exercises the static Prefs calls against whichever SettingsStore is in use: the in-memory one it
 * falls back to, nested scopes, and a store backed by a file. The choice of store is shared state
 * that outlasts a single call, so each test first sets it, with Use() or with a ScopedPrefs held
 * for a block.
 */
#include "engine/store/prefs.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Prefs, WithoutAStoreCallsGoToAnInMemoryOne) {
  Prefs::Use(nullptr);
  Prefs::SetInt("coins", 8);
  EXPECT_EQ(Prefs::GetInt("coins"), 8);
  EXPECT_TRUE(Prefs::Save());
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("coins"));
}

TEST(Prefs, ScopesNestAndRestoreThePreviousStore) {
  auto outer = SettingsStore::InMemory();
  Prefs::Use(outer.get());
  Prefs::SetString("who", "outer");
  {
    ScopedPrefs scope;
    EXPECT_EQ(Prefs::InUse(), &scope.Store());
    EXPECT_FALSE(Prefs::HasKey("who"));
    Prefs::SetString("who", "inner");
    {
      ScopedPrefs deeper;
      EXPECT_FALSE(Prefs::HasKey("who"));
    }
    EXPECT_EQ(Prefs::GetString("who"), "inner");
  }
  EXPECT_EQ(Prefs::InUse(), outer.get());
  EXPECT_EQ(Prefs::GetString("who"), "outer");
  outer.reset();
  // A store destroyed while in use no longer answers.
  EXPECT_EQ(Prefs::InUse(), nullptr);
  EXPECT_FALSE(Prefs::HasKey("who"));
}

TEST(Prefs, CallsReachTheStoreInUseAndItsFile) {
  store_testing::TempDir dir;
  const auto file = dir / "prefs.db";
  {
    ScopedPrefs scope(SettingsStore::Open(file));
    Prefs::SetInt("coins", 12);
    Prefs::SetFloat("userTimePlayed", 61.5f);
    Prefs::SetString("stars", "3");
    Prefs::SetInt("gamesStarted", 1);
    Prefs::DeleteKey("gamesStarted");
    ASSERT_TRUE(Prefs::Save());
  }
  // The scope has ended, so this second store can only know what Save() put into the file.
  // gamesStarted was set and deleted before that save and must leave no trace.
  auto store = SettingsStore::Open(file);
  EXPECT_EQ(store->GetInt("coins"), 12);
  EXPECT_EQ(store->GetFloat("userTimePlayed"), 61.5f);
  EXPECT_EQ(store->GetString("stars"), "3");
  EXPECT_FALSE(store->HasKey("gamesStarted"));
}

}  // namespace
}  // namespace engine
