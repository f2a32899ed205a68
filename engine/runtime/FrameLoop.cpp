/*
 * Runs one frame as a fixed sequence: queued log lines, events, clock, assets, fixed steps, then
 * the per-frame scene passes and rendering. Scaled frame time collects in accumulator_ and is
 * spent in whole fixed steps, with the rest carried to the next frame. The clock must begin its
 * frame before DeltaTime is read.
 */
#include "engine/runtime/FrameLoop.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

int FrameLoop::AddHook(Stage stage, Hook hook) {
  int id = nextId_++;
  hooks_.push_back({id, stage, std::move(hook)});
  return id;
}

void FrameLoop::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Entry& e) { return e.id == id; });
}

void FrameLoop::RunHooks(Stage stage) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].stage == stage) hooks_[i].hook();
}

void FrameLoop::RunFrame(float measuredSeconds) {
  Log::DeliverQueued();
  RunHooks(Stage::PollEvents);
  Time::BeginFrame(measuredSeconds);
  Assets::Update();

  // The fixed step is read as float, as the components see it, so a frame of exactly one step
  // runs exactly one.
  double step = static_cast<double>(Time::FixedDeltaTime());
  accumulator_ += static_cast<double>(Time::DeltaTime());
  fixedStepsLastFrame_ = 0;
  if (step > 0) {
    if (accumulator_ + 1e-9 >= step) RunHooks(Stage::BeforeFixedSteps);
    // With a step of 0.02 and 0.05 accumulated, two steps run, 0.01 remains and StepFraction
    // becomes 0.5.
    while (accumulator_ + 1e-9 >= step) {
      accumulator_ -= step;
      Time::BeginFixedStep();
      scene_.RunFixedUpdate();
      Time::EndFixedStep();
      ++fixedStepsLastFrame_;
    }
    // The 1e-9 tolerance can leave a tiny negative remainder.
    accumulator_ = std::max(0.0, accumulator_);
    stepFraction_ = static_cast<float>(std::clamp(accumulator_ / step, 0.0, 1.0));
  }
  RunHooks(Stage::AfterFixedSteps);

  RunHooks(Stage::UiEvents);
  scene_.RunUpdate();
  scene_.RunRoutines();
  scene_.RunLateUpdate();
  scene_.EndOfFrame();
  RunHooks(Stage::Render);
}

}  // namespace engine
