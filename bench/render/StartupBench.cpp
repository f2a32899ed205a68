// Start-up: from process start to the first frame (presented in a window under the offscreen
// driver, or simulated headless), as the game binary itself reports it in its log. Each iteration
// starts the real binary for one frame; the iteration time is the whole run, exit included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The seconds figure of the first log line that holds `marker` ("first frame ... 0.123 s").
double FirstFrameSeconds(const fs::path& log, const std::string& marker) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    auto at = line.find(marker);
    if (at == std::string::npos) continue;
    return std::atof(line.c_str() + at + marker.size());
  }
  return -1;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  bool headless = state.range(0) != 0;
  fs::path dir = fs::temp_directory_path() / ("jetflight-startup-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  double sum = 0;
  int n = 0;
  for (auto _ : state) {
    fs::path log = dir / "log.txt";
    fs::remove(log);
    std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen '" + std::string(JETFLIGHT_BINARY) + "' --frames 1 " +
                      (headless ? "--headless " : "") + "--data-dir '" + (dir / "data").string() + "' --log-file '" +
                      log.string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("the game did not run");
      break;
    }
    double s = FirstFrameSeconds(log, headless ? "first frame done " : "first frame presented ");
    if (s < 0) {
      state.SkipWithError("no first-frame line in the log");
      break;
    }
    sum += s;
    ++n;
  }
  if (n > 0) state.counters["first_frame_ms"] = sum / n * 1000.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->ArgName("headless")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
