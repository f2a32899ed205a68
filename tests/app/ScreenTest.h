#pragma once
// What the end-to-end screen tests share: the game binary run under SDL's offscreen driver with
// a data folder of the test's own, its screenshots read back, and its interface dump (--ui-dump)
// to find a part by the end of its path, its rectangle and the pixels there. Include it in one
// source file per test program (it holds stb_image's implementation).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace screentest {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Rgb {
  int r, g, b;
};
struct Box {
  double x, y, w, h;  // canvas units, y from the bottom
};

class Screenshot {
 public:
  explicit Screenshot(const fs::path& file) { data_ = stbi_load(file.string().c_str(), &w_, &h_, &n_, 4); }
  ~Screenshot() { stbi_image_free(data_); }
  bool Ok() const { return data_ != nullptr; }
  int Width() const { return w_; }
  // The pixel at a point given in canvas units of a canvas `canvasWidth` wide (y from the bottom).
  Rgb At(double x, double y, double canvasWidth) const {
    const double s = w_ / canvasWidth;
    const int px = std::clamp(static_cast<int>(x * s), 0, w_ - 1);
    const int py = std::clamp(h_ - 1 - static_cast<int>(y * s), 0, h_ - 1);
    const unsigned char* p = data_ + (static_cast<size_t>(py) * w_ + px) * 4;
    return {p[0], p[1], p[2]};
  }
  template <class F>
  int Count(F&& pred, const std::vector<Box>& outside, double canvasWidth) const {
    const double s = w_ / canvasWidth;
    int n = 0;
    for (int py = 0; py < h_; ++py)
      for (int px = 0; px < w_; ++px) {
        const double x = px / s, y = (h_ - 1 - py) / s;
        bool skip = false;
        for (const Box& b : outside) skip |= x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h;
        const unsigned char* p = data_ + (static_cast<size_t>(py) * w_ + px) * 4;
        if (!skip && pred(Rgb{p[0], p[1], p[2]})) ++n;
      }
    return n;
  }

 private:
  unsigned char* data_ = nullptr;
  int w_ = 0, h_ = 0, n_ = 0;
};

bool Gold(Rgb c) { return c.r > 220 && c.g > 140 && c.g < 225 && c.b < 90; }
bool Blue(Rgb c) { return c.b > c.r + 80 && c.b > 150; }
bool Green(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 25; }
bool Orange(Rgb c) { return c.r > 220 && c.g > 90 && c.g < 200 && c.b < 90; }
bool White(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Dark(Rgb c) { return c.r + c.g + c.b < 300; }

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("jetflight-views-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  int Run(const std::string& args, const std::string& data = "data") {
    std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen '" + std::string(JETFLIGHT_BINARY) +
                      "' --seed 7 --fixed-dt 0.0166667 --data-dir '" + (dir / data).string() + "' --log-file '" +
                      (dir / "log.txt").string() + "' " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
  }
  static Json Load(const fs::path& file) {
    std::ifstream in(file);
    return in ? Json::parse(in, nullptr, false) : Json();
  }
  // The object of the dump whose path ends with `suffix`.
  static std::optional<Json> Find(const Json& dump, const std::string& suffix) {
    for (const auto& o : dump["canvases"][0]["objects"]) {
      const std::string path = o["path"];
      if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) return o;
    }
    return std::nullopt;
  }
  static bool Drawn(const Json& dump, const std::string& suffix) {
    auto o = Find(dump, suffix);
    return o && (*o)["drawn"].get<bool>();
  }
  static Box BoxOf(const Json& o) { return {o["rect"]["x"], o["rect"]["y"], o["rect"]["w"], o["rect"]["h"]}; }
  // "X,Y" of the centre of a part, for --tap (fractions of the screen, y from the top).
  static std::string TapAt(const Json& dump, const std::string& suffix) {
    auto o = Find(dump, suffix);
    EXPECT_TRUE(o) << suffix;
    if (!o) return "0.5,0.5";
    const double w = dump["canvases"][0]["width"], h = dump["canvases"][0]["height"];
    const Box b = BoxOf(*o);
    return std::to_string((b.x + b.w / 2) / w) + "," + std::to_string(1 - (b.y + b.h / 2) / h);
  }
  // The pixel at fractions (fx, fy) of an element's rectangle.
  static Rgb PixelIn(const Screenshot& shot, const Json& dump, const std::string& suffix, double fx, double fy) {
    auto o = Find(dump, suffix);
    EXPECT_TRUE(o) << suffix;
    if (!o) return {0, 0, 0};
    const Box b = BoxOf(*o);
    return shot.At(b.x + b.w * fx, b.y + b.h * fy, dump["canvases"][0]["width"].get<double>());
  }

  fs::path dir;
};

}  // namespace screentest
