#pragma once
// The pictures of the skin lists, rendered by the game from its own player templates
// (`jetflight --render-thumbnails DIR`; scripts/make-skin-thumbnails.sh writes them into
// assets/SkinThumbnails/). Every skin that a skin table offers is looked up in the main scene's
// skin master table; its template is built standing in an empty studio, framed the same way for
// every skin (so that a big head looks big), lit by one sun, and drawn twice, over black and over
// white: the difference gives each pixel's coverage, so the picture has a clean transparent
// background with soft edges and sits on any card. A table row whose skin has no template yet is
// reported and gets no picture (the lists show their placeholder for it).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
class WindowHost;

// A picture a skin table asks for: its resource path ("SkinThumbnails/Jetpack") and the skin id.
struct SkinPicture {
  std::string thumbnail;
  int32_t skinId = 0;
};

// Every picture the skin tables under `tablesFolder` ask for, once each, in table and row order.
std::vector<SkinPicture> PicturesOfSkinTables(const std::string& tablesFolder);

// Coverage and colour from a picture drawn over black and over white (RGBA rows); `black` becomes
// the picture with alpha. The two background colours as the renderer showed them are read from
// the first pixel, which the studio's framing leaves empty.
void MatteFromBlackAndWhite(std::vector<uint8_t>& black, const std::vector<uint8_t>& white);

// Renders them into `dir` (created if needed) as <name>.png. Returns the process exit status:
// 0 when every skin with a template got its picture, 1 when a picture could not be written or
// nothing could be rendered. Skins without a template are logged and skipped.
int RenderSkinThumbnails(const std::string& dir, engine::Scene& scene, WindowHost& window);
