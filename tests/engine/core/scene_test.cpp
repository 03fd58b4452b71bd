/*
 * Checks scene switching and template instantiation on a live engine. Scenes and templates are
 * registered as callbacks that build objects. A requested load waits for the frame to end, then
 * removes the old scene's objects except those under a persistent root, and runs the new scene's
 * callback. Unregistered names log an error and leave the active scene alone.
 */
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Marker : Component {
  int value = 0;
};

TEST(Scenes, LoadHappensAtEndOfFrameAndKeepsPersistentObjects) {
  EngineOptions o;
  o.fixedDeltaTime = 1.0 / 60;
  Engine engine(o);
  engine.RegisterScene("First", 0, [] { GameObject::Create("first-object"); });
  engine.RegisterScene("Second", 1, [] { GameObject::Create("second-object")->AddComponent<Marker>(); });
  engine.LoadSceneNow("First");
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keeperChild = GameObject::Create("keeper-child", &keeper->transform());
  DontDestroyOnLoad(keeperChild);  // marks the whole root
  Ref<GameObject> first = engine.FindByName("first-object");
  ASSERT_TRUE(first);

  // The argument is the build index given at registration, so 1 selects "Second". Until Step runs,
  // the old scene's name and objects must still be in place.
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");
  EXPECT_TRUE(first);
  engine.Step();
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
  EXPECT_EQ(SceneManager::GetActiveSceneBuildIndex(), 1);
  EXPECT_FALSE(first);
  EXPECT_NE(engine.FindByName("keeper"), nullptr);
  EXPECT_NE(engine.FindByName("keeper-child"), nullptr);
  EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
}

TEST(Scenes, UnknownSceneAndTemplateLogAnErrorAndChangeNothing) {
  Engine engine;
  // The capture has to exist before the failing calls, since their log lines are checked
  // afterwards.
  LogCapture log;
  engine.RegisterScene("Only", 0, [] {});
  engine.LoadSceneNow("Only");
  engine.LoadScene("Missing");
  EXPECT_FALSE(engine.sceneLoadPending());
  EXPECT_EQ(engine.Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(log.AnyLineHas("Missing"));
  EXPECT_TRUE(log.AnyLineHas("NoSuchTemplate"));
  EXPECT_EQ(engine.activeSceneName(), "Only");
}

TEST(Templates, EachInstantiateIsAFreshCopy) {
  Engine engine;
  engine.RegisterTemplate("Thing", [](Transform* parent) {
    GameObject* o = GameObject::Create("Thing", parent);
    o->AddComponent<Marker>([](Marker& m) { m.value = 5; });
    return o;
  });
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = Instantiate("Thing", &parent->transform());
  GameObject* b = Instantiate("Thing");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Writing 9 into one copy must leave the other at the 5 set by its own initializer; shared
  // component data would show up here.
  a->GetComponent<Marker>()->value = 9;
  EXPECT_EQ(b->GetComponent<Marker>()->value, 5);
  EXPECT_EQ(a->transform().parent(), &parent->transform());
  EXPECT_EQ(b->transform().parent(), nullptr);
}

}  // namespace
}  // namespace engine
