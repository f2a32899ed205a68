/*
 * Checks how locale names and network interface lists are classified, using tables of cases, and
 * how Application delivers notices and applies overrides. Application's state is static and
 * outlives a single test, so the tests remove their subscriptions, return focus to where it began
 * and clear their overrides.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Letter case, the encoding after the dot and the modifier after the at sign make no difference.
// Chinese is split by script or region, so zh_HK is traditional and zh_SG simplified, while a bare
// zh stays plain Chinese.
TEST(Language, LocaleNames) {
  struct Case {
    const char* locale;
    Language language;
  };
  for (auto c : {Case{"ja_JP.UTF-8", Language::Japanese}, Case{"en_US.UTF-8@euro", Language::English},
                 Case{"zh_CN.UTF-8", Language::ChineseSimplified}, Case{"zh-Hans", Language::ChineseSimplified},
                 Case{"zh_SG", Language::ChineseSimplified}, Case{"zh_TW.Big5", Language::ChineseTraditional},
                 Case{"zh_HK", Language::ChineseTraditional}, Case{"zh_Hant_TW", Language::ChineseTraditional},
                 Case{"zh", Language::Chinese}, Case{"pt_BR", Language::Portuguese}, Case{"nb_NO", Language::Norwegian},
                 Case{"DE_de", Language::German}, Case{"C", Language::Unknown}, Case{"C.UTF-8", Language::Unknown},
                 Case{"POSIX", Language::Unknown}, Case{"", Language::Unknown}, Case{"xx_YY", Language::Unknown}})
    EXPECT_EQ(LanguageName(ParseLocaleLanguage(c.locale)), LanguageName(c.language)) << c.locale;
}

// The desktop advertisement SDK reports its configuration's country from the locale's region.
TEST(Language, LocaleRegions) {
  // A four-letter script is not a region: zh_Hans_CN gives CN, and zh_Hant gives none. Lower case
  // is raised, as in zh-cn, and numeric regions such as 419 are kept.
  for (auto [locale, region] : {std::pair{"ja_JP.UTF-8", "JP"}, std::pair{"zh_Hans_CN", "CN"}, std::pair{"zh-cn", "CN"},
                                std::pair{"es_419", "419"}, std::pair{"en_US.UTF-8@euro", "US"}, std::pair{"de", ""},
                                std::pair{"C.UTF-8", ""}, std::pair{"zh_Hant", ""}, std::pair{"", ""}})
    EXPECT_EQ(ParseLocaleRegion(locale), region) << locale;
}

TEST(NetworkReachability, FromInterfaceStates) {
  using I = NetworkInterfaceState;
  const I lo{"lo", true, true, false};
  const I wifi{"wlan0", true, false, true};
  // Differs from wifi only in the last flag, and wifiDown only in the first; losing either one
  // makes the interface useless for reaching the network.
  const I wifiNoLease{"wlan0", true, false, false};
  const I wifiDown{"wlan0", false, false, true};
  // Carries the same flags as wifi, so only the interface name can mark it as a carrier link.
  const I modem{"wwan0", true, false, true};
  struct Case {
    const char* name;
    std::vector<I> interfaces;
    NetworkReachability expected;
  };
  for (const auto& c : {Case{"nothing", {}, NetworkReachability::NotReachable},
                        Case{"loopback only", {lo}, NetworkReachability::NotReachable},
                        Case{"link-local only", {lo, wifiNoLease}, NetworkReachability::NotReachable},
                        Case{"down", {lo, wifiDown}, NetworkReachability::NotReachable},
                        Case{"wifi", {lo, wifi}, NetworkReachability::ViaLocalArea},
                        Case{"modem", {lo, modem}, NetworkReachability::ViaCarrier},
                        Case{"modem and wifi", {modem, wifi}, NetworkReachability::ViaLocalArea}})
    EXPECT_EQ(ClassifyReachability(c.interfaces), c.expected) << c.name;
}

TEST(Application, FocusSubscribersHearOnlyChanges) {
  std::vector<bool> heard;
  // Declared before the first callback because that captures it by reference; it receives its real
  // id before any notice is sent.
  int second = 0;
  int first = Application::OnFocusChanged([&](bool focused) {
    heard.push_back(focused);
    Application::Unsubscribe(second);  // removing a later subscriber mid-notice skips it
  });
  int secondCalls = 0;
  second = Application::OnFocusChanged([&](bool) { ++secondCalls; });
  Application::SetFocus(true);  // already focused
  Application::SetFocus(false);
  Application::SetFocus(false);
  Application::SetFocus(true);
  // Up to here the first subscriber has heard false and then true, the repeated values being
  // dropped. The two changes that follow reach nobody, and the last one leaves the application
  // focused again for later tests.
  Application::Unsubscribe(first);
  Application::SetFocus(false);
  Application::SetFocus(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(secondCalls, 0);
}

TEST(Application, LowMemorySubscribers) {
  int calls = 0;
  int id = Application::OnLowMemory([&] { ++calls; });
  Application::NotifyLowMemory();
  Application::Unsubscribe(id);
  Application::NotifyLowMemory();
  // Only the notice sent before unsubscribing counts.
  EXPECT_EQ(calls, 1);
}

TEST(Application, HeadlessDefaultsAndOverrides) {
  ScreenInfo screen = Application::Screen();
  EXPECT_EQ(screen.width, 540);
  EXPECT_EQ(screen.height, 960);
  EXPECT_DOUBLE_EQ(screen.RefreshRateHz(), 60.0);
  // The rate is a fraction: 60000 / 1001 is about 59.94.
  EXPECT_NEAR((ScreenInfo{1080, 1920, 420.0f, 60000, 1001}).RefreshRateHz(), 59.94, 1e-3);
  // A zero denominator yields 0 instead of a division by zero.
  EXPECT_EQ((ScreenInfo{1, 1, 1.0f, 60, 0}).RefreshRateHz(), 0.0);
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_FALSE(Application::Version().empty());

  Application::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
  // An empty optional removes the override, so it cannot leak into other tests.
  Application::SetInternetReachabilityOverride(std::nullopt);
  Application::SetSystemLanguageOverride(Language::ChineseTraditional);
  EXPECT_EQ(Application::SystemLanguage(), Language::ChineseTraditional);
  Application::SetSystemLanguageOverride(std::nullopt);
}

}  // namespace
}  // namespace engine
