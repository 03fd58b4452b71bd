#pragma once
// Pieces the ring fruits share: making and placing seeds on a circle, the bird's holder, the
// turning, the insect's arrival and run round the rim, bombs, bombed pieces flying out, the
// laser's second and the worms.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "level/level.h"
#include "level/seed.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Insect;

namespace ring {

// Seeds the shared generator with the wall clock's second of the minute times 1000, so
// layouts differ from play to play; a test fixes the clock to fix the layout.
void SeedFromClock();

// Index of `seed` in `seeds`, or -1.
int32_t IndexOf(const std::vector<engine::Ref<Seed>>& seeds, const Seed* seed);
bool Contains(const std::vector<int32_t>& list, int32_t k);

// The kind of the level's game-changing seed; Good for a level without one.
Seed::SeedType ChangingSeedKind(Level::GameplayChangingSeedType type);

// Copies the seed template under `holder`, gives it `kind` and books it: appended to the
// level's seeds, to badSeeds if bad, counted if good. None (and a log line naming the fruit
// `what` and seed `index`) when the template is missing or carries no Seed.
Seed* AddSeed(Level& level, const std::string& prefab, engine::Transform& holder, Seed::SeedType kind,
              std::string_view what, int32_t index);

// Whole: not yet eaten, whether or not still closed in a hull (an almond's first state).
bool IsWhole(const Seed& seed);

// Eaten or growing back: no longer a target for pecks, bombs or beams.
bool IsGone(const Seed& seed);

// Centre angles (clockwise from up, degrees) of seeds laid side by side with these widths,
// the first starting at the top.
std::vector<float> CentreAngles(const std::vector<float>& widths);

// Uniform scale of a seed of angular width `width` on a ring of `radius`: a seed of the
// plain width 18 degrees on a ring of radius 1 has scale 1.
inline float SeedScale(float radius, float width) { return radius * width / 18.0f; }

// Puts a seed (a child of the seed holder) at centre angle `theta` on the ring, its own up
// axis pointing away from the centre, at uniform scale `scale`.
void PlaceOnRing(engine::Transform& seed, float theta, float radius, float scale);
// The same at the scale of its width (SeedScale).
void PlaceSeed(engine::Transform& seed, float theta, float width, float radius);

// Sets the bird's holder on the rim, (0, -radius) from its pivot, and turns the pivot so
// that the holder is the point of the rim nearest `bird`. Returns the holder.
engine::Transform& AimHolderAtBird(engine::Transform& holder, float radius, engine::Vector3 bird);

// The bird's holder for a ring fruit: aimed at `bird` on the rim, or the fruit itself when
// the template has no holder.
engine::Transform* HenHolderFor(Level& level, engine::GameObject* henHolder, float radius,
                                engine::Vector3 bird);

// One frame's turn: the seed holder by `ringDegrees`, the bird holder's pivot by
// `henDegrees`, and the level's insect (if it is on the rim) `insectDegrees` further round a
// circle of `insectRadius`.
void Turn(Level& level, engine::GameObject* seedHolder, engine::GameObject* henHolder, float ringDegrees,
          float henDegrees, float insectRadius, float insectDegrees);

// The first seed after `seed` in ring order (wrapping, `seed` itself excluded) that is a
// whole good seed; none if there is none or `seed` is not in the list.
Seed* NextWholeGoodSeed(const std::vector<engine::Ref<Seed>>& seeds, const Seed* seed);

// One frame of the insect's run round the rim of a ring of `radius` about `centre`: it
// turns `degrees` further and stands on the rim at its new angle.
void RunInsectRound(Insect& insect, engine::Vector3 centre, float radius, float degrees);

// Brings a copy of the insect template in from above the fruit to the top of its rim over
// 0.33 s; the frame after it arrives it becomes the level's insect.
engine::Sequence InsectArrival(Level& level, std::string insectTemplate, float radius);
// The same to any scene point `target`, the insect turned to `rotation` degrees.
engine::Sequence InsectArrival(Level& level, std::string insectTemplate, engine::Vector3 target,
                               float rotation);

// What a bomb at index `bomb` of `seeds` takes: the seeds `reach` steps after it, then
// `reach` before it, wrapping round the list. Each seed counts once however small the list,
// the bomb itself never, and seeds already gone are left out.
std::vector<engine::Ref<Seed>> BombNeighbours(const std::vector<engine::Ref<Seed>>& seeds, int32_t bomb,
                                              int32_t reach);

// A bomb that blows its neighbours up on the spot: `reach` seeds after it, then `reach`
// before, wrapping, whatever their state. Each whole good one (as `whole` tells) is booked as
// eaten, each worm out of a bad one as taken, and then every one of them explodes; a seed met
// twice on a tiny ring is already exploding and counts nothing the second time.
void BurstNeighbours(Level& level, Seed& bomb, int32_t reach, bool (*whole)(const Seed&));

// Books what a bomb takes: each good or respawn seed as eaten, each worm out of a bad seed
// as taken. Specials among them are only removed; their own effects do not fire.
void BookBombed(Level& level, const std::vector<engine::Ref<Seed>>& taken);

// Each taken seed gives a loose copy of its picture (which marks it eaten; then `afterTake`
// runs on it, if given); the copies fly along their own up axis, away from the centre, at
// 10 units per second for 1 s of game time, then go.
// With `centre` given they fly straight away from that point instead.
engine::Sequence ExplodeOutward(std::vector<engine::Ref<Seed>> taken, std::function<void(Seed&)> afterTake,
                                const engine::Vector3* centre = nullptr);

// Pieces that fall down the screen, turning, for `length` s of game time; each frame
// `eachFrame` (if given) runs on each piece first. They go the frame after.
engine::Sequence DropPieces(std::vector<engine::Ref<engine::GameObject>> pieces, float length, float speed,
                            std::function<void(engine::GameObject&)> eachFrame);

// Which seeds a laser may aim at and how many: by default any seed not gone (a laser itself
// included), no more than the whole good and bad seeds there are.
struct LaserAim {
  bool regrowingCount = false;  // whole regrowing seeds count towards the number too
  bool spareBombs = false;      // bombs and the UFO are never aimed at
};
// Up to five distinct targets drawn among `seeds` as `aim` says. `worth` gets 3 for each bad
// target and 1 for any other.
std::vector<engine::Ref<Seed>> PickLaserTargets(const std::vector<engine::Ref<Seed>>& seeds, int32_t& worth,
                                                LaserAim aim = {});

struct LaserLooks {
  std::string beam;                     // template of one beam, 4 units long along x at scale 1
  std::string burst;                    // template of the burst on a hit seed
  engine::Transform* holder = nullptr;  // parent of beams and bursts (the seed holder)
};
// Beams from `from` to each target for 1 s of game time; then each whole good target and
// each worm out of a bad one is counted, the win is checked, every target is eaten (then
// `afterHit` runs on it, if given) and shows a burst for 0.5 s.
engine::Sequence LaserSequence(Level& level, LaserLooks looks, engine::Vector3 from,
                               std::vector<engine::Ref<Seed>> targets, std::function<void(Seed&)> afterHit);

// Worms out of closed bad seeds: after 2 s, while the level has worms left, one comes out of
// a seed drawn among the closed bad seeds whose index lies in [first, last) of `reach()`, or
// anywhere without it (as soon as its shell is open), and 5 s pass. With none there the sequence ends for
// good. `keepBadSeeds`: the seeds drawn from also become the level's badSeeds, which the colour switch turns,
// except while a switch runs.
engine::Sequence WormSequence(Level& level, std::function<std::pair<int32_t, int32_t>()> reach,
                              bool keepBadSeeds);

}  // namespace ring
