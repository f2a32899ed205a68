/*
 * Times how long the device has been offline and fades the warning in and out. ManualStart sets
 * the tolerance; ManualUpdate then has to run each frame to ease animCurrent towards animGoal and,
 * once per checkInterval, to update the offline time. TryShow compares that time with the
 * tolerance and sets the goal to 1; Hide, or a check that finds a connection, sets it back to 0.
 * At the end of the fade ApplyAnimation switches the frame off, which makes Visible false and lets
 * CoTryShow finish.
 */
#include "services/NoConnectionWindow.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::Log;

namespace Dovra {
namespace {

bool Offline() { return engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable; }

}  // namespace

NoConnectionWindow* NoConnectionWindow::Instantiate(engine::Transform* parent) {
  auto t = engine::Assets::TryLoad<engine::Template>(kTemplatePath);
  // A null parent ends like a missing template: an error is logged and null is returned.
  engine::GameObject* go = t && parent ? t->Instantiate(*parent->gameObject()->scene(), parent) : nullptr;
  auto* window = go ? go->GetComponent<NoConnectionWindow>() : nullptr;
  if (!window) Log::Error("{}: cannot be made (missing template or no NoConnectionWindow on it)", kTemplatePath);
  return window;
}

void NoConnectionWindow::ManualStart(float tolerance) {
  // Until this is set the tolerance is the largest float, so TryShow does not show the window.
  torrelanceSeconds = tolerance;
  animCurrent = 0;
  ApplyAnimation();
}

float NoConnectionWindow::AnimationStep(float current, float goal, float deltaTime) {
  // At 1/60 s a frame closes about 23 % of the gap (1 - e^(-0.267)). A negative time counts as 0
  // and leaves the value where it is.
  return current + (goal - current) * (1.0f - std::exp(-16.0f * std::max(deltaTime, 0.0f)));
}

void NoConnectionWindow::ManualUpdate(float dt) {
  animCurrent = AnimationStep(animCurrent, animGoal, dt);
  if (Visible()) ApplyAnimation();
  checkTimer += dt;
  if (checkTimer >= checkInterval) {
    if (Offline()) {
      // Adds the time that really passed, not the interval: with 0.4 s frames and a 1 s interval a
      // check comes after 1.2 s and adds 1.2. A single check with a connection clears the whole
      // count.
      disconnection += checkTimer;
    } else {
      disconnection = 0;
      animGoal = 0;
    }
    checkTimer = 0;
  }
}

void NoConnectionWindow::ApplyAnimation() {
  if (auto* b = blackScreen.Get()) b->color = {0, 0, 0, animCurrent * 0.5f};
  if (auto* f = frameTransform.Get()) f->SetLocalScale({animCurrent * 0.75f, animCurrent * 0.75f, 1});
  if (auto* i = icon.Get()) {
    const double t = engine::Time::UnscaledTime();
    // The red pulses between 0.5 and 1 with a period of 2 s.
    i->color = {static_cast<float>(0.5 + 0.25 * (1 + std::sin(std::numbers::pi * t))), 0.25f, 0.25f, 1};
  }
  // The easing only approaches 0, hence the threshold; from 1 it is reached after about 0.39 s (ln
  // 512 / 16). Testing the goal as well keeps a window that is just starting to fade in from being
  // switched off.
  if (animGoal == 0 && animCurrent < kHiddenBelow) {
    if (auto* b = blackScreen.Get()) b->SetEnabled(false);
    if (auto* f = frameTransform.Get()) f->gameObject()->SetActive(false);
  }
}

bool NoConnectionWindow::TryShow() {
  // The offline count dates from the last check, so the present state is asked first.
  if (!Offline()) return false;
  Log::Info(fmt::format("CheckConnection : {} <> {}", disconnection, torrelanceSeconds));
  if (disconnection > torrelanceSeconds) {
    Show();
    return true;
  }
  return false;
}

void NoConnectionWindow::Show() {
  if (auto* b = blackScreen.Get()) b->SetEnabled(true);
  if (auto* f = frameTransform.Get()) f->gameObject()->SetActive(true);
  animGoal = 1;
  if (auto* t = text.Get()) t->SetText(MessageFor(engine::Application::SystemLanguage()));
}

bool NoConnectionWindow::Visible() const {
  const auto* f = frameTransform.Get();
  return f && f->gameObject()->ActiveSelf();
}

engine::Routine NoConnectionWindow::CoTryShow() {
  // The result is not used: a window still on screen from an earlier call is waited for too.
  TryShow();
  while (Visible()) co_await engine::NextFrame();
}

std::string NoConnectionWindow::MessageFor(engine::Language language) {
  switch (language) {
    case engine::Language::Japanese:
      return "データを読み込めません\n接続を確認してください";
    case engine::Language::Chinese:
    case engine::Language::ChineseSimplified:
      return "读取数据失败\n请检查您的网络连接状态";
    default:
      return "Can't load data\nCheck your connection";
  }
}

size_t NoConnectionWindow::ExtractNumber(std::optional<int>& number, std::string_view text, size_t start) {
  number.reset();
  size_t i = std::min(start, text.size());
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  const size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i > digits) {
    int value = 0;
    auto r = std::from_chars(text.data() + digits, text.data() + i, value);
    // Digits that overflow an int leave the number empty but are still consumed, so the next
    // number is read from its own place.
    if (r.ec == std::errc()) number = value;
    if (i < text.size()) ++i;  // the separator after the number
  }
  return i - std::min(start, text.size());
}

void NoConnectionWindow::ExtractVersionNumber(std::optional<int>& major, std::optional<int>& minor,
                                              std::optional<int>& patch, std::string_view text) {
  size_t at = 0;
  at += ExtractNumber(major, text, at);
  at += ExtractNumber(minor, text, at);
  ExtractNumber(patch, text, at);
}

}  // namespace Dovra
