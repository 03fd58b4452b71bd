/*
 * Feeds pointer input to a PointerDispatcher and checks which elements hear about it. Input queued
 * on the engine is handled in the next Step, so down, move and up get a step each where a test
 * needs separate frames. The dispatcher looks for the topmost raycast target under the point, and
 * that object or a parent with a receiver gets the event. Listeners append lines to the fixture's
 * log, so comparing it checks both the receivers and their order.
 */
#include "engine/ui/pointer_dispatcher.h"

#include "tests/engine/ui/ui_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::ui {
namespace {

using test::FixedScreen;
using test::MakeCanvas;
using test::MakeImage;
using test::RectSpec;

// A 200 x 200 element centred at (cx, cy) on a 1080 x 1920 canvas (anchored bottom-left).
RectSpec At(float cx, float cy, float size = 200) {
  // Both anchors sit in the corner and the pivot in the middle, so the position is the centre:
  // At(500, 500) covers 400 to 600 on both axes.
  return {{0, 0}, {0, 0}, {0.5f, 0.5f}, {cx, cy}, {size, size}};
}

struct PointerTest : ::testing::Test {
  Engine engine{FixedScreen(1080, 1920)};
  // Declared after the engine because it is built from it; members are also destroyed in reverse,
  // so the dispatcher goes first.
  PointerDispatcher dispatcher{engine};
  std::vector<std::string> log;

  Button* MakeButton(const std::string& name, GameObject* parent, const RectSpec& spec) {
    GameObject* o = MakeImage(name, parent, spec);
    auto* b = o->AddComponent<Button>();
    // The name is captured by value, since the listener runs long after this call has returned.
    b->onClick.AddListener([this, name] { log.push_back("click " + name); });
    return b;
  }
  EventTrigger* Watch(GameObject* o) {
    auto* t = o->AddComponent<EventTrigger>();
    const std::string name = o->name();
    t->onPointerDown.AddListener([this, name](const PointerEvent&) { log.push_back("down " + name); });
    t->onPointerUp.AddListener([this, name](const PointerEvent&) { log.push_back("up " + name); });
    t->onPointerEnter.AddListener([this, name](const PointerEvent&) { log.push_back("enter " + name); });
    t->onPointerExit.AddListener([this, name](const PointerEvent&) { log.push_back("exit " + name); });
    t->onPointerClick.AddListener([this, name](const PointerEvent&) { log.push_back("click " + name); });
    return t;
  }
  void Tap(Vector2 p) { test::Tap(engine, p); }
};

TEST_F(PointerTest, ClickOnOverlappingPairGoesToTheLaterSibling) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeButton("Under", canvas, At(500, 500));
  MakeButton("Over", canvas, At(550, 550));
  // Under covers 400 to 600 and Over 450 to 650, so 560 lies in both and 420 in Under alone.
  Tap({560, 560});  // inside both
  Tap({420, 420});  // inside Under only
  EXPECT_EQ(log, (std::vector<std::string>{"click Over", "click Under"}));
}

TEST_F(PointerTest, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
  GameObject* top = MakeCanvas("Top", 0, /*sortingOrder=*/5);
  GameObject* bottom = MakeCanvas("Bottom", 0, /*sortingOrder=*/0);
  MakeButton("OnTop", top, At(500, 500));
  MakeButton("Below", bottom, At(500, 500));
  Tap({500, 500});
  // -1 puts Top below the other canvas at 0. No step is run in between, so the next tap has to see
  // the new order by itself.
  top->GetComponent<Canvas>()->SetSortingOrder(-1);
  Tap({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"click OnTop", "click Below"}));
}

TEST_F(PointerTest, ChildIsAboveItsParentAndNonTargetsLetThePointerThrough) {
  GameObject* canvas = MakeCanvas("Canvas");
  Button* parent = MakeButton("Parent", canvas, At(500, 500, 400));
  GameObject* label =
      MakeImage("Label", parent->gameObject(), {});  // centred 100 x 100, no receiver of its own
  GameObject* cover = MakeImage("Cover", canvas, At(500, 500, 400));
  // Cover is the later sibling and would win the hit, were it not excluded as a raycast target.
  cover->GetComponent<Image>()->raycastTarget = false;
  Tap({500, 500});  // hits Label through Cover; Label's parent takes the click
  // The raycast reports the object that was hit, Label, while the click goes to the nearest parent
  // able to take it.
  EXPECT_EQ(PointerDispatcher::Raycast({500, 500}), label);
  EXPECT_EQ(log, (std::vector<std::string>{"click Parent"}));
}

TEST_F(PointerTest, PressThatMovesOffBeforeReleaseIsNotAClick) {
  GameObject* canvas = MakeCanvas("Canvas");
  Watch(MakeImage("A", canvas, At(300, 300)));
  engine.input().QueuePointerDown({300, 300});
  engine.Step();
  // A covers 200 to 400, so this move leaves it with the button still down. The exit is sent at
  // once and the release at (900, 900) still goes back to A.
  engine.input().QueuePointerMove({900, 900});
  engine.Step();
  engine.input().QueuePointerUp({900, 900});
  engine.Step();
  // The pressed receiver still hears the release, but no click follows.
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "down A", "exit A", "up A"}));
}

TEST_F(PointerTest, EnterAndExitFollowTheHoverThroughParents) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = MakeImage("Panel", canvas, At(500, 500, 600));
  Watch(panel);
  Watch(MakeImage("Inner", panel, {}));
  // Panel covers 200 to 800 and Inner 450 to 550. Going into Inner sends no exit to Panel, because
  // a parent of the hovered object counts as hovered too; a move within Inner sends nothing;
  // leaving both reports the inner one first.
  const std::vector<std::pair<Vector2, std::vector<std::string>>> steps = {
      {{700, 700}, {"enter Panel"}},
      {{500, 500}, {"enter Inner"}},
      {{510, 500}, {}},
      {{1000, 1500}, {"exit Inner", "exit Panel"}},
  };
  for (const auto& [where, expected] : steps) {
    log.clear();
    engine.input().QueuePointerMove(where);
    engine.Step();
    EXPECT_EQ(log, expected) << where.x << "," << where.y;
  }
}

TEST_F(PointerTest, TouchModeEntersAtThePressAndLeavesAtTheRelease) {
  dispatcher.touchMode = true;
  Watch(MakeImage("A", MakeCanvas("Canvas"), At(300, 300)));
  // A finger that is not down has no position to hover at, so in touch mode a move alone sends no
  // enter.
  engine.input().QueuePointerMove({300, 300});
  engine.Step();
  EXPECT_TRUE(log.empty());
  // The exit comes last, after the click, because lifting the finger also ends the hover.
  Tap({300, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"enter A", "down A", "up A", "click A", "exit A"}));
}

TEST_F(PointerTest, GroupsStopRaycastsAndSwitchOffButtons) {
  GameObject* canvas = MakeCanvas("Canvas");
  Button* under = MakeButton("Under", canvas, At(500, 500));
  GameObject* panel = MakeImage("Panel", canvas, At(500, 500, 600));
  auto* group = panel->AddComponent<CanvasGroup>();
  Tap({500, 500});  // the panel takes the press; it has no receiver
  EXPECT_TRUE(log.empty());
  // With the group letting raycasts through, the panel's image no longer counts as a hit and the
  // button beneath it is reached.
  group->blocksRaycasts = false;
  Tap({500, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"click Under"}));
  // This group sits on the button itself: the button is still there to be hit, but the log stays
  // at one click and the tint turns to the disabled colour.
  under->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  Tap({500, 500});
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(under->tint(), under->disabledColor);
}

TEST_F(PointerTest, ButtonShowsPressedTintOnlyWhileHeldOverIt) {
  Button* b = MakeButton("B", MakeCanvas("Canvas"), At(300, 300));
  engine.input().QueuePointerDown({300, 300});
  engine.Step();
  EXPECT_EQ(b->tint(), b->pressedColor);
  engine.input().QueuePointerMove({900, 900});
  engine.Step();
  // The pointer is still down here, so the tint depends on being held and being over the button,
  // not on the press alone.
  EXPECT_EQ(b->tint(), b->normalColor);
  engine.input().QueuePointerUp({900, 900});
  engine.Step();
  // A release far from the button must still clear its pressed state, or it would stay stuck after
  // the drag.
  EXPECT_FALSE(b->isPressed());
}

TEST_F(PointerTest, IsPointerOverUIOnlyOverActiveTargets) {
  GameObject* button = MakeButton("B", MakeCanvas("Canvas"), At(300, 300))->gameObject();
  engine.input().QueuePointerMove({300, 300});
  engine.Step();
  EXPECT_TRUE(PointerDispatcher::IsPointerOverUI());
  button->SetActive(false);
  // No step is run after the object is switched off, so the answer must come from the present
  // state of the scene and not from the hover stored in the last frame.
  EXPECT_FALSE(PointerDispatcher::IsPointerOverUI());
  button->SetActive(true);
  engine.input().QueuePointerMove({800, 800});
  engine.Step();
  EXPECT_FALSE(PointerDispatcher::IsPointerOverUI());
}

TEST_F(PointerTest, ClickByPathPressesTheButtonWhateverCoversIt) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeButton("Play", canvas, At(300, 300));
  // Cover is the later sibling and spans -100 to 700, so a tap at (300, 300) would hit it; Click
  // goes straight to the given object without a raycast.
  MakeImage("Cover", canvas, At(300, 300, 800));
  EXPECT_TRUE(PointerDispatcher::Click(engine.FindByPath("Canvas/Play")));
  EXPECT_EQ(log, (std::vector<std::string>{"click Play"}));
  EXPECT_FALSE(PointerDispatcher::Click(engine.FindByPath("Canvas/Cover")));  // nothing there takes a click
  EXPECT_FALSE(PointerDispatcher::Click(nullptr));
  engine.FindByPath("Canvas/Play")->SetActive(false);
  EXPECT_FALSE(PointerDispatcher::Click(engine.FindByPath("Canvas/Play")));
  // The three refused calls returned false and also ran no listener.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PointerTest, ReceiverDestroyedBetweenPressAndReleaseIsSkipped) {
  GameObject* canvas = MakeCanvas("Canvas");
  Button* b = MakeButton("B", canvas, At(300, 300));
  engine.input().QueuePointerDown({300, 300});
  engine.Step();
  Destroy(b->gameObject());
  // Once the object is swept, b must not be used any more, so the rest of the test looks only at
  // the log.
  engine.Step();  // swept at the end of this frame
  engine.input().QueuePointerUp({300, 300});
  // The dispatcher remembered the button from the press; on release it has to notice that the
  // object is gone and send nothing.
  engine.Step();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine::ui
