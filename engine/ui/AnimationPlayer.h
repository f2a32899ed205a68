#pragma once
// Plays keyed tracks on its object: position (a UI element's anchoredPosition, else the local
// position), local scale, z rotation (degrees) or alpha
// (of the object's CanvasGroup, else of its Graphic), each from its own keys, interpolated
// linearly or eased, once, looping or back and forth. It runs on the engine's frame callback
// with the unscaled frame time unless told otherwise, so menus animate while the game is paused.

#include "engine/scene/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine::ui {

struct AnimationKey {
  float time = 0;
  Vector3 value{0.0f};  // alpha and rotation use x
  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("value", value);
  }
};

struct AnimationTrack {
  enum class Property { Position = 0, Scale = 1, RotationZ = 2, Alpha = 3 };
  Property property = Property::Scale;
  bool ease = false;  // smooth in and out between keys
  std::vector<AnimationKey> keys;
  Vector3 Evaluate(float t) const;
  template <class V>
  void Reflect(V& v) {
    v("property", property);
    v("ease", ease);
    v("keys", keys);
  }
};

class AnimationPlayer final : public Component {
 public:
  enum class WrapMode { Once = 0, Loop = 1, PingPong = 2 };
  std::string TypeName() const override { return "AnimationPlayer"; }

  std::vector<AnimationTrack> tracks;
  WrapMode wrapMode = WrapMode::Loop;
  bool playOnEnable = true;
  bool useUnscaledTime = true;
  float speed = 1;

  void Play();  // from the start
  void Stop();  // where it is
  bool IsPlaying() const { return playing_; }
  float Length() const;
  float time() const { return time_; }
  // Shows the pose at `seconds` from the start.
  void Sample(float seconds);
  void Advance(float deltaTime);

  void OnEnable() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("tracks", tracks);
    v("wrapMode", wrapMode);
    v("playOnEnable", playOnEnable);
    v("useUnscaledTime", useUnscaledTime);
    v("speed", speed);
  }

 private:
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace engine::ui
