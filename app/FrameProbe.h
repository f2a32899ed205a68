#pragma once
// Watches what the player sees, frame by frame, for the look tests and the figures
// (--frame-stats): whether the horizon is on screen, how much of the top third of the frame is
// open sky, how much of the screen is sea, and the largest share of the frame that is one flat
// colour (a camera inside a solid shows one colour over most of the screen).
//
// Sky, sea and course are told apart geometrically: the camera's rays through a grid of screen
// points are cast against the physics world. A ray that meets nothing is sky, one whose first hit
// is the level's "Sea" is sea, anything else is course. The flat colour is read from the pixels
// as shown (interface included), counted in bins of 1/16 per channel.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class FrameProbe {
 public:
  enum class Phase { Wait, Flight, End };  // before the first touch, flying, after the level ended
  struct Sample {
    double time = 0;
    std::string level;
    Phase phase = Phase::Flight;
    bool horizon = false;
    float topSky = 0;  // share of the top third that is open sky
    float sea = 0;     // share of the frame that is sea
    float flat = 0;    // largest share of the frame in one colour bin
  };
  struct Summary {
    std::string level;
    int flightFrames = 0;
    float horizonShare = 0;  // of flight frames
    float topSkyMin = 1, topSkyMean = 0, seaMean = 0;  // over flight frames
    float flatWorst = 0;     // over every frame of the level
    double flatWorstTime = 0;
  };

  // Samples the frame just drawn. Frames without a level or camera are skipped.
  void Observe(engine::Scene& scene, const std::vector<uint8_t>& rgba, int width, int height, double time);
  const std::vector<Sample>& Samples() const { return samples_; }
  // One summary per level played, in the order played (a level played twice gives two).
  std::vector<Summary> Summaries() const;
  std::string ToJson() const;

  static float FlatColourShare(const std::vector<uint8_t>& rgba, int width, int height);

  static constexpr int kGridX = 18, kGridY = 32;

 private:
  std::vector<Sample> samples_;
  std::vector<int> runStarts_;  // index of the first sample of each level run
  const void* lastLevel_ = nullptr;
  std::vector<uint32_t> bins_;
};
