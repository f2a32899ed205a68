/*
 * Holds the application's facts in one State behind one mutex. Plain getters and setters copy
 * values through Read and Write, while notices go through Notify, which drops the lock around each
 * subscriber. Reachability and language consult an override first and otherwise ask the system.
 * The mutex is not recursive, so nothing here may call Read, Write or Notify while holding it.
 */
#include "engine/platform/Application.h"

#include <SDL_platform.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::string persistentDataPath;
  std::string dataPath;
  int targetFrameRate = -1;
  ScreenInfo screen;
  bool focused = true;
  // Empty means no override, so probing decides.
  std::optional<NetworkReachability> reachability;
  NetworkReachability probed = NetworkReachability::NotReachable;
  std::optional<std::chrono::steady_clock::time_point> probedAt;
  std::optional<Language> language;
  // Both subscriber lists share this counter, so an id names one subscription across the two and
  // Unsubscribe needs no kind.
  int nextId = 1;
  std::vector<std::pair<int, std::function<void(bool)>>> focusSubscribers;
  std::vector<std::pair<int, std::function<void()>>> lowMemorySubscribers;
};

State& TheState() {
  // Built on the first call, which C++ makes thread-safe, so use during static initialisation
  // works too.
  static State state;
  return state;
}

template <typename Subscribers>
bool Subscribed(const Subscribers& list, int id) {
  return std::any_of(list.begin(), list.end(), [id](const auto& p) { return p.first == id; });
}

// Calls each subscriber outside the lock; one removed by an earlier subscriber of the same
// notice is skipped.
template <typename Member, typename... Args>
void Notify(Member member, Args... args) {
  auto& s = TheState();
  std::unique_lock lock(s.mutex);
  // Subscribers may change the list while the lock is released, so the loop walks a copy. One
  // added during a notice first hears the next.
  auto copy = s.*member;
  for (auto& [id, subscriber] : copy) {
    if (!Subscribed(s.*member, id)) continue;
    lock.unlock();
    subscriber(args...);
    lock.lock();
  }
}

template <typename T>
T Read(T State::*member) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  // The copy is made before the guard unlocks, so callers never hold a reference into the shared
  // state.
  return s.*member;
}

template <typename T>
void Write(T State::*member, T value) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  s.*member = std::move(value);
}

}  // namespace

double ScreenInfo::RefreshRateHz() const {
  // The cast comes before the division: 60000 / 1001 gives about 59.94, where integers would give
  // 59.
  return refreshDenominator == 0 ? 0.0 : static_cast<double>(refreshNumerator) / refreshDenominator;
}

std::string Application::Version() { return JETFLIGHT_VERSION; }
std::string Application::EngineName() { return "jetflight engine"; }
std::string Application::EngineVersion() { return JETFLIGHT_ENGINE_VERSION; }

std::string Application::Platform() { return SDL_GetPlatform(); }

bool Application::IsDesktopPlatform() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return false;
#else
  return true;
#endif
}

std::string Application::PersistentDataPath() { return Read(&State::persistentDataPath); }
void Application::SetPersistentDataPath(const std::string& path) { Write(&State::persistentDataPath, path); }
std::string Application::DataPath() { return Read(&State::dataPath); }
void Application::SetDataPath(const std::string& path) { Write(&State::dataPath, path); }

int Application::TargetFrameRate() { return Read(&State::targetFrameRate); }
void Application::SetTargetFrameRate(int framesPerSecond) { Write(&State::targetFrameRate, framesPerSecond); }

ScreenInfo Application::Screen() { return Read(&State::screen); }
void Application::SetScreen(const ScreenInfo& screen) { Write(&State::screen, screen); }

bool Application::HasFocus() { return Read(&State::focused); }

void Application::SetFocus(bool focused) {
  {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    // Comparing and storing under one lock means two threads reporting the same change cause one
    // notice.
    if (s.focused == focused) return;
    s.focused = focused;
  }
  // Outside the block, because Notify takes the same mutex.
  Notify(&State::focusSubscribers, focused);
}

int Application::OnFocusChanged(std::function<void(bool)> subscriber) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.focusSubscribers.emplace_back(id, std::move(subscriber));
  return id;
}

int Application::OnLowMemory(std::function<void()> subscriber) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.lowMemorySubscribers.emplace_back(id, std::move(subscriber));
  return id;
}

void Application::NotifyLowMemory() { Notify(&State::lowMemorySubscribers); }

void Application::Unsubscribe(int id) {
  auto& s = TheState();
  std::lock_guard lock(s.mutex);
  // An unknown id matches nothing in either list and is ignored.
  std::erase_if(s.focusSubscribers, [id](const auto& p) { return p.first == id; });
  std::erase_if(s.lowMemorySubscribers, [id](const auto& p) { return p.first == id; });
}

NetworkReachability Application::InternetReachability() {
  using namespace std::chrono;
  auto& s = TheState();
  auto now = steady_clock::now();
  {
    std::lock_guard lock(s.mutex);
    // An override wins over a stored reading and does not replace it.
    if (s.reachability) return *s.reachability;
    // A reading 0.4 s old is reused, one 1.2 s old is not; before the first probe there is no time
    // to compare, so it always probes.
    if (s.probedAt && now - *s.probedAt < 1s) return s.probed;
  }
  // Probed outside the lock: a slow getifaddrs must not hold up readers of the other facts.
  NetworkReachability probed = ClassifyReachability(ReadNetworkInterfaces());
  // Threads that found the reading stale together may each probe; the last to get here leaves its
  // result.
  std::lock_guard lock(s.mutex);
  s.probed = probed;
  // This is the time from before the probe, so a slow probe uses up part of its own second.
  s.probedAt = now;
  return probed;
}

void Application::SetInternetReachabilityOverride(std::optional<NetworkReachability> value) {
  Write(&State::reachability, value);
}

Language Application::SystemLanguage() {
  // Without an override the language is detected afresh on each call, after the lock is released.
  if (auto value = Read(&State::language)) return *value;
  return DetectSystemLanguage();
}

void Application::SetSystemLanguageOverride(std::optional<Language> value) { Write(&State::language, value); }

}  // namespace engine
