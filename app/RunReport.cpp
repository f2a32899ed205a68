#include "app/RunReport.h"

#include <nlohmann/json.hpp>

std::string RunReport::ToJson() const {
  nlohmann::ordered_json j;
  j["frames"] = frames;
  j["gameSeconds"] = gameSeconds;
  j["wallSeconds"] = wallSeconds;
  if (frameTimes) {
    nlohmann::ordered_json t;
    t["frames"] = frameTimes->Count();
    t["mean"] = frameTimes->MeanMs();
    t["median"] = frameTimes->PercentileMs(0.5);
    t["p90"] = frameTimes->PercentileMs(0.9);
    t["max"] = frameTimes->MaxMs();
    t["cpuPerFrame"] = frameTimes->CpuMsPerFrame();
    j["frameMs"] = std::move(t);
  }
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
    e["result"] = l.cleared ? "cleared" : l.failed ? "failed" : "left";
    e["time"] = l.time;
    e["coins"] = l.coins;
    e["progress"] = l.progress;
    e["skin"] = l.skin;
    j["levels"].push_back(std::move(e));
  }
  return j.dump(1) + "\n";
}
