// The game binary end to end: a windowed run under SDL's offscreen driver (no X server) writes a
// screenshot of the test scene; a headless run opens no window and writes none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("jetflight-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int Run(const std::string& args) {
    std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen '" + std::string(JETFLIGHT_BINARY) + "' --data-dir '" +
                      (dir / "data").string() + "' --log-file '" + (dir / "log.txt").string() + "' " + args +
                      " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  fs::path dir;
};

TEST_F(WindowRunTest, WindowedRunWritesTheLastFrame) {
  fs::path shot = dir / "shot.png";
  // No coins: in the coin layouts a coin hangs in the top middle of the first frame, over the sky.
  ASSERT_EQ(Run("--frames 20 --fixed-dt 0.02 --ab Coin=0 --screenshot '" + shot.string() + "'"), 0);
  int w = 0, h = 0, n = 0;
  stbi_uc* png = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr) << "no screenshot at " << shot;
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  // The top of the frame is sky: blue over red (a quarter across, beside the goal's beacon).
  EXPECT_GT(png[(w / 4) * 4 + 2], png[(w / 4) * 4] + 40);
  stbi_image_free(png);
}

TEST_F(WindowRunTest, HeadlessRunNeedsNoDeviceAndWritesNoScreenshot) {
  fs::path shot = dir / "shot.png";
  // An unusable video driver proves no window is attempted.
  std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=none-such '" + std::string(JETFLIGHT_BINARY) +
                    "' --headless --frames 50 --fixed-dt 0.02 --data-dir '" + (dir / "data").string() +
                    "' --screenshot '" + shot.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(shot));
  // Without a headless flag the same broken driver is an error, not a silent success.
  EXPECT_NE(std::system(("env -u DISPLAY SDL_VIDEODRIVER=none-such '" + std::string(JETFLIGHT_BINARY) +
                         "' --frames 5 --data-dir '" + (dir / "data").string() + "' >/dev/null 2>&1")
                            .c_str()),
            0);
}

}  // namespace
