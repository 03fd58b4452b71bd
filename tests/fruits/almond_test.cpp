// The almond's seed: in its hull from the start, a crack that plays once and leaves the nut
// open, a refresh that does not crack it again, the empty husk once eaten or blown up, and
// the kind skins; and its nuts fly off the ring after a win.

#include "fruits/almond.h"

#include "tests/fruits/fruit_fixture.h"

#include "content/scenes/scene1_nuts.h"
#include "fruits/almond_seed.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;

class AlmondTest : public FruitTest {
 protected:
  // A still ring of `seeds` good almonds.
  static content::LevelRecord Ring(int seeds) {
    content::LevelRecord r;
    r.fruitType = Level::FruitType::Almond;
    r.seedsAmount = seeds;
    r.radius = 1.6f;
    r.tutorialType = TT_GoodAndBad;  // no worms
    return r;
  }

  Almond& Build(int seeds) { return BuildFruit<Almond>(BuildAlmondLevel, Ring(seeds), 0); }

  static AlmondSeed& Nut(Level& fruit, size_t i) {
    return *dynamic_cast<AlmondSeed*>(fruit.seeds.at(i).get());
  }
  static std::string_view Playing(const AlmondSeed& nut) { return nut.body->Current(0).name; }
  static std::string Skin(AlmondSeed& nut) {
    const auto* skin = nut.body->skeleton().CurrentSkin();
    return skin ? skin->Name() : "";
  }
};

TEST_F(AlmondTest, CrackOpensOnceAndEatenAlmondsLeaveAnEmptyHusk) {
  Almond& almond = Build(8);
  AlmondSeed& nut = Nut(almond, 0);
  EXPECT_EQ(nut.seedState, State::Hull);
  EXPECT_EQ(Playing(nut), "closed");
  EXPECT_TRUE(nut.IsOpened()) << "a hull is peckable: the peck cracks it";

  nut.KickHull();
  EXPECT_EQ(nut.seedState, State::Default);
  EXPECT_EQ(Playing(nut), "explode");
  EXPECT_EQ(nut.body->Queued(0), std::vector<std::string_view>{"open"});
  engine_.RunFrames(8);  // the crack is over
  EXPECT_EQ(Playing(nut), "open");

  nut.UpdateVisual();  // a colour switch or a worm refreshes it
  EXPECT_EQ(Playing(nut), "open") << "refreshing an opened almond cracks it again";

  nut.Explode();
  EXPECT_EQ(nut.seedState, State::Eaten);
  EXPECT_EQ(Playing(nut), "empty");
}

TEST_F(AlmondTest, SkinShowsTheKindThroughTheHull) {
  const struct {
    Kind kind;
    const char* skin;
  } cases[] = {{Kind::Good, "normal"}, {Kind::Laser, "laser"}, {Kind::Bad, "bad"},    {Kind::Bomb, "tnt"},
               {Kind::Color, "color"}, {Kind::UFO, "space"},   {Kind::Freeze, "ice"}, {Kind::Fire, "aim"}};
  Almond& almond = Build(8);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].skin);
    AlmondSeed& nut = Nut(almond, i);
    nut.InitType(cases[i].kind);
    EXPECT_EQ(Skin(nut), cases[i].skin);
    EXPECT_EQ(Playing(nut), "closed");
  }
}

// After a win the almonds themselves (not copies) leave the ring and go within a second.
TEST_F(AlmondTest, ClearingCarriesTheRealAlmondsAway) {
  Almond& almond = Build(6);
  std::vector<engine::Ref<engine::GameObject>> bodies;
  for (size_t i = 0; i < almond.seeds.size(); ++i) bodies.push_back(Nut(almond, i).body->gameObject());
  almond.Clean();
  engine_.RunFrames(2);
  for (const auto& b : bodies) {
    ASSERT_TRUE(b);
    EXPECT_EQ(b->transform().parent(), nullptr) << "still on the spinning ring";
  }
  engine_.RunFrames(8);
  for (const auto& b : bodies) EXPECT_FALSE(b);
}

}  // namespace
