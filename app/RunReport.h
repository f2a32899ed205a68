#pragma once
// The summary of one run of the game that --report writes at exit: how many frames ran, the game
// and wall seconds they took, how long the frames' work took (the first frame, which starts the
// game up, and of the others the median, 99th percentile and worst, in milliseconds: headless and
// unpaced that is all game work, level changes included), the seconds
// spent in the physics engine's own step, and each level played with its outcome.

#include "engine/render/RenderStats.h"
#include "game/Main.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunReport {
  int64_t frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  double physicsStepSeconds = 0;
  std::vector<float> frameMs;  // each frame's work
  std::vector<size_t> levelChangeFrames;  // the frames (indices into frameMs) of level changes
  std::vector<Main::LevelResult> levels;
  double cpuMsPerFrame = 0;
  std::optional<engine::RenderStats> render;  // the last frame drawn (windowed runs)

  // {"frames":..,"gameSeconds":..,"wallSeconds":..,"physicsStepSeconds":..,
  //  "firstFrameMs":..,"frameMs":{"median","p99","worst"},"levelChangeMs":{"frames","worst"},
  //  "cpuMsPerFrame":.. (the processor time of all the process's threads per frame, from the 31st
  //  frame on: the work itself, which other programs on a busy machine stretch far less than the
  //  wall time), "render":{"width","height","msaaSamples","shadowCascades","drawCalls","triangles"}
  //  (the last frame drawn, windowed runs; msaaSamples those the GPU gave),
  //  "levels":[{"name","sequence","result","time","coins","progress","skin"}]}
  // with sequence "normal" or "long", result "cleared", "failed" or "left" (a retry or a move),
  // progress the share of the course reached at the end (1 when cleared) and skin the skin id flown.
  std::string ToJson() const;
};
