// The game killed with SIGKILL at chosen moments of a headless autopilot run, and started again
// on the same data folder each time: the progress it had reported is what the next start finds,
// and progress never goes backwards.
//
// The moments are the kill points (engine/platform/KillPoint.h): right after a coin was saved,
// right after a clear was decided and saved, in the middle of a settings transaction, and between
// writing a ghost file's text and renaming it into place. The runs are deterministic (fixed frame
// time, seed and groups), so each kill lands on the same frame every time.
#include "data/UserData.h"
#include "engine/core/Json.h"
#include "engine/platform/Settings.h"
#include "game/Main.h"
#include "services/SystemService.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Progress {
  int levelIndex = 0;
  int coins = 0;
  int totalCoins = 0;
};

struct GameRun {
  int status = 0;  // the wait status
  std::string output;
};

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("jetflight-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The game on the data folder, with the kill point armed when given.
  GameRun Game(const std::string& killPoint, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {JETFLIGHT_BINARY, "--headless", "--fixed-dt", "0.02", "--seed", "1", "--ab",
                                     "Coin=4", "--autopilot", "--frames", "20000", "--log-level", "error",
                                     "--data-dir", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("JETFLIGHT_KILL_POINT=", 0) != 0) env.emplace_back(*e);
    if (!killPoint.empty()) env.push_back("JETFLIGHT_KILL_POINT=" + killPoint);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string out = (dir / "output.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    GameRun run;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    waitpid(pid, &run.status, 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
  }

  // What a start of the game finds in the folder.
  Progress Stored() {
    auto settings = engine::Settings::Open((dir / "data" / engine::Settings::kFileName).string());
    EXPECT_TRUE(settings->IsPersistent());
    Progress p;
    p.levelIndex = settings->GetInt(Main::levelIndexKey, 0);
    Dovra::HyperCasual::SystemService::SaveData save;
    engine::json::FromJson(settings->GetString(Dovra::HyperCasual::SystemService::saveDataSettingsKey), save);
    UserData user = UserData::FromStored(save.userData);
    p.coins = user.Coins();
    p.totalCoins = user.TotalCoins();
    return p;
  }

  // The progress the game printed at its kill point.
  static Progress Reported(const GameRun& run, const std::string& point) {
    std::smatch m;
    std::regex line("kill point " + point + " #[0-9]+: levelIndex=([0-9]+) longLevelIndex=[0-9]+ coins=([0-9]+) "
                    "totalCoins=([0-9]+)");
    Progress p;
    EXPECT_TRUE(std::regex_search(run.output, m, line)) << run.output;
    if (m.size() == 4) p = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
    return p;
  }

  // The coin total of the last coin event sent to analytics (the desktop stand-in's record).
  int LastReportedCoinTotal() {
    std::ifstream in(dir / "data" / "analytics" / "events.jsonl");
    int total = 0;
    for (std::string line; std::getline(in, line);) {
      auto j = engine::json::Parse(line);
      EXPECT_TRUE(j.has_value()) << "a broken analytics line: " << line;
      if (!j || j->value("event", "") != "dv_get_coin") continue;
      for (const auto& p : (*j)["params"])
        if (p["name"] == "total_coins") total = p["int"].get<int>();
    }
    return total;
  }

  static bool Killed(const GameRun& run) { return WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL; }

  void ExpectNotBehind(const Progress& now, const Progress& before) {
    EXPECT_GE(now.levelIndex, before.levelIndex);
    EXPECT_GE(now.totalCoins, before.totalCoins);
    EXPECT_GE(now.coins, before.coins);  // the autopilot buys nothing
  }
  void ExpectEqual(const Progress& a, const Progress& b) {
    EXPECT_EQ(a.levelIndex, b.levelIndex);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.totalCoins, b.totalCoins);
  }

  fs::path dir;
};

TEST_F(KillTest, ProgressSurvivesKillsAndNeverGoesBack) {
  int kills = 0;
  Progress last;

  // After coins: the coin is saved before the game goes on.
  for (const char* point : {"coin:3", "coin:5"}) {
    SCOPED_TRACE(point);
    GameRun run = Game(point);
    ASSERT_TRUE(Killed(run)) << run.output;
    ++kills;
    Progress reported = Reported(run, "coin"), stored = Stored();
    ExpectEqual(stored, reported);
    ExpectNotBehind(stored, last);
    EXPECT_LE(LastReportedCoinTotal(), stored.totalCoins) << "a coin sent to analytics was lost";
    last = stored;
  }

  // After a clear: the advance and the payout are saved when decided, before any interstitial.
  {
    GameRun run = Game("level-cleared:1");
    ASSERT_TRUE(Killed(run)) << run.output;
    ++kills;
    Progress reported = Reported(run, "level-cleared"), stored = Stored();
    ExpectEqual(stored, reported);
    EXPECT_GT(stored.levelIndex, last.levelIndex);
    ExpectNotBehind(stored, last);
    last = stored;
  }

  // During saves: each transaction is all or nothing, and the file is never taken for corrupt.
  for (const char* point : {"settings-commit:3", "settings-commit:9"}) {
    SCOPED_TRACE(point);
    GameRun run = Game(point);
    ASSERT_TRUE(Killed(run)) << run.output;
    ++kills;
    Progress stored = Stored();
    ExpectNotBehind(stored, last);
    EXPECT_LE(LastReportedCoinTotal(), stored.totalCoins);
    last = stored;
  }

  // During a ghost file's write: the next start clears the temporary file it left.
  {
    GameRun run = Game("atomic-write:1", {"--quit-after-levels", "2"});
    if (Killed(run)) ++kills;
    ExpectNotBehind(Stored(), last);
    last = Stored();
  }

  // A last run plays to its end and quits normally.
  GameRun final = Game("", {"--quit-after-levels", "1", "--report", (dir / "report.json").string()});
  EXPECT_TRUE(WIFEXITED(final.status) && WEXITSTATUS(final.status) == 0) << final.output;
  ExpectNotBehind(Stored(), last);
  for (const auto& e : fs::recursive_directory_iterator(dir / "data")) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
  std::cout << "[ kills    ] " << kills << " kills survived\n";
  EXPECT_GE(kills, 5);
}

}  // namespace
