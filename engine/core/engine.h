#pragma once
// The main loop and the world it runs: objects, components, sequences, scenes,
// templates, time and input. One Engine exists at a time; game code reaches it
// through the static facades at the end of this header.
//
// One frame, in order:
//   1. BeforeInput hooks (replays queue input), input from the backend applied, then AfterInput
//      hooks (pointer dispatch; web replies; host messages posted since the last frame, from any
//      thread, reach the game's listener here, then the host itself runs)
//   2. time advances: real elapsed (or the fixed step), clamped to maxDeltaTime, times the time scale
//   3. Start of components enabled since the last frame
//   4. physics at a fixed rate: Physics hooks (the physics world, once some body exists, steps and
//      then delivers trigger enter/exit calls), then FixedUpdate
//   5. Update of every active, enabled, started component, in creation order
//   6. sequences whose wait has ended resume, in the order they were started
//   7. LateUpdate (animation, particles, animators), then Late hooks
//   8. Render hooks
//   9. end of frame: EndOfFrame waits resume, destroyed objects go, a requested scene loads

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct EngineOptions {
  double fixedDeltaTime = 0;  // > 0: every frame lasts exactly this long in real time (tests, headless)
  double maxDeltaTime = 0.1;  // a longer real frame counts as this long
  double physicsStep = 0.02;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::string dataPath;  // the application's data folder
};

enum class FramePhase { BeforeInput, AfterInput, Physics, Late, Render, EndOfFrame, Count };

// What a window or other backend provides to the running loop.
class Platform {
 public:
  virtual ~Platform() = default;
  // Queues the input that arrived since the last call; returns false when the user closed the game.
  virtual bool PumpEvents(Engine& engine) = 0;
  // Presents the frame and paces to the target frame rate.
  virtual void EndFrame(Engine& /*engine*/) {}
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // ---- the loop
  void Step();
  void RunFrames(int frames);
  // Steps until Quit() or the platform reports a close; with maxFrames > 0, at most that many frames.
  // In a browser the browser calls each frame and this never returns.
  void Run(Platform& platform, int64_t maxFrames = 0);
  // One frame of Run: input, the step, presenting. False (nothing run) once the game should stop.
  bool RunOneFrame(Platform& platform);
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // ---- time
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  uint64_t frameCount() const { return frameCount_; }
  // Components the last frame's per-frame steps visited (FixedUpdate, Update and LateUpdate
  // together): only those that run are in the steps' lists, so this counts real work.
  size_t componentsWalked() const { return walkedLastFrame_; }
  // True while Step runs (between frames: false).
  bool inFrame() const { return inFrame_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  double fixedDeltaTime() const { return options_.fixedDeltaTime; }
  void SetFixedDeltaTime(double seconds) { options_.fixedDeltaTime = seconds; }
  const EngineOptions& options() const { return options_; }

  // ---- input and screen
  InputState& input() { return input_; }
  int screenWidth() const { return options_.screenWidth; }
  int screenHeight() const { return options_.screenHeight; }
  void SetScreenSize(int width, int height);
  // Where the screen's bottom-left corner sits in the window (pixels from the window's bottom-left):
  // a window wider than a phone shows the screen as a centred column. (0, 0) when it fills the window.
  int screenX() const { return screenX_; }
  int screenY() const { return screenY_; }
  void SetScreenOrigin(int x, int y) {
    screenX_ = x;
    screenY_ = y;
  }

  // ---- scenes: builders registered by name and build position; a load happens at the end of the frame
  using SceneBuilder = std::function<void()>;
  void RegisterScene(std::string name, int buildIndex, SceneBuilder build);
  bool HasScene(std::string_view name) const;
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Loads at once (between frames only: start-up, tests).
  void LoadSceneNow(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

  // ---- resource templates: builders registered by name; each Instantiate makes a fresh copy
  using TemplateBuilder = std::function<GameObject*(Transform* parent)>;
  void RegisterTemplate(std::string name, TemplateBuilder build);
  bool HasTemplate(std::string_view name) const;
  // The new object, or nullptr (with an error logged) if no such template exists.
  GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);

  // ---- objects
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> Roots() const;
  // The first object in creation order whose component is a T (active objects only unless asked).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // "Root/Child/Leaf"; the first root of that name whose path matches.
  GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;
  GameObject* FindByName(std::string_view name, bool includeInactive = false) const;

  // ---- hooks that modules (pointer dispatch, physics, animation, rendering) attach to the loop
  using HookId = int;
  HookId AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(HookId id);

  // While a construction scope is open, new components wait for their Awake and
  // OnEnable until it closes, so a builder can finish an object tree first.
  class ConstructionScope {
   public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
  };

  // Where the sequences of this frame stand (for diagnostics and tests).
  size_t liveSequenceCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);

  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder build;
  };
  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
  };

  GameObject* CreateObject(std::string name, Transform* parent);
  void ComponentAdded(Component* c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c, bool stopSequences);
  void ActivateTree(GameObject* o);
  void DeactivateTree(GameObject* o);
  void QueueStart(Component* c);
  void StartSequenceRoot(const std::shared_ptr<detail::SequenceRoot>& root);
  void MarkDestroy(GameObject* o);
  void MarkDestroy(Component* c);
  void DestroyTreeNow(GameObject* o);
  void DestroyComponentNow(Component* c);
  void Sweep();
  void DoSceneLoad();
  void AdvanceTime();
  void RunStarts();
  void RunPhysics();
  void RunStep(std::vector<Component*>& list, uint8_t skipFlag, void (Component::*step)());
  // A component joins the lists of the steps it has once it runs (started, enabled, active) and
  // leaves them when it stops; each list stays in creation order.
  void List(Component* c);
  void Unlist(Component* c);
  void TickSequences(bool endOfFrame);
  bool SequenceReady(detail::SequenceRoot& root, bool endOfFrame) const;
  void RunHooks(FramePhase phase);
  void EndConstruction();

  EngineOptions options_;
  InputState input_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  // The components each per-frame step visits, in creation order: started, enabled and active
  // ones whose class has the step (a class without it is found out on the first call).
  std::vector<Component*> updating_, lateUpdating_, fixedUpdating_;
  // The list a step is walking and where: a component listed or unlisted during the walk moves it.
  std::vector<Component*>* walking_ = nullptr;
  std::ptrdiff_t walkAt_ = 0;  // -1 once the walker's own entry, the first, has left
  size_t walked_ = 0, walkedLastFrame_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<Component*> starting_;  // the queue RunStarts works through; kept for its room
  std::vector<Object*> destroyQueue_;
  // Since the last sweep: trees destroyed while their parent lived (to unlink from it), and
  // objects a component was destroyed from (to drop it).
  std::vector<GameObject*> fallen_;
  std::vector<GameObject*> lostParts_;
  // Components that fell since the last sweep; a sweep with up to kFewFallenParts of them
  // takes each out of the creation-ordered lists by its id. `partOnFallen_`: one was added to an
  // object already gone, which only a look at every component finds.
  std::vector<Component*> fallenParts_;
  std::vector<GameObject*>
      fallenObjects_;  // the same for objects (the objects list is in creation order too)
  static constexpr size_t kFewFallenParts = 32;
  bool partOnFallen_ = false;
  std::vector<std::shared_ptr<detail::SequenceRoot>> sequences_;
  std::vector<Component*> pendingConstruction_;
  std::vector<Component*> spareConstruction_;  // empty; its room goes to the next closing scope
  int constructionDepth_ = 0;
  bool sweepNeeded_ = false;

  std::vector<SceneEntry> scenes_;
  // By name: a level's build asks for its seeds' templates hundreds of times among ~300 names.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TemplateBuilder, NameHash, std::equal_to<>> templates_;
  std::string activeScene_;
  int activeSceneIndex_ = -1;
  int pendingScene_ = -1;  // index into scenes_

  std::vector<Hook> hooks_;
  int physicsHooks_ = 0;  // hooks of the Physics phase: with none and no FixedUpdate, no physics phase
  HookId nextHook_ = 1;

  uint64_t nextId_ = 1;
  uint64_t frameCount_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double time_ = 0, unscaledTime_ = 0, realtime_ = 0, physicsAccumulator_ = 0;
  double lastRealSeconds_ = -1;
  int targetFrameRate_ = 60;
  int screenX_ = 0, screenY_ = 0;
  bool quit_ = false;
  bool inFrame_ = false;
};

// ---- facades the game code uses ------------------------------------------------

class Time {
 public:
  static float deltaTime() { return Engine::Current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
  static float time() { return static_cast<float>(Engine::Current().time()); }
  static float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
  static float realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
  static float timeScale() { return Engine::Current().timeScale(); }
  static void SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
  static uint64_t frameCount() { return Engine::Current().frameCount(); }
};

class SceneManager {
 public:
  static void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
  static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
  static const std::string& GetActiveSceneName() { return Engine::Current().activeSceneName(); }
  static int GetActiveSceneBuildIndex() { return Engine::Current().activeSceneIndex(); }
};

class Application {
 public:
  static void Quit() { Engine::Current().Quit(); }
  static const std::string& persistentDataPath() { return Engine::Current().options().dataPath; }
  static void SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
inline GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr) {
  return Engine::Current().Instantiate(templateName, parent);
}

}  // namespace engine
