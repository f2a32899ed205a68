#include "app/Host.h"

#include "app/GameScene.h"
#include "app/ProcessClock.h"
#include "app/RunReport.h"
#include "app/SkinThumbnails.h"
#include "app/TapScript.h"
#include "app/WindowHost.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiTypes.h"
#include "game/Autopilot.h"
#include "game/Main.h"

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

  std::string dataPath = ResolvePersistentDataPath(options_.dataDir);
  Application::SetPersistentDataPath(dataPath);
  settings_ = Settings::Open(FileSystem::Join(dataPath, Settings::kFileName));
  Settings::SetCurrent(settings_.get());
  if (options_.level) settings_->SetInt(Main::levelIndexKey, *options_.level);

  std::string resources = FindResourceRoot();
  Application::SetDataPath(resources);
  Assets::SetRoot(resources);
  Template::RegisterLoader();
  AudioClip::RegisterLoaders();
  RegisterAllTypes();
  if (!options_.headless && options_.renderThumbnails.empty()) Audio::Open();  // a studio run is silent
  Scene::SetActive(&scene_);
  physics_ = std::make_unique<PhysicsWorld>();
  Physics::SetWorld(physics_.get());
  ui::InstallUi(loop_);
  ui::PointerInputSource::SetCurrent(&uiInput_);

  if (!options_.renderThumbnails.empty()) {
    if (options_.headless) {
      Log::Error("jetflight: --render-thumbnails draws with the renderer and needs a window (no --headless)");
      return false;
    }
    // Square pictures at the size the skin lists show them on a 1080-wide phone.
    options_.width = options_.height = kThumbnailSize;
  }
  if (!options_.headless) {
    window_ = std::make_unique<WindowHost>(options_, loop_);
    if (!window_->Ok()) {
      Log::Error("jetflight: no window; run with --headless to play without one");
      window_.reset();
      return false;
    }
  } else {
    // No window feeds input, but injected input (tests, autopilot) still needs its frames.
    loop_.AddHook(FrameLoop::Stage::PollEvents, [] { Input::BeginFrame(); });
    // The interface lays out for the screen a window of the asked size would have.
    ScreenInfo screen = Application::Screen();
    screen.width = options_.width;
    screen.height = options_.height;
    Application::SetScreen(screen);
    if (!options_.screenshot.empty() || !options_.screenshotsAt.empty())
      Log::Warning("--screenshot and --screenshot-at need a window; nothing is written in a headless run");
  }
  Log::Info("jetflight {}{}: data in {}", Application::Version(), options_.headless ? " (headless)" : "", dataPath);
  if (!options_.renderThumbnails.empty()) return true;  // a studio, not the game
  if (!BuildGameScene(scene_, options_)) return false;  // logged: there is nothing to play
  if (options_.autopilot) {
    // Added after the window's (or headless) input hook, so its touches land in this frame's input.
    autopilot_ = std::make_unique<Autopilot>();
    loop_.AddHook(FrameLoop::Stage::PollEvents, [this] { autopilot_->Step(scene_, Time::UnscaledDeltaTime()); });
  }
  if (!options_.taps.empty()) {
    tapScript_ = std::make_unique<TapScript>(options_.taps);
    loop_.AddHook(FrameLoop::Stage::PollEvents, [this] {
      const ScreenInfo s = Application::Screen();
      tapScript_->Step(Time::TimeSinceStart(), s.width, s.height);
    });
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  return true;
}

double Host::FrameBudget() const {
  if (options_.fixedDt > 0) return 0;  // simulate as fast as possible
  int fps = engine::Application::TargetFrameRate();
  return 1.0 / (fps > 0 ? fps : 60);
}

int Host::Run() {
  if (!Setup()) {
    Shutdown();
    return 1;
  }
  if (!options_.renderThumbnails.empty()) {
    const int status = RenderSkinThumbnails(options_.renderThumbnails, scene_, *window_);
    Shutdown();
    return status;
  }
  using clock = std::chrono::steady_clock;
  started_ = clock::now();
  auto last = clock::now();
  int64_t frames = 0;
  while (!quitRequested_ && !(window_ && window_->QuitRequested())) {
    auto now = clock::now();
    float measured = std::chrono::duration<float>(now - last).count();
    last = now;
    loop_.RunFrame(measured);
    if (++frames == 1 && !window_)
      engine::Log::Info("jetflight: first frame done {:.3f} s after process start", SecondsSinceProcessStart());
    frames_ = frames;
    if (options_.frames > 0 && frames >= options_.frames) break;
    if (options_.quitAfterLevels > 0) {
      if (Main* main = scene_.FindObjectOfType<Main>(true); main && main->CompletedLevelRuns() >= options_.quitAfterLevels)
        break;
    }
    double budget = FrameBudget();
    if (budget > 0) {
      auto end = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(budget));
      std::this_thread::sleep_until(end);
    }
  }
  Shutdown();
  return 0;
}

void Host::WriteReport() {
  RunReport report;
  report.frames = frames_;
  report.gameSeconds = engine::Time::TimeSinceStart();
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (Main* main = scene_.FindObjectOfType<Main>(true)) report.levels = main->LevelResults();
  if (!engine::FileSystem::WriteTextAtomic(options_.reportFile, report.ToJson()))
    engine::Log::Error("jetflight: cannot write the run report to {}", options_.reportFile);
}

void Host::Shutdown() {
  if (shutDown_ || !settings_) return;
  shutDown_ = true;
  if (!options_.reportFile.empty()) WriteReport();
  if (!options_.uiDump.empty() && !engine::FileSystem::WriteTextAtomic(options_.uiDump, engine::ui::DumpInterfaceJson()))
    engine::Log::Error("jetflight: cannot write the interface dump to {}", options_.uiDump);
  scene_.BroadcastQuit();
  if (window_ && !options_.screenshot.empty()) window_->WriteScreenshot(options_.screenshot);
  scene_.Clear();
  engine::Physics::SetWorld(nullptr);
  physics_.reset();
  engine::ui::PointerInputSource::SetCurrent(nullptr);
  window_.reset();
  engine::Assets::Reset();
  engine::Audio::Close();
  // Saved data last: components may save while they are destroyed.
  engine::FileSystem::WaitForBackgroundWrites();
  settings_->Flush();
  engine::Settings::SetCurrent(nullptr);
  settings_.reset();
  engine::Log::Info("jetflight: quit");
  engine::Log::SetFile("");
}
