/*
 * Keeps one seed's kind and state, and turns that pair into what the player sees and hears. Most
 * changes set seedType or seedState first and then call UpdateVisual, which hides the parts and
 * shows those that fit. Two timed sequences, one for the worm and one for growing back, change the
 * state later on their own, so code that interrupts them must stop them or leave a state they
 * recognise. A seed with a mesh is a slice of fruit: its corners come through SetLinePositions,
 * which also fixes the size HowIsPointIn measures against.
 */
#include "level/seed.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "frame/main_manager.h"
#include "frame/object_copy.h"
#include "level/gameplay.h"
#include "level/level.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// Length of the "respawn" animation, seconds; it is sped up to last the growing time.
constexpr float kRespawnAnimationLength = 5.83333f;

// A part on a child object is shown by activating the child; a part on the seed's own
// object (a line drawn from the seed) by enabling the part alone, so the seed stays.
void SetShown(engine::Component* part, bool shown) {
  if (!part) return;
  if (part->GetComponent<Seed>()) {
    part->SetEnabled(shown);
  } else {
    part->gameObject()->SetActive(shown);
  }
}
void SetShown(engine::GameObject* part, bool shown) {
  if (part) part->SetActive(shown);
}
// A part alone on its object is a picture, rig or the like, never a seed, so its object is
// switched without searching it for one (a build hides every part of every seed).
template <class T>
void SetShownPart(T* part, bool shown) {
  // Only components take this short cut. A GameObject, or a part sharing its object with other
  // components, goes on to the SetShown overloads.
  if constexpr (std::is_base_of_v<engine::Component, T> && !std::is_base_of_v<Seed, T>) {
    if (part && part->gameObject()->components().size() == 1) {
      part->gameObject()->SetActive(shown);
      return;
    }
  }
  SetShown(part, shown);
}
template <class T>
void Show(const engine::Ref<T>& part) {
  SetShownPart(part.get(), true);
}
template <class T>
void Hide(const engine::Ref<T>& part) {
  SetShownPart(part.get(), false);
}
// Reads the object's own active flag, so a part that was hidden by disabling only its component
// still counts as showing.
template <class T>
bool Showing(const engine::Ref<T>& part) {
  if (!part) return false;
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    return part->activeSelf();
  } else {
    return part->gameObject()->activeSelf();
  }
}

void PlayOnce(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}
void Burst(const engine::Ref<engine::ParticleSystem>& p) {
  if (p) p->Play();
}

int32_t CurrentLevelNumber() {
  Gameplay* gameplay = Gameplay::Instance();
  return gameplay ? gameplay->GetLevelNumber() : -1;
}

// The lower bound matters because CurrentLevelNumber gives -1 when there is no level run.
bool IsTutorialBombLevel() {
  const int32_t n = CurrentLevelNumber();
  return n >= 0 && n <= 3;
}

}  // namespace

// The state is left as it was, so the look drawn is that of the new kind in the seed's present
// state.
void Seed::InitType(SeedType type) {
  seedType = type;
  // A bad seed's worm wakes in the middle of play: its rigs are built now, with room for the
  // hole, the way out and the idle that follows.
  if (type == SeedType::Bad && worm) {
    ReserveSequences(2);
    for (auto* rig : worm->gameObject()->GetComponentsInChildren<engine::SkeletonAnimation>(true))
      rig->Prepare(3);
  }
  // A seed hanging on a line keeps its template look until its next refresh.
  if (!lineRend) UpdateVisual();
}

// A slice shows its eaten mesh before notResp is looked at. For the others, the flag decides
// whether notResp suppresses the remains: Color seeds pass true, Good seeds pass false and leave
// remains either way.
void Seed::ShowEatenRemains(bool hideObjectsWhenNotResp) {
  if (mesh) {
    Show(meshEaten);
    Hide(viemka);
    return;
  }
  if (hideObjectsWhenNotResp && notResp) return;
  if (isOnTopRadius) {
    Show(eatenGood);
  } else {
    Show(eatenGoodMiddle);
  }
}

// Rebuilds the look from scratch, so it can be called after any change of kind or state. A Bad
// seed in the Worm state matches neither branch and would end up with no picture and no worm,
// which is why ConvertIn leaves that state before calling this.
void Seed::UpdateVisual() {
  Hide(good);
  Hide(eatenGood);
  Hide(bad);
  Hide(eatenBad);
  Hide(worm);
  Hide(eatenGoodMiddle);
  Hide(eatenBadMiddle);
  Hide(detonator);
  Hide(bomb);
  Hide(laser);
  Hide(color);
  Hide(freeze);
  Hide(fire);
  // The UFO is shown again below when the seed still is one; left on, a seed that changed
  // kind would carry a saucer over its new look.
  if (seedType != SeedType::UFO) Hide(UFO);
  if (lineRend) {
    Gameplay* gameplay = Gameplay::Instance();
    Level* level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
    // A radius of 2 puts the line's far end at y -2.6. Without a current level the radius is 0 and
    // the line has no length.
    const float r = level ? level->radius : 0.0f;
    lineRend->SetPosition(0, {0, 0, 0});
    lineRend->SetPosition(1, {0, -1.3f * r, 0});
  }
  if (mesh) {
    Hide(meshColor);
    Hide(mesh);
    Hide(line);
    Hide(meshEaten);
    Hide(meshBad);
  }

  const bool isDefault = seedState == SeedState::Default;
  const bool isEaten = seedState == SeedState::Eaten;
  switch (seedType) {
    case SeedType::Good:
      if (isDefault) {
        if (mesh) {
          Show(mesh);
        } else {
          Show(good);
        }
      } else if (isEaten) {
        ShowEatenRemains(false);
        Hide(lineRend);
      }
      break;
    case SeedType::Bad:
      if (isDefault) {
        if (mesh) {
          Show(meshBad);
        } else {
          Show(bad);
        }
      } else if (isEaten) {
        if (mesh) {
          Hide(mesh);
          Hide(line);
          Hide(viemka);
        } else if (isOnTopRadius) {
          Show(eatenBad);
        } else {
          Show(eatenBadMiddle);
        }
        Hide(lineRend);
      }
      break;
    case SeedType::Bomb:
      if (isDefault) {
        Show(detonator);
        Show(bomb);
        if (mesh) Show(mesh);
        if (IsTutorialBombLevel()) Show(tutorArrow);
      } else if (isEaten) {
        // notResp holds back only the sprite remains; a slice's eaten mesh, the line and the arrow
        // are still updated below.
        if (!notResp) {
          if (isOnTopRadius) {
            Show(eatenGood);
          } else {
            Show(eatenGoodMiddle);
          }
        }
        if (mesh) {
          Show(meshEaten);
          Hide(viemka);
        }
        Hide(lineRend);
        if (IsTutorialBombLevel()) Hide(tutorArrow);
      }
      break;
    case SeedType::Laser:
    case SeedType::Freeze:
    case SeedType::Fire: {
      if (isDefault) {
        if (seedType == SeedType::Laser) Show(laser);
        if (seedType == SeedType::Freeze) Show(freeze);
        if (seedType == SeedType::Fire) Show(fire);
      } else if (isEaten) {
        // These three kinds leave the same remains wherever the seed sits, without the
        // isOnTopRadius choice made for the others.
        if (!notResp) Show(eatenGood);
        Hide(lineRend);
      }
      break;
    }
    // While growing back the seed shows eatenGood, the part StartRespawn plays its animation on.
    // In the Eaten state, which StopRespawn and WasShoot set, none of its pictures is shown.
    case SeedType::Respawn:
      if (isDefault) {
        Show(good);
      } else if (seedState == SeedState::Respawn) {
        Show(eatenGood);
      }
      break;
    case SeedType::Color:
      if (isDefault) {
        if (mesh) {
          Show(meshColor);
        } else {
          Show(color);
        }
      } else if (isEaten) {
        ShowEatenRemains(true);
        Hide(lineRend);
      }
      break;
    case SeedType::UFO:
      if (isEaten) {
        Hide(UFO);
        Hide(lineRend);
        Hide(viemka);
      } else {
        Show(UFO);
      }
      break;
  }
}

// Marks the seed eaten and hands back a separate copy of its picture, or nullptr when the scene
// gave it none. Unlike WasEaten it plays no sound or burst. The copy is made before UpdateVisual,
// which hides the original piece.
engine::GameObject* Seed::TakeSeed() {
  seedState = SeedState::Eaten;
  // The parts are a mix of object and component references; the branch is chosen at compile time
  // so that both kinds yield an object.
  auto objectOf = [](const auto& part) -> engine::GameObject* {
    if constexpr (std::is_same_v<std::decay_t<decltype(part)>, engine::Ref<engine::GameObject>>) {
      return part.get();
    } else {
      return part ? part->gameObject() : nullptr;
    }
  };
  engine::GameObject* piece = nullptr;
  switch (seedType) {
    case SeedType::Bad:
      piece = objectOf(bad);
      break;
    case SeedType::Bomb:
      piece = objectOf(detonator);
      break;
    case SeedType::Laser:
      piece = objectOf(laser);
      break;
    case SeedType::Color:
      piece = objectOf(color);
      break;
    case SeedType::UFO:
      piece = objectOf(UFO);
      break;
    case SeedType::Freeze:
      piece = objectOf(freeze);
      break;
    case SeedType::Fire:
      piece = objectOf(fire);
      break;
    // Good and Respawn seeds land here, as both wear the good picture.
    default:
      piece = objectOf(good);
      break;
  }
  // The good picture keeps its own scale; the others take the size they had on the fruit.
  engine::GameObject* copy = piece ? LooseCopy(*piece, piece != objectOf(good)) : nullptr;
  UpdateVisual();
  return copy;
}

engine::GameObject* Seed::LooseCopy(const engine::GameObject& piece, bool sceneScale) {
  const engine::Transform& from = piece.transform();
  engine::GameObject* copy = CopyObject(piece, nullptr);
  copy->transform().SetPosition(from.position());
  copy->transform().SetRotation(from.rotation());
  // The copy has left the parents that scaled the original, so their combined scale is written
  // into it: a piece at 0.5 under a parent at 2 becomes 1.
  if (sceneScale) copy->transform().SetLocalScale(from.lossyScale());
  return copy;
}

// Gives the distance in units of the seed's own size, so smaller means a better hit. At distance
// 1, a world scale of 0.5 and a GetRadius of 4 give 0.5. Only the x scale counts, so seeds are
// treated as evenly scaled.
float Seed::HowIsPointIn(engine::Vector3 point) {
  const float distance = engine::Vector3::Distance(transform().position(), point);
  if (mesh) return distance / meshSize;
  return distance / (transform().lossyScale().x * GetRadius());
}

void Seed::WormGetOut() { wormSequence_.Start(*this, WormSequence()); }

// Runs one worm visit: 0.333 s of hole, 4 s out and 0.333 s of hiding. The seed is in the Worm
// state from the start, before the worm itself appears. WormEaten does not stop this sequence, so
// the steps after each wait have to cope with a worm already gone.
engine::Sequence Seed::WormSequence() {
  MainManager* main = MainManager::GetInstance();
  if (main && main->GetCoins() == 0 && CurrentLevelNumber() == 1) Show(tutorArrow);
  Gameplay* gameplay = Gameplay::Instance();
  isGold = gameplay && gameplay->IsWormGold();
  // These sizes are what Level::WormEaten pays by: 5 coins for a gold worm, 1 for a plain one.
  wormSize = isGold ? 5 : 1;
  seedState = SeedState::Worm;
  Show(worm);
  if (worm) worm->SetAnimation(0, "hole", true);
  co_await engine::Wait(0.333);

  gameplay = Gameplay::Instance();
  if ((gameplay && gameplay->IsPaused()) || seedType == SeedType::Good) co_return;
  // Slot 0 is the plain greeting and slot 1 the gold one; a list too short for the slot just means
  // silence.
  const size_t hello = isGold ? 1 : 0;
  if (hello < wormHelloSounds.size()) PlayOnce(wormHelloSounds[hello]);
  // Kept for the whole visit so that appear, idle and hide come from the same set of animations.
  const std::string prefix = isGold ? "gold_" : "";
  if (worm) {
    worm->SetAnimation(0, prefix + "appear", false);
    worm->AddAnimation(0, prefix + "idle", true);
  }
  co_await engine::Wait(4.0);

  if (worm) worm->SetAnimation(0, prefix + "hide", false);
  co_await engine::Wait(0.333);

  // A seed that was eaten or whose worm was taken during the wait has already moved to another
  // state, and putting it back to Default here would undo that.
  if (seedState == SeedState::Worm) {
    seedState = SeedState::Default;
    Hide(worm);
  }
  if (Showing(tutorArrow)) Hide(tutorArrow);
}

// The worm sequence is stopped before the state is corrected, so it cannot act on the converted
// seed later. An eaten seed stays eaten and merely changes its remains.
void Seed::ConvertIn() {
  seedType = SeedType::Good;
  wormSequence_.Stop();
  if (seedState == SeedState::Worm) seedState = SeedState::Default;
  UpdateVisual();
}

// The state is kept, so a seed eaten while it was good comes back as an eaten bad one.
void Seed::ConvertOut() {
  seedType = SeedType::Bad;
  UpdateVisual();
}

// Moves only the good and bad pictures, their top remains and the background, which stays one step
// behind: layer 10 puts it at 9.
void Seed::SetLayer(int32_t layer) {
  if (good) good->sortingOrder = layer;
  if (eatenGood) {
    if (auto* sprite = eatenGood->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = layer;
    if (auto* m = eatenGood->GetComponent<engine::MeshRenderer>()) m->sortingOrder = layer;
  }
  if (bad) bad->sortingOrder = layer;
  if (eatenBad) eatenBad->sortingOrder = layer;
  if (background) background->sortingOrder = layer - 1;
}

void Seed::SetMeshPos(engine::MeshRenderer* m, const std::vector<engine::Vector3>& positions) {
  if (!m) return;
  if (positions.size() < 4) {
    engine::Log::Warning("seed mesh \"" + name() + "\" needs 4 corner positions, got " +
                         std::to_string(positions.size()) + "; its shape is left as it was");
    return;
  }
  // The middle two corners swap places here, so vertex numbers differ from position numbers, and
  // the triangles must be built from the vertices.
  m->mesh.vertices = {positions[0], positions[2], positions[1], positions[3]};
  // Two triangles that cover the piece whatever order its corners come in: walk the
  // corners round their centre and fan from the first.
  const auto& v = m->mesh.vertices;
  const engine::Vector3 centre = (v[0] + v[1] + v[2] + v[3]) * 0.25f;
  // Each corner's angle once (the sort compares each several times).
  std::array<float, 4> angle{};
  for (int i = 0; i < 4; ++i) angle[i] = std::atan2(v[i].y - centre.y, v[i].x - centre.x);
  std::array<int, 4> round{0, 1, 2, 3};
  // Corners (0,0), (0,1), (1,1), (1,0) are stored as vertices (0,0), (1,1), (0,1), (1,0), with
  // angles of -135, 45, 135 and -45 degrees. Sorting gives 0, 3, 1, 2, and the fan becomes
  // triangles 0-3-1 and 0-1-2, which fill the square.
  std::sort(round.begin(), round.end(), [&](int a, int b) { return angle[a] < angle[b]; });
  m->mesh.triangles = {round[0], round[1], round[2], round[0], round[2], round[3]};
  m->mesh.RecalculateBounds();
}

void Seed::SetColorGood(engine::Color c) {
  if (mesh) mesh->color = c;
}

void Seed::SetColorBad(engine::Color c) {
  if (meshBad) meshBad->color = c;
}

// Expects the corners in order round the piece, with 0-3 and 1-2 as opposite sides. The overlay
// corners shape only the eaten mesh and are checked separately in SetMeshPos, so a short overlay
// list leaves just that mesh unchanged.
void Seed::SetLinePositions(const std::vector<engine::Vector3>& positions,
                            const std::vector<engine::Vector3>& positionsOverlay) {
  if (positions.size() < 4) {
    engine::Log::Warning("slice seed \"" + name() + "\" needs 4 outline positions, got " +
                         std::to_string(positions.size()) + "; its shape is left as it was");
    return;
  }
  if (line) line->SetPositions(positions);
  SetMeshPos(mesh.get(), positions);
  SetMeshPos(meshBad.get(), positions);
  SetMeshPos(meshColor.get(), positions);
  SetMeshPos(meshEaten.get(), positionsOverlay);
  for (engine::MeshRenderer* piece : {mesh.get(), meshBad.get(), meshColor.get()})
    FitPieceMarks(piece, positions);
  // A side of 1.4 gives a meshSize of 0.5, so a peck 0.25 away from the seed then measures 0.5 in
  // HowIsPointIn.
  meshSize = (positions[0] - positions[3]).Length() / 2.8f;
}

void Seed::FitPieceMarks(engine::MeshRenderer* piece, const std::vector<engine::Vector3>& positions) {
  if (!piece) return;
  // The seed's picture drawn on its piece sits in the piece's middle and takes most of its
  // smaller side, however wide its row made the piece: a small mark on a tile reads as a tile.
  const engine::Vector3 middle = (positions[0] + positions[1] + positions[2] + positions[3]) * 0.25f;
  const float width =
      std::min((positions[0] - positions[3]).Length(), (positions[1] - positions[2]).Length());
  // Depth runs between the midpoints of the two sides measured above. With sides of 3 and 2 and a
  // depth of 1, the mark is sized from 1.
  const float depth = ((positions[0] + positions[3]) * 0.5f - (positions[1] + positions[2]) * 0.5f).Length();
  const float side = std::min(width, depth) * kPieceMarkShare;
  if (side <= 0) return;
  engine::Transform& t = piece->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    auto* mark = t.GetChild(i)->gameObject()->GetComponent<engine::SpriteRenderer>();
    // A mark without a positive size has no usable aspect ratio, and the division below would fail
    // on a zero height.
    if (!mark || mark->size.x <= 0 || mark->size.y <= 0) continue;
    const float aspect = mark->size.x / mark->size.y;
    // The longer edge becomes side and the other follows the aspect: 0.5 gives side/2 by side, 2
    // gives side by side/2. As side comes from the corners and not from the old size, repeated
    // calls do not shrink the mark.
    mark->size = aspect < 1 ? engine::Vector2{side * aspect, side} : engine::Vector2{side, side / aspect};
    mark->transform().SetLocalPosition(middle);
  }
}

// The wait is the time the bird and fruit need for the level's number of turns, their speeds added
// without regard to direction. With 1.8 turns and speeds of 90 and -45, that is 648 / 135 = 4.8 s,
// and the animation runs at about 1.215 times its normal speed.
void Seed::StartRespawn() {
  Level* level = GetComponentInParent<Level>();
  if (!level) {
    Gameplay* gameplay = Gameplay::Instance();
    level = gameplay ? gameplay->GetCurrentLevel() : nullptr;
  }
  const float turns = level ? level->GetTurnsForRespawn() : 0.0f;
  const float degreesPerSecond =
      level ? std::fabs(level->GetHenSpeed()) + std::fabs(level->GetCornSpeed()) : 0.0f;
  // With nothing turning, no turn is ever completed: the seed never grows back.
  const float t =
      degreesPerSecond > 0 ? turns * 360.0f / degreesPerSecond : std::numeric_limits<float>::infinity();
  if (eatenGood) {
    if (auto* anim = eatenGood->GetComponent<engine::SkeletonAnimation>()) {
      anim->ResetSkeleton();
      // An infinite wait gives a scale of 0, which holds the animation at its start; a wait of
      // zero would divide by zero, so it falls back to normal speed.
      anim->timeScale = t > 0 ? kRespawnAnimationLength / t : 1.0f;
      anim->SetAnimation(0, "respawn", false);
    }
  }
  // WasEaten redraws as soon as this returns, and UpdateVisual needs this state to show the
  // growing remains.
  seedState = SeedState::Respawn;
  respawnSequence_.Start(*this, RespawnSequence(t));
}

// Counts the seed as good again only once the wait is over, so a regrowth ended by StopRespawn
// never reaches the level's counter.
engine::Sequence Seed::RespawnSequence(float seconds) {
  co_await engine::Wait(seconds);
  seedState = SeedState::Default;
  if (Level* level = GetComponentInParent<Level>()) {
    level->SeedRespawned();
  } else if (Gameplay* gameplay = Gameplay::Instance(); gameplay && gameplay->GetCurrentLevel()) {
    gameplay->GetCurrentLevel()->SeedRespawned();
  }
  UpdateVisual();
}

// Changes only this seed's state, effects and look; the level's seed counters are not touched
// here.
void Seed::WasEaten() {
  switch (seedType) {
    case SeedType::Good:
      seedState = SeedState::Eaten;
      Burst(pshik);
      PlayOnce(chvak);
      break;
    case SeedType::Bad:
      seedState = SeedState::Eaten;
      PlayOnce(chvak);
      break;
    case SeedType::Bomb:
      seedState = SeedState::Eaten;
      if (explosion) explosion->SetAnimation(0, "explode", false);
      PlayOnce(boom);
      break;
    case SeedType::Laser:
      seedState = SeedState::Eaten;
      PlayOnce(laserSound);
      break;
    case SeedType::Respawn:
      // A seed already growing back ignores further pecks; otherwise each peck would start the
      // wait afresh.
      if (seedState != SeedState::Respawn && !respawnSequence_.IsRunning()) {
        Burst(pshik);
        PlayOnce(chvak);
        StartRespawn();
      }
      break;
    case SeedType::Color:
      seedState = SeedState::Eaten;
      Burst(pshik);
      PlayOnce(chvak);
      break;
    case SeedType::UFO:
    case SeedType::Freeze:
    case SeedType::Fire:
      seedState = SeedState::Eaten;
      break;
  }
  UpdateVisual();
}

// Only Good and Respawn seeds become eaten by a shot, and no regrowth is started for the latter.
// Any other kind is just redrawn in the state it already has.
void Seed::WasShoot() {
  if (seedType == SeedType::Good || seedType == SeedType::Respawn) {
    seedState = SeedState::Eaten;
    Burst(pshik);
  }
  UpdateVisual();
}

void Seed::StopRespawn() {
  // Stopped first, so the sequence cannot later set Default and count the seed as grown.
  respawnSequence_.Stop();
  seedState = SeedState::Eaten;
  UpdateVisual();
}

// The bad picture stayed on while the worm was out, so hiding the worm is enough and no full
// redraw is needed. Setting Default also tells the still running WormSequence to leave the state
// alone.
void Seed::WormEaten() {
  seedState = SeedState::Default;
  Hide(worm);
  Burst(isGold ? pshik : wormPshik);
  PlayOnce(wormChvak);
  if (Showing(tutorArrow)) Hide(tutorArrow);
}

// Hands the saucer over to the caller. It is shown first because an eaten UFO seed has already
// hidden it, and the reference is dropped so that later redraws cannot hide it again. A second
// call returns nullptr.
engine::SkeletonAnimation* Seed::TakeUFO() {
  engine::SkeletonAnimation* ufo = UFO.get();
  if (!ufo) return nullptr;
  Show(UFO);
  ufo->transform().SetParent(nullptr, true);
  UFO.reset();
  return ufo;
}
