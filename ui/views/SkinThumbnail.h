#pragma once
// The picture of a skin for the skin lists and the picker. A skin table entry names it by
// resource path ("SkinThumbnails/Jetpack", a picture the game renders from the skin's template:
// scripts/make-skin-thumbnails.sh). A skin without a picture yet (its template comes later) or an
// entry without a path shows the placeholder, a question mark on a silhouette; the missing path
// is logged once, not every time a list is opened.

#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace views {

inline constexpr const char* kMissingThumbnail = "UI/Atlas:thumb_missing";

std::shared_ptr<engine::ui::Sprite> SkinThumbnailSprite(const std::string& path);

}  // namespace views
