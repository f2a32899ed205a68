// Templates: the text of a ".prefab.json" file, parsed and checked as the loader does (every
// component type of the game registered, nested templates from the shipped resources).
#include "FuzzTarget.h"

#include "app/GameScene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    engine::Template::RegisterLoader();
    RegisterAllTypes();
    return true;
  }();
  (void)ready;
  std::string error;
  auto t = engine::Template::Parse(std::string(fuzz::Text(data, size)), "Fuzz/Input", error);
  (void)t;
  return 0;
}
