#pragma once
// The screens of an advertisement SDK that leaves its drawing to the game (the desktop stand-in,
// engine/platform/sdk/DesktopAdSdk): a full-screen advertisement card and the banner, drawn with
// this toolkit and fed back with the taps on them. The SDK layer has no interface toolkit, so the
// SDK only says what is on screen (IAdScreens) and this overlay, one level up, draws it.
//
// The full-screen card looks like a network's: a dimmed backdrop, the "Ad" badge, a creative
// with its playback bar, the advertised app's icon, name and rating, an install button, a
// countdown in the corner that turns into the close button, and for a rewarded advertisement the
// line telling when the reward comes. A tap on the card or its install button is a click; the
// close button closes. The banner is a strip at the bottom with its own install button.
//
// It draws above every other canvas, the game's emergency button included, as a phone's
// advertisement screen covers the game. Art comes from "Sdk/Ads/" (made by scripts/make-kit-art.py);
// without it the shapes are drawn in plain colours.
//
// The host creates it for windowed runs; headless runs have no overlay.

#include "engine/platform/sdk/AdSdk.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Image;
class Text;

class AdScreenView final : public Component {
 public:
  std::string TypeName() const override { return "AdScreenView"; }
  static constexpr int kSortingOrder = 2000;
  static constexpr const char* kArtFolder = "Sdk/Ads";

  // The overlay for the installed advertisement SDK (nothing shows when it draws its own).
  static AdScreenView* Create(Scene& scene);
  // The SDK to mirror instead (tests); its screens must outlive the view.
  void SetScreens(std::shared_ptr<sdk::IAdSdk> sdk);

  bool FullScreenShown() const;
  bool BannerShown() const;
  bool CloseShown() const;
  // The countdown's digits ("" once it may be closed).
  std::string CountdownText() const;
  const Canvas* OverlayCanvas() const { return canvas_; }

  void LateUpdate() override;

 private:
  void Build();
  void BuildFullScreen(Transform* root);
  void BuildBanner(Transform* root);
  void ShowFullScreen(const sdk::IAdScreens::FullScreen& ad);
  void ShowBanner(const sdk::IAdScreens::Banner& banner);

  std::shared_ptr<sdk::IAdSdk> sdk_;
  bool built_ = false;
  Canvas* canvas_ = nullptr;
  GameObject* fullScreen_ = nullptr;
  GameObject* banner_ = nullptr;
  GameObject* countdown_ = nullptr;
  GameObject* close_ = nullptr;
  Text* countdownText_ = nullptr;
  Text* rewardText_ = nullptr;
  Image* creative_ = nullptr;
  Image* icon_ = nullptr;
  Text* title_ = nullptr;
  Text* subtitle_ = nullptr;
  Image* progress_ = nullptr;
  Image* install_ = nullptr;
  Image* bannerRow_ = nullptr;
  Image* bannerIcon_ = nullptr;
  Text* bannerTitle_ = nullptr;
  int shownCreative_ = -1;
  int shownBannerCreative_ = -1;
};

}  // namespace engine::ui
