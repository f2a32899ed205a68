#pragma once
// The "level complete" banner: a main image that pops in and a back image that swells past full
// size while fading out. Shown when a level is cleared, hidden when the next level loads.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"

#include "engine/ui/Image.h"

class LevelComplete : public engine::Component {
 public:
  bool autoUpdate = true;
  bool animationEnabled = true;
  float mainScaleSpeed = 16;
  float backScaleSpeed = 12;
  float backMaxScale = 1.2f;
  float backAlphaDecaySpeed = 4;
  engine::Ref<engine::ui::Image> back;
  engine::Ref<engine::ui::Image> main;

  template <class V>
  void Reflect(V& v) {
    v("autoUpdate", autoUpdate);
    v("animationEnabled", animationEnabled);
    v("mainScaleSpeed", mainScaleSpeed);
    v("backScaleSpeed", backScaleSpeed);
    v("backMaxScale", backMaxScale);
    v("backAlphaDecaySpeed", backAlphaDecaySpeed);
    v("back", back);
    v("main", main);
  }

  void Show();
  void Hide();
  void SetEnableAnimation(bool enabled) { animationEnabled = enabled; }
  void ManualUpdate(float deltaTime);
  bool Visible() const;

  void Start() override { Hide(); }
  void Update() override;
};
