#pragma once
// The level's steady frame written as a plain loop over flat arrays, the yardstick the game's
// frame is held to (frame ÷ this ≤ 20): what each part of the frame costs when nothing but
// the arithmetic is left.
//
// Gathered once from the running level (after the landing, as BM_LevelFrame measures), then
// each iteration does what the frame must do and nothing it skips:
// - every running rig's state advances: each track's time moves by the frame, wraps on a loop
//   and the animation's event keys it crossed are found (the game queues and sends them);
// - the rigs the frame poses (a rig moved by game code every frame, or one with listeners that
//   is still playing) sample their animation's bone keys and make every bone's world transform;
// - every live sequence is ticked (a countdown each);
// - the fruit turns (one angle), the bird glides toward its holder and the insect is kept
//   upright (the inverse of its parent's turn);
// - the pea: every pea on a pod is looked up on its pod's curve twice (where it would go,
//   where it goes: a binary search in an arc-length table and a cubic on the samples about it), checked
//   against its neighbours and turned by its rolling; the holder and the insect are looked up on the bird's
//   way (point and direction) and placed.
// The seeds of the other kinds do nothing per frame (the beak measures them when it pecks),
// so no per-seed loop runs for them. Left out, so the baseline is if anything too cheap: the
// HUD's key-frame animators, particles and the audio mixer's per-voice bookkeeping.

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "level/hen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class Gameplay;
namespace engine {
class Engine;
}

namespace flat {

struct Track {
  float time, duration, scale;
  bool loop;
  uint32_t eventsBegin, eventsEnd;  // into Frame::eventTimes
};

struct Channel {  // one bone's keyed rotation or translation in a posed rig
  uint32_t bone;  // into Frame's bone arrays
  uint32_t keysBegin, keysEnd;
  bool translate;
};

struct PosedRig {
  uint32_t track;  // into Frame::tracks: the time it is posed at
  uint32_t bonesBegin, bonesEnd, channelsBegin, channelsEnd;
};

struct Curve {  // one pod (or the bird's way): equal-parameter samples with their arc length
  uint32_t begin, end;
  float length;
  engine::Affine toWorld;
};

struct Frame {
  std::vector<Track> tracks;
  std::vector<float> eventTimes;
  std::vector<PosedRig> posed;
  std::vector<int32_t> boneParent;  // absolute index, -1 for a root
  std::vector<float> boneX, boneY, boneRot, boneSx, boneSy;
  std::vector<float> worldA, worldB, worldC, worldD, worldX, worldY;
  std::vector<float> poseRot, poseX, poseY, lastRot, cosRot, sinRot;
  std::vector<Channel> channels;
  std::vector<float> keyTime, keyX, keyY;
  std::vector<float> sequenceLeft;
  // Curves (pods, then the bird's way made of all pods in order).
  std::vector<Curve> curves;
  std::vector<float> arc, px, py;
  std::vector<uint32_t> peaCurve;
  std::vector<float> peaAt, peaScale, peaX, peaY, peaAngle;
  std::vector<int8_t> peaDirection;
  bool hasInsect = false;
  bool pea = false;
  float fruitSpeed = 0, fruitAngle = 0, henSpeed = 0;
  float henX = 0, henY = 0, henRadius = 0, henAngle = 0;
  uint64_t endLookups = 0;  // pea lookups past the first, at a pod's end
  float wayAt = 0, insectAt = 0, wayLength = 0, peaSpeed = 0;
};

inline float Sample(const Frame& f, uint32_t begin, uint32_t end, float t, const std::vector<float>& v) {
  const auto first = f.keyTime.begin() + begin, last = f.keyTime.begin() + end;
  const auto it = std::upper_bound(first, last, t);
  if (it == first) return v[begin];
  if (it == last) return v[end - 1];
  const size_t j = static_cast<size_t>(it - f.keyTime.begin());
  const float u = (t - f.keyTime[j - 1]) / (f.keyTime[j] - f.keyTime[j - 1]);
  return v[j - 1] + (v[j] - v[j - 1]) * u;
}

struct Place {
  float x, y, dx, dy;
};

// The point and the direction at fraction t of a curve's arc length.
inline Place Lookup(const Frame& f, const Curve& c, float t) {
  const float s = std::clamp(t, 0.0f, 1.0f) * c.length;
  const auto first = f.arc.begin() + c.begin, last = f.arc.begin() + c.end;
  const auto it = std::upper_bound(first, last, s);
  const size_t j = std::clamp<size_t>(static_cast<size_t>(it - f.arc.begin()), c.begin + 1, c.end - 1) - 1;
  const float span = f.arc[j + 1] - f.arc[j];
  const float u = span > 0 ? std::clamp((s - f.arc[j]) / span, 0.0f, 1.0f) : 0.0f;
  // A cubic through the four samples about s (as the curve's own cubic per piece).
  const size_t j0 = j > c.begin ? j - 1 : j, j3 = j + 2 < c.end ? j + 2 : j + 1;
  const auto cubic = [u](float p0, float p1, float p2, float p3) {
    return p1 + 0.5f * u * (p2 - p0 + u * (2 * p0 - 5 * p1 + 4 * p2 - p3 + u * (3 * (p1 - p2) + p3 - p0)));
  };
  const float lx = cubic(f.px[j0], f.px[j], f.px[j + 1], f.px[j3]);
  const float ly = cubic(f.py[j0], f.py[j], f.py[j + 1], f.py[j3]);
  const float ddx = f.px[j + 1] - f.px[j], ddy = f.py[j + 1] - f.py[j];
  const engine::Affine& m = c.toWorld;
  return {m.a * lx + m.c * ly + m.tx, m.b * lx + m.d * ly + m.ty, m.a * ddx + m.c * ddy,
          m.b * ddx + m.d * ddy};
}

// One frame of `f`; returns a sum the compiler must make.
inline float Step(Frame& f, float dt) {
  float sink = 0;
  // Rig states.
  uint32_t crossed = 0;
  for (Track& t : f.tracks) {
    // The time is kept within a loop's pass: a pass ends with one subtraction.
    const float a = t.time;
    float b = a + dt * t.scale;
    if (t.duration <= 0) {
      t.time = b;
      continue;
    }
    if (t.loop) {
      if (b >= t.duration) {
        b -= t.duration;
        ++crossed;  // the pass's completion
      }
    } else {
      b = std::min(b, t.duration);
    }
    t.time = b;
    for (uint32_t e = t.eventsBegin; e < t.eventsEnd; ++e) {
      const float k = f.eventTimes[e];
      crossed += a <= b ? (k >= a && k < b) : (k >= a || k < b);
    }
  }
  sink += static_cast<float>(crossed);
  // Posed rigs: keys sampled, then every bone's world transform, parents first.
  for (const PosedRig& r : f.posed) {
    const Track& t = f.tracks[r.track];
    const float time = t.time;
    for (uint32_t b = r.bonesBegin; b < r.bonesEnd; ++b) {
      f.poseRot[b] = f.boneRot[b];
      f.poseX[b] = f.boneX[b];
      f.poseY[b] = f.boneY[b];
    }
    for (uint32_t c = r.channelsBegin; c < r.channelsEnd; ++c) {
      const Channel& ch = f.channels[c];
      if (ch.translate) {
        f.poseX[ch.bone] += Sample(f, ch.keysBegin, ch.keysEnd, time, f.keyX);
        f.poseY[ch.bone] += Sample(f, ch.keysBegin, ch.keysEnd, time, f.keyY);
      } else {
        f.poseRot[ch.bone] += Sample(f, ch.keysBegin, ch.keysEnd, time, f.keyX);
      }
    }
    for (uint32_t b = r.bonesBegin; b < r.bonesEnd; ++b) {
      // A bone keeps the cosine and sine of its angle while the angle holds (as the game's do).
      if (f.poseRot[b] != f.lastRot[b]) {
        const float rad = f.poseRot[b] * engine::kDeg2Rad;
        f.lastRot[b] = f.poseRot[b];
        f.cosRot[b] = std::cos(rad);
        f.sinRot[b] = std::sin(rad);
      }
      const float c = f.cosRot[b], s = f.sinRot[b];
      const float la = c * f.boneSx[b], lb = s * f.boneSx[b], lc = -s * f.boneSy[b], ld = c * f.boneSy[b];
      const int32_t p = f.boneParent[b];
      if (p < 0) {
        f.worldA[b] = la, f.worldB[b] = lb, f.worldC[b] = lc, f.worldD[b] = ld;
        f.worldX[b] = f.poseX[b], f.worldY[b] = f.poseY[b];
      } else {
        const auto q = static_cast<size_t>(p);
        f.worldA[b] = f.worldA[q] * la + f.worldC[q] * lb;
        f.worldB[b] = f.worldB[q] * la + f.worldD[q] * lb;
        f.worldC[b] = f.worldA[q] * lc + f.worldC[q] * ld;
        f.worldD[b] = f.worldB[q] * lc + f.worldD[q] * ld;
        f.worldX[b] = f.worldA[q] * f.poseX[b] + f.worldC[q] * f.poseY[b] + f.worldX[q];
        f.worldY[b] = f.worldB[q] * f.poseX[b] + f.worldD[q] * f.poseY[b] + f.worldY[q];
      }
    }
    sink += f.worldX[r.bonesEnd - 1];
  }
  // Sequences: each waits out its time.
  for (float& left : f.sequenceLeft) {
    left -= dt;
    if (left <= 0) left += 1;
  }
  // The fruit turns; the insect stays upright against it.
  f.fruitAngle += f.fruitSpeed * dt;
  if (f.hasInsect) sink += -f.fruitAngle;
  if (!f.pea) {
    // The holder on the bird's circle; the bird glides after it.
    f.henAngle += f.henSpeed * dt;
    const float rad = f.henAngle * engine::kDeg2Rad;
    const float hx = f.henRadius * std::sin(rad), hy = -f.henRadius * std::cos(rad);
    const float dx = hx - f.henX, dy = hy - f.henY, d = std::sqrt(dx * dx + dy * dy);
    const float step = Hen::kGlideSpeed * dt;
    if (d <= step || d == 0) {
      f.henX = hx, f.henY = hy;
    } else {
      f.henX += dx / d * step, f.henY += dy / d * step;
    }
    return sink + f.henX;
  }
  // The pea: every pea rolls along its pod.
  const size_t n = f.peaAt.size();
  for (size_t i = 0; i < n; ++i) {
    const Curve& c = f.curves[f.peaCurve[i]];
    const float step = dt * f.peaSpeed / c.length;
    const float next = f.peaAt[i] + (f.peaDirection[i] < 0 ? -step : step);
    const Place want = Lookup(f, c, next);
    const float end = f.peaScale[i] / c.length;
    bool touches = false;
    if (i > 0 && f.peaCurve[i - 1] == f.peaCurve[i]) {
      const float ex = want.x - f.peaX[i - 1], ey = want.y - f.peaY[i - 1];
      touches = std::sqrt(ex * ex + ey * ey) < f.peaScale[i] + f.peaScale[i - 1];
    }
    if (next < end || next > 1 - end) {
      ++f.endLookups;
      f.peaDirection[i] = static_cast<int8_t>(next < end ? 1 : -1);
      f.peaAt[i] = next < end ? end : 1 - end;
      const Place p = Lookup(f, c, f.peaAt[i]);
      f.peaX[i] = p.x, f.peaY[i] = p.y;
    } else if (touches) {
      f.peaDirection[i] = static_cast<int8_t>(-f.peaDirection[i]);
    } else {
      const float mx = want.x - f.peaX[i], my = want.y - f.peaY[i];
      f.peaAt[i] = next;
      f.peaX[i] = want.x, f.peaY[i] = want.y;
      f.peaAngle[i] -= std::sqrt(mx * mx + my * my) / f.peaScale[i] * engine::kRad2Deg;  // rolled
    }
  }
  // The holder and the insect on the bird's way (its pods in order).
  const auto onWay = [&](float at) {
    for (size_t p = 0; p < f.curves.size(); ++p) {
      if (at <= f.curves[p].length || p + 1 == f.curves.size()) {
        const Place pl = Lookup(f, f.curves[p], at / f.curves[p].length);
        return pl.x + pl.y + std::atan2(pl.dy, pl.dx);
      }
      at -= f.curves[p].length;
    }
    return 0.0f;
  };
  f.wayAt = std::fmod(f.wayAt - dt * f.henSpeed + f.wayLength, f.wayLength);
  sink += onWay(f.wayAt);
  if (f.hasInsect) {
    f.insectAt = std::fmod(f.insectAt + dt * f.henSpeed, f.wayLength);
    sink += onWay(f.insectAt);
  }
  return sink + f.peaAngle[0];
}

// Copies the running level's state (its rigs, sequences, fruit, bird, insect and pea rows) into
// flat arrays.
Frame Gather(engine::Engine& engine, Gameplay& gameplay);

}  // namespace flat
