#include "bench/app/GameRun.h"

#include "app/Host.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/sdk/Sdks.h"

std::optional<engine::json::Json> RunGameForReport(AppOptions o, const std::filesystem::path& dir, std::string& error) {
  std::filesystem::remove_all(dir);
  o.logLevel = "error";
  o.dataDir = (dir / "data").string();
  o.reportFile = (dir / "report.json").string();
  {
    Host host(o);
    if (host.Run() != 0) {
      error = "the game did not run";
      return std::nullopt;
    }
  }
  // The next run starts from the stand-in services' first state, as a new process would.
  engine::sdk::Sdks::Reset();
  std::string text;
  engine::FileSystem::ReadText(o.reportFile, text);
  auto report = engine::json::Parse(text);
  if (!report) error = "no run report";
  return report;
}
