// The art library: every name game code may ask for is drawn, every picture stays in
// its box and fills it, tints reach every colour, and the pictures a player must tell
// apart differ by silhouette (not only by colour).

#include "content/art/register_art.h"
#include "content/art/sprite_names.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/rgba_image.h"
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Color;
using engine::Rgba8;
using engine::RgbaImage;

constexpr int kTarget = 256;  // the box sits in the middle with 64 pixels round it
constexpr int kBox = 128;
// The box covers pixels 64 to 191 on both axes; the loops below treat 192 as the first pixel
// outside.
constexpr int kMargin = (kTarget - kBox) / 2;

// Collects each quoted string in the header's text, whether or not it is a sprite constant, so a
// quoted word in a comment there would count as a name. If the file cannot be opened the set is
// empty, which the size check in the names test catches.
std::set<std::string> HeaderNames() {
  std::ifstream in(std::string(COORAVEL_SOURCE_DIR) + "/content/art/sprite_names.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::set<std::string> names;
  const std::regex literal("\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), literal); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

// GoogleTest calls this while it sets up the parameterised tests, before any fixture has run
// RegisterArt, so the catalogue has to be readable without registration.
std::vector<std::string> CatalogueNames() {
  std::vector<std::string> names;
  for (const art::ArtInfo& info : art::ArtCatalogue()) names.emplace_back(info.name);
  return names;
}

// Which pixels a picture touches: drawn over two different clear colours, a pixel is
// covered when it changed from the clear colour in either picture (so see-through
// and dark pixels both count).
struct Coverage {
  std::vector<bool> on;  // kTarget x kTarget, rows from the top
  RgbaImage overBlack;
  // Rows are stored one after another: pixel (64, 64) is entry 64 * 256 + 64 = 16448. Coordinates
  // must be from 0 to kTarget - 1.
  bool At(int x, int y) const { return on[static_cast<std::size_t>(y) * kTarget + x]; }
  int CountInBox() const {
    int n = 0;
    for (int y = kMargin; y < kMargin + kBox; ++y)
      for (int x = kMargin; x < kMargin + kBox; ++x) n += At(x, y) ? 1 : 0;
    return n;
  }
  int CountOutsideBox() const {
    int n = 0;
    for (int y = 0; y < kTarget; ++y)
      for (int x = 0; x < kTarget; ++x) {
        const bool inside = x >= kMargin && x < kMargin + kBox && y >= kMargin && y < kMargin + kBox;
        n += !inside && At(x, y) ? 1 : 0;
      }
    return n;
  }
};

// A channel must differ by more than 6 levels, so a difference of 6 counts as unchanged and 7 as
// changed. Alpha is not compared.
bool Changed(Rgba8 p, Rgba8 clear) {
  return std::abs(p.r - clear.r) > 6 || std::abs(p.g - clear.g) > 6 || std::abs(p.b - clear.b) > 6;
}

// Holds one target and canvas for a whole suite, so a test does not pay for creating them. Both
// suites built on this class use the same two static pointers; teardown resets them and the next
// suite's setup fills them again.
class ArtFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This runs once for each suite with no Clear before it, so RegisterArt must stand being
    // called repeatedly in one process.
    art::RegisterArt();
    // release() hands ownership to the static pointer, and TearDownTestSuite deletes it. The null
    // check must come before the canvas, which is built on the dereferenced target.
    target_ = engine::OffscreenTarget::Create(kTarget, kTarget).release();
    ASSERT_NE(target_, nullptr);
    canvas_ = new engine::Canvas(*target_);
  }
  static void TearDownTestSuite() {
    // The canvas was built on the target, so it goes first.
    delete canvas_;
    delete target_;
    canvas_ = nullptr;
    target_ = nullptr;
  }

  // Draws one sprite (or several, stacked) into the 128-pixel box at the centre.
  static RgbaImage Render(const std::vector<std::string>& names, Color clear, Color tint = Color::white()) {
    canvas_->BeginFrame(clear);
    canvas_->SetSpace(engine::Space::Pixels);
    // Moves the origin to pixel (128, 128). With a half size of 64 the sprite's box then reaches
    // from 64 to 192.
    canvas_->PushTransform(engine::Affine2::Translate({kTarget * 0.5f, kTarget * 0.5f}));
    engine::SpriteArgs args;
    args.half = {kBox * 0.5f, kBox * 0.5f};
    args.tint = tint;
    // Later names are drawn over earlier ones, so the order in the list is the stacking order.
    for (const std::string& n : names) engine::SpriteLibrary::Draw(n, *canvas_, args);
    canvas_->PopTransform();
    canvas_->EndFrame();
    RgbaImage image;
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // and the image is still returned.
    EXPECT_TRUE(target_->ReadPixels(image));
    return image;
  }

  static Coverage Cover(const std::vector<std::string>& names) {
    // The two clear colours are far apart in red, green and blue, so no pixel can pass for both.
    // An opaque magenta pixel matches the first but shows up against the second.
    const Color a = Color::Hex(0xFF00FF), b = Color::Hex(0x00A000);
    const RgbaImage ia = Render(names, a), ib = Render(names, b);
    Coverage c;
    c.on.resize(static_cast<std::size_t>(kTarget) * kTarget);
    // These must stay the byte values of a and b above: 0xA0 is 160. If only one side is edited,
    // the bare background counts as covered.
    const Rgba8 ca{255, 0, 255, 255}, cb{0, 160, 0, 255};
    for (int y = 0; y < kTarget; ++y)
      for (int x = 0; x < kTarget; ++x)
        c.on[static_cast<std::size_t>(y) * kTarget + x] =
            Changed(ia.At(x, y), ca) || Changed(ib.At(x, y), cb);
    // The third drawing plays no part in the mask; it supplies the colours for the fruit
    // comparison.
    c.overBlack = Render(names, Color::black());
    return c;
  }

  // Share of the pixels covered by either silhouette that only one of them covers.
  static float SilhouetteDifference(const Coverage& a, const Coverage& b) {
    // If one mask has 100 pixels, the other 80 and they share 70, either is 110 and one is 40,
    // giving about 0.36. Equal masks give 0, and so do two empty ones.
    int either = 0, one = 0;
    for (std::size_t i = 0; i < a.on.size(); ++i) {
      either += a.on[i] || b.on[i] ? 1 : 0;
      one += a.on[i] != b.on[i] ? 1 : 0;
    }
    return either > 0 ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
  }

  static engine::OffscreenTarget* target_;
  static engine::Canvas* canvas_;
};

engine::OffscreenTarget* ArtFixture::target_ = nullptr;
engine::Canvas* ArtFixture::canvas_ = nullptr;

// ---- Names --------------------------------------------------------------------------

TEST(ArtNames, EveryNameInTheHeaderIsRegisteredAndNothingElse) {
  // Clearing first leaves only what RegisterArt adds, so sprites registered by earlier tests
  // cannot hide a missing name.
  engine::SpriteLibrary::Clear();
  art::RegisterArt();
  const std::set<std::string> header = HeaderNames();
  ASSERT_GT(header.size(), 150u) << "sprite_names.h was not read";
  for (const std::string& name : header) EXPECT_TRUE(engine::SpriteLibrary::Has(name)) << name;
  const std::vector<std::string> registered = engine::SpriteLibrary::Names();
  for (const std::string& name : registered) EXPECT_TRUE(header.count(name)) << name << " has no constant";
  // The loops above show that each list contains the other's names; equal sizes also rule out a
  // name appearing twice in the registered list.
  EXPECT_EQ(registered.size(), header.size());
}

TEST(ArtNames, CatalogueListsEachNameOnceWithADescription) {
  std::set<std::string> seen;
  for (const art::ArtInfo& info : art::ArtCatalogue()) {
    EXPECT_TRUE(seen.insert(std::string(info.name)).second) << info.name << " is registered twice";
    EXPECT_FALSE(info.what.empty()) << info.name;
    EXPECT_FALSE(info.sizeHint.empty()) << info.name;
    // The longer side of a shape must be 1, so (1, 0.5) passes and (0.5, 0.5) fails.
    EXPECT_FLOAT_EQ(std::max(info.shape.x, info.shape.y), 1.0f) << info.name;
  }
}

TEST(ArtNames, FruitColorIsThePerKindTintAndWhiteOutOfRange) {
  EXPECT_EQ(art::FruitColor(-1), Color::white());
  EXPECT_EQ(art::FruitColor(static_cast<int>(art::kFruitKinds)), Color::white());
  std::set<std::tuple<float, float, float>> distinct;
  for (int i = 0; i < static_cast<int>(art::kFruitKinds); ++i) {
    const Color c = art::FruitColor(i);
    distinct.insert({c.r, c.g, c.b});
  }
  // The set drops exact repeats, so two kinds sharing one tint make it smaller than the number of
  // kinds.
  EXPECT_EQ(distinct.size(), art::kFruitKinds);
}

// ---- Every picture in its box -------------------------------------------------------

class EverySprite : public ArtFixture, public ::testing::WithParamInterface<std::string> {};

// Pictures that are thin by nature (a beam, a bolt, a footprint, bars) still fill a
// good part of a square box, only less than the rest.
float MinimumFill(const std::string& name) {
  static const std::map<std::string, float> thin{
      {std::string(art::kFxLaserBeam), 0.12f}, {std::string(art::kFxUfoShot), 0.12f},
      {std::string(art::kFxStep), 0.08f},      {std::string(art::kFxSparkle), 0.12f},
      {std::string(art::kFxFirework), 0.12f},
  };
  const auto it = thin.find(name);
  // The result is a share of the box's 16384 pixels: the default 0.2 asks for at least 3277
  // covered ones, and 0.12 for 1967.
  return it != thin.end() ? it->second : 0.2f;
}

TEST_P(EverySprite, FillsItsBoxAndStaysInside) {
  const Coverage c = Cover({GetParam()});
  // The box has 16384 pixels, so the one percent allowed outside comes to 163 after the cast drops
  // the fraction.
  const float area = static_cast<float>(kBox * kBox);
  EXPECT_GE(c.CountInBox() / area, MinimumFill(GetParam()));
  // A few pixels of outline may round outward; whole shapes may not.
  EXPECT_LE(c.CountOutsideBox(), static_cast<int>(area * 0.01f));
}

TEST_P(EverySprite, TintReachesEveryColour) {
  // Tinted pure red over black, no pixel may keep green or blue.
  const RgbaImage image = Render({GetParam()}, Color::black(), Color(1, 0, 0, 1));
  // The black background has no green or blue, so it cannot add to the count. Levels of 1 and 2
  // are let through.
  int leaks = 0;
  for (int y = 0; y < kTarget; ++y)
    for (int x = 0; x < kTarget; ++x) {
      const Rgba8 p = image.At(x, y);
      leaks += p.g > 2 || p.b > 2 ? 1 : 0;
    }
  EXPECT_EQ(leaks, 0);
  // And a see-through tint draws nothing at all.
  const RgbaImage clear = Render({GetParam()}, Color::black(), Color(1, 1, 1, 0));
  int drawn = 0;
  for (int y = 0; y < kTarget; ++y)
    for (int x = 0; x < kTarget; ++x) drawn += Changed(clear.At(x, y), {0, 0, 0, 255}) ? 1 : 0;
  EXPECT_EQ(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EverySprite, ::testing::ValuesIn(CatalogueNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string n = param.param;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique, so two sprite names that differ only in
                           // punctuation would clash. The cast is needed because isalnum is
                           // undefined for negative char values.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// ---- Told apart by shape ------------------------------------------------------------

using ArtShapes = ArtFixture;

TEST_F(ArtShapes, GoodAndBadSeedsDifferBySilhouette) {
  // The general pair comes first, then one pair per fruit kind, with good and bad taken at the
  // same index.
  std::vector<std::pair<std::string, std::string>> pairs{
      {std::string(art::kSeedGood), std::string(art::kSeedBad)}};
  for (std::size_t i = 0; i < art::kFruitKinds; ++i)
    pairs.emplace_back(art::kSeedGoodByKind[i], art::kSeedBadByKind[i]);
  for (const auto& [good, bad] : pairs) {
    const float d = SilhouetteDifference(Cover({good}), Cover({bad}));
    EXPECT_GE(d, 0.2f) << good << " and " << bad << " have nearly the same outline";
  }
}

TEST_F(ArtShapes, SpecialSeedsDifferFromEachOtherBySilhouette) {
  // Each inner list is one seed, drawn as a stack from first to last; the detonator and bomb
  // sprites together form a single silhouette.
  const std::vector<std::vector<std::string>> seeds{
      {std::string(art::kSeedGood)},
      {std::string(art::kSeedBad)},
      {std::string(art::kSeedDetonator), std::string(art::kSeedBomb)},
      {std::string(art::kSeedLaser)},
      {std::string(art::kSeedColor)},
      {std::string(art::kSeedUfo)},
      {std::string(art::kSeedFreeze)},
      {std::string(art::kSeedFire)},
      {std::string(art::kSeedRespawn)},
  };
  // Each mask takes three drawings, so they are made once here and reused for all 36 pairs. They
  // keep the order of seeds, which the failure message relies on.
  std::vector<Coverage> masks;
  for (const auto& s : seeds) masks.push_back(Cover(s));
  for (std::size_t i = 0; i < seeds.size(); ++i)
    for (std::size_t j = i + 1; j < seeds.size(); ++j)
      EXPECT_GE(SilhouetteDifference(masks[i], masks[j]), 0.12f) << seeds[i][0] << " vs " << seeds[j][0];
}

TEST_F(ArtShapes, GoodAndBadInsectsDifferBySilhouette) {
  EXPECT_GE(
      SilhouetteDifference(Cover({std::string(art::kInsectGood)}), Cover({std::string(art::kInsectBad)})),
      0.2f);
}

TEST_F(ArtShapes, FullAndEmptyStarsShareTheirOutline) {
  // The star clock swaps one for the other in place: same outline, different fill.
  const Coverage full = Cover({std::string(art::kStarFull)}), empty = Cover({std::string(art::kStarEmpty)});
  // This limit is a ceiling, unlike in the tests above: at most 2 percent of the joint area may
  // differ.
  EXPECT_LE(SilhouetteDifference(full, empty), 0.02f);
}

// ---- Fruit kinds by colour ----------------------------------------------------------

TEST_F(ArtShapes, EachFruitBodyHasItsOwnColour) {
  std::vector<std::array<float, 3>> means;
  for (std::size_t i = 0; i < art::kFruitKinds; ++i) {
    const Coverage c = Cover({std::string(art::kFruitBodies[i])});
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < kTarget; ++y)
      for (int x = 0; x < kTarget; ++x) {
        // Skipping uncovered pixels keeps the black background out of the average, so a small
        // fruit is not measured as darker than a large one.
        if (!c.At(x, y)) continue;
        const Rgba8 p = c.overBlack.At(x, y);
        r += p.r;
        g += p.g;
        b += p.b;
        ++n;
      }
    // Guards the divisions by n, and ends the test before means could fall out of step with
    // kFruitBodies.
    ASSERT_GT(n, 0) << art::kFruitBodies[i];
    means.push_back(
        {static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255)});
  }
  for (std::size_t i = 0; i < means.size(); ++i)
    for (std::size_t j = i + 1; j < means.size(); ++j) {
      // Straight-line distance between mean colours on a 0 to 1 scale. A gap of 0.05 in all three
      // channels gives about 0.087 and passes; in a single channel about 21 of 255 levels are
      // needed.
      const float d =
          std::hypot(means[i][0] - means[j][0], means[i][1] - means[j][1], means[i][2] - means[j][2]);
      EXPECT_GE(d, 0.08f) << art::kFruitBodies[i] << " and " << art::kFruitBodies[j]
                          << " look alike in colour";
    }
}

}  // namespace
