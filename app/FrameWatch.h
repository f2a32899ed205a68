#pragma once
// The windowed run's frame tools: a PNG every so many seconds of game time (--screenshot-every,
// for contact sheets) and the per-frame view statistics (--frame-stats). Both look at the frame
// as shown, after it is drawn.

#include "app/FrameProbe.h"

#include <memory>
#include <string>
#include <vector>

struct AppOptions;
namespace engine {
class Scene;
}

class FrameWatch {
 public:
  FrameWatch(const AppOptions& options, engine::Scene& scene);
  static bool Wanted(const AppOptions& options);
  void OnFrame(const std::vector<uint8_t>& rgba, int width, int height);
  // Writes the statistics file; false (logged) if it cannot be written.
  bool Finish();

 private:
  engine::Scene& scene_;
  float interval_ = 0;
  std::string dir_;
  std::string statsFile_;
  int nextShot_ = 0;
  std::unique_ptr<FrameProbe> probe_;
};
