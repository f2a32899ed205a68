#pragma once
// Flies the man by synthesised touch input, through the same path a finger takes (engine input,
// the UI input module, the full-screen handler, the pointer table). It aims at the course curve
// ten metres ahead (the arch itself near the goal): it holds one finger down while the man would
// otherwise end up below that point (counting how far he still rises or falls), drags sideways to
// bring him back onto the line (keeping the jets on while far off it, since only thrust turns
// him), and drags up or down to lean him forward or back so that he holds a cruising speed that
// drops for bends ahead and on the approach. The lean that holds the speed is learnt in flight;
// the thumb slides at a bounded rate. It knows nothing of the flight control beyond what a player
// sees: press for thrust, drag sideways to turn, drag up to lean forward.
//
// Decisions where the course leaves a choice: cruising at 10 m/s, braking on the approach so as
// to be down to 2 m/s before the arch, aiming 5.5 m over the pad (the man hangs 1.2 m below his
// chest, and the crates on some pads are 2.8 m tall); forward lean is capped tighter than leaning
// back, because with the shipped control's built-in forward lean, more only tips the man over. In the flight lean the jets carry his weight with a tenth to spare, so
// height comes first: while he is below where he should be, he leans back in proportion and trades
// speed for climb.
//
// The clear comes as the man enters the space under the goal's arch, often still at cruising
// speed; a player who let go there would see him skid across the pad and off its far edge. The
// autopilot flies on after the clear instead: it brakes by leaning back, holds him a little over
// the pad, and lets go once he is over its middle and slow (or has touched down), so he drops
// softly onto the pad and stands up there. After that it never presses again in the level.
//
// An attempt can stall with the man intact and at rest (on a wall top, a rock, the column's
// foot): such a run never fails by itself. Like a player, the autopilot then taps retry: once
// the man has moved less than a metre in six seconds of flight, it asks the game controller to
// reload the level.

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class Scene;
}
class Level;
class Main;
class CourseCurve;

class Autopilot {
 public:
  struct Input {
    engine::Vector3 position, velocity;
    engine::Vector3 coursePoint, courseDirection;  // nearest course point and its direction
    engine::Vector3 aheadPoint, aheadDirection;    // the course kLookAhead metres further on
    engine::Vector3 goal;
    bool pressed = false;
    bool grounded = false;  // standing or lying on something
    bool landing = false;   // the level is cleared: bring the man down on the pad
    float pitchTrim = 0;  // the upward drag found so far to hold the cruising speed
    float dragY = 0;  // the upward drag held now
    float deltaTime = 0;
  };
  struct Command {
    bool press = false;
    float dragX = 0;  // accumulated sideways drag since the press, in shorter-screen-side units
    float dragY = 0;  // accumulated upward drag since the press: leans the man forward
    float pitchTrim = 0;
    bool letGo = false;  // landing: over the pad and slow, hands off from now on
  };
  static constexpr float kLookAhead = 10;    // metres along the course
  static constexpr float kMaxDrag = 0.25f;   // beyond this the man mostly spins
  static constexpr float kLandRadius = 5;    // horizontal distance from the goal to let go
  static constexpr float kMaxDragY = 0.2f;   // 45 degrees of lean either way
  static constexpr float kMaxLeanDragY = 0.06f;  // forward lean beyond this tips the man over
  static constexpr float kMaxBrakeDragY = 0.35f;  // leaning back to brake for the landing: about 50 degrees
  static constexpr float kBrakeGain = 0.1f;       // upward drag per m/s, braking for the landing
  static constexpr float kDragYRate = 0.5f;      // upward drag change per second
  static constexpr float kGravity = 9.81f;
  static constexpr float kThrustClimb = 1.5f;      // m/s^2 of upward acceleration the jets give, roughly
  static constexpr float kHeightBand = 0.6f;    // metres of hysteresis on the thrust
  static constexpr float kReleaseBand = 2.0f;   // metres over the line before letting go: the jets climb slowly
  static constexpr float kSteerOffset = 3;      // metres off the line (with drift) that keep the jets on
  static constexpr float kDriftLead = -0.5f;    // seconds of sideways drift counted ahead
  static constexpr float kSteerClimbLimit = 4;  // metres over the course that end the steering thrust
  static constexpr float kCruiseSpeed = 10;  // m/s along the course
  static constexpr float kBendSlowdown = 0.8f;  // fraction of the cruising speed lost per radian of bend ahead
  static constexpr float kBrakeDecel = 0.8f;  // m/s^2 the approach plans to slow down at (leaning back)
  static constexpr float kBrakeEnd = 10;      // metres from the pad's middle (before the arch) to be slow by
  static constexpr float kSpeedGain = 0.04f;     // upward drag per m/s too slow
  static constexpr float kTrimRate = 0.005f;     // trim change per second per m/s too slow
  static constexpr float kTrimBand = 4;         // m/s: learn the trim only once near the speed
  static constexpr float kGoalHeight = 5.5f;     // metres above the pad to aim through the arch (over its crates)
  static constexpr float kOffsetGain = 0.02f;    // sideways drag per metre off the course
  static constexpr float kDriftGain = 0.015f;    // sideways drag per m/s drifting off it
  static constexpr float kClimbLean = 0.03f;     // backward drag per metre still to climb
  static constexpr float kMaxClimbLean = 0.15f;
  static constexpr float kLandHeight = 4.5f;     // metres over the pad to hover at while braking (clear of crates)
  static constexpr float kLandSpeed = 2;         // m/s over the ground slow enough to drop onto the pad
  static constexpr float kLandCentre = 4;        // metres from the pad's middle to let go within
  static constexpr float kLandSpeedGain = 0.6f;  // m/s towards the middle per metre away from it
  static constexpr float kStuckSeconds = 6;      // an attempt that moves less than kStuckDistance
  static constexpr float kStuckDistance = 1;     // in this long is stuck: retry it

  static Command Decide(const Input& in);
  // After the clear: brake over the pad, then let go (press false).
  static Command Land(const Input& in);

  // Once per frame, after the engine's input frame began and before the UI reads it.
  // `simulatedTime` is the physics time since the previous call (the last frame's fixed steps):
  // the man moves only in physics steps, so his speed is his motion over that time, and a frame
  // without a step (one in six at 60 frames a second over 50 steps) keeps the last speed.
  void Step(engine::Scene& scene, float deltaTime, float simulatedTime);

 private:
  // The point `distance` metres along the course from segment `index` at `t`, and its direction.
  static void AlongCourse(const CourseCurve& course, int index, float t, float distance, engine::Vector3& point,
                          engine::Vector3& direction);
  void Release(const engine::Vector2& at);
  // Thrust, lean and sideways drag that take the man towards `target` at `wanted` m/s along `flat`.
  // How hard the lean follows the speed: in cruise, and braking for the landing (harder, further back).
  struct Lean {
    float gain;     // upward drag per m/s too slow
    float maxBack;  // the most backward drag
  };
  static constexpr Lean kCruiseLean{kSpeedGain, kMaxDragY}, kBrakeLean{kBrakeGain, kMaxBrakeDragY};
  static Command Fly(const Input& in, const engine::Vector3& target, const engine::Vector3& flat, float wanted,
                     const Lean& lean);

  bool down = false;
  engine::Vector2 pressPosition{0.0f};
  engine::Vector2 lastPosition{0.0f};
  engine::Vector3 lastManPosition{0.0f};
  engine::Vector3 lastVelocity{0.0f};
  bool hasLastManPosition = false;
  engine::Vector3 stuckAnchor{0.0f};  // where the man was when the stillness began
  float stuckTime = 0;
  float pitchTrim = 0;
  float lastDragY = 0;
  bool landed = false;  // let go over the pad after the clear: hands off for the rest of the level
  const Level* lastLevel = nullptr;
  engine::Ref<Main> main;
};
