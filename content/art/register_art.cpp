/*
 * Turns drawing functions into sprite callbacks and hands the whole art catalogue to the sprite
 * library. The catalogue is built on first use and then shared by registration and the description
 * list, so both follow one order. Whether a picture is redrawn every frame is decided here, by its
 * name.
 */
#include "register_art.h"

#include "catalogue.h"
#include "fruit_looks.h"

#include "engine/render/canvas.h"

#include <string>

namespace art {

// Scales by the half extents, so the draw function works in a box from -1 to 1: with half {50,
// 100}, its point {1, 1} lands at {50, 100}.
engine::SpriteFn InUnitBox(UnitDraw draw) {
  return [draw = std::move(draw)](engine::Canvas& canvas, const engine::SpriteArgs& args) {
    canvas.PushTransform(engine::Affine2::Scale(args.half));
    Pen pen(canvas, args.tint);
    draw(pen, args);
    canvas.PopTransform();
  };
}

// Adds no scale; the draw function gets the half extents and lays itself out in real units, so its
// shapes need not stretch with the box.
engine::SpriteFn InBox(BoxDraw draw) {
  return [draw = std::move(draw)](engine::Canvas& canvas, const engine::SpriteArgs& args) {
    Pen pen(canvas, args.tint);
    draw(pen, args.half, args);
  };
}

engine::SpriteFn InScreenBox(BoxDraw draw) {
  return [draw = std::move(draw)](engine::Canvas& canvas, const engine::SpriteArgs& args) {
    canvas.PushClipRect({-args.half.x, -args.half.y, args.half.x * 2, args.half.y * 2});
    Pen pen(canvas, args.tint);
    draw(pen, args.half, args);
    canvas.PopClipRect();
  };
}

namespace {

const Catalogue& All() {
  static const Catalogue all = [] {
    Catalogue c;
    AddFruits(c);
    AddFruitPieces(c);
    AddSeeds(c);
    AddSpecialSeeds(c);
    AddInsects(c);
    AddEffects(c);
    AddOverlays(c);
    AddBackgrounds(c);
    AddButtons(c);
    AddHud(c);
    AddPanels(c);
    AddFeeding(c);
    AddMenus(c);
    AddModes(c);
    return c;
  }();
  return all;
}

// The pictures that change with time (they shimmer, spin, flicker or wiggle): drawn as
// shapes every frame, where every other picture is drawn once and reused.
// MovingArt.ExactlyThePicturesThatChangeWithTimeAreSaidToMove keeps this list true.
bool Moving(std::string_view name) {
  static constexpr std::string_view kMoving[] = {
      kDurianTimeBomb, kFxColorSwitch, kFxExplosion, kFxFlame,    kFxFog,    kFxLaserBurst,
      kFxSpace,        kFxSparkle,     kInsectBad,   kInsectGood, kSeedBomb, kSeedBombArmed,
      kSeedColor,      kSeedFire,      kSeedLaser,   kTutorArrow, kSeedUfo,  kSeedWorm,
      kSeedWormGold,   kPanelWin,      kStarGlow,    kTapHand};
  for (std::string_view moving : kMoving) {
    if (name == moving) return true;
  }
  // Every feeding worm wiggles; the grains but the plain first one glow and pulse.
  for (std::string_view worm : kFeedingWorms) {
    if (name == worm) return true;
  }
  // Starts at 1 because grain 0 is the still one; grains 1 to 3 count as moving.
  for (std::size_t i = 1; i < kFeedingGrains.size(); ++i) {
    if (name == kFeedingGrains[i]) return true;
  }
  return false;
}

}  // namespace

void RegisterArt() {
  for (const ArtEntry& e : All())
    engine::SpriteLibrary::Register(std::string(e.info.name), e.draw, Moving(e.info.name));
}

std::vector<ArtInfo> ArtCatalogue() {
  std::vector<ArtInfo> out;
  out.reserve(All().size());
  for (const ArtEntry& e : All()) out.push_back(e.info);
  return out;
}

engine::Color FruitColor(int fruitType) {
  // The range check must come before the cast: -1 as std::size_t would be a huge index.
  if (fruitType < 0 || fruitType >= static_cast<int>(kFruitKinds)) return engine::Color::white();
  return LookOf(static_cast<std::size_t>(fruitType)).signature;
}

}  // namespace art
