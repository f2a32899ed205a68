/*
 * Shows and animates the clear banner. Show sets colours and scales to their starting values, and
 * ManualUpdate then eases both images towards their end values until Hide. Update drives this only
 * while `autoUpdate` is set; otherwise the owner has to call ManualUpdate.
 */
#include "game/LevelComplete.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

#include <cmath>

void LevelComplete::Show() {
  if (!main) return;
  // The banner's label and decorations are children of its images: showing and hiding work on
  // the objects, not only on the images.
  main->gameObject()->SetActive(true);
  main->color = engine::Color(1, 1, 1, 1);
  if (back) back->color = engine::Color(1, 1, 1, 1);
  if (animationEnabled) {
    main->transform()->SetLocalScale(engine::Vector3(0.0f));
    if (back) {
      back->transform()->SetLocalScale(engine::Vector3(0.0f));
      back->gameObject()->SetActive(true);
    }
  } else {
    main->transform()->SetLocalScale(engine::Vector3(1.0f));
    if (back) back->gameObject()->SetActive(false);
  }
  main->SetVerticesDirty();
  if (back) back->SetVerticesDirty();
}

void LevelComplete::Hide() {
  if (main) main->gameObject()->SetActive(false);
  if (back) back->gameObject()->SetActive(false);
}

bool LevelComplete::Visible() const { return main && main->gameObject()->ActiveSelf(); }

void LevelComplete::Update() {
  if (autoUpdate) ManualUpdate(engine::Time::DeltaTime());
}

void LevelComplete::ManualUpdate(float dt) {
  if (!Visible() || !animationEnabled) return;
  float s = main->transform()->LocalScale().x;
  // Exponential easing does not depend on the frame rate. At speed 16 and dt 1/60 the factor is 1
  // - exp(-0.267), about 0.234, so the scale goes 0, 0.234, 0.413 and on towards 1 without passing
  // it.
  main->transform()->SetLocalScale(engine::Vector3(s + (1 - s) * (1 - std::exp(-mainScaleSpeed * dt))));
  if (!back) return;
  float b = back->transform()->LocalScale().x;
  back->transform()->SetLocalScale(engine::Vector3(b + (backMaxScale - b) * (1 - std::exp(-backScaleSpeed * dt))));
  float a = back->color.a;
  back->color.a = a - a * (1 - std::exp(-backAlphaDecaySpeed * dt));
  back->SetVerticesDirty();
}
