#pragma once
// A keyed curve: cubic Hermite between keys, with each key's in and out slopes; constant before the
// first and after the last key. An infinite slope makes the segment a step (it holds the left key's
// value). Templates write curves as {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}]}.

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float t0, float t1, float value);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // 0 for a curve without keys.
  float Evaluate(float t) const;
  const std::vector<Keyframe>& Keys() const { return keys; }

  std::vector<Keyframe> keys;  // in time order

  template <class V>
  void Reflect(V& v) {
    v("keys", keys);
  }
};

}  // namespace engine
