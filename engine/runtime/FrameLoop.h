#pragma once
// One frame, in the order the game relies on:
//   1. poll window and input events;
//   2. fixed steps: while the accumulated scaled time holds a fixed step, every enabled
//      component's physics-step callback (the physics world moves only when the game steps it),
//      with hooks before the first step (when there is one) and after the steps (every frame);
//   3. the UI event system;
//   4. frame callbacks, then routines, then after-frame callbacks;
//   5. end of frame: objects destroyed during the frame are removed;
//   6. render and present.
// Systems hook into stages 1, 2, 3 and 6; the host owns the loop and decides when to stop.

#include "engine/scene/Scene.h"

#include <functional>
#include <vector>

namespace engine {

class FrameLoop {
 public:
  enum class Stage { PollEvents, BeforeFixedSteps, AfterFixedSteps, UiEvents, Render };
  using Hook = std::function<void()>;

  explicit FrameLoop(Scene& scene) : scene_(scene) {}

  // Returns an id for RemoveHook. Hooks of a stage run in the order they were added.
  int AddHook(Stage stage, Hook hook);
  void RemoveHook(int id);

  // Runs one frame that took `measuredSeconds` of wall time (ignored under a fixed frame time).
  void RunFrame(float measuredSeconds);
  int FixedStepsLastFrame() const { return fixedStepsLastFrame_; }
  // How far this frame lies between the last fixed step and the next, 0..1 (for interpolation).
  float StepFraction() const { return stepFraction_; }
  Scene& GetScene() { return scene_; }

 private:
  void RunHooks(Stage stage);
  struct Entry {
    int id;
    Stage stage;
    Hook hook;
  };
  Scene& scene_;
  std::vector<Entry> hooks_;
  int nextId_ = 1;
  double accumulator_ = 0;
  int fixedStepsLastFrame_ = 0;
  float stepFraction_ = 0;
};

}  // namespace engine
