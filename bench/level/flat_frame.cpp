// Gathering the running level into the flat frame (see flat_frame.h).

#include "bench/level/flat_frame.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/engine.h"
#include "engine/core/spline.h"
#include "fruits/pea.h"
#include "fruits/pea_seed.h"
#include "level/gameplay.h"
#include "level/insect.h"
#include "level/level.h"

#include <cmath>

namespace flat {

namespace {

// Copies a rig's bones and one animation's keys to the end of the frame's shared arrays. The bones
// come from their Data(), not their current pose, since Step starts each pose from these values
// and adds the sampled keys to them.
void AddPosed(Frame& f, engine::SkeletonAnimation& rig, const engine::Animation& animation, uint32_t track) {
  const engine::Skeleton& skeleton = rig.skeleton();
  // Begins are taken before anything is pushed, ends after. They are indices, so they stay right
  // when the vectors grow.
  PosedRig r{track, static_cast<uint32_t>(f.boneParent.size()), 0, static_cast<uint32_t>(f.channels.size()),
             0};
  for (const engine::Bone& bone : skeleton.Bones()) {
    // Parents are rebased from the rig to the whole frame: parent 2 in a rig starting at 40
    // becomes 42. Step builds world transforms in one pass in this order, so a parent has to come
    // before its children.
    f.boneParent.push_back(bone.Parent() < 0 ? -1 : static_cast<int32_t>(r.bonesBegin) + bone.Parent());
    f.boneX.push_back(bone.Data().position.x);
    f.boneY.push_back(bone.Data().position.y);
    f.boneRot.push_back(bone.Data().rotation);
    f.boneSx.push_back(bone.Data().scale.x);
    f.boneSy.push_back(bone.Data().scale.y);
  }
  r.bonesEnd = static_cast<uint32_t>(f.boneParent.size());
  // Step reads the world position at bonesEnd - 1, which would lie outside a rig without bones.
  if (r.bonesEnd == r.bonesBegin) return;
  for (const engine::BoneTimeline& timeline : animation.bones) {
    const auto bone = r.bonesBegin + static_cast<uint32_t>(timeline.bone);
    // No channel is made for an empty timeline: Sample reads a key even when the range is empty,
    // and would take one from elsewhere.
    if (!timeline.rotate.empty()) {
      Channel ch{bone, static_cast<uint32_t>(f.keyTime.size()), 0, false};
      for (const engine::FloatKey& k : timeline.rotate) {
        f.keyTime.push_back(k.time);
        f.keyX.push_back(k.value);
        // Filler that keeps the three key arrays the same length, so one index serves them all.
        f.keyY.push_back(0);
      }
      ch.keysEnd = static_cast<uint32_t>(f.keyTime.size());
      f.channels.push_back(ch);
    }
    if (!timeline.translate.empty()) {
      Channel ch{bone, static_cast<uint32_t>(f.keyTime.size()), 0, true};
      for (const engine::Vector2Key& k : timeline.translate) {
        f.keyTime.push_back(k.time);
        f.keyX.push_back(k.value.x);
        f.keyY.push_back(k.value.y);
      }
      ch.keysEnd = static_cast<uint32_t>(f.keyTime.size());
      f.channels.push_back(ch);
    }
  }
  r.channelsEnd = static_cast<uint32_t>(f.channels.size());
  f.posed.push_back(r);
}

void AddRigs(Frame& f, engine::Engine& engine) {
  for (engine::SkeletonAnimation* rig : engine.FindObjectsOfType<engine::SkeletonAnimation>()) {
    if (!rig->isActiveAndEnabled() || !rig->valid()) continue;
    engine::AnimationState& state = rig->state();
    // A rig poses each frame when game code moves its bones, or when it has listeners and
    // still plays (the pose the listeners may read is made before its update).
    const bool posed = static_cast<bool>(rig->updateLocal) || (state.HasListeners() && !state.IsSettled());
    bool posedAdded = false;
    // Every track with an animation advances in Step, but only the first of them poses the rig.
    for (int t = 0; t < state.TrackCount(); ++t) {
      engine::TrackEntry entry = state.GetCurrent(t);
      const engine::Animation* animation = entry ? entry.GetAnimation() : nullptr;
      if (!animation) continue;
      const float duration = animation->duration;
      float time = std::max(entry.TrackTime(), 0.0f);
      // Step takes off at most one duration per frame, so a looping time must start within its
      // pass: 2.5 s into a 1 s loop becomes 0.5.
      time = entry.Loop() && duration > 0 ? std::fmod(time, duration) : std::min(time, duration);
      Track track{time,
                  duration,
                  entry.TimeScale() * rig->timeScale,
                  entry.Loop(),
                  static_cast<uint32_t>(f.eventTimes.size()),
                  0};
      for (const engine::EventKey& e : animation->events) f.eventTimes.push_back(e.time);
      track.eventsEnd = static_cast<uint32_t>(f.eventTimes.size());
      f.tracks.push_back(track);
      if (posed && !posedAdded) {
        AddPosed(f, *rig, *animation, static_cast<uint32_t>(f.tracks.size() - 1));
        posedAdded = true;
      }
    }
  }
  // Sized once all rigs are in, as AddPosed fills only the input arrays.
  const size_t bones = f.boneParent.size();
  for (auto* v : {&f.worldA, &f.worldB, &f.worldC, &f.worldD, &f.worldX, &f.worldY, &f.poseRot, &f.poseX,
                  &f.poseY, &f.cosRot, &f.sinRot})
    v->assign(bones, 0);
  f.lastRot.assign(bones, std::nanf(""));  // unlike every angle: the first frame turns them
}

void AddPea(Frame& f, Pea& pea) {
  f.pea = true;
  f.peaSpeed = pea.peaSpeed;
  for (size_t p = 0; p < pea.pods.size(); ++p) {
    const engine::Spline* pod = pea.pods[p].get();
    // A skipped pod adds no curve, so a curve's index can differ from p; peas store the curve's
    // index.
    if (!pod || !pod->IsPrecomputed()) continue;
    // The same resolution as the pod's own arc table, sampled at equal parameter steps.
    const int samples = static_cast<int>(pod->points.size() - 1) * engine::Spline::kSamplesPerSegment + 1;
    Curve c{static_cast<uint32_t>(f.arc.size()), 0, pod->Length(), pod->transform().LocalToWorld()};
    float length = 0;
    engine::Vector3 last = pod->LocalPoint(0);
    for (int j = 0; j < samples; ++j) {
      const engine::Vector3 q = pod->LocalPoint(static_cast<float>(j) / static_cast<float>(samples - 1));
      length += (q - last).Length();
      last = q;
      f.arc.push_back(length);
      f.px.push_back(q.x);
      f.py.push_back(q.y);
    }
    c.end = static_cast<uint32_t>(f.arc.size());
    // The summed chords replace the pod's own length, so that fraction 1 in Lookup meets the last
    // arc entry. Zero becomes 1 because Step divides by it.
    c.length = length > 0 ? length : 1;
    const auto curve = static_cast<uint32_t>(f.curves.size());
    f.curves.push_back(c);
    f.wayLength += c.length;
    // A pod without a seed list still counts as part of the way.
    if (p >= pea.mobileSeedsOnPods.size()) continue;
    // Rows stay in pod and list order: Step tests a pea for touching only against the row before
    // it, when both share a curve.
    for (const engine::Ref<PeaSeed>& seed : pea.mobileSeedsOnPods[p]) {
      if (!seed) continue;
      const engine::Vector3 at = seed->transform().position();
      f.peaCurve.push_back(curve);
      f.peaAt.push_back(seed->positionInPea);
      f.peaScale.push_back(Pea::kSeedRadius * seed->transform().localScale().x);  // its radius
      // World space, as Lookup's results are, since Step measures distances between the two.
      f.peaX.push_back(at.x);
      f.peaY.push_back(at.y);
      f.peaAngle.push_back(0);
      f.peaDirection.push_back(static_cast<int8_t>(seed->movementDirection < 0 ? -1 : 1));
    }
  }
  // Step returns peaAngle[0] even with no peas; its loop counts peaAt, so this adds no pea.
  if (f.peaAngle.empty()) f.peaAngle.push_back(0);
  // Step takes fmod by this length, and zero would give NaN.
  if (f.wayLength <= 0) f.wayLength = 1;
  // A starting point halfway along, not the insect's real place.
  f.insectAt = f.wayLength / 2;
}

}  // namespace

Frame Gather(engine::Engine& engine, Gameplay& gameplay) {
  Frame f;
  AddRigs(f, engine);
  // Every countdown starts at half a second whatever its sequence really waits for; at 60 fps it
  // first runs out after about 30 steps.
  f.sequenceLeft.assign(engine.liveSequenceCount(), 0.5f);
  Level* level = gameplay.GetCurrentLevel();
  f.hasInsect = level && level->GetInsect() != nullptr;
  f.fruitSpeed = level ? level->GetCornSpeed() : 0;
  f.henSpeed = level ? level->GetHenSpeed() : 0;
  if (const Hen* hen = Hen::Instance(); hen && level) {
    // In the level's own space, because Step circles the holder about the origin: a bird at (3, 4)
    // gets radius 5.
    const engine::Vector3 p = level->transform().InverseTransformPoint(hen->transform().position());
    f.henX = p.x;
    f.henY = p.y;
    f.henRadius = std::sqrt(p.x * p.x + p.y * p.y);
  }
  // A null level or another kind leaves f.pea false, and Step then takes the circle path.
  if (auto* pea = dynamic_cast<Pea*>(level)) AddPea(f, *pea);
  return f;
}

}  // namespace flat
