/*
 * Checks coroutine sequences that a component starts and the engine resumes frame by frame.
 * Starting one runs its body at once up to the first wait; later steps advance time by a fixed 0.1
 * s and resume the runs whose wait is over. The bodies record frame numbers, ticks or text, which
 * the tests compare with the expected schedule. A handle tells whether a run is alive and can stop
 * it; deactivating or destroying the owner ends it too.
 */
#include "engine/core/sequence.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

EngineOptions Fixed(double dt) {
  EngineOptions o;
  o.fixedDeltaTime = dt;
  return o;
}

class Runner : public Component {
 public:
  // Frame numbers in the order the waits ended, which can differ from the order the sequences were
  // started.
  std::vector<uint64_t> marks;
  Sequence WaitThenMark(double seconds) {
    co_await Wait(seconds);
    marks.push_back(Time::frameCount());
  }
  Sequence RealtimeThenMark(double seconds) {
    co_await WaitRealtime(seconds);
    marks.push_back(Time::frameCount());
  }
  // Ticks before its first wait, so starting it counts as one tick: a start and three frames give
  // 4. It never finishes by itself.
  Sequence Forever(int* ticks) {
    for (;;) {
      ++*ticks;
      co_await NextFrame();
    }
  }
  Sequence Inner(std::vector<int>* order) {
    order->push_back(1);
    co_await Wait(0.2);
    order->push_back(2);
  }
  Sequence Outer(std::vector<int>* order) {
    order->push_back(0);
    co_await Inner(order);
    order->push_back(3);
  }
};

Runner* MakeRunner(const char* name = "runner") { return GameObject::Create(name)->AddComponent<Runner>(); }

TEST(Sequence, QuarterSecondWaitAtTenthSecondFramesResumesOnTheFourthFrame) {
  Engine engine(Fixed(0.1));
  struct StartsInUpdate : Runner {
    void Update() override {
      // The frame count is 0 only during the first Step, so later updates start no further runs.
      if (Time::frameCount() == 0) StartSequence(WaitThenMark(0.25));
    }
  };
  auto* r = GameObject::Create("r")->AddComponent<StartsInUpdate>();
  // Started in frame 0 (the first frame); frames 1, 2, 3 follow at 0.1 s each.
  engine.Step();  // frame 0
  engine.Step();  // frame 1: 0.1
  engine.Step();  // frame 2: 0.2
  EXPECT_TRUE(r->marks.empty());
  engine.Step();  // frame 3: 0.3 reaches 0.25
  ASSERT_EQ(r->marks.size(), 1u);
  EXPECT_EQ(r->marks[0], 3u);
}

TEST(Sequence, StartedBetweenFramesTheNextFrameCounts) {
  Engine engine(Fixed(0.1));
  Runner* r = MakeRunner();
  r->StartSequence(r->WaitThenMark(0.25));  // at time 0, before any frame
  engine.RunFrames(2);                      // times 0.1, 0.2
  EXPECT_TRUE(r->marks.empty());
  engine.Step();  // time 0.3 reaches 0.25
  ASSERT_EQ(r->marks.size(), 1u);
  // One frame earlier than in the test above: the first Step already moves time from 0 to 0.1, so
  // frame 0 counts towards the wait.
  EXPECT_EQ(r->marks[0], 2u);
}

TEST(Sequence, RunsAtOnceUpToItsFirstWait) {
  Engine engine(Fixed(0.1));
  Runner* r = MakeRunner();
  std::vector<int> order;
  r->StartSequence(r->Outer(&order));
  EXPECT_EQ(order, (std::vector<int>{0, 1}));
  engine.RunFrames(3);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Sequence, GameTimeFollowsTimeScaleRealTimeDoesNot) {
  Engine engine(Fixed(0.1));
  Runner* r = MakeRunner();
  Time::SetTimeScale(0.5f);
  r->StartSequence(r->WaitThenMark(0.5));
  r->StartSequence(r->RealtimeThenMark(0.5));
  // Twenty frames make 2.0 s of real time and, at 0.05 s each, 1.0 s of game time. The realtime
  // run starts second but ends first, so its mark is at index 0.
  engine.RunFrames(20);
  ASSERT_EQ(r->marks.size(), 2u);
  EXPECT_EQ(r->marks[0], 4u);  // real 0.5 s: frames 0..4
  EXPECT_EQ(r->marks[1], 9u);  // game 0.5 s at half speed: frames 0..9
  EXPECT_NEAR(engine.time(), 1.0, 1e-6);
  EXPECT_NEAR(engine.unscaledTime(), 2.0, 1e-6);
}

TEST(Sequence, PausedTimeScaleHoldsGameWaits) {
  Engine engine(Fixed(0.1));
  Runner* r = MakeRunner();
  Time::SetTimeScale(0);
  r->StartSequence(r->WaitThenMark(0.1));
  engine.RunFrames(10);
  EXPECT_TRUE(r->marks.empty());
  Time::SetTimeScale(1);
  // The ten paused frames added no game time, so the whole 0.1 s is still to be waited.
  engine.RunFrames(2);
  EXPECT_EQ(r->marks.size(), 1u);
}

TEST(Sequence, StopAndSlotRestartNeverDouble) {
  Engine engine(Fixed(0.1));
  Runner* r = MakeRunner();
  int ticks = 0;
  SequenceHandle h = r->StartSequence(r->Forever(&ticks));
  EXPECT_TRUE(h.IsRunning());
  engine.RunFrames(3);
  EXPECT_EQ(ticks, 4);
  h.Stop();
  EXPECT_FALSE(h.IsRunning());
  engine.RunFrames(3);
  EXPECT_EQ(ticks, 4);

  SequenceSlot slot;
  int slotTicks = 0;
  slot.Start(*r, r->Forever(&slotTicks));
  slot.Start(*r, r->Forever(&slotTicks));  // replaces the first run
  engine.RunFrames(2);
  EXPECT_EQ(slotTicks, 2 + 2);  // two starts ran their first step, then only the second one ticked
  // The run stopped through its handle and the one replaced in the slot must both be gone from the
  // engine's count.
  EXPECT_EQ(engine.liveSequenceCount(), 1u);
}

TEST(Sequence, DiesWithItsOwnerAndWithDeactivation) {
  Engine engine(Fixed(0.1));
  Runner* r = MakeRunner();
  int ticks = 0;
  SequenceHandle h = r->StartSequence(r->Forever(&ticks));
  // Deactivation ends the run at once, whereas the destruction below is checked after a Step
  // because it is deferred to the end of the frame.
  r->gameObject()->SetActive(false);
  EXPECT_FALSE(h.IsRunning());

  r->gameObject()->SetActive(true);
  h = r->StartSequence(r->Forever(&ticks));
  Destroy(r->gameObject());
  engine.Step();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine.liveSequenceCount(), 0u);
}

TEST(Sequence, RefusedOnInactiveObject) {
  Engine engine(Fixed(0.1));
  Runner* r = MakeRunner();
  r->gameObject()->SetActive(false);
  LogCapture log;
  SequenceHandle h = r->StartSequence(r->WaitThenMark(0.1));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.AnyLineHas("inactive"));
}

TEST(Sequence, StoppingItselfWhileRunningIsSafe) {
  Engine engine(Fixed(0.1));
  struct SelfStopper : Component {
    SequenceHandle self;
    int after = 0;
    Sequence Run() {
      co_await NextFrame();
      // Stop is called from inside the running body, which carries on to its next co_await and
      // must not be resumed from there.
      self.Stop();
      co_await NextFrame();
      ++after;  // never reached
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
  // The handle is stored only once StartSequence returns. The wait at the top of Run keeps the
  // body from using it before then.
  s->self = s->StartSequence(s->Run());
  engine.RunFrames(4);
  EXPECT_FALSE(s->self.IsRunning());
  EXPECT_EQ(s->after, 0);
}

TEST(Sequence, WaitUntilWaitForAndEndOfFrame) {
  Engine engine(Fixed(0.1));
  struct Waiter : Component {
    bool flag = false;
    std::vector<std::string> log;
    Sequence Child() {
      co_await Wait(0.3);
      log.push_back("child");
    }
    Sequence UntilFlag() {
      co_await WaitUntil([this] { return flag; });
      log.push_back("flag");
    }
    Sequence ForOther(SequenceHandle h) {
      co_await WaitFor(h);
      log.push_back("other");
    }
    Sequence AtEnd() {
      co_await EndOfFrame();
      log.push_back("end:" + std::to_string(Time::frameCount()));
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  SequenceHandle child = w->StartSequence(w->Child());
  w->StartSequence(w->ForOther(child));
  w->StartSequence(w->UntilFlag());
  w->StartSequence(w->AtEnd());
  engine.Step();
  EXPECT_EQ(w->log, (std::vector<std::string>{"end:0"}));
  w->flag = true;
  // Time goes from 0.1 to 0.4, which covers the child's 0.3 s. The flag is already set, so "flag"
  // comes first, and "other" can only follow the end of "child".
  engine.RunFrames(3);
  EXPECT_EQ(w->log, (std::vector<std::string>{"end:0", "flag", "child", "other"}));
}

}  // namespace
}  // namespace engine
