// The durian's hull: where its buttons go, which pecks press them, how the dial, bomb and
// ticking follow the presses, the blast, and the ring that waits behind the hull.

#include "fruits/durian.h"

#include "corn_fixture.h"

#include "content/art/sprite_names.h"
#include "content/scenes/scene1_durian.h"
#include "engine/core/log.h"
#include "fruits/durian_seed.h"
#include "level/insect.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;

class DurianTest : public CornTest {
 protected:
  static content::LevelRecord Record(int detonators, int seeds = 20) {
    content::LevelRecord r = Ring(seeds);
    r.fruitType = Level::FruitType::Durian;
    r.radius = 1.8f;
    r.detonatorsOnStart = detonators;
    return r;
  }

  Durian& BuildDurian(const content::LevelRecord& record, int second = 0) {
    engine::FixedClock clock(second);
    engine::ScopedClock scoped(clock);
    return *BuildDurianLevel(record, nullptr)->GetComponent<Durian>();
  }

  // A point on the hull's rim at `degrees` counter-clockwise from +x about the centre.
  static engine::Vector3 RimAt(const Durian& d, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return d.transform().position() + engine::Vector3{std::cos(a), std::sin(a), 0} * kDurianHullRadius;
  }

  // Puts the buttons at these angles on the rim (turned with the ring as the ring is now).
  static void PlaceButtons(Durian& d, const std::vector<float>& localAngles) {
    ASSERT_EQ(d.detonators.size(), localAngles.size());
    for (size_t i = 0; i < localAngles.size(); ++i)
      d.detonators[i]->transform().SetLocalRotation(localAngles[i]);
  }

  static bool Shown(const engine::GameObject* o) { return o && o->activeSelf(); }
};

TEST_F(DurianTest, HullCarriesDistinctButtonsOnTheRimsTwentyFourSteps) {
  for (int count : {1, 3, 10, 24}) {
    for (int second : {0, 17, 42, 59}) {
      SCOPED_TRACE(std::to_string(count) + " buttons, second " + std::to_string(second));
      Durian& d = BuildDurian(Record(count), second);
      ASSERT_EQ(d.detonators.size(), static_cast<size_t>(count));
      std::set<int> steps;
      for (const auto& b : d.detonators) {
        EXPECT_EQ(b->transform().parent(), &d.detonatorHolder->transform());
        EXPECT_TRUE(b->activeSelf());
        const float a = b->transform().localRotation();
        const float step = a / 15;
        EXPECT_NEAR(step, std::round(step), 1e-4f) << a;
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 360);
        steps.insert(static_cast<int>(std::lround(step)));
      }
      EXPECT_EQ(steps.size(), static_cast<size_t>(count)) << "two buttons on one step";
      EXPECT_TRUE(d.HullPresent());
      EXPECT_TRUE(Shown(d.hull.get()));
      EXPECT_FALSE(Shown(d.backHull.get()));
      EXPECT_EQ(d.bomb->Current(0).name, "bomb_idle1");
      EXPECT_EQ(d.counter->Current(0).name, "timer_ide");
      EXPECT_FLOAT_EQ(d.counterTrack.TrackTime(), 0);
      EXPECT_FLOAT_EQ(d.counterTrack.TimeScale(), 0);
      EXPECT_FALSE(Shown(d.timerSound->gameObject()));
      engine::Destroy(d.gameObject());
      engine_.Step();
    }
  }
}

TEST_F(DurianTest, TooManyButtonsAreCutToTheRimsPositions) {
  engine::LogCapture log;
  Durian& d = BuildDurian(Record(30));
  EXPECT_EQ(d.detonators.size(), 24u);
  EXPECT_EQ(d.detonatorsOnStart, 24);
  EXPECT_TRUE(log.AnyLineHas("asks for 30 detonators"));
}

// Seeds are equal wedges, placed but not scaled, shaped for the ring's size.
TEST_F(DurianTest, RingIsEqualWedgesOfDurianSeeds) {
  for (int n : {15, 18, 20, 24}) {
    SCOPED_TRACE(n);
    Durian& d = BuildDurian(Record(3, n));
    ASSERT_EQ(d.seeds.size(), static_cast<size_t>(n));
    for (size_t i = 0; i < d.seeds.size(); ++i) {
      auto* seed = dynamic_cast<DurianSeed*>(d.seeds[i].get());
      ASSERT_NE(seed, nullptr);
      EXPECT_NEAR(d.angleSizes[i], 360.0f / static_cast<float>(n), 1e-3f);
      const float theta = d.angles[i] * engine::kDeg2Rad;
      const engine::Vector3 p = seed->transform().localPosition();
      EXPECT_NEAR(p.x, 1.8f * std::sin(theta), 1e-4f);
      EXPECT_NEAR(p.y, 1.8f * std::cos(theta), 1e-4f);
      EXPECT_NEAR(seed->transform().localRotation(), -d.angles[i], 1e-3f);
      EXPECT_FLOAT_EQ(seed->transform().localScale().x, 1);
      EXPECT_NEAR(seed->GetRadius(), std::numbers::pi_v<float> * 1.8f / static_cast<float>(n), 1e-5f);
    }
  }
}

TEST_F(DurianTest, WedgeAndSkinFollowTheRingAndTheKind) {
  const std::pair<int, const char*> wedges[] = {{20, "18"}, {18, "20"}, {15, "24"},
                                                {24, "15"}, {16, "15"}, {1, "15"}};
  for (auto [n, wedge] : wedges) EXPECT_EQ(DurianSeed::WedgeFor(n), wedge) << n;
  const std::tuple<Kind, int, const char*> skins[] = {
      {Kind::Good, -1, "normal"},    {Kind::Good, 0, "normal1"}, {Kind::Laser, 2, "normal3"},
      {Kind::Respawn, -1, "normal"}, {Kind::Bad, 1, "bad"},      {Kind::Bomb, -1, "tnt"},
      {Kind::Color, -1, "color"},    {Kind::UFO, -1, "space"},   {Kind::Freeze, -1, "ice"},
      {Kind::Fire, -1, "aim"},
  };
  for (auto [kind, look, skin] : skins) EXPECT_EQ(DurianSeed::SkinFor(kind, look), skin) << skin;
}

// The bird lands where the template put its holder, on the hull's rim.
TEST_F(DurianTest, BirdHolderStaysOnTheHull) {
  Durian& d = BuildDurian(Record(3));
  engine::Transform& holder = d.henHolder->transform();
  const float pivot = holder.parent()->localRotation();
  EXPECT_EQ(d.GetHenHolder({3, 4, 0}), &holder);
  EXPECT_FLOAT_EQ(holder.localPosition().y, -kDurianHullRadius);
  EXPECT_FLOAT_EQ(holder.localPosition().x, 0);
  EXPECT_FLOAT_EQ(holder.parent()->localRotation(), pivot);
}

struct PeckCase {
  const char* name;
  float offset;  // degrees from the first button, counter-clockwise
  bool pressFirstBefore;
  bool losesLevel;
};

// Buttons at 0, 90 and 180 degrees on a ring turned by 37 degrees: a peck presses the button
// within 7.5 degrees of its scene angle; anything else hits the bare hull.
TEST_F(DurianTest, OnlyAPeckByAButtonPressesIt) {
  const PeckCase cases[] = {
      {"on the button", 0, false, false},           {"just inside, ahead", 7.4f, false, false},
      {"just inside, behind", -7.4f, false, false}, {"just outside, ahead", 7.6f, false, true},
      {"just outside, behind", -7.6f, false, true}, {"between buttons", 45, false, true},
      {"on a pressed button", 0, true, true},       {"beside a pressed button", 3, true, true},
  };
  for (const PeckCase& t : cases) {
    SCOPED_TRACE(t.name);
    Durian& d = BuildDurian(Record(3));
    d.seedHolder->transform().SetLocalRotation(37);
    PlaceButtons(d, {0, 90, 180});
    engine::GameObject* first = d.detonators[0].get();
    if (t.pressFirstBefore) {
      ASSERT_FALSE(d.HullPecked(RimAt(d, 37)));
    }
    const size_t left = d.detonators.size();
    const int clicks = d.detonatorClick->playCount();

    EXPECT_EQ(d.HullPecked(RimAt(d, 37 + t.offset)), t.losesLevel);

    EXPECT_EQ(d.detonators.size(), t.losesLevel ? left : left - 1);
    EXPECT_EQ(d.detonatorClick->playCount(), clicks + (t.losesLevel ? 0 : 1));
    const auto* picture = first->GetComponentInChildren<engine::SpriteRenderer>(true);
    const bool pressed = t.pressFirstBefore || !t.losesLevel;
    EXPECT_EQ(picture->sprite, pressed ? d.detonatorClicked : std::string(art::kDurianDetonator));
    engine::Destroy(d.gameObject());
    engine_.Step();
  }
}

// Four buttons: the dial stands at the share pressed, the bomb shows the quarter, the ticking
// rises in pitch; the last press blows the hull in the same peck.
TEST_F(DurianTest, PressesDriveDialBombTickingAndTheBlast) {
  struct Step {
    float share;
    const char* bombIdle;
  };
  const Step steps[] = {{0.25f, "bomb_idle2"}, {0.5f, "bomb_idle3"}, {0.75f, "bomb_idle4"}};
  Durian& d = BuildDurian(Record(4));
  PlaceButtons(d, {0, 90, 180, 270});
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(steps[i].share);
    ASSERT_FALSE(d.HullPecked(RimAt(d, 90.0f * static_cast<float>(i))));
    EXPECT_TRUE(d.HullPresent());
    EXPECT_FLOAT_EQ(d.counterTrack.TrackTime(), steps[i].share);
    EXPECT_FLOAT_EQ(d.counterTrack.TimeScale(), 0);
    EXPECT_EQ(d.bomb->Current(0).name, steps[i].bombIdle);
    EXPECT_TRUE(Shown(d.timerSound->gameObject()));
    EXPECT_FLOAT_EQ(d.timerSound->pitch, 1 + 0.25f * steps[i].share);
  }
  EXPECT_EQ(d.timerSound->playCount(), 1) << "the loop is started once, not at every press";
  EXPECT_EQ(d.explosionBoom->playCount(), 0);

  ASSERT_FALSE(d.HullPecked(RimAt(d, 270)));
  EXPECT_FALSE(d.HullPresent());
  EXPECT_TRUE(d.detonators.empty());
  EXPECT_FLOAT_EQ(d.counterTrack.TrackTime(), 1);
  EXPECT_FLOAT_EQ(d.henHolder->transform().localPosition().y, -d.radius);
  EXPECT_FALSE(Shown(d.hull.get()));
  EXPECT_FALSE(Shown(d.detonatorHolder.get()));
  EXPECT_FALSE(Shown(d.counter->gameObject()));
  EXPECT_FALSE(Shown(d.bomb->gameObject()));
  EXPECT_TRUE(Shown(d.backHull.get()));
  EXPECT_EQ(d.explosion->Current(0).name, "explode");
  EXPECT_FALSE(d.explosion->Current(0).loop);
  EXPECT_EQ(d.explosionBoom->playCount(), 1);
  EXPECT_FALSE(Shown(d.timerSound->gameObject()));

  // From now on the hull takes no pecks and the blast is not repeated.
  EXPECT_FALSE(d.HullPecked(RimAt(d, 45)));
  d.UpdateBomb();
  EXPECT_EQ(d.explosionBoom->playCount(), 1);
}

TEST_F(DurianTest, OneButtonJumpsTheDialToFullAndNeverTicks) {
  Durian& d = BuildDurian(Record(1));
  EXPECT_FLOAT_EQ(d.counterTrack.TrackTime(), 0);
  const float angle = d.detonators[0]->transform().rotation();
  ASSERT_FALSE(d.HullPecked(RimAt(d, angle)));
  EXPECT_FALSE(d.HullPresent());
  EXPECT_FLOAT_EQ(d.counterTrack.TrackTime(), 1);
  EXPECT_EQ(d.timerSound->playCount(), 0);
}

// The worms and the insect stay away while the hull is up and come once it is blown.
TEST_F(DurianTest, WormsAndInsectWaitForTheHull) {
  content::LevelRecord r = Record(1);
  r.badSeedsAmount = 4;
  r.insectPresent = true;
  Durian& d = BuildDurian(r);
  ASSERT_FALSE(d.badSeeds.empty());
  auto wormsOut = [&] {
    int n = 0;
    for (const auto& s : d.seeds) n += s->seedState == State::Worm;
    return n;
  };
  engine_.RunFrames(80);  // 10 s
  EXPECT_EQ(d.GetInsect(), nullptr);
  EXPECT_EQ(wormsOut(), 0);

  ASSERT_FALSE(d.HullPecked(RimAt(d, d.detonators[0]->transform().rotation())));
  engine_.RunFrames(6);  // 0.75 s: the insect has come in
  EXPECT_NE(d.GetInsect(), nullptr);
  EXPECT_EQ(wormsOut(), 0);
  engine_.RunFrames(12);  // 2.25 s: the first worm is out
  EXPECT_EQ(wormsOut(), 1);
}

// A seed taken by a bomb leaves a loose piece and is eaten with its worm hidden.
TEST_F(DurianTest, TakenSeedIsEatenAndItsWormHidden) {
  Durian& d = BuildDurian(Record(1));
  auto* seed = dynamic_cast<DurianSeed*>(d.seeds[3].get());
  ASSERT_NE(seed, nullptr);
  seed->worm->gameObject()->SetActive(true);
  engine::GameObject* piece = seed->TakeSeed();
  ASSERT_NE(piece, nullptr);
  EXPECT_NE(piece, seed->gameObject());
  EXPECT_EQ(seed->seedState, State::Eaten);
  EXPECT_FALSE(seed->worm->gameObject()->activeSelf());
}

}  // namespace
