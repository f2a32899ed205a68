#include "ui/views/ViewTypes.h"

#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/views/CoinGetUiAnimation.h"
#include "ui/views/LevelEvalStars.h"
#include "ui/views/LevelProgressGauge.h"
#include "ui/views/LevelProgressGaugeCheckPoint.h"
#include "ui/views/MainUIView.h"
#include "ui/views/SimpleMainUIView2.h"
#include "ui/views/UIViewRoot.h"

void RegisterViewTypes(engine::ComponentRegistry& r) {
  r.Add<UIViewRoot>("UIViewRoot");
  r.Add<MainUIView>(MainUIView::kClassName);
  r.Add<SimpleMainUIView>(SimpleMainUIView::kClassName);
  r.Add<SimpleMainUIView2>(SimpleMainUIView2::kClassName);
  r.Add<LevelProgressGauge>("LevelProgressGauge");
  r.Add<LevelProgressGaugeCheckPoint>("LevelProgressGaugeCheckPoint");
  r.Add<LevelEvalStars>("LevelEvalStars");
  r.Add<CoinGetUiAnimation>("CoinGetUiAnimation");
}
