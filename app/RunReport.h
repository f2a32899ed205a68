#pragma once
// The summary of one run of the game that --report writes at exit: how many frames ran, the game
// and wall seconds they took, and each level played with its outcome.

#include "app/FrameTimes.h"
#include "engine/render/RenderStats.h"
#include "game/Main.h"

#include <cstdint>
#include <string>
#include <vector>

struct RunReport {
  int64_t frames = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
  std::vector<Main::LevelResult> levels;
  const FrameTimes* frameTimes = nullptr;
  const engine::RenderStats* render = nullptr;  // the last frame drawn (windowed runs)

  // {"frames":..,"gameSeconds":..,"wallSeconds":..,
  //  "frameMs":{"frames","mean","median","p90","max","cpuPerFrame"} (the work of each frame after the
//  first 30; cpuPerFrame the processor time of all threads per frame),
//  "render":{"width","height","msaaSamples","shadowCascades","drawCalls","triangles"} (last frame),
  //  "levels":[{"name","sequence","result","time","coins","progress","skin"}]}
  // with sequence "normal" or "long", result "cleared", "failed" or "left" (a retry or a move),
  // progress the share of the course reached at the end (1 when cleared) and skin the skin id flown.
  std::string ToJson() const;
};
