// The pistachio: nuts placed and scaled on the ring, specials without flanking bad seeds,
// shells opening and closing in the ring's rhythm, bombs blowing nuts up on the spot,
// worms only from open bad shells, and the clearing that carries the real nuts away.

#include "tests/fruits/pistachio_fixture.h"

#include "engine/core/log.h"
#include "level/insect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Kind = Seed::SeedType;
using State = Seed::SeedState;

bool Exploding(const PistachioSeed& nut) {
  return nut.body->Current(0).name.find("disappear") != std::string_view::npos;
}

}  // namespace

TEST_F(PistachioTest, NutsSitOnTheRingScaledByTheirWedge) {
  Pistachio& p = Build(Ring(12));
  EXPECT_EQ(p.GetFruitType(), Level::FruitType::Pistachio);
  ASSERT_EQ(p.seeds.size(), 12u);
  for (size_t i = 0; i < p.seeds.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::Transform& t = p.seeds[i]->transform();
    const float theta = p.angles[i] * engine::kDeg2Rad;
    EXPECT_NEAR(t.localPosition().x, 1.6f * std::sin(theta), 1e-4f);
    EXPECT_NEAR(t.localPosition().y, 1.6f * std::cos(theta), 1e-4f);
    EXPECT_NEAR(t.localRotation(), -p.angles[i], 1e-3f);
    // r x w x 5.5 / 360: a 30-degree nut on a ring of 1.6 is 0.733 across, not the corn's 2.67.
    const float q = 1.6f * p.angleSizes[i] * 5.5f / 360.0f;
    EXPECT_NEAR(t.localScale().x, q, 1e-5f);
    EXPECT_NEAR(t.localScale().y, q, 1e-5f);
    EXPECT_FLOAT_EQ(t.localScale().z, 1);
    EXPECT_FLOAT_EQ(p.seeds[i]->GetRadius(), 0.5f);
  }
}

// Bombs, lasers, colour seeds and the game-changing seed stand among good nuts: only the
// bad nuts the level asks for are drawn, none flank a special.
TEST_F(PistachioTest, SpecialsAreNotFlankedByBadNuts) {
  for (int second = 0; second < 60; second += 7) {
    SCOPED_TRACE("second " + std::to_string(second));
    content::LevelRecord r = Ring(22);
    r.bombsAmount = 2;
    r.laserSeedsAmount = 1;
    r.colorSeedsAmount = 1;
    r.gameplayChangingSeedType = Level::GCST_Freeze;
    r.badSeedsAmount = 0;
    Pistachio& p = Build(r, second);
    EXPECT_TRUE(p.layout().bad.empty());
    EXPECT_TRUE(p.badSeeds.empty());
    int specials = 0;
    for (const auto& s : p.seeds) specials += s->seedType != Kind::Good && s->seedType != Kind::Bad;
    EXPECT_GE(specials, 2) << "at least the freeze seed and one bomb";
    EXPECT_TRUE(
        std::none_of(p.seeds.begin(), p.seeds.end(), [](const auto& s) { return s->seedType == Kind::Bad; }));
    engine::Destroy(p.gameObject());
    engine_.RunFrames(1);
  }
}

TEST_F(PistachioTest, SkinShowsTheNutsKind) {
  const std::pair<Kind, const char*> table[] = {
      {Kind::Good, "normal"}, {Kind::Laser, "laser"}, {Kind::Respawn, "normal"},
      {Kind::Bad, "bad"},     {Kind::Bomb, "tnt"},    {Kind::Color, "color"},
      {Kind::UFO, "space"},   {Kind::Freeze, "ice"},  {Kind::Fire, "aim"},
  };
  for (auto [kind, skin] : table) EXPECT_EQ(PistachioSeed::SkinFor(kind), skin);

  content::LevelRecord r = Ring(8);
  r.bombsAmount = 1;
  r.badSeedsAmount = 1;
  Pistachio& p = Build(r);
  for (size_t i = 0; i < p.seeds.size(); ++i) {
    PistachioSeed& nut = Nut(p, i);
    EXPECT_EQ(nut.body->skeleton().SkinName(), PistachioSeed::SkinFor(nut.seedType)) << i;
  }
}

// One turn of this ring takes 10 s, so a good shell rests 2 to 5 s; a bad one always 4.66 s.
// Each movement lasts 0.3 s and `isOpened` changes only when it has finished.
TEST_F(PistachioTest, ShellsOpenAndCloseInTheRingsRhythm) {
  content::LevelRecord r = Ring(6);
  r.badSeedsAmount = 1;
  Pistachio& p = Build(r);
  struct Track {
    bool last = false;
    double lastFlip = -1;
    std::vector<double> gaps;
  };
  std::vector<Track> tracks(6);
  for (size_t i = 0; i < 6; ++i) tracks[i].last = Nut(p, i).IsOpened();
  double t = 0;
  for (int frame = 0; frame < 480; ++frame) {  // 60 s
    engine_.Step();
    t += kDt;
    for (size_t i = 0; i < 6; ++i) {
      PistachioSeed& nut = Nut(p, i);
      const std::string_view playing = nut.body->Current(0).name;
      // During a movement the shell still counts as what it was.
      if (playing == "open" || playing == "close_idle") {
        EXPECT_FALSE(nut.IsOpened());
      } else if (playing == "close" || playing == "open_idle") {
        EXPECT_TRUE(nut.IsOpened());
      } else {
        ADD_FAILURE() << "nut " << i << " plays \"" << playing << "\"";
      }
      if (nut.IsOpened() == tracks[i].last) continue;
      if (tracks[i].lastFlip >= 0) tracks[i].gaps.push_back(t - tracks[i].lastFlip);
      tracks[i].lastFlip = t;
      tracks[i].last = nut.IsOpened();
    }
  }
  int bad = 0;
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(tracks[i].gaps.size(), 5u);
    const bool isBad = p.seeds[i]->seedType == Kind::Bad;
    bad += isBad;
    // Waits end on the first frame that reaches them, so each part may run up to a frame long.
    const double low = (isBad ? 4.66 : 2.0) + 0.3;
    const double high = (isBad ? 4.66 : 5.0) + 0.3 + 2 * kDt;
    for (double gap : tracks[i].gaps) {
      EXPECT_GE(gap, low - 1e-6);
      EXPECT_LE(gap, high + 1e-6);
    }
    if (!isBad) {
      const auto [lo, hi] = std::minmax_element(tracks[i].gaps.begin(), tracks[i].gaps.end());
      EXPECT_GT(*hi - *lo, 0.2) << "a good shell's rests vary";
    }
  }
  EXPECT_EQ(bad, 1);
}

TEST_F(PistachioTest, AStillRingKeepsARhythmAndSaysSo) {
  engine::LogCapture captured;
  Pistachio& p = Build(Ring(4, 0));
  EXPECT_TRUE(captured.AnyLineHas("has speed 0"));
  const bool start = Nut(p, 0).IsOpened();
  engine_.RunFrames(60);  // 7.5 s: a 15 s "turn" rests at most 7.5 s
  EXPECT_NE(Nut(p, 0).IsOpened(), start);
}

// A bomb takes two nuts on each side whatever their state: whole good nuts count, worms out
// of bad nuts are taken, an exploded nut is left alone and an eaten one blows up empty.
TEST_F(PistachioTest, BombBlowsUpItsFourNeighboursOnTheSpot) {
  Pistachio& p = Build(Ring(8));
  Arrange(p, {Kind::Bomb, Kind::Good, Kind::Bad, Kind::Good, Kind::Good, Kind::Good, Kind::Good, Kind::Good});
  p.wormCounter = 3;
  Nut(p, 2).seedState = State::Worm;  // a worm out of the bad nut two after the bomb
  Nut(p, 7).WasEaten();               // the bird ate the nut just before it
  p.GoodSeedEaten();
  Nut(p, 6).Explode();  // and an earlier bomb blew up the one before that
  p.GoodSeedEaten();
  const std::string before6(Nut(p, 6).body->Current(0).name);
  ASSERT_EQ(Nut(p, 7).body->Current(0).name, "open_empty");
  const int left = p.SeedsLeft();

  p.BombExplode(p.seeds[0].get());
  EXPECT_EQ(p.SeedsLeft(), left - 1) << "only nut 1 was a whole good nut";
  EXPECT_EQ(p.wormCounter, 2) << "the worm out of nut 2 was taken";
  for (size_t i : {0u, 1u, 2u, 6u, 7u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Nut(p, i).seedState, State::Eaten);
    EXPECT_TRUE(Exploding(Nut(p, i)));
  }
  EXPECT_EQ(Nut(p, 6).body->Current(0).name, before6) << "an exploding nut is not blown up again";
  for (size_t i : {3u, 4u, 5u}) EXPECT_EQ(Nut(p, i).seedState, State::Default) << i;
  EXPECT_EQ(CountObjects("Body"), 8) << "nothing flies: no loose pieces are made";

  // The level run marks the bomb eaten afterwards; its exploding shell stays as it is.
  const std::string bombPlays(Nut(p, 0).body->Current(0).name);
  p.seeds[0]->WasEaten();
  EXPECT_EQ(Nut(p, 0).body->Current(0).name, bombPlays);
}

TEST_F(PistachioTest, BombOnATinyRingCountsEachNutOnce) {
  Pistachio& p = Build(Ring(3));
  Arrange(p, {Kind::Bomb, Kind::Good, Kind::Good});
  p.BombExplode(p.seeds[0].get());
  EXPECT_EQ(p.SeedsLeft(), 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Nut(p, i).seedState, State::Eaten);
}

TEST_F(PistachioTest, EatenNutShowsItsEmptyShell) {
  Pistachio& p = Build(Ring(4));
  PistachioSeed& nut = Nut(p, 1);
  nut.WasEaten();
  EXPECT_EQ(nut.body->Current(0).name, "open_empty");
  nut.Explode();
  EXPECT_TRUE(Exploding(nut)) << "a bomb still blows up the empty shell";
  nut.UpdateVisual();
  EXPECT_TRUE(Exploding(nut)) << "and the explosion is not replaced by the empty shell";
}

// The worm waits for its bad shell to open; while it is out the shell stops for good and
// stays open after the worm has gone back in.
TEST_F(PistachioTest, WormComesOutOfAnOpenBadShellWhichThenStaysOpen) {
  content::LevelRecord r = Ring(6);
  r.badSeedsAmount = 1;
  r.tutorialType = TT_None;
  Pistachio& p = Build(r);
  auto it =
      std::find_if(p.seeds.begin(), p.seeds.end(), [](const auto& s) { return s->seedType == Kind::Bad; });
  ASSERT_NE(it, p.seeds.end());
  auto& bad = *dynamic_cast<PistachioSeed*>(it->get());
  bool wormSeen = false;
  for (int frame = 0; frame < 200 && !wormSeen; ++frame) {
    engine_.Step();
    if (bad.seedState == State::Worm) {
      wormSeen = true;
      EXPECT_TRUE(bad.IsOpened()) << "a worm comes only out of an open shell";
    } else {
      EXPECT_TRUE(bad.seedState == State::Default);
    }
  }
  ASSERT_TRUE(wormSeen);
  // 15 s, three bad rests: worms come and go (the same shell is picked again), the shell
  // never moves again.
  for (int frame = 0; frame < 120; ++frame) {
    engine_.Step();
    ASSERT_TRUE(bad.IsOpened());
    ASSERT_EQ(bad.body->Current(0).name, "open_idle");
  }
}

// At the end every seed gives its real nut, which flies off the centre for 1 s and goes;
// an insect on the fruit is let go and flies off too.
TEST_F(PistachioTest, ClearingCarriesTheRealNutsAway) {
  Pistachio& p = Build(Ring(6));
  p.seeds[2]->WasEaten();
  const engine::Ref<engine::GameObject> bug =
      engine::Instantiate(std::string(kGoodInsectTemplate), &p.transform());
  ASSERT_TRUE(bug);
  bug->transform().SetPosition(p.transform().position() + engine::Vector3{0, 1.6f, 0});
  p.insect = bug->GetComponent<Insect>();
  std::vector<engine::Ref<engine::GameObject>> nuts;
  for (size_t i = 0; i < 6; ++i) nuts.push_back(Nut(p, i).body->gameObject());
  const engine::Vector3 centre = p.transform().position();
  std::vector<float> start;
  for (const auto& n : nuts) start.push_back(engine::Vector3::Distance(n->transform().position(), centre));
  const float bugStart = engine::Vector3::Distance(bug->transform().position(), centre);

  p.Clean();
  EXPECT_EQ(p.GetInsect(), nullptr);
  EXPECT_FALSE(p.wormSchedule.IsRunning());
  engine_.RunFrames(4);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(nuts[i]) << "the nut itself, even an eaten one's empty shell, flies";
    const float moved = engine::Vector3::Distance(nuts[i]->transform().position(), centre) - start[i];
    EXPECT_GE(moved, 3 * 0.5f - 0.05f);
    EXPECT_LE(moved, 9 * 0.625f + 0.05f);
  }
  ASSERT_TRUE(bug);
  EXPECT_NEAR(engine::Vector3::Distance(bug->transform().position(), centre) - bugStart, 5 * 0.5f, 0.7f);
  engine_.RunFrames(6);
  for (const auto& n : nuts) EXPECT_FALSE(n);
  EXPECT_FALSE(bug);
}
