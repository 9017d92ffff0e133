// The frame model: go and stop / go and play, stretches and their things, the tick order, poll
// thresholds, clip pace and end actions, wiring, and taps.
#include <gtest/gtest.h>

#include "runtime/stage/Stage.h"

namespace morvane::stage {
namespace {

// cls is the key of an entry in Assets::classes, from which the clip takes its length, pace and
// end action. The box is the same for each clip because no test taps one.
ThingDef clip(const std::string& name, const std::string& cls) {
  ThingDef d;
  d.name = name;
  d.kind = Kind::Clip;
  d.cls = cls;
  d.box = {0, 0, 10, 10};
  return d;
}

ThingDef button(const std::string& name, Box box) {
  ThingDef d;
  d.name = name;
  d.kind = Kind::Button;
  d.box = box;
  return d;
}

// A timeline of 40 frames: "menu" stands at 5; "poll" is 10-20 with its loop label "lp" at 11.
Assets fixture() {
  // The "slow" and "loop" classes start as copies of "anim", so they keep its frames and end
  // action except where overridden: "slow" still has 30 frames and stops on the last. The "menu"
  // stretch covers frame 5 alone, so a timeline that plays on from it leaves the screen at once.
  Assets a;
  a.totalFrames = 40;
  a.labels = {{"menu", 5}, {"poll", 10}, {"lp", 11}, {"end", 40}};
  ClipClass anim;
  anim.name = "anim";
  anim.frames = 30;
  anim.end = EndAction::Stop;
  a.classes["anim"] = anim;
  ClipClass slow = anim;
  slow.name = "slow";
  slow.pace = 3;
  slow.labels = {{"late", 20}};
  a.classes["slow"] = slow;
  ClipClass loop = anim;
  loop.name = "loop";
  loop.frames = 4;
  loop.end = EndAction::Loop;
  a.classes["loop"] = loop;
  // The boxes overlap on purpose: btnGo spans 100 to 150 and btnTop 120 to 170 on both axes. A tap
  // at (125, 125) lies in both, one at (105, 105) in btnGo alone. List order matters, since the
  // later thing lies on top.
  Stretch menu{"menu", 5, 5, {button("btnGo", {100, 100, 50, 50}), button("btnTop", {120, 120, 50, 50})}};
  Stretch poll{"poll", 10, 20, {clip("mcAnim", "anim"), clip("mcSlow", "slow"), clip("mcLoop", "loop")}};
  Stretch end{"end", 40, 40, {}};
  a.stretches = {menu, poll, end};
  return a;
}

class StageTest : public ::testing::Test {
 protected:
  // Must stay declared before stage, which is constructed from it: members are initialised in
  // declaration order.
  Assets assets = fixture();
  Stage stage{assets};
};

TEST_F(StageTest, GoAndStopRunsTheStepAndStands) {
  int runs = 0;
  stage.registerStep(5, [&] { ++runs; });
  stage.gotoAndStop("menu");
  // The step has run inside gotoAndStop, before the first tick, and the ticks below must not run
  // it again.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(stage.screen(), "menu");
  stage.tick();
  stage.tick();
  EXPECT_EQ(stage.currentFrame(), 5);
  EXPECT_EQ(runs, 1);
}

TEST_F(StageTest, AStepThatStopsMakesGoAndPlayStandToo) {
  // The step runs inside gotoAndPlay, so its stop() has to win over the play request that
  // triggered it; otherwise the tick would move on to 6.
  stage.registerStep(5, [&] { stage.stop(); });
  stage.gotoAndPlay("menu");
  stage.tick();
  EXPECT_EQ(stage.currentFrame(), 5);
}

TEST_F(StageTest, PlayingRunsEveryFrameStepAndStandsAtTheLastFrame) {
  std::vector<int> seen;
  // f is captured by value because the steps run after the loop variable is gone.
  for (int f = 36; f <= 40; ++f) stage.registerStep(f, [&seen, f] { seen.push_back(f); });
  stage.gotoAndPlay(36);
  // The jump itself runs step 36 and four ticks reach 40. The other six must neither repeat step
  // 40 nor wrap round.
  for (int i = 0; i < 10; ++i) stage.tick();
  EXPECT_EQ(seen, (std::vector<int>{36, 37, 38, 39, 40}));
  EXPECT_EQ(stage.currentFrame(), 40);
  EXPECT_FALSE(stage.playing());
}

TEST_F(StageTest, UnknownLabelChangesNothing) {
  std::string said;
  stage.setDiagnostics([&](const std::string& m) { said = m; });
  stage.gotoAndStop("menu");
  stage.gotoAndStop("nowhere");
  EXPECT_EQ(stage.currentFrame(), 5);
  EXPECT_NE(said.find("nowhere"), std::string::npos);
}

TEST_F(StageTest, EnteringAScreenPlacesItsThingsAnewAndALoopJumpKeepsThem) {
  int setups = 0;
  stage.registerStep(10, [&] { ++setups; });
  stage.registerStep(20, [&] { stage.gotoAndPlay("lp"); });
  stage.gotoAndPlay("poll");
  // Ten ticks lead from 10 to 20, where the step jumps to 11; nine more reach 20 again. The clip
  // gains one frame a tick, 1 + 25 = 26, which stays below its 30 frames, so its end action does
  // not blur the result.
  for (int i = 0; i < 25; ++i) stage.tick();  // two loop passes
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(stage.find("mcAnim")->currentFrame(), 26) << "the clip ran on through the loop jumps";
  stage.gotoAndStop("menu");
  EXPECT_EQ(stage.find("mcAnim"), nullptr);
  stage.gotoAndPlay("poll");
  EXPECT_EQ(stage.find("mcAnim")->currentFrame(), 1);
  EXPECT_EQ(setups, 2);
}

// Clips advance before the timeline, so a poll on frame N sees the clip's frame of this tick.
TEST_F(StageTest, ClipsAdvanceBeforeTheTimelineInATick) {
  std::vector<int> polled;
  stage.registerStep(12, [&] { polled.push_back(stage.find("mcAnim")->currentFrame()); });
  stage.gotoAndPlay("poll");  // frame 10, clip at 1
  stage.tick();               // clip 2, timeline 11
  stage.tick();               // clip 3, timeline 12
  EXPECT_EQ(polled, std::vector<int>{3});
}

// A strict threshold polled once a pass fires at the first pass after the clip passed it, once.
TEST_F(StageTest, PollThresholdFiresOnceAtTheNextPass) {
  int fired = 0, passes = 0, clipFrameAtFire = 0;
  bool guard = false;
  // The reset sits on frame 10, just before "lp" at 11, so the loop skips it. The clip stays above
  // 13 once past it, so a reset on a looped frame would let the poll fire again on later passes.
  stage.registerStep(10, [&] { guard = false; });
  stage.registerStep(15, [&] {
    ++passes;
    int f = stage.find("mcAnim")->currentFrame();
    if (f > 13 && !guard) {
      guard = true;
      ++fired;
      clipFrameAtFire = f;
    }
  });
  stage.registerStep(20, [&] { stage.gotoAndPlay("lp"); });
  stage.gotoAndPlay("poll");
  for (int i = 0; i < 60; ++i) stage.tick();
  EXPECT_EQ(fired, 1);
  EXPECT_GT(passes, 3);
  // Passes see the clip at frames 6, 15, 24, ...: it passes 13 between the first two.
  EXPECT_EQ(clipFrameAtFire, 15);
}

TEST_F(StageTest, ClipPaceEndActionsAndLabels) {
  stage.gotoAndStop("poll");
  // These references stay usable because the timeline stands on frame 10 and the things are not
  // placed anew. Stopping the timeline does not stop the clips, which go on advancing with each
  // tick.
  Thing& slow = *stage.find("mcSlow");
  Thing& anim = *stage.find("mcAnim");
  Thing& loop = *stage.find("mcLoop");
  for (int i = 0; i < 9; ++i) stage.tick();
  EXPECT_EQ(slow.currentFrame(), 4) << "pace 3: one frame every three ticks";
  // After 49 ticks in all, "anim" has long reached frame 30, which takes 29 ticks, while "loop"
  // has wrapped many times.
  for (int i = 0; i < 40; ++i) stage.tick();
  EXPECT_EQ(anim.currentFrame(), 30);
  EXPECT_FALSE(anim.playing()) << "an end action of stop holds the last frame";
  EXPECT_GE(loop.currentFrame(), 1);
  EXPECT_LE(loop.currentFrame(), 4);
  EXPECT_TRUE(loop.playing());
  slow.gotoAndPlay("late");
  EXPECT_EQ(slow.currentFrame(), 20);
  slow.gotoAndStop("no such label");
  EXPECT_EQ(slow.currentFrame(), 20);
}

TEST_F(StageTest, AClipStepThatMovesTheTimelineIsTheTimelinesMoveForTheTick) {
  // Clip steps are registered by class name, not by the name of a thing, and run when a clip of
  // that class reaches the frame.
  stage.registerClipStep("anim", 3, [&](Thing&) { stage.gotoAndPlay("menu"); });
  int menuRuns = 0;
  stage.registerStep(5, [&] { ++menuRuns; });
  stage.gotoAndPlay("poll");
  stage.tick();
  stage.tick();  // the clip reaches 3 and sends the timeline to "menu" (which plays)
  // The jump stands in for the timeline's own advance in this tick. If the timeline also advanced
  // after the clip's jump, it would already be at 6 here.
  EXPECT_EQ(stage.currentFrame(), 5);
  EXPECT_EQ(menuRuns, 1);
  stage.tick();
  EXPECT_EQ(stage.currentFrame(), 6);
}

TEST_F(StageTest, WiringTwiceHasNoFurtherEffectAndTapsHitTheTopmostButtonInView) {
  stage.gotoAndStop("menu");
  int go = 0, top = 0;
  Thing& btnGo = *stage.find("btnGo");
  // The key identifies the wiring, so repeating "go" must leave one handler; three would make the
  // count 3 after a single tap.
  for (int i = 0; i < 3; ++i) btnGo.wire("go", [&] { ++go; });
  stage.find("btnTop")->wire("top", [&] { ++top; });
  EXPECT_TRUE(stage.tapAt(125, 125));
  EXPECT_EQ(top, 1) << "the later thing lies on top";
  EXPECT_TRUE(stage.tapAt(105, 105));
  EXPECT_EQ(go, 1);
  btnGo.setInView(false);
  EXPECT_FALSE(btnGo.inView());
  EXPECT_FALSE(stage.tapAt(105, 105));
  btnGo.setInView(true);
  EXPECT_TRUE(stage.tapAt(105, 105));
  EXPECT_EQ(go, 2);
}

TEST_F(StageTest, AHandlerThatLeavesTheScreenEndsThePress) {
  stage.gotoAndStop("menu");
  int second = 0;
  // Both handlers belong to the same press and "leave" is wired first. Its jump takes btnGo off
  // the screen, so "after" must not run.
  stage.find("btnGo")->wire("leave", [&] { stage.gotoAndStop("end"); });
  stage.find("btnGo")->wire("after", [&] { ++second; });
  stage.tapAt(105, 105);
  EXPECT_EQ(stage.screen(), "end");
  EXPECT_EQ(second, 0);
}

TEST_F(StageTest, MissingThingsNeverCrash) {
  stage.gotoAndStop("menu");
  Thing& ghost = stage.at("nothing.here");
  ghost.setText("x");
  ghost.gotoAndPlay(3);
  ghost.wire("k", [] {});
  EXPECT_FALSE(ghost.inView());
  // A stand-in handed out for one miss stays valid through the next (under ASan this would fault).
  Thing& again = stage.at("nor.here");
  EXPECT_EQ(ghost.def().box.x, 0);
  EXPECT_EQ(again.text(), "") << "each miss starts clean";
}

TEST(Utf8, InputLimitCountsCharactersNotBytes) {
  Assets a;
  ThingDef d;
  d.kind = Kind::Input;
  d.maxChars = 3;
  Thing field(d, a, nullptr, nullptr);
  // Four characters in six bytes. The limit of 3 keeps three characters in five bytes, where a
  // limit on bytes would have stopped after the "t".
  field.setText("\xC3\xA9t\xC3\xA9s");  // "étés"
  EXPECT_EQ(field.text(), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(utf8Length(field.text()), 3u);
}

}  // namespace
}  // namespace morvane::stage
