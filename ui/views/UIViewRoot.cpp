/*
 * Places view templates under this object and removes them through its scene.
 */
#include "ui/views/UIViewRoot.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/scene/Scene.h"
#include "ui/views/UIViewBase.h"

engine::GameObject* UIViewRoot::LoadView(const std::string& className) {
  auto view = engine::Assets::TryLoad<engine::Template>(kResourcePrefix + className);
  // A template that is not found and a failed instantiation both end as null with one log line,
  // which LoadUIView passes on as null.
  engine::GameObject* go = view ? view->Instantiate(*scene(), transform()) : nullptr;
  if (!go) engine::Log::Error("View not found: " + className);
  return go;
}

void UIViewRoot::DestroyObject(engine::GameObject* go) { scene()->Destroy(go); }

void UIViewRoot::CloseAllViews() {
  for (UIViewBase* view : GetComponentsInChildren<UIViewBase>(true)) scene()->Destroy(view->gameObject());
}
