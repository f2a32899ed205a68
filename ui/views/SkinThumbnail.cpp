/*
 * Loads the picture a path names, or the placeholder when the path is refused, has no file or does
 * not load.
 */
#include "ui/views/SkinThumbnail.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <set>

namespace views {

std::shared_ptr<engine::ui::Sprite> SkinThumbnailSprite(const std::string& path) {
  static std::set<std::string> reported;  // the main thread's only
  // With an error code passed in, a failing file check counts as "no file" instead of throwing.
  std::error_code ec;
  if (!path.empty() && engine::Assets::IsSafePath(path) &&
      std::filesystem::is_regular_file(engine::Assets::Root() + "/" + path + ".png", ec))
    if (auto sprite = engine::ui::Sprite::Load(path)) return sprite;
  if (reported.insert(path).second)
    engine::Log::Warning("Skin lists: no picture \"{}\"; the placeholder is shown", path);
  return engine::ui::Sprite::Load(kMissingThumbnail);
}

}  // namespace views
