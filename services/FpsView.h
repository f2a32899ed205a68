#pragma once
// The frame-time overlay for testers (template "Dovra/Prefabs/FpsView"), shown by the debug
// menu's toggle: the smoothed frame rate ("AVG"), a spike-weighted rate that long frames pull down
// ("SPK", the frame times raised to `spikePower` before smoothing), the render size with the
// rendering dpi, the interstitial timer ("adT") and the MSAA and cascade settings ("aa", "cs").
//
// Both averages start from the first frame time above 0 rather than from 0, so the first readings
// are that frame's rate instead of a division by a time near 0; until then the rates read 0.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace Dovra::HyperCasual {
class SystemService;
}

namespace Dovra {

class FpsView final : public engine::Component {
 public:
  std::string TypeName() const override { return "FpsView"; }

  engine::Ref<engine::ui::Text> text;
  // Shown and hidden with the text (the backdrop that keeps it readable over the game).
  engine::Ref<engine::ui::Graphic> background;
  float spikePower = 8;
  float interpolation = 0.05f;

  template <class V>
  void Reflect(V& v) {
    v("text", text);
    v("background", background);
    v("spikePower", spikePower);
    v("interpolation", interpolation);
  }

  void Show(HyperCasual::SystemService* service);
  void Hide();
  bool Visible() const;

  // One frame of `deltaTime` unscaled seconds.
  void Sample(float deltaTime);
  float AverageRate() const;
  float SpikeRate() const;
  std::string Format() const;

  void Update() override;

 private:
  HyperCasual::SystemService* systemService = nullptr;
  float frameTime = 0;
  float frameTimePowered = 0;
  bool sampled = false;
};

}  // namespace Dovra
