/*
 * Checks when coroutines resume, how they wait for each other and what ends them. Runner's
 * routines write to its log at each stage, often with the frame number, and the tests compare that
 * log after running a set number of frames. StartRoutine runs a routine up to its first wait
 * before returning; RunFrames then drives it in steps of 0.02 s. A handle tells whether a routine
 * is done, and the scene's routine list shows how many are still alive.
 */
#include "support/SceneFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

class Runner : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;

  // Chains a frame wait, a timed wait and a condition wait, so each must begin only after the one
  // before it has finished.
  Routine Waits() {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("frame " + std::to_string(Time::FrameCount()));
    co_await WaitForSeconds(0.1f);
    log.push_back("0.1s at frame " + std::to_string(Time::FrameCount()));
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag at frame " + std::to_string(Time::FrameCount()));
  }
  // Zero frames skips the loop, so the routine ends without ever suspending.
  Routine Child(std::string name, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log.push_back(name + " done");
  }
  Routine Parent() {
    co_await Child("inline", 0);  // ends at once: the parent does not wait a frame
    log.push_back("after inline");
    co_await Child("child", 2);
    log.push_back("after child at frame " + std::to_string(Time::FrameCount()));
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("bad table");
  }
  // Never ends by itself, so it leaves the scene's list only when something stops it.
  Routine Forever() {
    for (;;) co_await NextFrame();
  }
};

using RoutineTest = testing::SceneFixture;

TEST_F(RoutineTest, WaitsResumeInTheirFrames) {
  auto* r = scene.CreateObject("r")->AddComponent<Runner>();
  RoutineHandle h = r->StartRoutine(r->Waits());
  EXPECT_EQ(r->log, std::vector<std::string>{"begin"});  // runs at once up to its first wait
  RunFrames(1);
  EXPECT_EQ(r->log.back(), "frame 1");
  RunFrames(5);
  EXPECT_EQ(r->log.back(), "0.1s at frame 6");  // five steps of 0.02 s after frame 1
  RunFrames(3);
  EXPECT_FALSE(h.Done());
  r->flag = true;
  RunFrames(1);
  // Frames 1, 5 and 3 have passed with the flag down; the condition is met in the next one, frame
  // 10.
  EXPECT_EQ(r->log.back(), "flag at frame 10");
  EXPECT_TRUE(h.Done());
}

TEST_F(RoutineTest, ParentWaitsForChildAndResumesInTheSamePass) {
  auto* r = scene.CreateObject("r")->AddComponent<Runner>();
  r->StartRoutine(r->Parent());
  EXPECT_EQ(r->log, (std::vector<std::string>{"inline done", "after inline"}));
  // The child resumes in frames 1 and 2. The parent carries on within frame 2, since waiting for a
  // child costs no extra frame.
  RunFrames(2);
  EXPECT_EQ(r->log, (std::vector<std::string>{"inline done", "after inline", "child done", "after child at frame 2"}));
}

TEST_F(RoutineTest, WaitingForARoutineStartedElsewhere) {
  auto* a = scene.CreateObject("a")->AddComponent<Runner>();
  auto* b = scene.CreateObject("b")->AddComponent<Runner>();
  RoutineHandle first = a->StartRoutine(a->Child("first", 3));
  // The runner and handle are passed as parameters because a coroutine keeps its parameters in its
  // own frame, while captures would stay in the lambda object.
  auto waiter = [](Runner* self, RoutineHandle h) -> Routine {
    co_await h;
    self->log.push_back("saw end at frame " + std::to_string(Time::FrameCount()));
  };
  b->StartRoutine(waiter(b, first));
  RunFrames(3);
  EXPECT_EQ(b->log, std::vector<std::string>{"saw end at frame 3"});
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
  auto* r = scene.CreateObject("r")->AddComponent<Runner>();
  r->StartRoutine(r->Forever());
  r->StartRoutine(r->Forever());
  EXPECT_EQ(scene.Routines().CountOwnedBy(r), 2u);
  r->SetEnabled(false);  // disabling the component alone does not stop them
  EXPECT_EQ(scene.Routines().CountOwnedBy(r), 2u);
  // Deactivating the object ends both routines at once, with no frame in between.
  r->gameObject()->SetActive(false);
  EXPECT_EQ(scene.Routines().Count(), 0u);

  auto* s = scene.CreateObject("s")->AddComponent<Runner>();
  s->StartRoutine(s->Forever());
  Destroy(s->gameObject());
  // Destroy is deferred, so a frame has to end before the routine is gone.
  RunFrames(1);
  EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
  // Silences the expected exception on stderr; the capture still receives it. The setting is
  // static, so it is switched back before the checks.
  Log::SetStderrEnabled(false);
  LogCapture capture;
  auto* r = scene.CreateObject("r")->AddComponent<Runner>();
  RoutineHandle bad = r->StartRoutine(r->Throws());
  RoutineHandle good = r->StartRoutine(r->Child("good", 2));
  RunFrames(2);
  Log::SetStderrEnabled(true);
  EXPECT_TRUE(bad.Done());
  EXPECT_TRUE(capture.Contains(LogType::Exception, "bad table"));
  EXPECT_EQ(r->log, std::vector<std::string>{"good done"});
}

TEST_F(RoutineTest, WaitsForSecondsUseScaledTimeAndRealtimeDoesNot) {
  auto* r = scene.CreateObject("r")->AddComponent<Runner>();
  auto timed = [](Runner* self) -> Routine {
    co_await WaitForSeconds(0.1f);
    self->log.push_back("scaled " + std::to_string(Time::FrameCount()));
  };
  auto real = [](Runner* self) -> Routine {
    co_await WaitForSecondsRealtime(0.1f);
    self->log.push_back("real " + std::to_string(Time::FrameCount()));
  };
  Time::SetTimeScale(0.5f);
  r->StartRoutine(timed(r));
  r->StartRoutine(real(r));
  // At half scale a frame adds 0.02 s of real time but 0.01 s of scaled time, so 0.1 s takes 5
  // frames for one wait and 10 for the other.
  RunFrames(10);
  EXPECT_EQ(r->log, (std::vector<std::string>{"real 5", "scaled 10"}));
}

}  // namespace
}  // namespace engine
