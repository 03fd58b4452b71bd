/*
 * Checks how an animation state moves time along its numbered tracks, starts queued entries, tells
 * listeners about events and completions, and poses a skeleton. The fixture loads a small rig and
 * writes notices to one log, so a test can compare what was told and in which order. Updating
 * advances time and fires notices; the pose reaches the skeleton only through a separate apply, so
 * tests apply before they read a bone or slot. Track entries are handles that can outlive what
 * they refer to, and several tests check that a stale one reads as invalid.
 */
#include "engine/anim/animation_state.h"

#include "rig_fixture.h"

#include "engine/anim/skeleton.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::AnimationState;
using engine::EventData;
using engine::Skeleton;
using engine::TrackEntry;

// GoogleTest builds a new fixture for each test, so tracks, listeners and log lines do not carry
// over from one test to the next. Cases looped inside a single test do share them.
class AnimState : public ::testing::Test {
 protected:
  AnimState() : data_(anim_test::LoadRig()), skeleton_(*data_), state_(*data_) {
    state_.AddEventListener("", [this](TrackEntry e, const EventData& ev) {
      log_.push_back(std::string(e.AnimationName()) + ":" + ev.name);
    });
    state_.AddCompleteListener(
        [this](TrackEntry e) { log_.push_back(std::string(e.AnimationName()) + ":done"); });
  }

  // Advances in equal steps, as frames do.
  void Run(float seconds, float step) {
    // Steps are whole, so the total is rounded up: Run(1, 0.3f) makes four updates, 1.2 s in all.
    // The small tolerance is there so that rounding in the summed time does not add a step at the
    // very end.
    for (float t = 0; t + 1e-6f < seconds; t += step) state_.Update(step);
  }
  float BodyRotation() {
    // Applies first, so the value read belongs to the present track times; the skeleton's earlier
    // pose is overwritten on the way.
    state_.Apply(skeleton_);
    return skeleton_.FindBone("body")->rotation;
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), line));
  }

  // Must stay declared before skeleton_ and state_: members are initialised in declaration order,
  // and both are built from *data_. They are also destroyed before it.
  std::unique_ptr<engine::SkeletonData> data_;
  Skeleton skeleton_;
  AnimationState state_;
  // Events and completions share this one list, which lets a test check their order relative to
  // each other.
  std::vector<std::string> log_;
};

TEST_F(AnimState, QueuedEntryFollowsOnCompletionCarryingTheOvershoot) {
  state_.SetAnimation(1, "turn", false);
  state_.AddAnimation(1, "loop", true, 0);
  state_.Update(0.9f);
  EXPECT_EQ(state_.CurrentAnimationName(1), "turn");
  state_.Update(0.2f);
  EXPECT_EQ(state_.CurrentAnimationName(1), "loop");
  // The updates add up to 1.1 s and "turn" lasts 1 s, so the 0.1 s left over goes to the next
  // entry. Dropping it would make a chain of animations lag by part of a frame at each link.
  EXPECT_NEAR(state_.GetCurrent(1).TrackTime(), 0.1f, 1e-5f);
  EXPECT_EQ(Count("turn:done"), 1);
}

TEST_F(AnimState, QueuedEntryWithDelayStartsThatFarIntoThePreviousOne) {
  state_.SetAnimation(0, "turn", false);
  // A positive delay counts from the start of the previous entry: 0.3 + 0.2 = 0.5 s, which is 0.1
  // s past the 0.4 s mark.
  const TrackEntry queued = state_.AddAnimation(0, "short", false, 0.4f);
  EXPECT_FLOAT_EQ(queued.Delay(), 0.4f);
  state_.Update(0.3f);
  EXPECT_EQ(state_.CurrentAnimationName(0), "turn");
  state_.Update(0.2f);
  EXPECT_EQ(state_.CurrentAnimationName(0), "short");
  EXPECT_NEAR(state_.GetCurrent(0).TrackTime(), 0.1f, 1e-5f);
  EXPECT_EQ(Count("turn:done"), 0) << "cut short before its end";
}

TEST_F(AnimState, QueuedAfterALoopStartsAtTheEndOfThePresentPass) {
  state_.SetAnimation(0, "loop", true);
  state_.Update(0.7f);  // second pass, 0.2 in
  // With a delay of 0 the switch waits for the end of the pass now running. The loop lasts 0.5 s
  // and stands at 0.7, so that end is at 1.0; the updates then reach 0.95 and 1.05, leaving 0.05 s
  // for "turn".
  state_.AddAnimation(0, "turn", false, 0);
  state_.Update(0.25f);
  EXPECT_EQ(state_.CurrentAnimationName(0), "loop");
  state_.Update(0.1f);  // passes 1.0
  EXPECT_EQ(state_.CurrentAnimationName(0), "turn");
  EXPECT_NEAR(state_.GetCurrent(0).TrackTime(), 0.05f, 1e-5f);
}

TEST_F(AnimState, AddOnEmptyTrackWaitsForItsDelay) {
  const TrackEntry e = state_.AddAnimation(0, "turn", false, 0.5f);
  state_.Update(0.25f);
  EXPECT_FLOAT_EQ(BodyRotation(), 0) << "rest pose while the delay runs";
  state_.Update(0.5f);
  // 0.75 s have passed and 0.5 of them were delay, so the entry is 0.25 s in. "turn" covers 90
  // degrees in its 1 s, hence 22.5.
  EXPECT_NEAR(e.TrackTime(), 0.25f, 1e-5f);
  EXPECT_NEAR(BodyRotation(), 22.5f, 1e-3f);
}

TEST_F(AnimState, TimeScaleThreeTriplesThePace) {
  struct Case {
    float global, entry;
  };
  // The two scales multiply: 1.5 * 2 gives the same triple pace as 3 * 1, so 0.1 s counts as 0.3 s
  // and 27 degrees.
  for (const Case c : {Case{3, 1}, Case{1, 3}, Case{1.5f, 2}}) {
    SCOPED_TRACE(testing::Message() << "global " << c.global << " entry " << c.entry);
    state_.timeScale = c.global;
    TrackEntry e = state_.SetAnimation(0, "turn", false);
    e.SetTimeScale(c.entry);
    state_.Update(0.1f);
    EXPECT_NEAR(e.TrackTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(BodyRotation(), 27.0f, 1e-3f);
    state_.Update(0.25f);
    // The handle still answers after the end because nothing is queued behind it; an entry with a
    // successor is released instead.
    EXPECT_TRUE(e.IsComplete()) << "a 1 s animation is over after 0.35 s at triple pace";
  }
}

TEST_F(AnimState, FrozenEntryHoldsItsPose) {
  TrackEntry e = state_.SetAnimation(0, "turn", true);
  e.SetTrackTime(0.5f);
  e.SetTimeScale(0);
  Run(2, 0.1f);
  EXPECT_NEAR(BodyRotation(), 45, 1e-3f);
  EXPECT_TRUE(log_.empty());
}

TEST_F(AnimState, EventsFireOncePerPassAtTheirTime) {
  state_.SetAnimation(0, "turn", false);
  state_.Update(0.2f);
  EXPECT_TRUE(log_.empty());
  state_.Update(0.1f);
  EXPECT_EQ(log_, (std::vector<std::string>{"turn:couch"}));
  Run(2, 1 / 60.0f);
  // The run goes on well past the end, so a finished entry that told its completion again would
  // show up here.
  EXPECT_EQ(log_, (std::vector<std::string>{"turn:couch", "turn:fail", "turn:done"}));
}

TEST_F(AnimState, LargeStepFiresEveryEventPassedInOrder) {
  state_.SetAnimation(0, "turn", false);
  state_.Update(0.9f);
  EXPECT_EQ(log_, (std::vector<std::string>{"turn:couch", "turn:fail"}));
  state_.Update(5);
  EXPECT_EQ(log_, (std::vector<std::string>{"turn:couch", "turn:fail", "turn:done"}));
}

TEST_F(AnimState, LoopFiresEventsAndCompletionEachPass) {
  // The loop lasts 0.5 s with its event at 0.1 s; 1.55 s covers 0.1, 0.6 and 1.1.
  struct Case {
    const char* how;
    float step;
  };
  // Both ways of spending 1.55 s must tell the same: passes end at 0.5, 1.0 and 1.5, and the
  // fourth event, at 1.6, is not reached. A single jump therefore has to go through each pass it
  // skips over.
  for (const Case c : {Case{"frames", 1 / 60.0f}, Case{"one jump", 1.55f}}) {
    SCOPED_TRACE(c.how);
    log_.clear();
    state_.SetAnimation(0, "loop", true);
    if (c.step >= 1) {
      state_.Update(c.step);
    } else {
      Run(1.55f, c.step);
    }
    EXPECT_EQ(Count("loop:couch"), 3);
    EXPECT_EQ(Count("loop:done"), 3);
  }
}

TEST_F(AnimState, EventAtTheEndFiresOnceWhenTheEndIsReachedExactly) {
  state_.SetAnimation(0, "end_sting", false);
  // Quarters add up without rounding in binary, so the track time can land exactly on the end. An
  // event at that very time could be missed by the step that arrives there or repeated by the
  // following one.
  state_.Update(0.25f);
  state_.Update(0.25f);
  state_.Update(0.25f);
  EXPECT_EQ(log_, (std::vector<std::string>{"end_sting:fail", "end_sting:done"}));
}

TEST_F(AnimState, NamedListenerSeesOnlyItsEventWithItsValues) {
  std::vector<int> values;
  state_.AddEventListener("fail", [&](TrackEntry, const EventData& ev) {
    values.push_back(ev.intValue);
    EXPECT_EQ(ev.stringValue, "sting");
  });
  state_.SetAnimation(0, "turn", false);
  state_.Update(1);
  EXPECT_EQ(values, std::vector<int>{3});
}

TEST_F(AnimState, EntryListenersFollowTheirEntryOnly) {
  int turnDone = 0, loopEvents = 0;
  TrackEntry turn = state_.SetAnimation(0, "turn", false);
  turn.SetCompleteListener([&](TrackEntry) { ++turnDone; });
  TrackEntry loop = state_.AddAnimation(0, "loop", true, 0);
  // The listener is set while "loop" is still queued and has to be kept until the entry starts.
  loop.SetEventListener([&](TrackEntry, const EventData&) { ++loopEvents; });
  state_.Update(1.2f);  // turn ends; loop runs 0.2 s and passes its event once
  EXPECT_EQ(turnDone, 1);
  EXPECT_EQ(loopEvents, 1);
  EXPECT_FALSE(turn.IsValid()) << "a finished entry is released after its notices";
}

TEST_F(AnimState, TrackTimeSetAndAppliedAtOnceShowsWithoutEvents) {
  TrackEntry e = state_.SetAnimation(0, "turn", false);
  e.SetTrackTime(0.5f);
  // The test reads world positions next, so this call has to bring those up to date as well as the
  // local values.
  state_.ApplyAtOnce(skeleton_);
  const engine::Bone* head = skeleton_.FindBone("head");
  // body turned 45 degrees at (1, 0); the head sits 2 units along the body's x axis.
  EXPECT_NEAR(head->world.x, 1 + 2 * std::cos(45 * engine::kDeg2Rad), 1e-4f);
  EXPECT_NEAR(head->world.y, 2 * std::sin(45 * engine::kDeg2Rad), 1e-4f);
  EXPECT_TRUE(log_.empty()) << "setting the time must not fire what lies before it";
  state_.Update(0.3f);
  // Going from 0.5 to 0.8 passes only "fail"; "couch" lies before 0.5 and is not made up for.
  EXPECT_EQ(log_, (std::vector<std::string>{"turn:fail"}));
}

TEST_F(AnimState, HigherTrackOverridesLowerOnSharedChannelsOnly) {
  state_.SetAnimation(0, "low", true);
  state_.SetAnimation(1, "high", true);
  state_.Apply(skeleton_);
  EXPECT_FLOAT_EQ(skeleton_.FindBone("body")->rotation, 45);
  EXPECT_FLOAT_EQ(skeleton_.FindBone("head")->position.y, 2)
      << "lower track keeps what the higher one leaves";
  EXPECT_EQ(skeleton_.FindSlot("head")->AttachmentName(), "head_closed");
  EXPECT_EQ(skeleton_.FindSlot("head")->color, engine::Color(0, 1, 0, 1));
  state_.SetEmptyAnimation(1);
  // The second apply must not build on the first: "low" does not set the slot, so without a return
  // to the rest pose "head_closed" would remain.
  state_.Apply(skeleton_);
  EXPECT_FLOAT_EQ(skeleton_.FindBone("body")->rotation, 10);
  EXPECT_EQ(skeleton_.FindSlot("head")->AttachmentName(), "head") << "slots fall back to the rest pose";
}

TEST_F(AnimState, SteppedKeyHoldsUntilTheNextKey) {
  TrackEntry e = state_.SetAnimation(0, "steps", false);
  e.SetTrackTime(0.99f);
  state_.Apply(skeleton_);
  EXPECT_FLOAT_EQ(skeleton_.FindBone("body")->position.x, 1);
  // A key counts from its own time onwards, so exactly 1 already gives the new value. At 0.99 a
  // blend between the keys would have left 1.
  e.SetTrackTime(1);
  state_.Apply(skeleton_);
  EXPECT_FLOAT_EQ(skeleton_.FindBone("body")->position.x, 5);
}

TEST_F(AnimState, ClearResetsPoseAndInvalidatesHandles) {
  TrackEntry a = state_.SetAnimation(0, "low", true);
  TrackEntry b = state_.AddAnimation(0, "turn", false, 0);
  TrackEntry c = state_.SetAnimation(1, "high", true);
  state_.Update(0.2f);
  state_.ClearTracks();
  state_.Apply(skeleton_);
  EXPECT_FLOAT_EQ(skeleton_.FindBone("body")->rotation, 0);
  EXPECT_FLOAT_EQ(skeleton_.FindBone("head")->position.y, 0);
  for (TrackEntry* e : {&a, &b, &c}) {
    EXPECT_FALSE(e->IsValid());
    EXPECT_EQ(e->AnimationName(), "");
    e->SetTrackTime(3);  // must do nothing, and touch no other entry
  }
  EXPECT_FALSE(state_.GetCurrent(0).IsValid());
  EXPECT_EQ(state_.CurrentAnimationName(1), "");
  // New entries reuse the freed storage; the old handles still read as gone.
  TrackEntry fresh = state_.SetAnimation(0, "turn", false);
  EXPECT_FALSE(a.IsValid());
  // Handles must differ even if both entries occupy the same storage, so comparing the place alone
  // is not enough.
  EXPECT_FALSE(a == fresh);
  EXPECT_FLOAT_EQ(fresh.TrackTime(), 0);
  state_.Update(1.5f);
  EXPECT_EQ(Count("low:done") + Count("high:done"), 0) << "cleared entries tell nothing";
}

TEST_F(AnimState, UnknownNamesFailSoftAndKeepTheTrack) {
  // Has to exist before the calls below, so that their warnings are captured.
  engine::LogCapture capture;
  state_.SetAnimation(1, "turn", true);
  EXPECT_FALSE(state_.SetAnimation(1, "no_such", false).IsValid());
  EXPECT_FALSE(state_.AddAnimation(1, "no_such", false, 0).IsValid());
  // The name is a known one here, so the track number alone causes the refusal, at both the
  // negative and the high end.
  EXPECT_FALSE(state_.SetAnimation(-1, "turn", false).IsValid());
  EXPECT_FALSE(state_.SetAnimation(1000, "turn", false).IsValid());
  EXPECT_EQ(state_.CurrentAnimationName(1), "turn");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                               "skeleton \"tiny\": no animation named \"no_such\" (track 1 left as it was)"));
  EXPECT_FALSE(state_.GetCurrent(7).IsValid());
  EXPECT_EQ(state_.CurrentAnimationName(-3), "");
}

TEST_F(AnimState, ListenersMayReplayClearAndListenFromInside) {
  int entryCalls = 0, added = 0;
  std::vector<bool> validSeen;
  state_.AddCompleteListener([&](TrackEntry e) {
    validSeen.push_back(e.IsValid());
    // When "short" completes, the entry's own listener has already replaced it. The stale handle
    // has an empty name, so this test is false and the new "turn" survives until its own
    // completion.
    if (e.AnimationName() == "turn") state_.ClearTrack(0);
  });
  TrackEntry first = state_.SetAnimation(0, "short", false);
  first.SetCompleteListener([&](TrackEntry) {
    ++entryCalls;
    // Replaces the very entry whose completion is being told, and adds a listener.
    state_.SetAnimation(0, "turn", false);
    state_.AddCompleteListener([&](TrackEntry) { ++added; });
  });
  state_.Update(0.6f);
  EXPECT_EQ(entryCalls, 1);
  EXPECT_EQ(validSeen, std::vector<bool>{false}) << "later listeners see the replaced entry as gone";
  EXPECT_EQ(state_.CurrentAnimationName(0), "turn");
  state_.Update(2);
  EXPECT_EQ(entryCalls, 1);
  // Two completions were told, and the listener added during the first heard just one of them.
  EXPECT_EQ(added, 1);
  EXPECT_EQ(validSeen, (std::vector<bool>{false, true}));
  EXPECT_EQ(state_.CurrentAnimationName(0), "");
}

TEST_F(AnimState, RemovedListenerIsNotCalled) {
  int calls = 0;
  const auto id = state_.AddEventListener("couch", [&](TrackEntry, const EventData&) { ++calls; });
  state_.SetAnimation(0, "loop", true);
  state_.Update(0.2f);
  state_.RemoveListener(id);
  // Time goes from 0.2 to 1.2 and passes the event at 0.6 and 1.1, so a listener still registered
  // would have brought the count to 3.
  state_.Update(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
