/*
 * Runs one state per layer and writes its sampled values onto objects. Bind turns the controller
 * name into a pointer and rebuilds the layers when the name or the registry generation changes, so
 * it runs before bound_ is used. Play and OnEnable only choose a state and a time; objects move in
 * LateUpdate, which advances the layers and then applies the pose. The applied_ list remembers
 * what was done to each object and property, so that it can be undone once no playing state moves
 * it.
 */
#include "engine/ui/animator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Looks in the same order as WriteAlpha, so that the saved rest value comes from the kind of
// component that will be written.
float ReadAlpha(const GameObject& o) {
  if (const auto* group = o.GetComponent<CanvasGroup>()) return group->alpha;
  if (const auto* g = o.GetComponent<Graphic>()) return g->color.a;
  return 1;
}

void WriteAlpha(GameObject& o, float alpha) {
  if (auto* group = o.GetComponent<CanvasGroup>()) {
    group->alpha = alpha;
    return;
  }
  for (const auto& c : o.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = alpha;
  }
}

// The value that changes nothing. A new Applied record starts from it, so the first difference
// taken is the whole offset.
AnimatorKey Identity(AnimatedProperty p) {
  return p == AnimatedProperty::Scale ? AnimatorKey{0, 1, 1} : AnimatorKey{0, 0, 0};
}

}  // namespace

// The generation covers the whole registry, so registering any controller makes animators bind
// again. Without that, bound_ and the state pointers would dangle after a replacement. A failed
// lookup is not cached: while bound_ is null, the next call searches again.
bool Animator::Bind() {
  if (bound_ && boundName_ == controller && boundGeneration_ == AnimatorControllers::generation())
    return true;
  bound_ = AnimatorControllers::Find(controller);
  boundName_ = controller;
  boundGeneration_ = AnimatorControllers::generation();
  std::vector<Layer> old = std::move(layers_);
  layers_.clear();
  if (!bound_) return false;
  // Room for every property the controller can move, so that a state first played in the
  // middle of play does not grow the list.
  // The objects it moves get their handles now (quietly: a missing one is reported when a
  // state moves it), and the layers room for the longest state name.
  size_t tracks = 0, longestName = 0;
  for (const AnimatorState& state : bound_->states) {
    tracks += state.tracks.size();
    longestName = std::max(longestName, state.fullName.size());
    for (const AnimatorTrack& track : state.tracks) {
      Transform* t = track.target.empty() ? &transform() : transform().Find(track.target);
      if (t) Ref<GameObject> handle(t->gameObject());
    }
  }
  applied_.reserve(tracks);
  for (auto& name : bound_->Layers()) {
    Layer layer;
    layer.name = std::move(name);
    // A controller registered again keeps each layer in the state of the same name.
    for (const Layer& o : old) {
      // Matched by name only: the state pointers in the old layers may belong to a destroyed
      // controller and must not be followed. The time carries over in seconds, not as a fraction.
      if (o.name == layer.name && bound_->FindState(o.stateName)) {
        layer.stateName = o.stateName;
        layer.state = bound_->FindState(o.stateName);
        layer.time = o.time;
      }
    }
    layer.stateName.reserve(longestName);
    layers_.push_back(std::move(layer));
  }
  return true;
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // Named only in warnings: a state change in play makes no strings.
  const auto where = [this] { return gameObject() ? gameObject()->Path() : std::string("?"); };
  const auto current = [this, layer] { return std::string(currentStateName(layer < 0 ? 0 : layer)); };
  if (!Bind()) {
    Log::Warning("Animator on " + where() + ": no controller named \"" + controller + "\"; Play(\"" +
                 std::string(stateName) + "\") ignored");
    return false;
  }
  const AnimatorState* state = bound_->FindState(stateName);
  // "Completed" becomes "Base Layer.Completed" here. A layer number out of range searches the
  // first layer and is then turned down by the index check below.
  if (!state && stateName.find('.') == std::string_view::npos && !layers_.empty()) {
    const size_t li =
        layer >= 0 && static_cast<size_t>(layer) < layers_.size() ? static_cast<size_t>(layer) : 0;
    state = bound_->FindState(layers_[li].name + "." + std::string(stateName));
  }
  if (!state) {
    Log::Warning("Animator on " + where() + ": controller \"" + controller + "\" has no state \"" +
                 std::string(stateName) + "\"; stays in \"" + current() + "\"");
    return false;
  }
  // This finds a layer for any state, because Bind built layers_ from the same states, so the
  // iterator needs no check.
  const auto it = std::find_if(layers_.begin(), layers_.end(),
                               [&](const Layer& l) { return l.name == state->layerName(); });
  const int index = static_cast<int>(it - layers_.begin());
  if (layer >= 0 && layer != index) {
    Log::Warning("Animator on " + where() + ": state \"" + state->fullName + "\" is not on layer " +
                 std::to_string(layer) + "; stays in \"" + current() + "\"");
    return false;
  }
  // Negative, infinite and NaN starts become 0. A looping state may start past 1: 2.5 on a 2
  // second state stores 5 seconds, which ApplyPose wraps to 1 second.
  float t = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
  if (!state->loop) t = std::min(t, 1.0f);
  it->stateName = state->fullName;
  it->state = state;
  it->time = t * state->duration;
  it->fresh = true;
  return true;
}

std::string_view Animator::currentStateName(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || !layers_[layer].state) return {};
  return layers_[layer].stateName;
}

float Animator::normalizedTime(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || !layers_[layer].state) return 0;
  const Layer& l = layers_[layer];
  return l.time / l.state->duration;
}

bool Animator::isFinished(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || !layers_[layer].state) return false;
  const Layer& l = layers_[layer];
  return !l.state->loop && l.state->next.empty() && l.time >= l.state->duration;
}

bool Animator::HasState(std::string_view fullName) const {
  const AnimatorController* c = AnimatorControllers::Find(controller);
  return c && c->FindState(fullName);
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

void Animator::OnEnable() {
  if (!Bind() || bound_->defaultState.empty()) return;
  const AnimatorState* def = bound_->FindState(bound_->defaultState);
  // A layer that already has a state keeps it, so enabling again resumes it, and a Play made
  // earlier wins over the default.
  for (Layer& l : layers_) {
    if (!l.state && def && def->layerName() == l.name) {
      l.stateName = def->fullName;
      l.state = def;
      l.time = 0;
      l.fresh = true;
    }
  }
}

void Animator::LateUpdate() {
  if (!Bind()) return;
  const Engine& engine = Engine::Current();
  const float dt = (useUnscaledTime ? engine.unscaledDeltaTime() : engine.deltaTime()) * speed;
  for (Layer& l : layers_) {
    if (!l.state) continue;
    if (l.fresh) {
      l.fresh = false;
    } else {
      Advance(l, dt);
    }
  }
  ApplyPose();
}

// Time left over goes into the next state: 0.15 s into a 0.2 s state, a step of 0.1 s puts the
// next one at 0.05 s. Zero, negative and NaN steps change nothing, so a negative speed does not
// play backwards.
void Animator::Advance(Layer& layer, float seconds) const {
  if (!(seconds > 0)) return;
  layer.time += seconds;
  // Chains of short states can pass more than one in a frame; a bounded walk keeps a
  // cycle of instants from spinning.
  for (int hops = 0; hops < 64; ++hops) {
    const AnimatorState* s = layer.state;
    if (s->loop || layer.time < s->duration) return;
    const AnimatorState* next = s->next.empty() ? nullptr : bound_->FindState(s->next);
    if (!next) {
      layer.time = s->duration;
      return;
    }
    layer.time -= s->duration;
    layer.state = next;
    layer.stateName = next->fullName;
  }
  layer.time = std::min(layer.time, layer.state->duration);
}

// Undoing comes after all tracks, so that a property passing from one state to another keeps its
// original rest values. When two layers move the same property, the later one wins: offsets of 10
// and then 30 translate by 10 and then 20, 30 in all.
void Animator::ApplyPose() {
  for (Applied& a : applied_) a.touched = false;
  for (const Layer& l : layers_) {
    if (!l.state) continue;
    const float d = l.state->duration;
    const float t = l.state->loop ? std::fmod(l.time, d) : std::min(l.time, d);
    for (const AnimatorTrack& track : l.state->tracks) ApplyTrack(track, t);
  }
  // What the states now playing no longer move goes back to where it was.
  for (auto it = applied_.begin(); it != applied_.end();) {
    if (it->touched) {
      ++it;
      continue;
    }
    Restore(*it);
    it = applied_.erase(it);
  }
  RectTransform::InvalidateLayouts();
}

GameObject* Animator::ResolveTarget(const std::string& path) {
  if (path.empty()) return gameObject();
  if (Transform* t = transform().Find(path)) return t->gameObject();
  // A missing path is reported once per animator, though the search is repeated, so a child added
  // later starts to move.
  if (std::find(warnedTargets_.begin(), warnedTargets_.end(), path) == warnedTargets_.end()) {
    warnedTargets_.push_back(path);
    Log::Warning("Animator on " + gameObject()->Path() + ": controller \"" + controller +
                 "\" animates a child \"" + path + "\" that does not exist; that track is skipped");
  }
  return nullptr;
}

void Animator::ApplyTrack(const AnimatorTrack& track, float time) {
  GameObject* target = ResolveTarget(track.target);
  if (!target) return;
  auto it = std::find_if(applied_.begin(), applied_.end(), [&](const Applied& a) {
    return a.target.get() == target && a.property == track.property;
  });
  if (it == applied_.end()) {
    Applied a;
    a.target = target;
    a.property = track.property;
    a.value = Identity(track.property);
    // Rest values must be read before the first write below, or Restore would bring back an
    // animated value.
    a.restScale = target->transform().localScale();
    a.restAlpha = ReadAlpha(*target);
    applied_.push_back(std::move(a));
    it = applied_.end() - 1;
  }
  const AnimatorKey v = track.Sample(time);
  Transform& t = target->transform();
  switch (track.property) {
    case AnimatedProperty::Position:
      // Moves by the change since the last value, 4 when it goes from 10 to 14, so moves made by
      // other code in between survive.
      t.Translate({v.x - it->value.x, v.y - it->value.y, 0});
      break;
    case AnimatedProperty::Rotation:
      t.Rotate(v.x - it->value.x);
      break;
    case AnimatedProperty::Scale:
      // Computed from the rest scale each time, since a factor of 0 could not be divided out
      // again. A rest scale of 2 with a key of 0.5 gives 1.
      t.SetLocalScale({it->restScale.x * v.x, it->restScale.y * v.y, it->restScale.z});
      break;
    case AnimatedProperty::Alpha:
      WriteAlpha(*target, v.x);
      break;
  }
  it->value = v;
  it->touched = true;
}

// Position and rotation take back only the animator's own offset; scale and alpha return to what
// they were when the record was made.
void Animator::Restore(const Applied& a) {
  GameObject* target = a.target.get();
  if (!target) return;
  Transform& t = target->transform();
  switch (a.property) {
    case AnimatedProperty::Position:
      t.Translate({-a.value.x, -a.value.y, 0});
      break;
    case AnimatedProperty::Rotation:
      t.Rotate(-a.value.x);
      break;
    case AnimatedProperty::Scale:
      t.SetLocalScale(a.restScale);
      break;
    case AnimatedProperty::Alpha:
      WriteAlpha(*target, a.restAlpha);
      break;
  }
}

}  // namespace engine::ui
