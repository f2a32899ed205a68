/*
 * Ties each view and widget component class to a string name in the registry it is given, and
 * keeps no state of its own. Views with a kClassName are registered under that constant, the
 * others under a literal equal to their class name.
 */
#include "ui/views/ViewTypes.h"

#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/CoinSkinListGridUIView.h"
#include "ui/views/CoinSkinListSimpleUIView.h"
#include "ui/views/CoinSkinListUIView.h"
#include "ui/views/Guide.h"
#include "ui/views/LevelCounter.h"
#include "ui/views/LevelFailText.h"
#include "ui/views/LevelSkinListUIView.h"
#include "ui/views/LevelEvalStars.h"
#include "ui/views/LevelProgressGauge.h"
#include "ui/views/LevelProgressGaugeCheckPoint.h"
#include "ui/views/MainUIView.h"
#include "ui/views/RetryButtton.h"
#include "ui/views/SimpleMainUIView2.h"
#include "ui/views/SkinGetUIView.h"
#include "ui/views/SkinTableElement.h"
#include "ui/views/TapToStart.h"
#include "ui/views/Timer.h"
#include "ui/views/UIViewRoot.h"

void RegisterViewTypes(engine::ComponentRegistry& r) {
  r.Add<UIViewRoot>("UIViewRoot");
  // UIViewRoot::LoadUIView builds the template path from the same kClassName constant, so for a
  // view loaded that way a changed value moves both the registered name and the path looked up.
  r.Add<MainUIView>(MainUIView::kClassName);
  r.Add<SimpleMainUIView>(SimpleMainUIView::kClassName);
  r.Add<SimpleMainUIView2>(SimpleMainUIView2::kClassName);
  r.Add<LevelProgressGauge>("LevelProgressGauge");
  r.Add<LevelProgressGaugeCheckPoint>("LevelProgressGaugeCheckPoint");
  r.Add<LevelEvalStars>("LevelEvalStars");
  r.Add<CoinGetUiAnimation>("CoinGetUiAnimation");
  // The skin lists and the confirmation of a purchase.
  r.Add<CoinSkinListUIView>(CoinSkinListUIView::kClassName);
  // List elements are component types of their own, so registering the list does not cover them.
  r.Add<CoinSkinListElement>("CoinSkinListElement");
  r.Add<CoinSkinListSimpleUIView>(CoinSkinListSimpleUIView::kClassName);
  r.Add<CoinSkinListSimpleElement>("CoinSkinListSimpleElement");
  r.Add<CoinSkinListGridUIView>(CoinSkinListGridUIView::kClassName);
  r.Add<LevelSkinListUIView>(LevelSkinListUIView::kClassName);
  r.Add<LevelSkinListElement>("LevelSkinListElement");
  r.Add<SkinGetUIView>(SkinGetUIView::kClassName);
  // The HUD widgets of the main scene.
  r.Add<TapToStart>("TapToStart");
  r.Add<SkinTableElement>("SkinTableElement");
  r.Add<Timer>("Timer");
  r.Add<LevelCounter>("LevelCounter");
  // The literal repeats the spelling of the class, and renaming the class in code would leave this
  // string as it is.
  r.Add<RetryButtton>("RetryButtton");
  r.Add<Guide>("Guide");
  r.Add<LevelFailText>("LevelFailText");
}
