#pragma once
// The run timer: minutes, seconds and milliseconds of the level drawn with digit images (m m : s s
// . m m m), each digit over a black copy of itself a little below and to the right, so it reads
// over the sky and the sea alike. Shown only with TimerUIVersion > 0 and without the tap-to-start
// page; its digits are hidden on the first two levels, though the time counts there too.
//
// The time counts while the level is not cleared (a failed level keeps counting). The display
// stops at 99:59.999: past that the minutes are capped at 99 and the rest would start over every
// minute, which would read as time running backwards.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <memory>
#include <vector>

class IUiMain;

class Timer : public engine::Component {
 public:
  static constexpr int32_t kMaxMinutes = 99;
  using Digits = std::array<int, 7>;

  engine::Ref<engine::GameObject> viewRoot;
  engine::Ref<engine::GameObject> numRoot;
  engine::Ref<engine::GameObject> shadowRoot;
  engine::Ref<engine::ui::Image> shadowMin10, shadowMin1, shadowSec10, shadowSec1, shadowMsec100, shadowMsec10,
      shadowMsec1;
  engine::Ref<engine::ui::Image> min10, min1, sec10, sec1, msec100, msec10, msec1;
  // The digits 0 to 9 by index.
  std::vector<std::shared_ptr<engine::ui::Sprite>> numberSprites;

  template <class V>
  void Reflect(V& v) {
    v("viewRoot", viewRoot);
    v("numRoot", numRoot);
    v("shadowRoot", shadowRoot);
    v("shadowMin10", shadowMin10);
    v("shadowMin1", shadowMin1);
    v("shadowSec10", shadowSec10);
    v("shadowSec1", shadowSec1);
    v("shadowMsec100", shadowMsec100);
    v("shadowMsec10", shadowMsec10);
    v("shadowMsec1", shadowMsec1);
    v("min10", min10);
    v("min1", min1);
    v("sec10", sec10);
    v("sec1", sec1);
    v("msec100", msec100);
    v("msec10", msec10);
    v("msec1", msec1);
    v("numberSprites", numberSprites);
  }

  void ManualStart(IUiMain* main);
  void ResetTime() { time = 0; }
  // Shows or hides the digits (and their shadow) together.
  void SetVisibility(bool isVisible);
  // `isCount`: the level is not cleared.
  void ManualUpdate(float deltaTime, bool isCount);
  float Time() const { return time; }

  // The seven digits shown for a time in seconds: tens and units of minutes, of seconds, then
  // hundreds, tens and units of milliseconds.
  static Digits DigitsOf(float seconds);

 private:
  float time = 0;
};
