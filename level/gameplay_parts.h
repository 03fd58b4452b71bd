#pragma once
// Small pieces the level run's files share: its timings and the null-safe show, play and
// stop of scene references. Only the level run's own files include this.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "level/level.h"

namespace gameplay_parts {

inline void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

template <class T>
inline void SetShown(const engine::Ref<T>& c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}

inline void PlaySound(const engine::Ref<engine::AudioSource>& s) {
  if (s) s->Play();
}

// A worm is gold one time in ten.
inline bool RollGoldWorm() { return engine::Random::Range(0, 10) == 7; }

}  // namespace gameplay_parts
