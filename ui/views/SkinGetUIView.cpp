/*
 * Shows the given skin picture and destroys its own object when OK is pressed.
 */
#include "ui/views/SkinGetUIView.h"

#include "engine/scene/Scene.h"
#include "ui/views/ViewParts.h"

void SkinGetUIView::ManualStart(std::shared_ptr<engine::ui::Sprite> sprite) {
  if (thumbnail) thumbnail->sprite = std::move(sprite);
  views::ReplaceClickListener(okButton, [this] { scene()->Destroy(gameObject()); });
}
