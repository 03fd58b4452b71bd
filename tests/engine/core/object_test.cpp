#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records every lifecycle call into a shared journal.
struct Journal {
  std::vector<std::string> calls;
};

class Recorder : public Component {
 public:
  Journal* journal = nullptr;
  std::string tag;

 protected:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) { journal->calls.push_back(tag + ":" + what); }
};

Recorder* AddRecorder(GameObject* o, Journal& j, std::string tag) {
  return o->AddComponent<Recorder>([&](Recorder& r) {
    r.journal = &j;
    r.tag = std::move(tag);
  });
}

EngineOptions Fixed() {
  EngineOptions o;
  o.fixedDeltaTime = 0.1;
  return o;
}

TEST(Lifecycle, AwakeAtOnceStartBeforeFirstUpdateNextFrame) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  AddRecorder(GameObject::Create("a"), j, "a");
  EXPECT_EQ(j.calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  engine.Step();
  engine.Step();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

TEST(Lifecycle, ConstructionScopeDefersAwakeUntilTheTreeIsBuilt) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  int seenSpeed = -1;
  struct Reader : Component {
    int speed = 0;
    int* seen = nullptr;
    void Awake() override { *seen = speed; }
  };
  {
    Engine::ConstructionScope scope;
    GameObject* o = GameObject::Create("a");
    o->AddComponent<Reader>([&](Reader& r) { r.seen = &seenSpeed; });
    o->GetComponent<Reader>()->speed = 7;  // set after AddComponent, still seen by Awake
    AddRecorder(o, j, "a");
    EXPECT_TRUE(j.calls.empty());
  }
  EXPECT_EQ(seenSpeed, 7);
  EXPECT_EQ(j.calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  AddRecorder(GameObject::Create("child", &parent->transform()), j, "c");
  engine.Step();
  EXPECT_TRUE(j.calls.empty());
  parent->SetActive(true);
  engine.Step();
  parent->SetActive(false);
  EXPECT_EQ(j.calls,
            (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:OnDisable"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdateButObjectStaysActive) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  Recorder* r = AddRecorder(GameObject::Create("a"), j, "a");
  engine.Step();
  r->SetEnabled(false);
  engine.Step();
  r->SetEnabled(true);
  engine.Step();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable",
                                               "a:OnEnable", "a:Update"}));
}

TEST(Destruction, DeferredToEndOfFrameThenRefsReadNone) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->transform());
  Recorder* r = AddRecorder(child, j, "c");
  Ref<GameObject> parentRef = parent;
  Ref<GameObject> childRef = child;
  Ref<Recorder> recorderRef = r;
  engine.Step();

  Destroy(parent);
  // Still usable for the rest of this frame.
  EXPECT_TRUE(parentRef);
  EXPECT_TRUE(recorderRef);
  EXPECT_TRUE(parentRef->isDestroying());
  engine.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.get(), nullptr);
  EXPECT_TRUE(engine.objects().empty());
  EXPECT_EQ(j.calls.back(), "c:OnDestroy");
  EXPECT_EQ(j.calls[j.calls.size() - 2], "c:OnDisable");
}

// Objects come from recycled memory, so the next object of the same size takes a destroyed
// one's block at once: a handle to the old one must still read none, not the newcomer.
TEST(Destruction, RefsReadNoneWhenANewObjectTakesTheOldOnesMemory) {
  Journal j;
  Engine engine(Fixed());
  GameObject* old = GameObject::Create("old");
  Recorder* oldRecorder = AddRecorder(old, j, "old");
  Ref<GameObject> oldRef = old;
  Ref<Recorder> oldRecorderRef = oldRecorder;
  const uint64_t oldId = old->instanceId();
  Destroy(old);
  engine.Step();
  GameObject* fresh = GameObject::Create("fresh");
  Recorder* freshRecorder = AddRecorder(fresh, j, "fresh");
  Ref<GameObject> freshRef = fresh;
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldRecorderRef);
  EXPECT_EQ(freshRef.get(), fresh);
  EXPECT_NE(fresh->instanceId(), oldId);
  EXPECT_EQ(freshRecorder->gameObject(), fresh);
}

TEST(Destruction, DestroyingAChildUnlinksItFromItsParent) {
  Engine engine(Fixed());
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->transform());
  Destroy(child);
  engine.Step();
  EXPECT_EQ(parent->transform().childCount(), 0);
  EXPECT_EQ(engine.objects().size(), 1u);
}

// A sweep looks only at what fell since the last one: children and components of live
// objects go, those of fallen ones go with them, and the survivors keep their order.
TEST(Destruction, ASweepTakesOutWhatFellAndKeepsTheRestInOrder) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  GameObject* parent = GameObject::Create("parent");
  std::vector<GameObject*> kids;
  for (const char* name : {"a", "b", "c", "d", "e"})
    kids.push_back(GameObject::Create(name, &parent->transform()));
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* grandchild = GameObject::Create("grandchild", &doomed->transform());
  Ref<Recorder> onKid = AddRecorder(kids[2], j, "c1");
  Ref<Recorder> keptOnKid = AddRecorder(kids[2], j, "c2");
  Ref<Recorder> onDoomed = AddRecorder(doomed, j, "d1");
  engine.Step();

  Destroy(kids[3]);         // a child of a live parent
  Destroy(kids[1]);         // another, destroyed in the other order
  Destroy(onKid.get());     // a component of a live object
  Destroy(grandchild);      // a child whose parent falls after it, in the same frame
  Destroy(onDoomed.get());  // a component whose object falls too
  Destroy(doomed);
  engine.Step();

  std::vector<std::string> left;
  for (int i = 0; i < parent->transform().childCount(); ++i)
    left.emplace_back(parent->transform().GetChild(i)->gameObject()->name());
  EXPECT_EQ(left, (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_FALSE(onKid);
  ASSERT_TRUE(keptOnKid);
  ASSERT_EQ(kids[2]->components().size(), 1u);
  EXPECT_EQ(kids[2]->GetComponent<Recorder>(), keptOnKid.get());
  EXPECT_FALSE(onDoomed);
  EXPECT_EQ(engine.objects().size(), 4u);  // the parent and three children
}

// A component added to an object that already fell (from another's OnDestroy) dies with it:
// it is taken out of every list before its object's memory goes (the address-sanitizer build
// reports the use after free if it is not), and later sweeps, few or many, run clean.
TEST(Destruction, AComponentAddedToAFallenObjectGoesWithIt) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  struct Mourner : Component {
    Ref<GameObject> fallen;
    Journal* journal = nullptr;
    void OnDestroy() override {
      if (fallen) AddRecorder(fallen.get(), *journal, "late");
    }
  };
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  second->AddComponent<Mourner>([&](Mourner& m) {
    m.fallen = first;
    m.journal = &j;
  });
  engine.Step();
  Destroy(first);
  Destroy(second);
  engine.Step();
  EXPECT_TRUE(engine.objects().empty());
  // A small sweep and a large one after it, each with components to take out.
  GameObject* one = GameObject::Create("one more");
  AddRecorder(one, j, "one");
  engine.Step();
  Destroy(one);
  engine.Step();
  std::vector<GameObject*> many;
  for (int i = 0; i < 100; ++i) {
    many.push_back(GameObject::Create("many"));
    AddRecorder(many.back(), j, "many");
  }
  engine.Step();
  for (GameObject* o : many) Destroy(o);
  engine.Step();
  EXPECT_TRUE(engine.objects().empty());
}

TEST(Destruction, ComponentAloneGoesAndObjectStays) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  GameObject* o = GameObject::Create("a");
  Ref<Recorder> r = AddRecorder(o, j, "a");
  Destroy(r.get());
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);  // a component marked for destruction is not found
  engine.Step();
  EXPECT_FALSE(r);
  EXPECT_TRUE(o->components().empty());
}

TEST(Destruction, ObjectMadeDuringUpdateFirstRunsNextFrame) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  struct Spawner : Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      AddRecorder(GameObject::Create("late"), *journal, "late");
    }
  };
  GameObject::Create("spawner")->AddComponent<Spawner>([&](Spawner& s) { s.journal = &j; });
  engine.Step();
  EXPECT_EQ(j.calls, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
  engine.Step();
  EXPECT_EQ(j.calls.back(), "late:Update");
}

// Counts its Update calls and, when told, switches another object on or off from inside one.
class Ticker : public Component {
 public:
  std::vector<std::string>* order = nullptr;
  GameObject* toggle = nullptr;
  bool toggleTo = false;
  int updates = 0;

 protected:
  void Update() override {
    ++updates;
    if (order) order->push_back(name());
    if (toggle) toggle->SetActive(toggleTo);
    toggle = nullptr;
  }
};

class Idle : public Component {};  // no per-frame step at all

TEST(StepLists, AFrameWalksOnlyComponentsThatRun) {
  Engine engine;
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 10; ++i)
    tickers.push_back(GameObject::Create("t" + std::to_string(i))->AddComponent<Ticker>());
  GameObject* never = GameObject::Create("never");
  never->SetActive(false);
  for (int i = 0; i < 50; ++i) GameObject::Create("idle", &never->transform())->AddComponent<Ticker>();
  for (int i = 0; i < 20; ++i) GameObject::Create("plain")->AddComponent<Idle>();
  engine.RunFrames(2);  // the first frame finds out which classes have no step
  engine.Step();
  // Ten tickers, each once; nothing under the inactive object, nothing without an Update.
  EXPECT_EQ(engine.componentsWalked(), 10u);

  for (int i = 0; i < 10; i += 2) tickers[i]->gameObject()->SetActive(false);
  tickers[1]->SetEnabled(false);
  engine.Step();
  EXPECT_EQ(engine.componentsWalked(), 4u);
  EXPECT_EQ(tickers[0]->updates, 3);
  EXPECT_EQ(tickers[1]->updates, 3);

  never->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(engine.componentsWalked(), 54u) << "started on activation, then walked";
}

TEST(StepLists, SwitchingObjectsDuringAWalkKeepsCreationOrderAndSkipsNobody) {
  Engine engine;
  std::vector<std::string> order;
  std::vector<Ticker*> t;
  for (const char* name : {"a", "b", "c", "d"}) {
    t.push_back(GameObject::Create(name)->AddComponent<Ticker>([&](Ticker& k) { k.order = &order; }));
  }
  engine.Step();
  t[2]->gameObject()->SetActive(false);
  engine.Step();
  order.clear();
  // "b" switches the already walked "a" off: the walk goes on to "d" without skipping it.
  t[1]->toggle = t[0]->gameObject();
  t[1]->toggleTo = false;
  engine.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "d"}));
  order.clear();
  t[3]->toggle = t[2]->gameObject();
  t[3]->toggleTo = true;
  engine.Step();
  t[0]->gameObject()->SetActive(true);
  order.clear();
  engine.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"})) << "back in creation order";
}

TEST(Find, FirstActiveObjectOfClassAndPaths) {
  Journal j;  // outlives the engine, whose teardown still reports OnDisable/OnDestroy
  Engine engine(Fixed());
  GameObject* hidden = GameObject::Create("hidden");
  AddRecorder(hidden, j, "h");
  hidden->SetActive(false);
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* screen = GameObject::Create("StartScreen", &canvas->transform());
  GameObject* play = GameObject::Create("Play", &screen->transform());
  Recorder* visible = AddRecorder(play, j, "v");
  EXPECT_EQ(FindObjectOfType<Recorder>(), visible);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(true)->gameObject(), hidden);
  EXPECT_EQ(engine.FindByPath("Canvas/StartScreen/Play"), play);
  EXPECT_EQ(play->Path(), "Canvas/StartScreen/Play");
  EXPECT_EQ(engine.FindByPath("Canvas/Nope"), nullptr);
  screen->SetActive(false);
  EXPECT_EQ(engine.FindByPath("Canvas/StartScreen/Play", false), nullptr);
  EXPECT_EQ(engine.FindByPath("Canvas/StartScreen/Play", true), play);
}

}  // namespace
}  // namespace engine
