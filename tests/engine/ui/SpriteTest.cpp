/*
 * Checks how sprites are found by path and how bad atlas data is reported. Each test gets its own
 * resource root on disk, so a load runs from a real picture and JSON file to a finished sprite. A
 * plain path gives the whole picture, while a path with a colon picks one named entry from the
 * atlas beside it. Failures are read from the parser's error text or, for loads that only return
 * null, from the captured log.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine::ui {
namespace {

// A resource root with one 4x2 picture, an uncompressed TGA (stb reads it like a PNG, and it
// needs no encoder to write).
class SpriteTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at the same time apart. The old
  // root is saved before it is replaced, since TearDown needs it.
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("ui_sprite_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "UI");
    WriteTga(root / "UI/Sheet.tga", 4, 2);
    oldRoot = Assets::Root();
    Assets::SetRoot(root.string());
    SpriteAtlas::RegisterLoader();
  }
  // The old root goes back before the folder is deleted, so Assets is not left pointing at a
  // removed directory.
  void TearDown() override {
    Assets::Reset();
    Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
  }
  // Width and height go into the low bytes of the header's size fields with the high bytes zero,
  // so each must be at most 255. With one colour for every pixel, row order cannot affect a test.
  static void WriteTga(const std::filesystem::path& p, int w, int h) {
    std::ofstream f(p, std::ios::binary);
    unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(w), 0,
                                static_cast<unsigned char>(h), 0, 32, 8};
    f.write(reinterpret_cast<char*>(header), 18);
    for (int i = 0; i < w * h; ++i) {
      unsigned char px[4] = {0, 0, 255, 255};  // BGRA red
      f.write(reinterpret_cast<char*>(px), 4);
    }
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next load. A second call replaces the first atlas.
  void WriteAtlas(const std::string& text) { std::ofstream(root / "UI/Sheet.atlas.json") << text; }
  std::filesystem::path root;
  std::string oldRoot;
};

TEST_F(SpriteTest, WholeImagesAndAtlasEntriesByPath) {
  WriteAtlas(R"({"texture": "UI/Sheet", "sprites": [{"name": "left", "x": 0, "y": 0, "width": 2, "height": 1,
                 "border": [1, 0, 0, 0]}]})");
  auto whole = Sprite::Load("UI/Sheet");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->rect(), (Rect{0, 0, 4, 2}));
  EXPECT_EQ(whole->texture()->Pixels()[0], 255);  // red, as RGBA
  auto left = Sprite::Load("UI/Sheet:left");
  ASSERT_NE(left, nullptr);
  // Atlas rows count from the top of the picture; the sprite's rect from the bottom.
  EXPECT_EQ(left->rect(), (Rect{0, 1, 2, 1}));
  // The sprite spans x 0 to 2 of 4 and y 1 to 2 of 2, hence 0.5 and 1.
  EXPECT_EQ(left->uvMax(), Vector2(0.5f, 1.0f));
  EXPECT_EQ(left->border().x, 1);
  EXPECT_EQ(left->texture(), whole->texture());  // one texture for both
  EXPECT_EQ(left->path(), "UI/Sheet:left");
}

TEST_F(SpriteTest, BadAtlasesAndMissingImagesAreNamedInTheLog) {
  struct Case {
    const char* name;
    std::string atlas;
    std::string expected;
  } cases[] = {
      {"not json", "{", "not a JSON object"},
      {"no texture", R"({"sprites": []})", "key 'texture'"},
      {"missing image", R"({"texture": "UI/Nothing"})", "cannot load texture"},
      {"outside", R"({"texture": "UI/Sheet", "sprites": [{"name": "x", "x": 3, "y": 0, "width": 2, "height": 1}]})",
       "rectangle outside the texture"},
      {"fields", R"({"texture": "UI/Sheet", "sprites": [{"name": "x"}]})", "expected name, x, y, width and height"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(SpriteAtlas::Parse(c.atlas, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
  LogCapture log;
  EXPECT_EQ(Sprite::Load("UI/Missing"), nullptr);
  EXPECT_EQ(Sprite::Load("../etc/passwd"), nullptr);
  // A valid atlas with no entries makes the lookup fail on the sprite's name and not on a missing
  // file.
  WriteAtlas(R"({"texture": "UI/Sheet", "sprites": []})");
  EXPECT_EQ(Sprite::Load("UI/Sheet:none"), nullptr);
  std::string all;
  for (auto& m : log.Entries()) all += m.message + "\n";
  EXPECT_NE(all.find("UI/Missing"), std::string::npos) << all;
  EXPECT_NE(all.find("refused"), std::string::npos) << all;
  EXPECT_NE(all.find("no sprite \"none\""), std::string::npos) << all;
}

}  // namespace
}  // namespace engine::ui
