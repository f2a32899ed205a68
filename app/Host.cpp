#include "app/Host.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace {

void OnSignal(int) { Host::RequestQuit(); }

// The resource root is installed beside the binary; a build tree points at the source tree's.
std::string FindResourceRoot() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / "assets")) return (dir / "assets").string();
    }
  }
  return "assets";
}

}  // namespace

Host::Host(AppOptions options) : options_(std::move(options)), loop_(scene_) {}

Host::~Host() { Shutdown(); }

bool Host::Setup() {
  using namespace engine;
  Log::SetMainThread();
  LogType level = LogType::Info;
  ParseLogType(options_.logLevel, level);
  Log::SetLevel(level);
  if (!options_.logFile.empty() && !Log::SetFile(options_.logFile))
    Log::Warning("cannot open the log file {}", options_.logFile);

  Time::Reset();
  if (options_.fixedDt > 0) Time::SetFixedFrameTime(options_.fixedDt);
  if (options_.seed) Random::InitState(*options_.seed);

  Assets::SetRoot(FindResourceRoot());
  Template::RegisterLoader();
  Scene::SetActive(&scene_);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  Log::Info("jetflight {} {}", JETFLIGHT_VERSION, options_.headless ? "(headless)" : "");
  return true;
}

double Host::FrameBudget() const {
  if (options_.fixedDt > 0) return 0;  // simulate as fast as possible
  return 1.0 / 60.0;
}

int Host::Run() {
  if (!Setup()) return 1;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  int64_t frames = 0;
  while (!quitRequested_) {
    auto now = clock::now();
    float measured = std::chrono::duration<float>(now - last).count();
    last = now;
    loop_.RunFrame(measured);
    ++frames;
    if (options_.frames > 0 && frames >= options_.frames) break;
    double budget = FrameBudget();
    if (budget > 0) {
      auto end = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(budget));
      std::this_thread::sleep_until(end);
    }
  }
  Shutdown();
  return 0;
}

void Host::Shutdown() {
  static bool done = false;
  if (done) return;
  done = true;
  scene_.BroadcastQuit();
  scene_.Clear();
  engine::Assets::Reset();
  engine::Log::Info("jetflight: quit");
  engine::Log::SetFile("");
}
