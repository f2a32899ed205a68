#pragma once
// Gains of a PID controller. Controllers keep a pointer to the record and read it at every update,
// so a change made in the scene or by a tuning tool takes effect at the next step.

struct PidSettings {
  float kp = 0;
  float ki = 0;
  float kd = 0;

  template <class V>
  void Reflect(V& v) {
    v("kp", kp);
    v("ki", ki);
    v("kd", kd);
  }
};
