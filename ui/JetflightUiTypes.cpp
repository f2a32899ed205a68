/*
 * Registers four UI component types under fixed string names, so templates can create them by
 * name. This has to run before a template that uses one is loaded.
 */
#include "ui/JetflightUiTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneJson.h"
#include "ui/DownDetectableUIButton.h"
#include "ui/MultiPointerInputModule.h"
#include "ui/NonDrawingGraphic.h"
#include "ui/ScrollRectDraggingDetector.h"

void RegisterJetflightUiTypes(engine::ComponentRegistry& r) {
  r.Add<Dovra::HyperCasual::MultiPointerInputModule>("MultiPointerInputModule");
  r.Add<DownDetectableUIButton>("DownDetectableUIButton");
  r.Add<ScrollRectDraggingDetector>("ScrollRectDraggingDetector");
  r.Add<NonDrawingGraphic>("NonDrawingGraphic");
}
