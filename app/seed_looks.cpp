#include "app/seed_looks.h"

#include "content/scenes/game_content.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skin.h"
#include "engine/core/clock.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"
#include "engine/present/scene_renderer.h"
#include "fruits/almond_seed.h"
#include "fruits/durian.h"
#include "fruits/durian_seed.h"
#include "fruits/pistachio_seed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace seed_looks {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Levels are laid out from the wall clock; a fixed second gives the same layout every run.
constexpr int64_t kLayoutSecond = 1'700'000'000;
// Two clear colours no picture is drawn in, for telling what a picture covers.
constexpr Color kClearA = Color::Hex(0xFF00FF), kClearB = Color::Hex(0x00A000);
// The square searched round a seed's place for what it draws, scene units, and its pixels.
constexpr float kSearchSide = 2.4f;
// Over the 2.4 unit square, 240 pixels make one pixel 0.01 units. The coarse count serves the
// wider squares that Open searches first.
constexpr int kSearchPixels = 240;
constexpr int kCoarsePixels = 160;

// The component kinds Render can switch off. A drawing component that is none of these would stay
// in every picture, so a new kind has to be added here.
bool Draws(const engine::Component& c) {
  return dynamic_cast<const engine::Renderer*>(&c) || dynamic_cast<const engine::SkeletonAnimation*>(&c) ||
         dynamic_cast<const engine::ParticleSystem*>(&c);
}

// The root counts as being under itself.
bool Under(const engine::Transform* t, const engine::Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

// Leaves a little room for colour differences: a channel of 1.0 means 255, and 249 to 255 all
// count as equal to it.
bool Near(std::uint8_t v, float f) {
  return std::abs(static_cast<int>(v) - static_cast<int>(std::lround(f * 255))) <= 6;
}

bool Changed(engine::Rgba8 p, Color c) { return !(Near(p.r, c.r) && Near(p.g, c.g) && Near(p.b, c.b)); }

}  // namespace

// A pixel counts as covered when it differs from the clear colour in either picture, so a part
// that happens to match one clear colour is still found over the other. Images of different sizes
// give a mask that is never filled in.
Mask Coverage(const engine::RgbaImage& overA, Color clearA, const engine::RgbaImage& overB, Color clearB) {
  Mask m;
  if (overA.width != overB.width || overA.height != overB.height) return m;
  m.width = overA.width;
  m.height = overA.height;
  m.on.resize(static_cast<std::size_t>(m.width) * m.height);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      m.on[static_cast<std::size_t>(y) * m.width + x] =
          Changed(overA.At(x, y), clearA) || Changed(overB.At(x, y), clearB);
  return m;
}

std::string_view TypeName(Seed::SeedType type) {
  static constexpr std::array<std::string_view, 9> kNames{"good",   "bad", "bomb",   "laser", "regrowing",
                                                          "colour", "UFO", "freeze", "fire"};
  // The names are indexed by enum value, so they must keep the order of Seed::SeedType. A value
  // past the end gives "?".
  const auto i = static_cast<std::size_t>(type);
  return i < kNames.size() ? kNames[i] : "?";
}

// Builds each level of the kind in turn, notes the types of its seeds and takes it down again.
// This steps the caller's engine twice for each level built.
std::vector<Seed::SeedType> TypesOfKind(engine::Engine& engine, const content::LevelCatalog& catalog,
                                        Level::FruitType kind) {
  std::set<Seed::SeedType> seen;
  engine::FixedClock clock(kLayoutSecond);
  engine::ScopedClock scoped(clock);
  for (int i = 0; i < content::kLevelCount; ++i) {
    const content::LevelRecord* record = catalog.Find(i);
    if (!record || record->fruitType != kind) continue;
    // Noted before the level is built, so that the clean-up below spares objects that were already
    // there.
    std::set<const GameObject*> before;
    for (const auto& object : engine.objects()) before.insert(object.get());
    GameObject* o = engine::Instantiate(LevelTemplateName(i), nullptr);
    if (!o) continue;
    if (Level* level = o->GetComponent<Level>())
      for (const auto& s : level->GetAllSeeds())
        if (s) seen.insert(s->seedType);
    // Stepped before the clean-up, so that what the level sets loose in its first frame is caught
    // as well.
    engine.Step();
    // The level goes with what it set loose (an insect arriving), so nothing is left to be
    // drawn with the next one.
    for (const auto& object : engine.objects())
      if (!object->transform().parent() && !before.count(object.get())) engine::Destroy(object.get());
    engine.Step();
  }
  std::vector<Seed::SeedType> types;
  // The plain look comes first: Respawn when no level of the kind has a Good seed, else Good. With
  // both seen, Respawn is left out. With no seeds at all the list is just Good. The other types
  // follow in enum order, as the set keeps them.
  const bool regrowing = seen.count(Seed::SeedType::Respawn) && !seen.count(Seed::SeedType::Good);
  types.push_back(regrowing ? Seed::SeedType::Respawn : Seed::SeedType::Good);
  for (Seed::SeedType t : seen)
    if (t != Seed::SeedType::Good && t != Seed::SeedType::Respawn) types.push_back(t);
  return types;
}

SeedStudio::SeedStudio(engine::Engine& engine) : engine_(engine) {}

SeedStudio::~SeedStudio() {
  Close();
  // Close leaves the camera alone because it serves every level opened, so it goes here. The
  // engine must outlive the studio.
  if (cameraObject_) engine::Destroy(cameraObject_);
}

// The step after Destroy advances everything in the engine by a frame, not only the level. With no
// level open nothing is stepped.
void SeedStudio::Close() {
  if (levelObject_) {
    engine::Destroy(levelObject_);
    engine_.Step();
  }
  levelObject_ = nullptr;
  level_ = nullptr;
  seed_ = nullptr;
}

// Returns false when the kind has no level, the level has no seeds, or no seed draws anything. A
// level already built by then stays until the next Close. The earlier level is closed first in
// every case.
bool SeedStudio::Open(const content::LevelCatalog& catalog, Level::FruitType kind) {
  Close();
  int index = -1;
  for (int i = 0; i < content::kLevelCount && index < 0; ++i)
    if (const content::LevelRecord* r = catalog.Find(i); r && r->fruitType == kind) index = i;
  if (index < 0) return false;
  {
    engine::FixedClock clock(kLayoutSecond);
    engine::ScopedClock scoped(clock);
    levelObject_ = engine::Instantiate(LevelTemplateName(index), nullptr);
  }
  level_ = levelObject_ ? levelObject_->GetComponent<Level>() : nullptr;
  if (!level_ || level_->GetAllSeeds().empty()) return false;
  // Done before any measuring, so that the fruit's box is that of the fruit without its hull.
  BlowHull();

  // The search square takes in every seed's place and the fruit round them.
  const Vector2 origin = levelObject_->transform().position().xy();
  float reach = std::max(level_->radius, 0.0f);
  for (const auto& s : level_->GetAllSeeds())
    if (s) reach = std::max(reach, (s->transform().position().xy() - origin).Length());
  // Leaves 1.5 units beyond the farthest seed's place on each side: a reach of 2 gives a side of
  // 7.
  const float side = 2 * reach + 3;
  // Every look is framed on the middle of what the good seed draws, so all share a place; the
  // seed drawn highest stands for the others (as upright as a ring allows).
  float top = -std::numeric_limits<float>::infinity();
  Seed* highest = nullptr;
  for (const auto& s : level_->GetAllSeeds()) {
    if (!s) continue;
    // Show and Render act on seed_, so it steps through the candidates and is set to the chosen
    // one after the loop. A seed that draws nothing is passed over.
    seed_ = s.get();
    Show(Seed::SeedType::Good);
    const Box box = DrawnBox(Shown::SeedAlone, origin, side);
    if (!box.empty && box.Middle().y > top) {
      top = box.Middle().y;
      highest = seed_;
      seedMiddle_ = box.Middle();
    }
  }
  seed_ = highest;
  if (!seed_) return false;
  Show(Seed::SeedType::Good);
  // The first search is coarse: a side of 7 over 160 pixels is about 0.04 units a pixel. This
  // second one, round the place found, brings that to 0.01.
  const Box fine = DrawnBox(Shown::SeedAlone, seedMiddle_, kSearchSide);
  if (!fine.empty) seedMiddle_ = fine.Middle();
  fruitBox_ = DrawnBox(Shown::FruitAlone, origin, side);
  return true;
}

void SeedStudio::BlowHull() {
  // The durian's seeds are pecked once its hull is blown: the hull, its buttons and its time
  // bomb go and its back halves show, as the last button leaves them.
  auto* durian = dynamic_cast<Durian*>(level_);
  if (!durian || !durian->hullPresent) return;
  durian->hullPresent = false;
  durian->UnveilRing();
  for (GameObject* gone : {durian->hull.get(), durian->detonatorHolder.get()})
    if (gone) gone->SetActive(false);
  for (engine::SkeletonAnimation* gone : {durian->bomb.get(), durian->counter.get()})
    if (gone) gone->gameObject()->SetActive(false);
  if (durian->backHull) durian->backHull->SetActive(true);
}

// The order matters. InitType and UpdateVisual set the type's look, the open animation then
// replaces what a nut was playing, and ApplyNow poses the rigs at once, since no engine step runs
// between this and the picture.
void SeedStudio::Show(Seed::SeedType type) {
  if (!seed_) return;
  seed_->seedState = Seed::SeedState::Default;
  seed_->InitType(type);
  seed_->UpdateVisual();
  // An open shell, as the beak meets it.
  if (auto* nut = dynamic_cast<PistachioSeed*>(seed_)) {
    nut->isOpened = true;
    if (nut->body) nut->body->SetAnimation(0, "open_idle", true);
  }
  if (auto* almond = dynamic_cast<AlmondSeed*>(seed_); almond && almond->body)
    almond->body->SetAnimation(0, "open", true);
  for (engine::SkeletonAnimation* rig :
       seed_->gameObject()->GetComponentsInChildren<engine::SkeletonAnimation>())
    if (rig->valid()) rig->ApplyNow();
}

engine::RgbaImage SeedStudio::RenderSeed(int size, Color clear, float pixelsPerUnit) {
  return Render(size, clear, seedMiddle_, pixelsPerUnit, Shown::SeedAlone);
}

engine::RgbaImage SeedStudio::RenderSeedOnFruit(int size, Color clear) {
  return Render(size, clear, seedMiddle_, kPixelsPerUnit, Shown::SeedOnFruit);
}

engine::RgbaImage SeedStudio::RenderFruit(int size, Color clear, float pixelsPerUnit) {
  return Render(size, clear, fruitBox_.Middle(), pixelsPerUnit, Shown::FruitAlone);
}

engine::RgbaImage SeedStudio::RenderWholeFruit(int size, Color clear) {
  // Adds a margin of 8 percent: a fruit 4 units wide is framed at 4.32, so 432 pixels give 100 per
  // unit. The floor of 0.5 keeps the scale finite when the fruit's box has no size.
  const float side = std::max(FruitSide(), 0.5f) * 1.08f;
  return Render(size, clear, fruitBox_.Middle(), static_cast<float>(size) / side, Shown::FruitAlone);
}

float SeedStudio::FruitSide() const {
  const Vector2 extent = fruitBox_.max - fruitBox_.min;
  return std::max(extent.x, extent.y);
}

SeedStudio::Box SeedStudio::DrawnBox(Shown shown, Vector2 middle, float side) {
  // Squares wider than 3.6 units get the coarse count.
  const int pixels = side > kSearchSide * 1.5f ? kCoarsePixels : kSearchPixels;
  const float scale = static_cast<float>(pixels) / side;
  const Mask m = Coverage(Render(pixels, kClearA, middle, scale, shown), kClearA,
                          Render(pixels, kClearB, middle, scale, shown), kClearB);
  Box box;
  // The bounds start inside out, so the first covered pixel sets all four, and x1 still at -1
  // means nothing was drawn.
  int x0 = pixels, x1 = -1, y0 = pixels, y1 = -1;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return box;
  // Rows run from the top, scene y up.
  const float half = static_cast<float>(pixels) * 0.5f;
  // The + 1 takes the far edge of the last pixel. With 240 pixels at 100 per unit, columns 100 to
  // 139 reach from -0.2 to 0.2 round the middle.
  box.min =
      middle + Vector2{(static_cast<float>(x0) - half) / scale, (half - static_cast<float>(y1 + 1)) / scale};
  box.max =
      middle + Vector2{(static_cast<float>(x1 + 1) - half) / scale, (half - static_cast<float>(y0)) / scale};
  box.empty = false;
  return box;
}

engine::RgbaImage SeedStudio::Render(int size, Color clear, Vector2 middle, float pixelsPerUnit,
                                     Shown shown) {
  engine::RgbaImage image;
  if (!level_ || size <= 0) return image;
  Surface& surface = surfaces_[size];
  if (!surface.target) {
    surface.target = engine::OffscreenTarget::Create(size, size);
    if (!surface.target) return image;
    // The studio measures the art's outlines pixel by pixel: shapes, not pictures of them,
    // whose turned and filtered edges would blur what it measures.
    engine::CanvasDef def;
    def.pictures = false;
    surface.canvas = std::make_unique<engine::Canvas>(*surface.target, def);
  }
  if (!cameraObject_) {
    cameraObject_ = GameObject::Create("SeedStudioCamera", nullptr);
    cameraObject_->AddComponent<engine::Camera>();
  }
  auto* camera = cameraObject_->GetComponent<engine::Camera>();
  camera->backgroundColor = clear;
  camera->orthographicSize = static_cast<float>(size) * 0.5f / pixelsPerUnit;
  cameraObject_->transform().SetPosition({middle.x, middle.y, -10});

  // Everything else that draws is switched off for the picture and back on after it.
  std::vector<const engine::Transform*> seeds;
  for (const auto& s : level_->GetAllSeeds())
    if (s) seeds.push_back(&s->transform());
  const engine::Transform* keep = seed_ ? &seed_->transform() : nullptr;
  auto underASeed = [&](const engine::Transform* t) {
    return std::any_of(seeds.begin(), seeds.end(), [&](const engine::Transform* s) { return Under(t, s); });
  };
  std::vector<engine::Component*> off;
  for (const auto& object : engine_.objects()) {
    const engine::Transform* t = &object->transform();
    const bool mine = keep && Under(t, keep);
    const bool hide = shown == Shown::SeedAlone     ? !mine
                      : shown == Shown::SeedOnFruit ? !mine && underASeed(t)
                                                    : underASeed(t);
    // Alone, the seed also leaves out the flesh piece a slice or sector lays under its picture.
    const bool hideFlesh = shown == Shown::SeedAlone && mine;
    if (!hide && !hideFlesh) continue;
    for (const auto& c : object->components())
      if (c->enabled() &&
          (hide ? Draws(*c) : dynamic_cast<const engine::MeshRenderer*>(c.get()) != nullptr)) {
        c->SetEnabled(false);
        off.push_back(c.get());
      }
  }
  // Alone, a nut rig leaves out its shell: the slots its kind's skin leaves to the default
  // skin, which look the same whatever the nut is.
  struct HiddenSlot {
    engine::Skeleton* skeleton;
    int slot;
    std::string attachment;
  };
  std::vector<HiddenSlot> shells;
  if (shown == Shown::SeedAlone && seed_)
    for (engine::SkeletonAnimation* rig :
         seed_->gameObject()->GetComponentsInChildren<engine::SkeletonAnimation>()) {
      if (!rig->valid()) continue;
      engine::Skeleton& skeleton = rig->skeleton();
      const engine::Skin* skin = skeleton.CurrentSkin();
      if (!skin || skeleton.SkinName() == "default") continue;
      for (int i = 0; i < static_cast<int>(skeleton.Slots().size()); ++i) {
        const auto* own = skin->SlotAttachments(i);
        const engine::Slot& slot = skeleton.Slots()[static_cast<std::size_t>(i)];
        if ((own && !own->empty()) || !slot.GetAttachment()) continue;
        shells.push_back({&skeleton, i, std::string(slot.AttachmentName())});
        skeleton.SetAttachment(i, "");
      }
    }
  engine::SceneRenderer(*surface.canvas).RenderView(engine_, *camera);
  if (!surface.target->ReadPixels(image)) image = {};
  for (engine::Component* c : off) c->SetEnabled(true);
  for (const HiddenSlot& h : shells) h.skeleton->SetAttachment(h.slot, h.attachment);
  return image;
}

}  // namespace seed_looks
