/*
 * Samples keyed tracks at one shared time and writes the values to components of the same object.
 * Update feeds the frame time to Advance, which moves time_ and passes it to Sample; Play does the
 * same from zero. Sample folds the time according to wrapMode and asks each track's Evaluate for a
 * value. While looping, time_ keeps growing and only Sample works out the place within the cycle.
 */
#include "engine/ui/AnimationPlayer.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Keys must be in ascending time order, since the search below is binary. Before the first key and
// after the last one the nearest value is held.
Vector3 AnimationTrack::Evaluate(float t) const {
  if (keys.empty()) return Vector3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The early returns leave t strictly between the first and last key, so next is neither begin()
  // nor end() and next - 1 is valid. With keys at 0, 1 and 3, t = 2 lands between 1 and 3 and u is
  // 0.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float u = span > 0 ? (t - prev->time) / span : 1.0f;
  // Smoothstep: flat at both keys, so u = 0.25 becomes about 0.156 while 0.5 stays 0.5.
  if (ease) u = u * u * (3 - 2 * u);
  return prev->value + (next->value - prev->value) * u;
}

float AnimationPlayer::Length() const {
  float len = 0;
  for (auto& t : tracks)
    if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
  return len;
}

void AnimationPlayer::Play() {
  time_ = 0;
  playing_ = true;
  Sample(0);
}

void AnimationPlayer::Stop() { playing_ = false; }

void AnimationPlayer::OnEnable() {
  if (playOnEnable) Play();
}

void AnimationPlayer::Update() { Advance(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void AnimationPlayer::Advance(float dt) {
  if (!playing_) return;
  time_ += dt * speed;
  float len = Length();
  // Time is pinned to the end and still sampled below, so a long frame cannot leave the object
  // short of its last key.
  if (wrapMode == WrapMode::Once && time_ >= len) {
    time_ = len;
    playing_ = false;
  }
  Sample(time_);
}

void AnimationPlayer::Sample(float seconds) {
  float len = Length();
  float t = seconds;
  if (len > 0) {
    if (wrapMode == WrapMode::Loop) {
      // fmod keeps the sign of its input, so negative time is shifted up: with a length of 2, -0.5
      // becomes 1.5.
      t = std::fmod(seconds, len);
      if (t < 0) t += len;
    } else if (wrapMode == WrapMode::PingPong) {
      float cycle = std::fmod(seconds, 2 * len);
      if (cycle < 0) cycle += 2 * len;
      // The second half of the cycle runs backwards: with a length of 2, 3 seconds shows the pose
      // at 1.
      t = cycle > len ? 2 * len - cycle : cycle;
    } else {
      t = std::clamp(seconds, 0.0f, len);
    }
  }
  Transform* tr = transform();
  for (const AnimationTrack& track : tracks) {
    if (track.keys.empty()) continue;
    Vector3 v = track.Evaluate(t);
    switch (track.property) {
      case AnimationTrack::Property::Position:
        // UI elements are placed by their rect; anything else by its transform.
        if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchoredPosition(Vector2(v));
        else tr->SetLocalPosition(v);
        break;
      case AnimationTrack::Property::Scale: tr->SetLocalScale(v); break;
      case AnimationTrack::Property::RotationZ: tr->SetLocalRotation(Euler(Vector3(0, 0, v.x))); break;
      case AnimationTrack::Property::Alpha:
        if (auto* group = GetComponent<CanvasGroup>()) group->alpha = v.x;
        else if (auto* g = GetComponent<Graphic>()) g->color.a = v.x;
        break;
    }
  }
}

}  // namespace engine::ui
