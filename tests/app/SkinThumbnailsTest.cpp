// The skin pictures' background: coverage and colour recovered from a picture drawn over black
// and over white; and the list of pictures the skin tables ask for.
#include "app/SkinThumbnails.h"
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

TEST(SkinThumbnails, TheMatteRecoversCoverageAndColourFromTwoBackgrounds) {
  // Pixels: the background, a solid red, a red covering half, a quarter-covered white. The
  // renderer's black and white need not be pure: the first pixel tells what they are.
  const uint8_t k = 10, w = 245;
  auto over = [&](uint8_t bg, int r, int g, int b, float a) {
    auto mix = [&](int c) { return static_cast<uint8_t>(std::lround(a * c + (1 - a) * bg)); };
    return std::vector<uint8_t>{mix(r), mix(g), mix(b), 255};
  };
  std::vector<uint8_t> black, white;
  for (auto [r, g, b, a] : std::vector<std::tuple<int, int, int, float>>{
           {0, 0, 0, 0}, {220, 30, 40, 1}, {220, 30, 40, 0.5f}, {255, 255, 255, 0.25f}}) {
    auto pb = over(k, r, g, b, a), pw = over(w, r, g, b, a);
    black.insert(black.end(), pb.begin(), pb.end());
    white.insert(white.end(), pw.begin(), pw.end());
  }
  MatteFromBlackAndWhite(black, white);
  EXPECT_EQ(black[3], 0) << "the background is transparent";
  EXPECT_EQ(std::vector<uint8_t>(black.begin() + 4, black.begin() + 8), (std::vector<uint8_t>{220, 30, 40, 255}));
  EXPECT_NEAR(black[11], 128, 2);
  EXPECT_NEAR(black[8], 220, 3) << "the colour without the background";
  EXPECT_NEAR(black[9], 30, 3);
  EXPECT_NEAR(black[15], 64, 2);
  EXPECT_NEAR(black[12], 255, 3);
  // Mismatched pictures are left alone.
  std::vector<uint8_t> one(4, 7);
  MatteFromBlackAndWhite(one, white);
  EXPECT_EQ(one, std::vector<uint8_t>(4, 7));
}

TEST(SkinThumbnails, EveryPictureTheTablesAskForOnceInTableOrder) {
  engine::Assets::SetRoot(JETFLIGHT_ASSETS);
  const auto pictures = PicturesOfSkinTables(std::string(JETFLIGHT_ASSETS) + "/SkinTables");
  ASSERT_FALSE(pictures.empty());
  std::set<std::string> seen;
  for (const auto& p : pictures) EXPECT_TRUE(seen.insert(p.thumbnail).second) << p.thumbnail;
  // Table "11" comes first by name and offers the rocket (6), which the others do not.
  EXPECT_EQ(pictures.front().thumbnail, "SkinThumbnails/Jetpack");
  EXPECT_EQ(pictures.front().skinId, 1);
  EXPECT_TRUE(seen.count("SkinThumbnails/Rocket"));
  EXPECT_TRUE(seen.count("SkinThumbnails/BigHead"));
  EXPECT_TRUE(PicturesOfSkinTables("/no/such/folder").empty());
  engine::Assets::Reset();
}

}  // namespace
