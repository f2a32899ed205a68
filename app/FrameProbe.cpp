/*
 * Turns each shown frame into one sample by casting camera rays into the physics world and binning
 * the picture's colours, then folds the samples into per-level figures and JSON. Observe appends
 * to the sample list and notes the index where a new level begins. Summaries cuts the list at
 * those indices, and ToJson writes both the summaries and the raw samples. Observe must run while
 * the camera and physics world still match the picture passed in, since sky and sea come from the
 * world and only the flat colour from the pixels.
 */
#include "app/FrameProbe.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/Level.h"
#include "game/Main.h"
#include "game/PhysicsCameraController.h"
#include "player/Player.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

// Keeping the top 4 bits of each channel gives 16 x 16 x 16 = 4096 bins, so slight shading still
// counts as one colour. Alpha is ignored. A pixel (255, 128, 16) lands in bin 15 * 256 + 8 * 16 +
// 1 = 3969.
float FrameProbe::FlatColourShare(const std::vector<uint8_t>& rgba, int width, int height) {
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  // An empty frame would divide by zero below, and a short buffer would be read past its end; both
  // give 0.
  if (n == 0 || rgba.size() < n * 4) return 0;
  std::vector<uint32_t> bins(4096, 0);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &rgba[i * 4];
    ++bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
  }
  return static_cast<float>(*std::max_element(bins.begin(), bins.end())) / static_cast<float>(n);
}

void FrameProbe::Observe(engine::Scene& scene, const std::vector<uint8_t>& rgba, int width, int height,
                         double time) {
  Main* main = scene.FindObjectOfType<Main>();
  Level* level = main ? main->GetLevel() : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  if (!level || !camera) return;
  // The new run starts at the index the sample pushed at the end of this call will get, so nothing
  // may return between here and that push.
  if (level != lastLevel_) {
    runStarts_.push_back(static_cast<int>(samples_.size()));
    lastLevel_ = level;
  }
  Sample s;
  s.time = time;
  s.level = level->LevelName().empty() ? "(scene)" : level->LevelName();
  const Player* player = level->GetPlayer();
  // The end of the level outranks flight, and a level without a player counts as waiting.
  s.phase = level->End() ? Phase::End : (player && player->ControlStarted()) ? Phase::Flight : Phase::Wait;

  const engine::ScreenInfo screen = engine::Application::Screen();
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  float lowest = 1, highest = -1;
  // The horizon is where a ray's y direction is 0, so it is in view when some corner looks below
  // level and another above it. Corners at -0.4 and 0.2 show it; corners at -0.6 and -0.1 do not.
  for (const engine::Vector2 corner : {engine::Vector2(0, 0), engine::Vector2(w, 0), engine::Vector2(0, h), engine::Vector2(w, h)}) {
    const float y = camera->ScreenPointToRay(corner).direction.y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  s.horizon = lowest < 0 && highest > 0;

  // The camera body's own sphere is not part of the view.
  unsigned mask = engine::kAllLayers;
  if (int own = engine::Layers::NameToLayer(PhysicsCameraController::kLayer); own >= 0) mask &= ~(1u << own);
  int sea = 0, topSky = 0, top = 0;
  for (int gy = 0; gy < kGridY; ++gy)
    for (int gx = 0; gx < kGridX; ++gx) {
      // Rays go through cell centres, not edges: on a 1080-wide screen the first column is at 0.5
      // / 18 * 1080 = 30 pixels.
      const engine::Vector2 at((static_cast<float>(gx) + 0.5f) / kGridX * w, (static_cast<float>(gy) + 0.5f) / kGridY * h);
      const engine::Ray ray = camera->ScreenPointToRay(at);
      engine::RaycastHit hit;
      const bool any = engine::Physics::Raycast(ray.origin, ray.direction, hit, camera->farClipPlane, mask);
      if (any && hit.collider && hit.collider->gameObject()->Name() == "Sea") ++sea;
      // With 32 rows the integer division gives 21, so rows 21 to 31 count as the top: 11 * 18 =
      // 198 rays.
      if (gy >= kGridY * 2 / 3) {  // screen y runs from the bottom
        ++top;
        if (!any) ++topSky;
      }
    }
  s.sea = static_cast<float>(sea) / (kGridX * kGridY);
  s.topSky = top ? static_cast<float>(topSky) / static_cast<float>(top) : 0;
  s.flat = FlatColourShare(rgba, width, height);
  samples_.push_back(std::move(s));
}

std::vector<FrameProbe::Summary> FrameProbe::Summaries() const {
  std::vector<Summary> out;
  for (size_t r = 0; r < runStarts_.size(); ++r) {
    const size_t begin = static_cast<size_t>(runStarts_[r]);
    // A run ends where the next begins, and the last one at the end of the samples. Starts {0,
    // 120} with 300 samples give 0 to 119 and 120 to 299.
    const size_t end = r + 1 < runStarts_.size() ? static_cast<size_t>(runStarts_[r + 1]) : samples_.size();
    if (begin >= end) continue;
    Summary m;
    m.level = samples_[begin].level;
    int horizon = 0;
    for (size_t i = begin; i < end; ++i) {
      const Sample& s = samples_[i];
      // Taken before the phase check so that waiting and ended frames count too; the strict
      // comparison keeps the earliest time of equal values.
      if (s.flat > m.flatWorst) {
        m.flatWorst = s.flat;
        m.flatWorstTime = s.time;
      }
      if (s.phase != Phase::Flight) continue;
      ++m.flightFrames;
      horizon += s.horizon;
      m.topSkyMin = std::min(m.topSkyMin, s.topSky);
      m.topSkyMean += s.topSky;
      m.seaMean += s.sea;
    }
    if (m.flightFrames > 0) {
      const auto n = static_cast<float>(m.flightFrames);
      m.horizonShare = static_cast<float>(horizon) / n;
      m.topSkyMean /= n;
      m.seaMean /= n;
    } else {
      // The minimum starts at 1, which would read as a full sky for a run that never flew.
      m.topSkyMin = 0;
    }
    out.push_back(m);
  }
  return out;
}

std::string FrameProbe::ToJson() const {
  using Json = nlohmann::ordered_json;
  Json j;
  j["levels"] = Json::array();
  for (const Summary& m : Summaries())
    j["levels"].push_back({{"name", m.level},
                           {"flightFrames", m.flightFrames},
                           {"horizonShare", m.horizonShare},
                           {"topSkyMin", m.topSkyMin},
                           {"topSkyMean", m.topSkyMean},
                           {"seaMean", m.seaMean},
                           {"flatWorst", m.flatWorst},
                           {"flatWorstTime", m.flatWorstTime}});
  j["frames"] = Json::array();
  // Indexed by the value of Phase, so the names must stay in the enum's order.
  static const char* const phases[] = {"wait", "flight", "end"};
  for (const Sample& s : samples_)
    j["frames"].push_back({{"t", std::round(s.time * 1000) / 1000},
                           {"level", s.level},
                           {"phase", phases[static_cast<int>(s.phase)]},
                           {"horizon", s.horizon},
                           {"topSky", s.topSky},
                           {"sea", s.sea},
                           {"flat", s.flat}});
  return j.dump(1) + "\n";
}
