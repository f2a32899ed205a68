/*
 * Gathers touch, mouse button and wheel input into one shared state that the game polls. SDL
 * events and the Inject methods end in the same helpers for touches and buttons, so both follow
 * the same phase rules. BeginFrame ages the state: it drops finished touches and clears the
 * per-frame flags, so it has to run before the frame's events, or button edges and wheel movement
 * would be wiped before the game reads them. Positions are converted to bottom-up pixels as events
 * arrive, so a later geometry change does not move those already stored. Nothing here locks, so
 * all calls belong on one thread.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr int kButtons = 3;

struct Finger {
  int64_t device = -1;  // SDL touch device, -1 for injected touches
  int64_t sdlFinger = -1;
  Touch touch;
  // Position at the last BeginFrame, or the landing point for a new touch. Deltas are measured
  // from here, so several motions in one frame add up.
  Vector2 frameStart{0.0f};
  bool endPending = false;  // lifted in the frame it landed: Ended next frame
};

struct State {
  std::vector<Finger> fingers;
  Vector2 mouse{0.0f};
  bool held[kButtons] = {};
  bool down[kButtons] = {};
  bool up[kButtons] = {};
  Vector2 scroll{0.0f};
  int pixelWidth = 540, pixelHeight = 960;
  float pixelsPerPoint = 1.0f;
};

State& S() {
  static State s;
  return s;
}

// With ids 0 and 2 in use this gives 1. A lifted touch holds its id until BeginFrame erases it,
// and injected touches count as well.
int LowestFreeId() {
  for (int id = 0;; ++id) {
    bool used = std::any_of(S().fingers.begin(), S().fingers.end(), [&](const Finger& f) { return f.touch.fingerId == id; });
    if (!used) return id;
  }
}

// Finished touches are skipped, so the same id can land again before BeginFrame removes the old
// entry. The pointer leads into the vector and must not be kept across Begin, which may reallocate
// it.
Finger* FindInjected(int fingerId) {
  for (auto& f : S().fingers)
    if (f.device == -1 && f.touch.fingerId == fingerId && f.touch.phase != TouchPhase::Ended &&
        f.touch.phase != TouchPhase::Canceled)
      return &f;
  return nullptr;
}

Finger* FindSdl(int64_t device, int64_t finger) {
  for (auto& f : S().fingers)
    if (f.device == device && f.sdlFinger == finger && f.touch.phase != TouchPhase::Ended &&
        f.touch.phase != TouchPhase::Canceled)
      return &f;
  return nullptr;
}

void Begin(int64_t device, int64_t sdlFinger, int fingerId, const Vector2& pos, TouchType type) {
  Finger f;
  f.device = device;
  f.sdlFinger = sdlFinger;
  f.touch.fingerId = fingerId;
  f.touch.position = pos;
  f.touch.phase = TouchPhase::Began;
  f.touch.type = type;
  f.frameStart = pos;
  S().fingers.push_back(f);
}

// From a frame start of x = 100, moves to 110 and then 125 leave a delta of 25, not 15. Began is
// kept, so the game still sees the landing.
void Move(Finger& f, const Vector2& pos) {
  f.touch.position = pos;
  f.touch.deltaPosition = pos - f.frameStart;
  if (f.touch.phase == TouchPhase::Stationary) f.touch.phase = TouchPhase::Moved;
}

// A touch that landed this frame only gets a mark, and BeginFrame turns it into Ended. Cancelling
// does not wait: it replaces even Began at once.
void End(Finger& f, bool canceled) {
  if (f.touch.phase == TouchPhase::Began && !canceled) {
    f.endPending = true;
    return;
  }
  f.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Edges are set only when the held state changes, so a repeated press gives no second down. Press
// and release within one frame leave both down and up set with held false. The -1 for an unmapped
// SDL button is dropped by the range check.
void Button(int b, bool pressed) {
  if (b < 0 || b >= kButtons) return;
  State& s = S();
  if (pressed && !s.held[b]) s.down[b] = true;
  if (!pressed && s.held[b]) s.up[b] = true;
  s.held[b] = pressed;
}

int SdlButton(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }

// SDL counts y from the top in window points. With height 960 and 2 pixels per point, (10, 100)
// becomes (20, 760).
Vector2 FromWindowPoints(int x, int y) {
  const State& s = S();
  return {static_cast<float>(x) * s.pixelsPerPoint, static_cast<float>(s.pixelHeight) - static_cast<float>(y) * s.pixelsPerPoint};
}

// SDL gives finger positions as fractions of the window, y from the top: (0.5, 0.25) on 540 x 960
// becomes (270, 720).
Vector2 FromNormalized(float x, float y) {
  const State& s = S();
  return {x * static_cast<float>(s.pixelWidth), (1.0f - y) * static_cast<float>(s.pixelHeight)};
}

TouchType TypeOf(SDL_TouchID device) {
  // SDL knows its devices only while its event system runs (not for synthesized test events).
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return TouchType::Direct;
  SDL_TouchDeviceType t = SDL_GetTouchDeviceType(device);
  return t == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || t == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE ? TouchType::Indirect
                                                                                            : TouchType::Direct;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(S().fingers.size()); }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input.GetTouch: index {} is out of range ({} touches)", index, TouchCount());
    return Touch{};
  }
  return S().fingers[static_cast<size_t>(index)].touch;
}

Vector2 Input::MousePosition() { return S().mouse; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[b]; }
Vector2 Input::MouseScrollDelta() { return S().scroll; }

void Input::BeginFrame() {
  State& s = S();
  // Must come before the loop below, which overwrites every phase: a lifted touch would turn
  // Stationary and stay forever. A pending end becomes Ended in that loop and so survives for one
  // more frame.
  std::erase_if(s.fingers, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (auto& f : s.fingers) {
    f.frameStart = f.touch.position;
    f.touch.deltaPosition = Vector2(0.0f);
    f.touch.phase = f.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
    f.endPending = false;
  }
  std::fill(std::begin(s.down), std::end(s.down), false);
  std::fill(std::begin(s.up), std::end(s.up), false);
  s.scroll = Vector2(0.0f);
}

void Input::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN: {
      if (FindSdl(e.tfinger.touchId, e.tfinger.fingerId)) break;
      Begin(e.tfinger.touchId, e.tfinger.fingerId, LowestFreeId(), FromNormalized(e.tfinger.x, e.tfinger.y),
            TypeOf(e.tfinger.touchId));
      break;
    }
    case SDL_FINGERMOTION:
      if (Finger* f = FindSdl(e.tfinger.touchId, e.tfinger.fingerId)) Move(*f, FromNormalized(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (Finger* f = FindSdl(e.tfinger.touchId, e.tfinger.fingerId)) {
        // The lift carries its own position, applied first so that the final position and delta
        // include it.
        Move(*f, FromNormalized(e.tfinger.x, e.tfinger.y));
        End(*f, false);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) S().mouse = FromWindowPoints(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID) {
        // Button events carry a position too, so a click is placed correctly even with no motion
        // event before it.
        S().mouse = FromWindowPoints(e.button.x, e.button.y);
        Button(SdlButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        // SDL reports inverted values when the direction is flipped; the sign undoes that.
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        S().scroll += Vector2(e.wheel.preciseX, e.wheel.preciseY) * sign;
      }
      break;
    default:
      break;
  }
}

void Input::SetScreenGeometry(int pixelWidth, int pixelHeight, float pixelsPerPoint) {
  State& s = S();
  s.pixelWidth = std::max(1, pixelWidth);
  s.pixelHeight = std::max(1, pixelHeight);
  s.pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

// Touches already Ended keep that phase; the rest are Canceled and erased by the next BeginFrame.
// Button sets the up edge only for buttons that were held.
void Input::ReleaseAll() {
  for (auto& f : S().fingers)
    if (f.touch.phase != TouchPhase::Ended) End(f, true);
  for (int b = 0; b < kButtons; ++b) Button(b, false);
}

void Input::Reset() {
  State& s = S();
  // The geometry comes from the host, not from input, so it outlives the reset.
  int w = s.pixelWidth, h = s.pixelHeight;
  float ppp = s.pixelsPerPoint;
  s = State{};
  s.pixelWidth = w;
  s.pixelHeight = h;
  s.pixelsPerPoint = ppp;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, const Vector2& position, TouchType type) {
  Finger* f = FindInjected(fingerId);
  switch (phase) {
    case TouchPhase::Began:
      if (!f) Begin(-1, fingerId, fingerId, position, type);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (f) Move(*f, position);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (f) {
        Move(*f, position);
        End(*f, phase == TouchPhase::Canceled);
      }
      break;
  }
}

void Input::InjectMousePosition(const Vector2& position) { S().mouse = position; }
void Input::InjectMouseButton(int button, bool down) { Button(button, down); }
void Input::InjectMouseScroll(const Vector2& delta) { S().scroll += delta; }

}  // namespace engine
