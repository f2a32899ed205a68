#pragma once
// The star evaluation of a normal level's result: a panel unfolds, up to three stars fade in (for
// reaching 30 %, 60 % and all of the course), the earned coins count up beside a coin icon, and
// then the coins fly from that icon into the coin counter. Times are seconds since Play.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdint>

class CoinGetUiAnimation;

class LevelEvalStars : public engine::Component {
 public:
  static constexpr float DISP_DELAY = 0.3f;  // before the panel grows
  static constexpr float DISP_TIME = 0.1f;   // growth of the panel
  static constexpr float STAR_DELAY = 0.1f;  // between stars
  static constexpr float STAR_TIME = 0.2f;   // fade-in of one star

  engine::Ref<engine::ui::RectTransform> root;  // the panel
  engine::Ref<engine::ui::Image> star1On, star2On, star3On;
  engine::Ref<engine::ui::RectTransform> coinRoot;  // the box around the coin line
  engine::Ref<engine::ui::Text> coinLabel;
  engine::Ref<engine::ui::Image> coinIcon;  // the earned coins fly from here
  engine::Ref<CoinGetUiAnimation> coinGetUiAnimation;

  template <class V>
  void Reflect(V& v) {
    v("root", root);
    v("star1On", star1On);
    v("star2On", star2On);
    v("star3On", star3On);
    v("coinRoot", coinRoot);
    v("coinLabel", coinLabel);
    v("coinIcon", coinIcon);
    v("coinGetUiAnimation", coinGetUiAnimation);
  }

  void ManualStart();
  void ManualUpdate(float deltaTime);
  void Play(float progress, int32_t coinCount);
  static float Ease(float t, float p);
  // When star i (counted from 2 for the first star) begins: 0.1 i + 0.4.
  static float StarDelay(int i) { return STAR_DELAY * static_cast<float>(i) + 0.4f; }

  int32_t ShownCoinCount() const { return curCoinCount; }
  int StarsEarned() const { return int(enable1) + int(enable2) + int(enable3); }
  bool PlayedCoinAnime() const { return playedCoinAnime; }

 private:
  bool start = false;
  bool playedCoinAnime = false;
  float elapsedTime = 0;
  bool enable1 = false, enable2 = false, enable3 = false;
  int32_t coinCount = 0;
  int32_t curCoinCount = 0;
};
