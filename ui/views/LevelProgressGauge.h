#pragma once
// The progress gauge of a long level's result: after a delay the bar fills, fast at first and
// slowing towards the share of the course the run reached, and each coin check point it passes
// pays its coins once, by the main view's coin flight or by a simple view's counting animation
// (exactly one of the three targets is wired in a view's template).
//
// A check point at or below the start of the bar (Progress <= 0) is paid by the game controller
// for any run, so the gauge shows and pays it on the first frame of the fill: what the player
// sees matches what is added. Its mark sits at the start of the bar (marks are kept on the bar).
// A fill time of 0 s shows the target at once.

#include "engine/assets/AssetJson.h"
#include "engine/core/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Template;
}
class CoinGetUiAnimation;
class LevelProgressGaugeCheckPoint;
class SimpleMainUIView;
class SimpleMainUIView2;

class LevelProgressGauge : public engine::Component {
 public:
  // A coin check point of the long levels (the game controller's scene keeps the list).
  struct CheckPoint {
    float Progress = 0;  // place along the gauge, 0..1
    int32_t Amount = 0;  // coins paid when the fill passes it
    bool ShowLine = false;
    template <class V>
    void Reflect(V& v) {
      v("Progress", Progress);
      v("Amount", Amount);
      v("ShowLine", ShowLine);
    }
  };
  struct CheckPointMapper {
    CheckPoint Info;
    engine::Ref<LevelProgressGaugeCheckPoint> Instance;
  };

  engine::Ref<engine::ui::RectTransform> gauge;      // its width is 100 %
  engine::Ref<engine::ui::RectTransform> gaugeFill;  // width set, height kept
  engine::Ref<engine::ui::RectTransform> checkPointRoot;
  engine::Ref<CoinGetUiAnimation> coinGetUiAnimation;
  engine::Ref<SimpleMainUIView> ownerSimple;
  engine::Ref<SimpleMainUIView2> ownerSimple2;
  std::shared_ptr<engine::Template> checkPointTemplate;  // root carries LevelProgressGaugeCheckPoint
  std::shared_ptr<engine::Template> coinTemplate;        // the flying coin of payouts
  float duration = 1;                                    // fill time from empty to the target

  template <class V>
  void Reflect(V& v) {
    v("gauge", gauge);
    v("gaugeFill", gaugeFill);
    v("checkPointRoot", checkPointRoot);
    v("coinGetUiAnimation", coinGetUiAnimation);
    v("ownerSimple", ownerSimple);
    v("ownerSimple2", ownerSimple2);
    v("checkPointTemplate", checkPointTemplate);
    v("coinTemplate", coinTemplate);
    v("duration", duration);
  }

  void ManualStart(const std::vector<CheckPoint>& checkPoints);
  void ManualUpdate(float deltaTime);
  void Play(float progress, float delay);
  void ClearCheckPoints();
  static float Ease(float t);

  const std::vector<CheckPointMapper>& CheckPoints() const { return checkPoints; }
  bool Playing() const { return playStart; }
  // The fill of the latest frame (0..target).
  float Fill() const { return prevProgress < 0 ? 0 : prevProgress; }

 private:
  void PayOut(const CheckPointMapper& pair);

  bool playStart = false;
  float elapsedTime = 0;
  float delay = 0;
  float targetProgress = 0;
  std::vector<CheckPointMapper> checkPoints;
  // Below every check point until the first frame of the fill, so that one at 0 is passed too.
  float prevProgress = 0;
};
