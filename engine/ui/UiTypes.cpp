/*
 * Fills the component registry with the UI types under fixed names and, separately, registers the
 * atlas loader and hooks event handling into the frame loop; the two steps share no state.
 */
#include "engine/ui/UiTypes.h"

#include "engine/runtime/FrameLoop.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void RegisterUiTypes(ComponentRegistry& r) {
  // The names are written out, not derived from the types, so renaming a class leaves its key
  // unchanged, and a new component type needs a line of its own here.
  r.Add<RectTransform>("RectTransform");
  r.Add<Canvas>("Canvas");
  r.Add<CanvasScaler>("CanvasScaler");
  r.Add<CanvasGroup>("CanvasGroup");
  r.Add<GraphicRaycaster>("GraphicRaycaster");
  r.Add<RectMask2D>("RectMask2D");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
  r.Add<Toggle>("Toggle");
  r.Add<ScrollRect>("ScrollRect");
  r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  r.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
  r.Add<GridLayoutGroup>("GridLayoutGroup");
  r.Add<LayoutElement>("LayoutElement");
  r.Add<ContentSizeFitter>("ContentSizeFitter");
  r.Add<AnimationPlayer>("AnimationPlayer");
  r.Add<EventSystem>("EventSystem");
}

int InstallUi(FrameLoop& loop) {
  SpriteAtlas::RegisterLoader();
  // The lambda captures nothing: the current event system is looked up at each run, so the hook
  // holds no pointer to one that has since gone.
  return loop.AddHook(FrameLoop::Stage::UiEvents, [] { EventSystem::TickCurrent(); });
}

}  // namespace engine::ui
