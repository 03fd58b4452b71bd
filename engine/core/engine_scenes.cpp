/*
 * Registers builders by name, runs them on request, and searches the live objects in creation
 * order. A scene request only stores a position in the scene list; DoSceneLoad later consumes it,
 * clears out the old roots and runs the builder. Templates skip that wait: Instantiate calls the
 * builder at once and returns its object.
 */
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <algorithm>

// The engine's scenes, templates and lookups by name: what builds a scene or an object from its
// registered builder, and what finds one in the live tree.
namespace engine {

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
  // Registering a name again replaces its entry and moves it to the end of the list.
  std::erase_if(scenes_, [&](const SceneEntry& s) { return s.name == name; });
  scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

bool Engine::HasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

void Engine::LoadScene(std::string_view name) {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) {
      pendingScene_ = static_cast<int>(i);
      return;
    }
  }
  Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
}

// Build indices needn't be unique: the earliest entry in the list wins. An unknown index leaves an
// earlier request standing.
void Engine::LoadScene(int buildIndex) {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].buildIndex == buildIndex) {
      pendingScene_ = static_cast<int>(i);
      return;
    }
  }
  Log::Error("Scene with build index " + std::to_string(buildIndex) +
             " couldn't be loaded because it is not registered");
}

void Engine::LoadSceneNow(std::string_view name) {
  LoadScene(name);
  DoSceneLoad();
}

void Engine::DoSceneLoad() {
  if (pendingScene_ < 0) return;
  const SceneEntry& scene = scenes_[static_cast<size_t>(pendingScene_)];
  // Cleared before the builder runs, so a scene the builder requests stays pending.
  pendingScene_ = -1;
  for (const auto& o : objects_) {
    // The persistent flag is read on roots only.
    if (!o->transform_.parent_ && !o->persistent_) MarkDestroy(o.get());
  }
  // The old objects go before the builder creates new ones, so its lookups don't find them.
  Sweep();
  activeScene_ = scene.name;
  activeSceneIndex_ = scene.buildIndex;
  ConstructionScope scope;
  scene.build();
}

void Engine::RegisterTemplate(std::string name, TemplateBuilder build) {
  templates_.insert_or_assign(std::move(name), std::move(build));
}

bool Engine::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject* Engine::Instantiate(std::string_view name, Transform* parent) {
  if (auto it = templates_.find(name); it != templates_.end()) {
    ConstructionScope scope;
    // The builder finishes before the scope closes, so Awake sees the complete tree.
    return it->second(parent);
  }
  Log::Error("template '" + std::string(name) + "' is not registered");
  return nullptr;
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    if (!o->transform_.parent_ && !o->dead_) roots.push_back(o.get());
  }
  return roots;
}

GameObject* Engine::FindByPath(std::string_view path, bool includeInactive) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  // "A/B/C" gives root "A" and rest "B/C"; "A" alone leaves rest empty and matches the root
  // itself.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->transform_.parent_ || o->dead_ || o->name_ != rootName) continue;
    Transform* t = rest.empty() ? &o->transform_ : o->transform_.Find(rest);
    // A root lacking the path, or whose match is inactive when that matters, doesn't end the
    // search; a later namesake may fit.
    if (t && (includeInactive || t->gameObject()->activeInHierarchy())) return t->gameObject();
  }
  return nullptr;
}

GameObject* Engine::FindByName(std::string_view name, bool includeInactive) const {
  for (const auto& o : objects_) {
    if (o->dead_ || o->isDestroying() || o->name_ != name) continue;
    if (includeInactive || o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}
}  // namespace engine
