// The debug menu end to end: the game binary under SDL's offscreen driver, the scene's tap
// sequence tapped on the 3 x 3 grid, the menu found in the interface dump and in the real pixels,
// and coins edited through its buttons read back by the next start.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The password the shipped scene gives the hidden command.
std::string ScenePassword() {
  const Json scene = Json::parse(ReadFile(fs::path(JETFLIGHT_ASSETS) / "Scenes/Main.prefab.json"));
  std::optional<std::string> found;
  // A std::function, because the lambda calls itself through the captured name. The walk visits an
  // object's components before its children and does not stop at a match, so the last
  // HiddenCommand visited wins.
  std::function<void(const Json&)> walk = [&](const Json& o) {
    for (const auto& c : o.value("components", Json::array()))
      if (c["type"] == "HiddenCommand") found = c["fields"]["password"].get<std::string>();
    for (const auto& child : o.value("children", Json::array())) walk(child);
  };
  walk(scene);
  return found.value_or("");
}

class DebugMenuRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the save data of tests running at the same time apart.
    dir = fs::temp_directory_path() /
          ("jetflight-debugmenu-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    // After a failure the folder stays, with the logs, dumps and screenshot of the runs.
    if (!HasFailure()) fs::remove_all(dir);
  }
  // Every run within one test shares the "data" folder, so progress saved by one run is there for
  // the next; only the log file differs. The fixed seed and time step keep runs comparable. The
  // result is the status from std::system, 0 when the game exits with success.
  int Run(const std::string& args, const std::string& log) {
    std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen '" + std::string(JETFLIGHT_BINARY) +
                      "' --seed 5 --fixed-dt 0.0166667 --data-dir '" + (dir / "data").string() + "' --log-file '" +
                      (dir / log).string() + "' " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  // A tap inside the grid cell of `digit`, clear of the game's buttons at the edges.
  static std::string CellTap(double seconds, char digit) {
    // Digits count from the bottom row up: '6' gives i = 5, so column 2 and row 1, a tap at 0.72,
    // 0.5. Only '1' to '9' are valid, as anything else would index outside the arrays.
    const int i = digit - '1';
    const double x[] = {0.28, 0.5, 0.72}, yFromTop[] = {0.70, 0.5, 0.30};
    return Tap(seconds, x[i % 3], yFromTop[i / 3]);
  }
  static std::string Tap(double seconds, double x, double yFromTop) {
    std::ostringstream s;
    // The leading space lets callers append taps to one another directly.
    s << " --tap " << seconds << ":" << x << "," << yFromTop;
    return s.str();
  }
  // Taps the password from 1 s on, one every 0.3 s; returns the time after the last.
  static double PasswordTaps(std::string& args) {
    // A sequence of four digits is tapped at 1.0, 1.3, 1.6 and 1.9 s, and 2.2 is returned, so the
    // next action already has its gap.
    double t = 1.0;
    for (char digit : ScenePassword()) {
      args += CellTap(t, digit);
      t += 0.3;
    }
    return t;
  }
  // Returns a copy of the first object whose path ends in suffix, with its canvas size added,
  // because TapOn needs that size to turn the rect into screen fractions.
  static std::optional<Json> Find(const Json& dump, const std::string& suffix) {
    for (const auto& canvas : dump["canvases"])
      for (const auto& o : canvas["objects"]) {
        const std::string path = o["path"];
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
          Json found = o;
          found["canvasWidth"] = canvas["width"];
          found["canvasHeight"] = canvas["height"];
          return found;
        }
      }
    return std::nullopt;
  }
  // A tap at the middle of an element of the dump.
  static std::string TapOn(double seconds, const Json& o) {
    const double w = o["canvasWidth"], h = o["canvasHeight"];
    // Rects are in canvas units with y from the bottom, while a tap takes fractions with y from
    // the top, hence the 1 - cy below. On a canvas 1000 wide, x = 100 and w = 200 give cx = 0.2.
    const double cx = (o["rect"]["x"].get<double>() + o["rect"]["w"].get<double>() / 2) / w;
    const double cy = (o["rect"]["y"].get<double>() + o["rect"]["h"].get<double>() / 2) / h;
    return Tap(seconds, cx, 1 - cy);
  }

  fs::path dir;
};

TEST_F(DebugMenuRunTest, TheScenesTapSequenceOpensTheMenuWithVersionsAndTheSixSlots) {
  const std::string password = ScenePassword();
  ASSERT_GE(password.size(), 4u) << "the shipped scene's sequence";
  // CellTap relies on this, so it is checked before the first tap is built.
  ASSERT_EQ(password.find_first_not_of("123456789"), std::string::npos);
  std::string args;
  const double done = PasswordTaps(args);
  const fs::path shot = dir / "menu.png", dumpFile = dir / "menu.json";
  // The run goes on for half a second past the sequence so that the menu can open before the
  // screenshot and the dump are taken.
  ASSERT_EQ(Run(args + " --seconds " + std::to_string(done + 0.5) + " --screenshot '" + shot.string() +
                    "' --ui-dump '" + dumpFile.string() + "'",
                "log.txt"),
            0);
  const Json dump = Json::parse(ReadFile(dumpFile));
  const auto versions = Find(dump, "DebugMenu/Root/Panel/Versions");
  ASSERT_TRUE(versions) << "the menu is open";
  EXPECT_TRUE((*versions)["drawn"].get<bool>());
  EXPECT_TRUE(std::regex_match((*versions)["text"].get<std::string>(),
                               std::regex("app: [0-9.]+\nbuild: [0-9]+\n[a-z ]+: [0-9.]+")))
      << (*versions)["text"];
  const auto slots = Find(dump, "DebugMenu/Root/Panel/TestGroups");
  ASSERT_TRUE(slots);
  EXPECT_TRUE(std::regex_match((*slots)["text"].get<std::string>(),
                               std::regex("0: LevelTable_\\w+\n1: SkinTable_\\w+\n2: \\w+\n3: \\w+\n4: \\w+\n5: \\w+\n")))
      << (*slots)["text"];
  const auto resolution = Find(dump, "DebugMenu/Root/Panel/Resolution");
  ASSERT_TRUE(resolution);
  EXPECT_TRUE(std::regex_match((*resolution)["text"].get<std::string>(), std::regex("[0-9]+ x [0-9]+ [0-9.]+dpi")));

  // In the pixels: the panel's dark navy beside the versions, the slot text white on it.
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels fixes the pixel stride at 4 bytes, whatever the PNG stores.
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  // Pixels per canvas unit, taken from the width and used for both axes.
  const double s = w / (*versions)["canvasWidth"].get<double>();
  auto at = [&](double x, double y) {  // canvas units, y from the bottom
    // Image rows run from the top, so y is flipped: with s = 0.5 and h = 600, y = 100 lands on row
    // 599 - 50 = 549. Clamping keeps points at the border inside the buffer.
    const int ix = std::clamp(static_cast<int>(x * s), 0, w - 1), iy = std::clamp(h - 1 - static_cast<int>(y * s), 0, h - 1);
    const unsigned char* p = px + (static_cast<size_t>(iy) * w + ix) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto& r = (*versions)["rect"];
  // Samples 20 units in from the lower right corner of the versions rect.
  const auto panel = at(r["x"].get<double>() + r["w"].get<double>() - 20, r["y"].get<double>() + 20);
  EXPECT_LT(panel[0], 60);
  EXPECT_LT(panel[1], 50);
  EXPECT_GT(panel[2], panel[0]) << "navy";
  int white = 0;
  const auto& sr = (*slots)["rect"];
  // Probes every second unit over the first 400 units of width, counting points where all three
  // channels are bright.
  for (double x = sr["x"]; x < sr["x"].get<double>() + 400; x += 2)
    for (double y = sr["y"]; y < sr["y"].get<double>() + sr["h"].get<double>(); y += 2) {
      const auto c = at(x, y);
      white += c[0] > 200 && c[1] > 200 && c[2] > 200;
    }
  EXPECT_GT(white, 200) << "the slot lines are drawn";
  stbi_image_free(px);
}

TEST_F(DebugMenuRunTest, CoinsSavedInTheMenuAreReadByTheNextStart) {
  std::string args;
  // This first run only opens the menu to learn where its buttons are; the second run taps those
  // positions.
  const double opened = PasswordTaps(args);
  const fs::path dumpFile = dir / "menu.json";
  ASSERT_EQ(Run(args + " --seconds " + std::to_string(opened + 0.5) + " --ui-dump '" + dumpFile.string() + "'",
                "first.txt"),
            0);
  const Json dump = Json::parse(ReadFile(dumpFile));
  const auto plus10 = Find(dump, "Panel/CoinPlus10"), minus1 = Find(dump, "Panel/CoinMinus1"),
             save = Find(dump, "Panel/SaveCoinCount"), close = Find(dump, "Panel/Close");
  ASSERT_TRUE(plus10 && minus1 && save && close);

  args.clear();
  // The menu has to be opened again, since each run is a new process; the extra 0.3 s gives it
  // time to appear before the first button tap.
  double t = PasswordTaps(args) + 0.3;
  // From 0 coins the taps make 10 + 10 - 1 = 19, and the save comes before the close.
  for (const Json* button : {&*plus10, &*plus10, &*minus1, &*save, &*close}) {
    args += TapOn(t, *button);
    t += 0.3;
  }
  ASSERT_EQ(Run(args + " --seconds " + std::to_string(t + 0.5), "edit.txt"), 0);
  // No taps here, so the coins logged at this start come from what the edit run stored.
  ASSERT_EQ(Run("--headless --frames 2", "restart.txt"), 0);
  const std::string log = ReadFile(dir / "restart.txt");
  const std::string mark = "] SaveData: ";
  const auto at = log.find(mark);
  ASSERT_NE(at, std::string::npos);
  // Cuts out the rest of the log line after the mark: with at = 30, a mark of 12 characters and
  // the newline at 100, 58 characters are parsed from 42 on.
  const Json record = Json::parse(log.substr(at + mark.size(), log.find('\n', at) - at - mark.size()));
  // userData is a string that itself holds JSON, so it needs a second parse.
  const Json userData = Json::parse(record["userData"].get<std::string>());
  EXPECT_EQ(userData["coins"], 19);
}

}  // namespace
