// How real level fruits look in the level scene when their seeds change under the player:
// pistachio shells showing a colour switch, the durian's ring hidden behind its hull.

#include "level_run_fixture.h"

#include "engine/core/clock.h"
#include "fruits/durian.h"
#include "fruits/pistachio_seed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ST = Seed::SeedType;

class FruitLooks : public LevelRunTest {
 protected:
  // Starts level index `n` from the game's own content, laid out at clock second 0.
  Gameplay& StartContentLevel(int32_t n) {
    engine::FixedClock clock(0);
    engine::ScopedClock scoped(clock);
    engine_.LoadSceneNow("Scene1");
    Gameplay* g = Gameplay::Instance();
    EXPECT_NE(g, nullptr);
    engine_.Step();
    g->SetLevelNumber(n);
    g->Play();
    for (int i = 0; i < 60 && g->IsPaused(); ++i) engine_.Step();
    EXPECT_FALSE(g->IsPaused()) << "level " << n << " never started";
    return *g;
  }

  // Every drawn part under `seed` that is active, so on screen unless covered. The blast's
  // rig stays active on every seed and draws only while it plays.
  static int PartsShown(const Seed& seed) {
    int shown = 0;
    for (const auto* r : seed.gameObject()->GetComponentsInChildren<engine::Renderer>())
      shown += r->enabled() ? 1 : 0;
    for (const auto* r : seed.gameObject()->GetComponentsInChildren<engine::SkeletonAnimation>()) {
      const bool idleBlast = r == seed.explosion.get() && r->Current(0).name.empty();
      shown += r->enabled() && !idleBlast ? 1 : 0;
    }
    return shown;
  }
};

TEST_F(FruitLooks, PistachioShellsShowTheColourSwitchWhileItRuns) {
  StartContentLevel(129);  // four bad nuts and a colour seed
  Level& level = CurrentLevel();
  ASSERT_EQ(level.GetFruitType(), Level::FruitType::Pistachio);
  ASSERT_FALSE(level.badSeeds.empty());
  auto skins = [&] {
    std::string out;
    for (const auto& seed : level.badSeeds) {
      const auto* nut = dynamic_cast<const PistachioSeed*>(seed.get());
      out += (nut && nut->body ? nut->body->skeleton().SkinName() : std::string("?")) + " ";
    }
    return out;
  };
  const std::string before = skins();
  EXPECT_EQ(before.find("normal"), std::string::npos) << before;

  InFrame([&] { level.ColorSwitch(); });
  EXPECT_EQ(skins().find("bad"), std::string::npos) << "bad nuts look bad while they are good: " << skins();
  Frames(26);  // the switch lasts 3 s
  ASSERT_FALSE(level.IsColorSwitchRunning());
  EXPECT_EQ(skins(), before);
}

TEST_F(FruitLooks, NothingOfTheDurianRingShowsWhileItsHullIsWhole) {
  StartContentLevel(259);  // bombs, a colour seed and the UFO seed under the hull
  auto* durian = dynamic_cast<Durian*>(&CurrentLevel());
  ASSERT_NE(durian, nullptr);
  ASSERT_TRUE(durian->HullPresent());
  int specials = 0;
  for (const auto& seed : durian->seeds) {
    SCOPED_TRACE(static_cast<int>(seed->seedType));
    specials += seed->seedType != ST::Good && seed->seedType != ST::Bad;
    EXPECT_EQ(PartsShown(*seed), 0);
  }
  ASSERT_GT(specials, 0) << "the fixture should hide specials";
  Frames(10);  // and so it stays while the ring turns
  for (const auto& seed : durian->seeds) EXPECT_EQ(PartsShown(*seed), 0);

  // The last button blows the hull: every whole seed shows again.
  InFrame([&] {
    durian->detonators.clear();
    durian->UpdateBomb();
  });
  ASSERT_FALSE(durian->HullPresent());
  for (const auto& seed : durian->seeds) {
    SCOPED_TRACE(static_cast<int>(seed->seedType));
    EXPECT_GT(PartsShown(*seed), 0);
  }
}

}  // namespace
