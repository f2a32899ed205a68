/*
 * Turns the gathered figures of a run into indented JSON text. Frame times are sorted in a copy to
 * pick the percentiles, so frameMs keeps the order that levelChangeFrames indexes. The ordered
 * JSON type writes keys in the order they are assigned here.
 */
#include "app/RunReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>

std::string RunReport::ToJson() const {
  nlohmann::ordered_json j;
  j["frames"] = frames;
  j["gameSeconds"] = gameSeconds;
  j["wallSeconds"] = wallSeconds;
  j["physicsStepSeconds"] = physicsStepSeconds;
  // The first frame starts the game up (scene, tables, saved data, first level): reported apart,
  // so the rest shows the frames of play and of level changes.
  std::vector<float> sorted(frameMs.begin() + (frameMs.empty() ? 0 : 1), frameMs.end());
  std::sort(sorted.begin(), sorted.end());
  // Picks an existing sample by rounding the position down, without interpolating: of 101 sorted
  // frames the median is index 50, p99 index 99 and the worst index 100. With no frames left it
  // gives 0.
  auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
  j["firstFrameMs"] = frameMs.empty() ? 0.0 : frameMs.front();
  j["frameMs"] = {{"median", at(0.5)}, {"p99", at(0.99)}, {"worst", at(1.0)}};
  float changeWorst = 0;
  for (size_t i : levelChangeFrames)
    if (i < frameMs.size()) changeWorst = std::max(changeWorst, frameMs[i]);
  j["levelChangeMs"] = {{"frames", levelChangeFrames.size()}, {"worst", changeWorst}};
  j["cpuMsPerFrame"] = cpuMsPerFrame;
  if (render) {
    nlohmann::ordered_json r;
    r["width"] = render->renderWidth;
    r["height"] = render->renderHeight;
    r["msaaSamples"] = render->msaaSamples;
    r["shadowCascades"] = render->shadowCascades;
    r["drawCalls"] = render->drawCalls;
    r["triangles"] = render->triangles;
    j["render"] = std::move(r);
  }
  j["levels"] = nlohmann::ordered_json::array();
  for (const auto& l : levels) {
    nlohmann::ordered_json e;
    e["name"] = l.name;
    e["sequence"] = l.longSequence ? "long" : "normal";
    // Cleared takes precedence if both flags are set; neither set means the level was left.
    e["result"] = l.cleared ? "cleared" : l.failed ? "failed" : "left";
    e["time"] = l.time;
    e["coins"] = l.coins;
    e["progress"] = l.progress;
    e["skin"] = l.skin;
    j["levels"].push_back(std::move(e));
  }
  return j.dump(1) + "\n";
}
