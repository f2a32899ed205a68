// The HUD and the skin shop end to end: the game binary under SDL's offscreen driver, its parts
// found by --ui-dump and checked in the real pixels. A fresh install's tap-to-start page and the
// tap that closes it; the HUD in play without the page (timer counting, retry button, counter,
// guide); every skin list variant opened by the main view's skin button; taps that buy a skin with
// coins given through the saved data and choose it; --skin; and the skin pictures the game renders.
#include "engine/platform/Settings.h"
#include "ScreenTest.h"

#include <functional>
#include <map>
#include <set>

namespace {

using namespace screentest;

constexpr const char* kSaveDataKey = "Dovra.HyperCasual.SystemService.SaveData";

bool Grey(Rgb c) { return std::abs(c.r - c.g) < 14 && std::abs(c.g - c.b) < 22 && c.r > 60 && c.r < 225; }
bool Red(Rgb c) { return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 50; }

class HudScreenshotTest : public ScreenTest {
 protected:
  // The saved user data of a data folder as the game stored it (empty when there is none).
  Json SavedUserData(const std::string& data) {
    auto settings = engine::Settings::Open((dir / data / engine::Settings::kFileName).string());
    const Json save = Json::parse(settings->GetString(kSaveDataKey, "{}"), nullptr, false);
    if (!save.is_object() || !save.contains("userData")) return Json();
    return Json::parse(save["userData"].get<std::string>(), nullptr, false);
  }
  // Gives a data folder `coins` through the saved data, as a player who earned them would have.
  void GiveCoins(const std::string& data, int coins) {
    ASSERT_EQ(Run("--headless --frames 2", data), 0);
    auto settings = engine::Settings::Open((dir / data / engine::Settings::kFileName).string());
    Json save = Json::parse(settings->GetString(kSaveDataKey, "{}"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    Json user = Json::parse(save["userData"].get<std::string>());
    user["coins"] = coins;
    user["totalCoins"] = coins;
    save["userData"] = user.dump();
    settings->SetString(kSaveDataKey, save.dump());
    ASSERT_TRUE(settings->Flush());
  }
  // Every object of the dump whose path ends with `suffix`, in hierarchy order.
  static std::vector<Json> FindAll(const Json& dump, const std::string& suffix) {
    std::vector<Json> out;
    for (const auto& o : dump["canvases"][0]["objects"]) {
      const std::string path = o["path"];
      if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(o);
    }
    return out;
  }
  // The parts of each copy of a template in the dump (all named alike): every object whose path
  // ends with `root` starts a group, which holds the objects below it, by their path below it.
  static std::vector<std::map<std::string, Json>> Copies(const Json& dump, const std::string& root) {
    std::vector<std::map<std::string, Json>> out;
    std::string prefix;
    for (const auto& o : dump["canvases"][0]["objects"]) {
      const std::string path = o["path"];
      if (path.size() >= root.size() && path.compare(path.size() - root.size(), root.size(), root) == 0) {
        out.emplace_back()[""] = o;
        prefix = path + "/";
      } else if (!out.empty() && path.starts_with(prefix)) {
        out.back()[path.substr(prefix.size())] = o;
      }
    }
    return out;
  }
  static bool Has(const std::map<std::string, Json>& copy, const std::string& part) {
    auto it = copy.find(part);
    return it != copy.end() && it->second["drawn"].get<bool>();
  }
  static int CountIn(const Screenshot& shot, const Json& dump, const Json& o, bool (*pred)(Rgb)) {
    const Box b = BoxOf(o);
    const double w = dump["canvases"][0]["width"];
    int n = 0;
    for (double fx = 0.05; fx < 1; fx += 0.05)
      for (double fy = 0.05; fy < 1; fy += 0.05) n += pred(shot.At(b.x + b.w * fx, b.y + b.h * fy, w));
    return n;
  }
};

TEST_F(HudScreenshotTest, AFreshInstallShowsTheTapToStartPageUntilTheFirstTap) {
  const fs::path shot1 = dir / "start.png", dump1 = dir / "start.json";
  ASSERT_EQ(Run("--frames 45 --screenshot '" + shot1.string() + "' --ui-dump '" + dump1.string() + "'", "a"), 0);
  Screenshot start(shot1);
  ASSERT_TRUE(start.Ok());
  const Json d1 = Load(dump1);
  ASSERT_TRUE(Drawn(d1, "TapToStart/Root/Page/Counter"));
  EXPECT_EQ((*Find(d1, "Page/Counter/Text"))["text"], "关卡\n1");
  EXPECT_TRUE(White(PixelIn(start, d1, "Page/Counter", 0.08, 0.5)));
  EXPECT_GT(CountIn(start, d1, *Find(d1, "Page/Counter/Text"), Dark), 10) << "the number is drawn";
  // A new install's variant (PressStart2's 6): no start button, title or caption.
  EXPECT_FALSE(Drawn(d1, "Page/Start"));
  EXPECT_FALSE(Drawn(d1, "Page/CaptionText"));

  const fs::path shot2 = dir / "tapped.png", dump2 = dir / "tapped.json";
  ASSERT_EQ(Run("--frames 60 --tap 0.5:0.5,0.6 --screenshot '" + shot2.string() + "' --ui-dump '" + dump2.string() +
                    "'",
                "b"),
            0);
  Screenshot tapped(shot2);
  ASSERT_TRUE(tapped.Ok());
  const Json d2 = Load(dump2);
  EXPECT_FALSE(Drawn(d2, "TapToStart/Root/Page/Counter"));
  EXPECT_FALSE(White(PixelIn(tapped, d1, "Page/Counter", 0.08, 0.5))) << "the card is gone from the screen";
}

TEST_F(HudScreenshotTest, WithoutThePageTheTimerCountsBesideTheRetryButton) {
  const fs::path a = dir / "a.png", b = dir / "b.png", dumpFile = dir / "ui.json";
  ASSERT_EQ(Run("--ab PressStart=0 --ab PressStart2=0 --ab TimerUI=1 --ab Coin=6 --level 12 --frames 130"
                " --screenshot-at 1:'" + a.string() + "' --screenshot-at 2:'" + b.string() + "' --ui-dump '" +
                    dumpFile.string() + "'"),
            0);
  Screenshot at1(a), at2(b);
  ASSERT_TRUE(at1.Ok() && at2.Ok());
  const Json dump = Load(dumpFile);
  EXPECT_FALSE(Drawn(dump, "TapToStart/Root/Page/Counter"));
  ASSERT_TRUE(Drawn(dump, "Timer/Root/Num/sec1"));
  ASSERT_TRUE(Drawn(dump, "RetryButton/Root/Retry"));
  EXPECT_TRUE(Orange(PixelIn(at2, dump, "RetryButton/Root/Retry", 0.1, 0.5)));
  EXPECT_TRUE(Drawn(dump, "LevelCounter/Root/Flag")) << "the levels passed";
  EXPECT_TRUE(Drawn(dump, "Guide/Root/Marks/L/Thumb"));
  // The units of the seconds read 1 and then 2: white digit pixels, different ones.
  const Json sec = *Find(dump, "Timer/Root/Num/sec1");
  EXPECT_GT(CountIn(at1, dump, sec, White), 5);
  EXPECT_GT(CountIn(at2, dump, sec, White), 5);
  const Box box = BoxOf(sec);
  const double w = dump["canvases"][0]["width"];
  int differ = 0;
  for (double fx = 0.05; fx < 1; fx += 0.05)
    for (double fy = 0.05; fy < 1; fy += 0.05) {
      const Rgb p = at1.At(box.x + box.w * fx, box.y + box.h * fy, w), q = at2.At(box.x + box.w * fx, box.y + box.h * fy, w);
      differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 150;
    }
  EXPECT_GT(differ, 10) << "the timer counts";
  // The ten minutes never moved (give or take a pixel of the level's sparkles passing behind).
  const Json min10 = *Find(dump, "Timer/Root/Num/min10");
  EXPECT_NEAR(CountIn(at1, dump, min10, White), CountIn(at2, dump, min10, White), 3);
}

TEST_F(HudScreenshotTest, EveryShopVariantOpensFromTheSkinButtonInRealPixels) {
  const fs::path first = dir / "first.json";
  ASSERT_EQ(Run("--level 3 --frames 10 --ab SimpleUi=0 --ab Coin=6 --ui-dump '" + first.string() + "'", "first"), 0);
  const std::string skinButton = TapAt(Load(first), "MainUIView/Skin");
  struct Case {
    const char* simpleUi;
    const char* coin;
    const char* list;
    const char* element;
  } cases[] = {
      {"0", "6", "CoinSkinListUIView", "CoinSkinListElement"},
      {"4", "4", "CoinSkinListUIView", "CoinSkinListElement"},
      {"5", "6", "CoinSkinListSimpleUIView", "CoinSkinListSimpleElement"},
      {"6", "6", "CoinSkinListGridUIView", "CoinSkinListSimpleElement"},
      {"0", "0", "LevelSkinListUIView", "LevelSkinListElement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list + std::string(" SimpleUi=") + c.simpleUi + " Coin=" + c.coin);
    const std::string name = std::string("shop") + c.simpleUi + c.coin;
    GiveCoins(name, 200);  // crimson costs 150 (5 x 30), the low-power pack 240
    const fs::path shotFile = dir / (name + ".png"), dumpFile = dir / (name + ".json");
    ASSERT_EQ(Run("--level 3 --frames 90 --ab SkinTable=7 --ab SimpleUi=" + std::string(c.simpleUi) +
                      " --ab Coin=" + c.coin + " --tap 0.5:" + skinButton + " --screenshot '" + shotFile.string() +
                      "' --ui-dump '" + dumpFile.string() + "'",
                  name),
              0);
    Screenshot shot(shotFile);
    ASSERT_TRUE(shot.Ok());
    const Json dump = Load(dumpFile);
    ASSERT_TRUE(Drawn(dump, std::string(c.list) + "/Panel")) << "the list is open";
    EXPECT_TRUE(White(PixelIn(shot, dump, std::string(c.list) + "/Panel", 0.5, 0.03)));
    const auto elements = Copies(dump, std::string("/") + c.element);
    ASSERT_EQ(elements.size(), 7u) << "every skin of the table";
    const std::string list = c.list;
    if (list == "LevelSkinListUIView") {
      // Level index 3: skins 1 and 2 open, the third (from level 4) locked.
      EXPECT_FALSE(Has(elements[1], "Lock"));
      ASSERT_TRUE(Has(elements[2], "Lock"));
      EXPECT_GT(CountIn(shot, dump, elements[2].at("Lock"), Gold), 5) << "the padlock";
      EXPECT_EQ(elements[2].at("Text")["text"], "关卡.4");
      continue;
    }
    EXPECT_EQ((*Find(dump, "Panel/Coins/Text"))["text"], "200");
    const bool row = std::string(c.element) == "CoinSkinListElement";
    const std::string price = row ? "Purchase/Price/Text" : "Purchase/Text";
    const std::string picture = row ? "Purchase/Thumbnail" : "Thumbnail";
    EXPECT_FALSE(Has(elements[0], "Purchase")) << "the first skin is owned";
    EXPECT_TRUE(Has(elements[0], "Select"));
    ASSERT_TRUE(Has(elements[1], "Purchase"));
    EXPECT_EQ(elements[1].at(price)["text"], "150") << "the price with the multiplier";
    EXPECT_GT(CountIn(shot, dump, elements[1].at("Purchase"), Green), 30) << "affordable: green";
    EXPECT_GT(CountIn(shot, dump, elements[1].at(picture), Red), 3) << "the crimson skin in colour";
    if (list == "CoinSkinListGridUIView") {
      // Too expensive: the grey button and the picture greyed by its own material.
      ASSERT_TRUE(Has(elements[2], "Purchase"));
      EXPECT_EQ(elements[2].at(price)["text"], "240");
      EXPECT_EQ(CountIn(shot, dump, elements[2].at("Purchase"), Green), 0);
      EXPECT_GT(CountIn(shot, dump, elements[2].at("Purchase"), Grey), 30);
      const Box pic = BoxOf(elements[2].at(picture));
      const Box buy = BoxOf(elements[2].at("Purchase"));
      int coloured = 0, grey = 0;
      for (double fx = 0.3; fx < 0.7; fx += 0.02)
        for (double fy = 0.2; fy < 0.9; fy += 0.02) {
          const double y = pic.y + pic.h * fy;
          const Rgb p = shot.At(pic.x + pic.w * fx, y, dump["canvases"][0]["width"]);
          if (p.r + p.g + p.b < 600 && y > buy.y + buy.h) {
            coloured += std::abs(p.r - p.b) > 40 || std::abs(p.g - p.b) > 40;
            grey += std::abs(p.r - p.b) <= 12 && std::abs(p.r - p.g) <= 12;
          }
        }
      EXPECT_GT(grey, coloured * 4) << "greyed";
    }
  }
}

TEST_F(HudScreenshotTest, TapsInTheCoinShopBuyASkinAndChoosingItReloadsTheLevelWithIt) {
  const std::string args = "--level 3 --ab SkinTable=7 --ab SimpleUi=5 --ab Coin=6";
  // Where the skin button, the crimson skin's purchase button and the retry button are.
  const fs::path look = dir / "look.json";
  GiveCoins("look", 400);
  ASSERT_EQ(Run(args + " --frames 45 --ui-dump '" + look.string() + "'", "look"), 0);
  const Json before = Load(look);
  const std::string skin = TapAt(before, "SimpleMainUIView2/Skin"), retry = TapAt(before, "SimpleMainUIView2/Retry");
  const fs::path open = dir / "open.json";
  ASSERT_EQ(Run(args + " --frames 90 --tap 0.5:" + skin + " --ui-dump '" + open.string() + "'", "look"), 0);
  const auto elements = Copies(Load(open), "/CoinSkinListSimpleElement");
  ASSERT_GE(elements.size(), 2u);
  ASSERT_TRUE(Has(elements[1], "Purchase"));
  const double w = Load(open)["canvases"][0]["width"], h = Load(open)["canvases"][0]["height"];
  const Box crimson = BoxOf(elements[1].at("Purchase"));
  const std::string buyCrimson =
      std::to_string((crimson.x + crimson.w / 2) / w) + "," + std::to_string(1 - (crimson.y + crimson.h / 2) / h);
  const fs::path bought = dir / "bought.json";
  ASSERT_EQ(Run(args + " --frames 120 --tap 0.5:" + skin + " --tap 1.5:" + buyCrimson + " --ui-dump '" +
                    bought.string() + "'",
                "look"),
            0);
  const std::string ok = TapAt(Load(bought), "SkinGetUIView/Card/Ok");

  // The whole way with fresh data: open, buy, confirm, choose it, then retry the reloaded level.
  GiveCoins("play", 400);
  const fs::path report = dir / "report.json", shot = dir / "after.png";
  ASSERT_EQ(Run(args + " --frames 330 --tap 0.5:" + skin + " --tap 1.5:" + buyCrimson + " --tap 2.5:" + ok +
                    " --tap 3.2:" + buyCrimson + " --tap 4.8:" + retry + " --report '" + report.string() +
                    "' --screenshot '" + shot.string() + "'",
                "play"),
            0);
  const Json user = SavedUserData("play");
  EXPECT_EQ(user["coins"], 250) << "the saved coins drop by the price";
  EXPECT_EQ(user["unlockedSkinIds"], (Json{1, 2}));
  const Json r = Load(report);
  ASSERT_EQ(r["levels"].size(), 2u) << r.dump();
  EXPECT_EQ(r["levels"][0]["skin"], 1);
  EXPECT_EQ(r["levels"][1]["skin"], 2) << "the level reloaded with the chosen skin";
  Screenshot after(shot);
  ASSERT_TRUE(after.Ok());
  EXPECT_GT(after.Count(Red, {}, w), 200) << "the crimson man on the screen";
}

TEST_F(HudScreenshotTest, ARunWithSkinFliesItWithoutOwningIt) {
  const fs::path look = dir / "look.json";
  ASSERT_EQ(Run("--level 3 --frames 45 --ab SimpleUi=0 --ab Coin=6 --ui-dump '" + look.string() + "'", "look"), 0);
  const std::string retry = TapAt(Load(look), "MainUIView/Retry");
  for (const auto& [skin, flown] : std::vector<std::pair<int, int>>{{9, 9}, {6, 6}, {42, 1}}) {
    SCOPED_TRACE(skin);
    const std::string data = "skin" + std::to_string(skin);
    const fs::path report = dir / (data + ".json");
    ASSERT_EQ(Run("--level 3 --frames 90 --ab SimpleUi=0 --ab Coin=6 --skin " + std::to_string(skin) + " --tap 0.5:" +
                      retry + " --report '" + report.string() + "'",
                  data),
              0);
    const Json r = Load(report);
    ASSERT_GE(r["levels"].size(), 1u);
    EXPECT_EQ(r["levels"][0]["skin"], flown);
    EXPECT_EQ(SavedUserData(data)["unlockedSkinIds"], (Json{1})) << "nothing saved changes";
  }
  std::ifstream log(dir / "log.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("--skin 42: no player template"), std::string::npos) << "a skin id without a template";
}

// The pictures the skin lists show: one rendered by the game for every skin of the tables whose
// template the main scene's master table has, each with a transparent background, and the same
// as the game renders now (the committed pictures are not stale).
TEST_F(HudScreenshotTest, SkinThumbnailsHoldTheGamesPictureOfEverySkinWithATemplate) {
  const fs::path assets = JETFLIGHT_ASSETS;
  std::set<int> templates;
  const Json scene = Load(assets / "Scenes" / "Main.prefab.json");
  std::function<void(const Json&)> walk = [&](const Json& o) {
    for (const auto& c : o.value("components", Json::array()))
      if (c["type"] == "Main")
        for (const auto& e : c["fields"]["skinMasterTable"]["entries"]) templates.insert(e["id"].get<int>());
    for (const auto& child : o.value("children", Json::array())) walk(child);
  };
  walk(scene);
  ASSERT_FALSE(templates.empty());
  std::map<std::string, int> pictures;
  for (const auto& f : fs::directory_iterator(assets / "SkinTables")) {
    const Json table = Load(f.path());
    for (const auto& e : table["entries"]) pictures[e["thumbnail"].get<std::string>()] = e["playerTemplateId"];
  }

  const fs::path rendered = dir / "rendered";
  ASSERT_EQ(Run("--render-thumbnails '" + rendered.string() + "'"), 0);
  int withPicture = 0;
  for (const auto& [path, id] : pictures) {
    SCOPED_TRACE(path);
    const std::string name = fs::path(path).filename().string() + ".png";
    const fs::path committed = assets / "SkinThumbnails" / name;
    if (!templates.count(id)) {
      EXPECT_FALSE(fs::exists(rendered / name)) << "skin " << id << " has no template yet";
      continue;
    }
    ++withPicture;
    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    unsigned char* a = stbi_load(committed.string().c_str(), &w, &h, &n, 4);
    unsigned char* b = stbi_load((rendered / name).string().c_str(), &w2, &h2, &n, 4);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    ASSERT_EQ(w2, w);
    ASSERT_EQ(h2, h);
    EXPECT_EQ(a[3], 0) << "transparent corner";
    int opaque = 0;
    double difference = 0;
    for (int i = 0; i < w * h * 4; ++i) {
      difference += std::abs(a[i] - b[i]);
      if (i % 4 == 3) opaque += a[i] > 200;
    }
    EXPECT_GT(opaque, 2000) << "the man is in the picture";
    EXPECT_LT(difference / (w * h * 4), 2.0) << "as the game renders it now: re-run scripts/make-skin-thumbnails.sh";
    stbi_image_free(a);
    stbi_image_free(b);
  }
  EXPECT_GE(withPicture, 7);
}

}  // namespace
