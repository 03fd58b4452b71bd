// The drifting, peck-driven and reversing rings on a bare engine: the drift path and its
// shake offset, the rotator's speed from pecks and its sectors, the apple's equal seeds and
// its timed reversals.

#include "corn_fixture.h"

#include "content/scenes/scene1_variants.h"
#include "fruits/apple.h"
#include "fruits/durian_seed.h"
#include "fruits/moving_corn.h"
#include "fruits/rotator.h"
#include "fruits/sector_seed.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Radians in one degree: the seeds' angles are in degrees, while std::cos and std::sin take
// radians.
constexpr float kDeg = std::numbers::pi_v<float> / 180;

// Adds to the corn fixture a way to build the other ring levels, whose builders return a game
// object carrying their own component type.
class CornVariantTest : public CornTest {
 protected:
  // Builds a level with the clock held at second 0, so the layout drawn from the clock is the same
  // on every run. The clock is replaced only until the function returns. T must be a component of
  // the object the builder returns, because the result is dereferenced without a check.
  template <class T>
  T& BuildWith(engine::GameObject* (*builder)(const content::LevelRecord&, engine::Transform*),
               const content::LevelRecord& record) {
    engine::FixedClock clock(0);
    engine::ScopedClock scoped(clock);
    return *builder(record, nullptr)->template GetComponent<T>();
  }
};

TEST_F(CornVariantTest, MovingCornDriftsOnTwoSines) {
  // Each offset is amplitude x sin(2 pi t / period). Four frames give t = 0.5 s: the horizontal
  // sine is an eighth of the way round, 0.5 x sin(pi / 4), about 0.354, while the vertical one is
  // at a quarter and stands at its peak of 0.3.
  struct Case {
    int frames;  // of 0.125 s
    float x, y;
  };
  // Horizontal: 0.5 units over 4 s; vertical: 0.3 units over 2 s.
  const Case cases[] = {{0, 0, 0},
                        {4, 0.5f * std::sin(std::numbers::pi_v<float> / 4), 0.3f},
                        {8, 0.5f, 0},
                        {12, 0.5f * std::sin(0.75f * std::numbers::pi_v<float>), -0.3f},
                        {16, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    content::LevelRecord r = Ring(10);
    r.speed = 40;
    r.henSpeed = -30;
    r.horizontalAmplitude = 0.5f;
    r.horizontalPeriod = 4;
    r.verticalAmplitude = 0.3f;
    r.verticalPeriod = 2;
    auto& corn = BuildWith<MovingCorn>(BuildMovingCornLevel, r);
    corn.speedMultiplicator = -1;  // ignored: the drifting ring never reverses
    corn.shift = {0.05f, -0.02f, 0};
    engine_.Step();
    engine::Transform& ring = corn.seedHolder->transform();
    engine::Transform& pivot = *corn.henHolder->transform().parent();
    const float ring0 = ring.localRotation(), pivot0 = pivot.localRotation();
    // The frame run above may already have moved the drift's clock, so it is put back to zero and
    // t is then exactly the number of updates x 0.125 s.
    corn.timeSinceStart = 0;
    for (int i = 0; i < c.frames; ++i) corn.UpdateMovement();
    // With no update made after the reset there is no new position to compare.
    if (c.frames == 0) continue;
    EXPECT_NEAR(corn.positionUpdated.x, c.x, 1e-4f);
    EXPECT_NEAR(corn.positionUpdated.y, c.y, 1e-4f);
    // The ring carries the shake offset; the bird's holder drifts without it.
    EXPECT_NEAR(ring.localPosition().x, c.x + 0.05f, 1e-4f);
    EXPECT_NEAR(ring.localPosition().y, c.y - 0.02f, 1e-4f);
    EXPECT_NEAR(pivot.localPosition().x, c.x, 1e-4f);
    EXPECT_NEAR(pivot.localPosition().y, c.y, 1e-4f);
    // The turn adds up over all the updates and keeps its sign despite the multiplier of -1:
    // sixteen frames give 40 x 0.125 x 16 = 80 degrees.
    EXPECT_NEAR(ring.localRotation() - ring0, 40 * 0.125f * static_cast<float>(c.frames), 1e-3f);
    EXPECT_NEAR(pivot.localRotation() - pivot0, -30 * 0.125f * static_cast<float>(c.frames), 1e-3f);
    EXPECT_EQ(corn.GetCenterOfTheWorld(), &ring);
    EXPECT_EQ(corn.GetSeedHolder(), &ring);
  }
}

TEST_F(CornVariantTest, RotatorSpinsOnlyFromPecksAndSettlesToItsTarget) {
  // The expected speed is the one after decay, and the same frame's turn already uses it. Three
  // pecks give 3 x 8 = 24, above the topSpeed of 20, so pecks are not capped by it; one frame then
  // takes off 0.125 x 8 / 2 = 0.5, leaving 23.5. With five of ten seeds eaten, 15 falls to 14 but
  // 3 stays at 3: settling only ever lowers the speed in these rows.
  struct Case {
    const char* what;
    int pecks;
    float startSpeed;     // added to the pecks' speed
    float timeToStop;     // <= 0: left at its default
    int eatenOfTen;       // good seeds eaten of ten
    float expectedSpeed;  // after one frame
  };
  const float step = 8;
  const Case cases[] = {
      {"left alone", 0, 0, 0, 0, 0},
      {"one peck, no decay", 1, 0, 0, 0, 8},
      {"three pecks decay by step / timeToStop a second", 3, 0, 2, 0, 24 - 0.125f * 8 / 2},
      {"above a raised target, decays", 0, 15, 1, 5, 15 - 0.125f * 8},
      {"below the target, not raised", 0, 3, 1, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content::LevelRecord r = Ring(10);
    r.speed = 0;
    r.henSpeed = 0;
    r.topSpeed = 20;
    r.rotationSpeedStep = step;
    r.layerDepth = 0.45f;
    if (c.timeToStop > 0) r.timeToStop = c.timeToStop;
    auto& rotator = BuildWith<Rotator>(BuildRotatorLevel, r);
    engine_.Step();
    Arrange(rotator, std::vector<Seed::SeedType>(10, Seed::SeedType::Good));
    // Only the counter is lowered, since the target speed depends on how many good seeds are gone;
    // the seeds themselves stay whole. Arranging all ten as good first makes the share eaten
    // exact.
    rotator.goodSeedCounter -= c.eatenOfTen;
    // The starting speed goes in before the pecks because each peck adds to the current speed, and
    // assigning it later would wipe them out.
    rotator.currentRotationSpeed = c.startSpeed;
    for (int i = 0; i < c.pecks; ++i) rotator.Pecked();
    engine::Transform& ring = rotator.seedHolder->transform();
    const float ring0 = ring.localRotation();
    rotator.UpdateMovement();
    EXPECT_FLOAT_EQ(rotator.currentRotationSpeed, c.expectedSpeed);
    EXPECT_NEAR(ring.localRotation() - ring0, c.expectedSpeed * 0.125f, 1e-4f);
  }
}

// Each sector spans its seed's angles counter-clockwise from +x; a peck on the bird's circle
// at the sector's middle measures 0 and at its edge 1.
TEST_F(CornVariantTest, SectorsSpanTheirAnglesAndMeasureInHalfChords) {
  content::LevelRecord r = Ring(12);
  r.radius = 1.8f;
  r.layerDepth = 0.5f;
  r.badSeedsAmount = 3;
  auto& rotator = BuildWith<Rotator>(BuildRotatorLevel, r);
  ASSERT_EQ(rotator.seeds.size(), 12u);
  const engine::Vector3 centre = rotator.transform().position();
  for (size_t n = 0; n < rotator.seeds.size(); ++n) {
    SCOPED_TRACE(n);
    // The rotator's seeds are held through the base type, and the sector's own mesh and measure
    // are reachable only after this cast.
    auto* sector = dynamic_cast<SectorSeed*>(rotator.seeds[n].get());
    ASSERT_NE(sector, nullptr);
    const float m = rotator.angles[n];
    const float left = m - rotator.angleSizes[n] / 2;
    // Cosine gives x and sine gives y here, so angles run counter-clockwise from +x. The plain
    // corn's layout swaps the two and runs clockwise from the top.
    const engine::Vector3 middle =
        centre + engine::Vector3{1.8f * std::cos(m * kDeg), 1.8f * std::sin(m * kDeg), 0};
    const engine::Vector3 edge =
        centre + engine::Vector3{1.8f * std::cos(left * kDeg), 1.8f * std::sin(left * kDeg), 0};
    EXPECT_NEAR(sector->HowIsPointIn(middle), 0, 1e-4f);
    // The unit of the measure is the straight distance from the sector's middle to its edge on the
    // bird's circle. For a sector 30 degrees wide the edge is 15 degrees away, a chord of 2 x 1.8
    // x sin(7.5 degrees), about 0.47 units.
    EXPECT_NEAR(sector->HowIsPointIn(edge), 1, 1e-3f);
    EXPECT_EQ(sector->randomSeed, static_cast<int32_t>(n % 3));
    // Every corner of the picture lies on the sector: radii 1.65..2.15, within its angles.
    const engine::Vector3 at = sector->flat->transform().localPosition();
    // An empty mesh would let the loop below pass without checking anything.
    ASSERT_FALSE(sector->flat->mesh.vertices.empty());
    for (const engine::Vector3& v : sector->flat->mesh.vertices) {
      EXPECT_TRUE(SectorSeed::Covers({v.x + at.x, v.y + at.y}, 1.8f - 0.15f, 1.8f + 0.35f, left,
                                     m + rotator.angleSizes[n] / 2));
    }
  }
}

TEST_F(CornVariantTest, SectorEdgeCountsWithinItsTolerance) {
  // The rows close in on the tolerance from both sides of each edge: the slack in angle is at
  // least 0.09 and less than 0.2 degrees, and in radius at least 0.009 and less than 0.02 units.
  struct Case {
    float r, degrees;
    bool covered;
  };
  // The sector 30..60 degrees between radii 1 and 2.
  const Case cases[] = {{1.5f, 45, true},     {1.5f, 29.95f, true}, {1.5f, 29.8f, false},
                        {1.5f, 60.09f, true}, {1.5f, 60.2f, false}, {0.995f, 45, true},
                        {0.98f, 45, false},   {2.009f, 45, true},   {2.02f, 45, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + " at " + std::to_string(c.degrees));
    const engine::Vector2 p{c.r * std::cos(c.degrees * kDeg), c.r * std::sin(c.degrees * kDeg)};
    EXPECT_EQ(SectorSeed::Covers(p, 1, 2, 30, 60), c.covered);
  }
}

TEST_F(CornVariantTest, SectorTintFollowsKindColourIndexAndState) {
  content::LevelRecord r = Ring(6);
  r.layerDepth = 0.4f;
  auto& rotator = BuildWith<Rotator>(BuildRotatorLevel, r);
  // Three different shades in each list make a wrong index visible as well as a wrong list.
  const std::vector<engine::Color> good{{0, 1, 0, 1}, {0, 0.8f, 0, 1}, {0, 0.6f, 0, 1}};
  const std::vector<engine::Color> bad{{1, 0, 0, 1}, {0.8f, 0, 0, 1}, {0.6f, 0, 0, 1}};
  for (size_t n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    auto& sector = dynamic_cast<SectorSeed&>(*rotator.seeds[n]);
    sector.goodColors = good;
    sector.badColors = bad;
    // The colours are assigned before InitType because that call applies the tint. Seed 4 is bad
    // and takes index 4 % 3 = 1, so its red is 0.8.
    sector.InitType(n < 3 ? Seed::SeedType::Good : Seed::SeedType::Bad);
    const engine::Color expected = (n < 3 ? good : bad)[n % 3];
    EXPECT_FLOAT_EQ(sector.flat->color.g, expected.g);
    EXPECT_FLOAT_EQ(sector.flat->color.r, expected.r);
    EXPECT_FLOAT_EQ(sector.flat->color.a, 1);
    sector.WasEaten();
    EXPECT_FLOAT_EQ(sector.flat->color.a, 0);
  }
}

TEST_F(CornVariantTest, AppleSeedsAreEqualWedgesMeasuredUnscaled) {
  for (int n : {15, 18, 20, 24}) {
    SCOPED_TRACE(n);
    content::LevelRecord r = Ring(n);
    r.radius = 1.8f;
    r.period = 4;
    auto& apple = BuildWith<Apple>(BuildAppleLevel, r);
    ASSERT_EQ(apple.seeds.size(), static_cast<size_t>(n));
    // Half of the arc one seed has on the rim, 2 x pi x 1.8 / n / 2. For 15 seeds that is about
    // 0.377 units.
    const float arcHalf = std::numbers::pi_v<float> * 1.8f / static_cast<float>(n);
    for (size_t i = 0; i < apple.seeds.size(); ++i) {
      EXPECT_NEAR(apple.angleSizes[i], 360.0f / static_cast<float>(n), 1e-3f);
      auto* seed = dynamic_cast<DurianSeed*>(apple.seeds[i].get());
      ASSERT_NE(seed, nullptr);
      // Unlike the plain corn, which scales each seed by its radius and width, these seeds keep
      // scale 1, and their reach comes from the arc alone.
      EXPECT_FLOAT_EQ(seed->transform().localScale().x, 1);
      EXPECT_NEAR(seed->GetRadius(), arcHalf, 1e-5f);
      // The offset is along the world's x for each seed, however the seed is turned, so the
      // measure is a plain distance divided by the half arc.
      const engine::Vector3 p = seed->transform().position() + engine::Vector3{arcHalf, 0, 0};
      EXPECT_NEAR(seed->HowIsPointIn(p), 1, 1e-4f);
    }
    // The wedge is named by its angle in degrees, 360 / n, so 20 seeds use the 18 degree wedge and
    // 18 seeds the 20 degree one.
    EXPECT_EQ(DurianSeed::WedgeFor(n), n == 20 ? "18" : n == 18 ? "20" : n == 15 ? "24" : "15");
  }
}

// Period 3 s with 0.125 s frames: 3 s forwards, 0.5 s turning over, 3 s backwards, 0.5 s back.
TEST_F(CornVariantTest, AppleReversesEveryPeriodAndTurnsOverInASixth) {
  content::LevelRecord r = Ring(15);
  r.period = 3;
  r.speed = 40;
  auto& apple = BuildWith<Apple>(BuildAppleLevel, r);
  std::vector<float> trace;
  // One full cycle lasts 7 s, or 56 frames, so 120 frames leave room for all the ranges read
  // below.
  for (int i = 0; i < 120; ++i) {
    engine_.Step();
    trace.push_back(apple.speedMultiplicator);
  }
  // Counts the frames in the half-open range from..to that hold exactly this value. Comparing
  // floats with == works because the steps of 0.5 are exact in binary.
  auto framesAt = [&](size_t from, size_t to, float value) {
    int n = 0;
    for (size_t i = from; i < to; ++i) n += trace[i] == value;
    return n;
  };
  ASSERT_TRUE(apple.IsReversing());
  // First turn over: starts after 3 s, the four in-between frames step by 0.5.
  const auto firstTurn = static_cast<size_t>(std::find(trace.begin(), trace.end(), 0.5f) - trace.begin());
  // If 0.5 never appeared, the index would equal the trace's size, and the test must stop before
  // it reads past the end.
  ASSERT_LT(firstTurn, trace.size());
  EXPECT_EQ(framesAt(0, firstTurn, 1), static_cast<int>(firstTurn));
  EXPECT_NEAR(static_cast<float>(firstTurn) * 0.125f, 3, 0.25f);
  EXPECT_EQ(trace[firstTurn + 1], 0);
  EXPECT_EQ(trace[firstTurn + 2], -0.5f);
  EXPECT_EQ(trace[firstTurn + 3], -1);
  // Backwards for the whole period, then the same way back.
  EXPECT_EQ(framesAt(firstTurn + 3, firstTurn + 3 + 24, -1), 24);
  const size_t back = firstTurn + 3 + 24;
  // The way back is checked more loosely: all four frames must hold values on the way from -1 to
  // 0.5, in whatever order, and the next frame must be forwards again.
  EXPECT_EQ(framesAt(back, back + 4, -1) + framesAt(back, back + 4, -0.5f) + framesAt(back, back + 4, 0) +
                framesAt(back, back + 4, 0.5f),
            4);
  EXPECT_EQ(trace[back + 4], 1);
  EXPECT_EQ(framesAt(back + 4, back + 4 + 24, 1), 24);
}

}  // namespace
