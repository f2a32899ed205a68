/*
 * Passes each shown frame to the probe and saves every due one as a numbered PNG, both on game
 * time. Samples stay in memory until Finish writes them, so it must be called once the frames are
 * over.
 */
#include "app/FrameWatch.h"

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/GlRenderer.h"

#include <filesystem>

#include <fmt/format.h>

FrameWatch::FrameWatch(const AppOptions& o, engine::Scene& scene)
    : scene_(scene), interval_(o.shotInterval), dir_(o.shotDir), statsFile_(o.frameStatsFile) {
  if (!statsFile_.empty()) probe_ = std::make_unique<FrameProbe>();
  if (interval_ > 0) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) engine::Log::Error("--screenshot-every: cannot make the folder {}: {}", dir_, ec.message());
  }
}

bool FrameWatch::Wanted(const AppOptions& o) { return o.shotInterval > 0 || !o.frameStatsFile.empty(); }

void FrameWatch::OnFrame(const std::vector<uint8_t>& rgba, int width, int height) {
  const double now = engine::Time::TimeSinceStart();
  if (probe_) probe_->Observe(scene_, rgba, width, height, now);
  // Due times are multiples of the interval, so lateness does not add up: at 0.5 s, shot 3 is due
  // at 1.5 s. The small margin absorbs rounding in the summed clock.
  if (interval_ > 0 && now + 1e-6 >= nextShot_ * static_cast<double>(interval_)) {
    const std::string file = (std::filesystem::path(dir_) / fmt::format("{:04d}.png", nextShot_)).string();
    engine::WritePng(file, rgba, width, height);
    ++nextShot_;
  }
}

// Without a statistics file there is nothing to write, which counts as success.
bool FrameWatch::Finish() {
  if (!probe_) return true;
  if (engine::FileSystem::WriteTextAtomic(statsFile_, probe_->ToJson())) return true;
  engine::Log::Error("--frame-stats: cannot write {}", statsFile_);
  return false;
}
