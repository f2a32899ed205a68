#include "app/Host.h"

#include "app/FrameWatch.h"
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
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/sdk/DesktopAdSdk.h"
#include "engine/platform/sdk/Sdks.h"
#include "engine/ui/AdScreenView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiTypes.h"
#include "game/Autopilot.h"
#include "game/Main.h"

#include <algorithm>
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
  std::string why;
  switch (DataFolderLock::Acquire(dataPath, dataLock_, why)) {
    case DataFolderLock::Result::Acquired: break;
    case DataFolderLock::Result::HeldByOther:
      // Two games on one folder would overwrite each other's progress.
      Log::Error("jetflight: {}; quitting", why);
      return false;
    case DataFolderLock::Result::Unavailable:
      Log::Warning("jetflight: the data folder cannot be locked ({}); playing on", why);
      break;
  }
  Application::SetPersistentDataPath(dataPath);
  FileSystem::RemoveStaleTemporaryFiles(dataPath);
  settings_ = Settings::Open(FileSystem::Join(dataPath, Settings::kFileName));
  Settings::SetCurrent(settings_.get());
  if (options_.level)
    settings_->SetInt(options_.longSequence ? Main::longLevelIndexKey : Main::levelIndexKey, *options_.level);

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
  // Interpolated bodies are shown between steps; the steps themselves see physics poses.
  loop_.AddHook(FrameLoop::Stage::BeforeFixedSteps, [this] { physics_->RestorePhysicsPoses(); });
  loop_.AddHook(FrameLoop::Stage::AfterFixedSteps, [this] { physics_->ShowInterpolatedPoses(loop_.StepFraction()); });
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
    // No window feeds input, but injected input (tests, autopilot) still needs its frames. No
    // window, no mouse either: the interface does not track one that never moves.
    loop_.AddHook(FrameLoop::Stage::PollEvents, [] { Input::BeginFrame(); });
    uiInput_.SetNoMouse();
    // The interface lays out for the screen a window of the asked size would have.
    ScreenInfo screen = Application::Screen();
    screen.width = options_.width;
    screen.height = options_.height;
    if (options_.screenDpi > 0) screen.dpi = options_.screenDpi;
    Application::SetScreen(screen);
    if (!options_.screenshot.empty() || !options_.screenshotsAt.empty())
      Log::Warning("--screenshot and --screenshot-at need a window; nothing is written in a headless run");
    if (options_.slowGpu > 1) Log::Warning("--slow-gpu needs a window; a headless run draws nothing to slow down");
  }
  Log::Info("jetflight {}{}: data in {}", Application::Version(), options_.headless ? " (headless)" : "", dataPath);
  sdk::DesktopAdSdk::Options ads;
  ads.behaviour = *sdk::DesktopAdSdk::ParseBehaviour(options_.ads);  // checked by the options
  sdk::Sdks::SetAds(std::make_shared<sdk::DesktopAdSdk>(ads));
  if (!options_.renderThumbnails.empty()) return true;  // a studio, not the game
  engine::GameObject* root = BuildGameScene(scene_, options_);
  if (!root) return false;  // logged: there is nothing to play
  // Found once: the game controller lives as long as the scene, and the loop asks it every frame.
  main_ = root->GetComponentInChildren<Main>(true);
  // The stand-in's advertisements are drawn over everything; headless runs only keep their timing.
  if (window_) ui::AdScreenView::Create(scene_);
  if (FrameWatch::Wanted(options_)) {
    if (window_) {
      frameWatch_ = std::make_unique<FrameWatch>(options_, scene_);
      window_->SetFrameObserver([this](const std::vector<uint8_t>& rgba, int w, int h) { frameWatch_->OnFrame(rgba, w, h); });
    } else {
      Log::Warning("--screenshot-every and --frame-stats need a window; nothing is written in a headless run");
    }
  }
  if (options_.autopilot) {
    // Added after the window's (or headless) input hook, so its touches land in this frame's input.
    autopilot_ = std::make_unique<Autopilot>();
    loop_.AddHook(FrameLoop::Stage::PollEvents, [this] {
      autopilot_->Step(scene_, Time::UnscaledDeltaTime(), static_cast<float>(loop_.FixedStepsLastFrame()) * Time::FixedDeltaTime());
    });
  }
  pendingUiDumps_ = options_.uiDumpsAt;
  std::stable_sort(pendingUiDumps_.begin(), pendingUiDumps_.end(),
                   [](const TimedFile& a, const TimedFile& b) { return a.seconds < b.seconds; });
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
  bool failed = false;
  while (!quitRequested_ && !(window_ && window_->QuitRequested())) {
    auto now = clock::now();
    float measured = std::chrono::duration<float>(now - last).count();
    last = now;
    loop_.RunFrame(measured);
    frameMs_.push_back(std::chrono::duration<float, std::milli>(clock::now() - now).count());
    if (!WriteDueUiDumps()) failed = true;
    // A level change spans the frame whose level run ends and the two after it (the next load,
    // then its first frame of play).
    if (const int32_t runs = main_ ? main_->CompletedLevelRuns() : 0; runs != levelRunsSeen_) {
      levelRunsSeen_ = runs;
      levelChangeUntil_ = frames + 3;
    }
    if (frames < levelChangeUntil_ && frames > 0) levelChangeFrames_.push_back(frameMs_.size() - 1);
    if (frames + 1 == kCpuSkippedFrames) cpuAtFirstCounted_ = ProcessCpuSeconds();
    if (++frames == 1 && !window_)
      engine::Log::Info("jetflight: first frame done {:.3f} s after process start", SecondsSinceProcessStart());
    frames_ = frames;
    if (options_.frames > 0 && frames >= options_.frames) break;
    if (options_.seconds > 0 && engine::Time::TimeSinceStart() >= options_.seconds) break;
    if (options_.quitAfterLevels > 0 || !window_) {
      Main* main = main_.Get();
      if (main && options_.quitAfterLevels > 0 && main->CompletedLevelRuns() >= options_.quitAfterLevels) break;
      // With a window the player reads the message; a headless run has no one to read it.
      if (main && !window_ && main->NothingToPlay()) {
        engine::Log::Error("jetflight: there is nothing to play; quitting");
        failed = true;
        break;
      }
    }
    double budget = FrameBudget();
    if (budget > 0) {
      auto end = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(budget));
      std::this_thread::sleep_until(end);
    }
  }
  if (!Shutdown()) failed = true;
  return failed ? 1 : 0;
}

bool Host::WriteDueUiDumps() {
  // The float frame times of a fixed-step run add up to a hair under round numbers.
  const double now = engine::Time::TimeSinceStart() + 1e-6;
  bool written = true;
  while (!pendingUiDumps_.empty() && pendingUiDumps_.front().seconds <= now) {
    const std::string& file = pendingUiDumps_.front().file;
    if (engine::FileSystem::WriteTextAtomic(file, engine::ui::DumpInterfaceJson())) {
      engine::Log::Info("ui dump: {} at {:.3f} s", file, engine::Time::TimeSinceStart());
    } else {
      engine::Log::Error("jetflight: cannot write the interface dump to {} (the reason is above)", file);
      written = false;
    }
    pendingUiDumps_.erase(pendingUiDumps_.begin());
  }
  return written;
}

bool Host::WriteReport() {
  RunReport report;
  report.frames = frames_;
  report.gameSeconds = engine::Time::TimeSinceStart();
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  report.physicsStepSeconds = physics_ ? physics_->StepSeconds() : 0;
  report.frameMs = std::move(frameMs_);
  report.levelChangeFrames = std::move(levelChangeFrames_);
  if (main_) report.levels = main_->LevelResults();
  if (frames_ > kCpuSkippedFrames)
    report.cpuMsPerFrame = (ProcessCpuSeconds() - cpuAtFirstCounted_) * 1000.0 / static_cast<double>(frames_ - kCpuSkippedFrames);
  if (window_) report.render = window_->Stats();
  if (engine::FileSystem::WriteTextAtomic(options_.reportFile, report.ToJson())) return true;
  engine::Log::Error("jetflight: cannot write the run report to {} (the reason is above)", options_.reportFile);
  return false;
}

bool Host::Shutdown() {
  if (shutDown_ || !settings_) return true;
  shutDown_ = true;
  bool written = true;
  if (!options_.reportFile.empty()) written &= WriteReport();
  if (!options_.uiDump.empty()) {
    if (engine::FileSystem::WriteTextAtomic(options_.uiDump, engine::ui::DumpInterfaceJson())) {
      engine::Log::Info("ui dump: {}", options_.uiDump);
    } else {
      engine::Log::Error("jetflight: cannot write the interface dump to {} (the reason is above)", options_.uiDump);
      written = false;
    }
  }
  if (frameWatch_) written &= frameWatch_->Finish();
  scene_.BroadcastQuit();
  if (window_ && !options_.screenshot.empty() && !window_->WriteScreenshot(options_.screenshot)) {
    engine::Log::Error("jetflight: cannot write the screenshot to {} (the reason is above)", options_.screenshot);
    written = false;
  }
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
  dataLock_.reset();
  engine::Log::Info("jetflight: quit");
  engine::Log::SetFile("");
  return written;
}
