/*
 * Draws full-screen and banner ads from the state an ad SDK reports, and passes taps back to it.
 * Create puts the view on a canvas of its own, and the first LateUpdate builds both widget trees,
 * hidden. From then on LateUpdate polls the SDK's screens each frame, copies their state into the
 * widgets and shows or hides the two roots. The view makes no decisions about the ad itself:
 * buttons only report taps, and the result comes back with a later poll.
 */
#include "engine/ui/AdScreenView.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/platform/sdk/Sdks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiFactory.h"

namespace engine::ui {
namespace {

using sdk::AdFormat;

// The advertised apps of the stand-in, one per creative.
struct Creative {
  const char* title;
  const char* subtitle;
  // Colours the part of the playback bar that has been played.
  Color accent;
};
constexpr std::array<Creative, 3> kCreatives{{
    {"Gem Cascade", "\u2605 4.8   Puzzle   Free", {0.56f, 0.27f, 0.93f, 1}},
    {"Tiny Harbor", "\u2605 4.6   Simulation   Free", {0.10f, 0.55f, 0.85f, 1}},
    {"Dune Racers", "\u2605 4.7   Racing   Free", {0.95f, 0.45f, 0.12f, 1}},
}};
const Creative& CreativeAt(int index) {
  const int n = static_cast<int>(kCreatives.size());
  // Wraps any index into the table, negative ones too: with 3 entries, 4 gives 1, and -1 gives (-1
  // + 3) % 3 = 2.
  return kCreatives[static_cast<size_t>(((index % n) + n) % n)];
}

std::shared_ptr<Sprite> Art(const std::string& name) {
  return Sprite::Load(std::string(AdScreenView::kArtFolder) + "/" + name);
}

constexpr Color kInk{0.10f, 0.11f, 0.16f, 1};
constexpr Color kGrey{0.42f, 0.44f, 0.52f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInstall{0.16f, 0.70f, 0.33f, 1};

// An image with art, or the plain colour when the art is missing.
Image* ArtImage(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                Vector2 size, const std::string& art, Color plain) {
  Image* image = factory::CreateImage(scene, name, parent, anchor, position, size, plain);
  if (auto sprite = Art(art)) {
    image->sprite = std::move(sprite);
    // Plain white as the tint lets the art show in its own colours; the plain colour would stain
    // it.
    image->color = kWhite;
  }
  return image;
}

Button* MakeButton(Image* image, std::function<void()> onClick) {
  auto* button = image->gameObject()->AddComponent<Button>();
  // The button sits on the image's own object and uses that image as its target graphic.
  button->targetGraphic = image;
  button->onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace

AdScreenView* AdScreenView::Create(Scene& scene) {
  Canvas* canvas = factory::CreateCanvas(scene, "AdScreens");
  canvas->sortingOrder = kSortingOrder;
  // The view must share the canvas's object, because Build looks the canvas up with GetComponent.
  return canvas->gameObject()->AddComponent<AdScreenView>();
}

// Has to come before the first LateUpdate: Build runs once and takes the default SDK if none is
// set.
void AdScreenView::SetScreens(std::shared_ptr<sdk::IAdSdk> sdk) { sdk_ = std::move(sdk); }

void AdScreenView::Build() {
  // Set before the early return below, so a view with nothing to build does not try again each
  // frame.
  built_ = true;
  if (!sdk_) sdk_ = sdk::Sdks::Ads();
  canvas_ = GetComponent<Canvas>();
  if (!canvas_ || !sdk_->Screens()) return;  // not made by Create, or the SDK draws its own screens
  BuildBanner(canvas_->transform());
  BuildFullScreen(canvas_->transform());
  // Hidden until LateUpdate sees an ad, so no empty frame shows after building.
  fullScreen_->SetActive(false);
  banner_->SetActive(false);
}

void AdScreenView::BuildFullScreen(Transform* root) {
  Scene& s = *scene();
  Image* backdrop =
      factory::CreateImage(s, "FullScreenAd", root, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.03f, 0.04f, 0.08f, 0.96f});
  // Created with size zero; stretching makes it fill the canvas.
  backdrop->rectTransform()->Stretch();
  fullScreen_ = backdrop->gameObject();
  Transform* t = backdrop->transform();

  Image* card = ArtImage(s, "Card", t, {0.5f, 0.5f}, {0, -30}, {960, 1400}, "card", kWhite);
  // The lambda asks sdk_ for its screens at the moment of the tap and keeps no pointer to them.
  MakeButton(card, [this] { sdk_->Screens()->TapAd(); });
  Transform* c = card->transform();
  creative_ = factory::CreateImage(s, "Creative", c, {0.5f, 1}, {0, 0}, {960, 960}, {0.3f, 0.3f, 0.4f, 1});
  // The offset of 960 equals the creative's height, which puts the bar at its lower edge; change
  // the two together.
  Image* bar = factory::CreateImage(s, "Playback", c, {0.5f, 1}, {0, -960}, {960, 14}, {0.86f, 0.87f, 0.91f, 1});
  progress_ = factory::CreateImage(s, "Played", bar->transform(), {0, 0.5f}, {0, 0}, {960, 14}, kInstall);
  // As a horizontal fill the bar keeps its size, and ShowFullScreen sets just fillAmount.
  progress_->type = Image::Type::Filled;
  progress_->fillMethod = Image::FillMethod::Horizontal;
  // Neither strip is a raycast target, so a tap there is left to the card beneath.
  bar->raycastTarget = progress_->raycastTarget = false;
  icon_ = factory::CreateImage(s, "Icon", c, {0, 1}, {56, -1010}, {190, 190}, {0.5f, 0.5f, 0.6f, 1});
  // With the pivot at the top left, the position names that corner. The icon spans x from 56 to
  // 246, and the title starts at 280, clear of it.
  icon_->rectTransform()->SetPivot({0, 1});
  title_ = factory::CreateText(s, "Title", c, {0, 1}, {280, -1012}, {640, 90}, "", 64, TextAnchor::MiddleLeft);
  title_->rectTransform()->SetPivot({0, 1});
  title_->color = kInk;
  subtitle_ = factory::CreateText(s, "Rating", c, {0, 1}, {282, -1110}, {640, 70}, "", 40, TextAnchor::MiddleLeft);
  subtitle_->rectTransform()->SetPivot({0, 1});
  subtitle_->color = kGrey;
  install_ = ArtImage(s, "Install", c, {0.5f, 0}, {0, 44}, {848, 150}, "install", kInstall);
  // Does the same as a tap on the card; the two are not told apart.
  MakeButton(install_, [this] { sdk_->Screens()->TapAd(); });
  factory::CreateText(s, "Label", install_->transform(), {0.5f, 0.5f}, {0, 0}, {848, 150}, "INSTALL", 62)->color =
      kWhite;

  Image* badge = ArtImage(s, "AdBadge", t, {0, 1}, {44, -44}, {118, 66}, "badge", {1, 0.8f, 0.2f, 1});
  badge->rectTransform()->SetPivot({0, 1});
  badge->raycastTarget = false;
  factory::CreateText(s, "Label", badge->transform(), {0.5f, 0.5f}, {0, 0}, {118, 66}, "Ad", 40)->color = kInk;
  rewardText_ = factory::CreateText(s, "RewardIn", t, {0.5f, 1}, {0, -44}, {620, 66}, "", 44);
  rewardText_->rectTransform()->SetPivot({0.5f, 1});

  Image* ring = ArtImage(s, "Countdown", t, {1, 1}, {-40, -36}, {104, 104}, "countdown", {0, 0, 0, 0.5f});
  ring->rectTransform()->SetPivot({1, 1});
  ring->raycastTarget = false;
  countdown_ = ring->gameObject();
  countdownText_ = factory::CreateText(s, "Seconds", ring->transform(), {0.5f, 0.5f}, {0, 0}, {104, 104}, "", 48);
  // Shares corner, offset and size with the countdown ring. ShowFullScreen switches the two
  // oppositely, so one takes the other's place.
  Image* close = ArtImage(s, "Close", t, {1, 1}, {-40, -36}, {104, 104}, "close", {0, 0, 0, 0.6f});
  close->rectTransform()->SetPivot({1, 1});
  MakeButton(close, [this] { sdk_->Screens()->TapClose(); });
  close_ = close->gameObject();
}

void AdScreenView::BuildBanner(Transform* root) {
  Scene& s = *scene();
  // 126 units high: clear of the game's bottom buttons, which stand 130 units above the edge.
  bannerRow_ = factory::CreateImage(s, "Banner", root, {0.5f, 0}, {0, 0}, {0, 126}, {0.75f, 0.75f, 0.75f, 0.75f});
  // Anchored to both lower corners, so the width of 0 means no difference from the canvas width,
  // while the height stays 126.
  bannerRow_->rectTransform()->SetAnchors({0, 0}, {1, 0});
  bannerRow_->rectTransform()->SetPivot({0.5f, 0});
  banner_ = bannerRow_->gameObject();
  // Centred in the row, its height of 110 leaves 8 units above and below.
  Image* strip = ArtImage(s, "Strip", bannerRow_->transform(), {0.5f, 0.5f}, {0, 0}, {960, 110}, "banner", kWhite);
  MakeButton(strip, [this] { sdk_->Screens()->TapBanner(); });
  Transform* t = strip->transform();
  bannerIcon_ = factory::CreateImage(s, "Icon", t, {0, 0.5f}, {14, 0}, {86, 86}, {0.5f, 0.5f, 0.6f, 1});
  bannerIcon_->rectTransform()->SetPivot({0, 0.5f});
  bannerTitle_ = factory::CreateText(s, "Title", t, {0, 0.5f}, {124, 14}, {480, 56}, "", 40, TextAnchor::MiddleLeft);
  bannerTitle_->rectTransform()->SetPivot({0, 0.5f});
  bannerTitle_->color = kInk;
  Image* badge = ArtImage(s, "AdBadge", t, {0, 0.5f}, {124, -30}, {64, 36}, "badge", {1, 0.8f, 0.2f, 1});
  badge->rectTransform()->SetPivot({0, 0.5f});
  badge->raycastTarget = false;
  factory::CreateText(s, "Label", badge->transform(), {0.5f, 0.5f}, {0, 0}, {64, 36}, "Ad", 24)->color = kInk;
  Image* install = ArtImage(s, "Install", t, {1, 0.5f}, {-14, 0}, {230, 80}, "install", kInstall);
  // The pivot on the right edge makes the offset of -14 a margin from the strip's right side.
  install->rectTransform()->SetPivot({1, 0.5f});
  MakeButton(install, [this] { sdk_->Screens()->TapBanner(); });
  factory::CreateText(s, "Label", install->transform(), {0.5f, 0.5f}, {0, 0}, {230, 80}, "INSTALL", 36)->color = kWhite;
}

void AdScreenView::ShowFullScreen(const sdk::IAdScreens::FullScreen& ad) {
  // Called each frame an ad is up, so art and texts are loaded only when the creative changes.
  if (ad.creative != shownCreative_) {
    shownCreative_ = ad.creative;
    const Creative& c = CreativeAt(ad.creative);
    const int index = ad.creative % static_cast<int>(kCreatives.size());
    if (auto art = Art(fmt::format("creative{}", index))) {
      creative_->sprite = art;
      creative_->color = kWhite;
    }
    if (auto art = Art(fmt::format("icon{}", index))) {
      icon_->sprite = art;
      icon_->color = kWhite;
    }
    title_->SetText(c.title);
    subtitle_->SetText(c.subtitle);
    progress_->color = c.accent;
  }
  // The share already played: with 12 of 30 seconds left it is 1 - 12/30 = 0.6. A duration of zero
  // would divide by zero, so it counts as fully played.
  progress_->fillAmount = ad.duration > 0 ? std::clamp(1.0f - ad.secondsLeft / ad.duration, 0.0f, 1.0f) : 1.0f;
  countdown_->SetActive(!ad.closable);
  close_->SetActive(ad.closable);
  // Rounded up, so 4.2 seconds left shows 5, and 0 does not appear while time remains.
  countdownText_->SetText(ad.closable ? std::string() : fmt::format("{}", static_cast<int>(std::ceil(ad.secondsLeft))));
  // Other formats promise no reward, so their line is hidden and its text left alone.
  rewardText_->gameObject()->SetActive(ad.format == AdFormat::Rewarded);
  if (ad.format == AdFormat::Rewarded)
    rewardText_->SetText(ad.rewardGranted ? "Reward granted \u2714"
                                          : fmt::format("Reward in {} s", static_cast<int>(std::ceil(ad.secondsLeft))));
}

void AdScreenView::ShowBanner(const sdk::IAdScreens::Banner& banner) {
  // Set before the early return, since the background may change while the creative stays the
  // same.
  bannerRow_->color = {banner.background[0], banner.background[1], banner.background[2], banner.background[3]};
  if (banner.creative == shownBannerCreative_) return;
  shownBannerCreative_ = banner.creative;
  if (auto art = Art(fmt::format("icon{}", banner.creative % static_cast<int>(kCreatives.size())))) {
    bannerIcon_->sprite = art;
    bannerIcon_->color = kWhite;
  }
  bannerTitle_->SetText(CreativeAt(banner.creative).title);
}

void AdScreenView::LateUpdate() {
  if (!built_) Build();
  // A view without a canvas built no widgets and stops here, as does one whose SDK has no screens
  // to offer.
  sdk::IAdScreens* screens = canvas_ ? sdk_->Screens() : nullptr;
  if (!screens) return;
  auto full = screens->FullScreenAd();
  auto banner = screens->BannerAd();
  // Contents are filled in before the roots are switched on, so an ad never appears with the
  // previous one's texts.
  if (full) ShowFullScreen(*full);
  if (banner) ShowBanner(*banner);
  // SetActive is called only on a real change, not once a frame.
  if (fullScreen_->ActiveSelf() != full.has_value()) fullScreen_->SetActive(full.has_value());
  if (banner_->ActiveSelf() != banner.has_value()) banner_->SetActive(banner.has_value());
}

// The root is null before Build and when Build made no screens; both read as not shown.
bool AdScreenView::FullScreenShown() const { return fullScreen_ && fullScreen_->ActiveSelf(); }
bool AdScreenView::BannerShown() const { return banner_ && banner_->ActiveSelf(); }
// close_ needs no null test of its own: BuildFullScreen sets it along with fullScreen_, and a root
// that is shown has been built.
bool AdScreenView::CloseShown() const { return FullScreenShown() && close_->ActiveSelf(); }
std::string AdScreenView::CountdownText() const { return countdownText_ ? countdownText_->text : std::string(); }

}  // namespace engine::ui
