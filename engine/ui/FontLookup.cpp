/*
 * Finds a font file for the interface by trying sources in turn. With fontconfig built in, the
 * system is asked first, and an empty answer or one naming a file that does not exist falls
 * through to the bundled UiFont files. The first file that exists wins; an empty string means no
 * source had one.
 */
#include "engine/ui/FontLookup.h"

#include "engine/assets/Assets.h"

#include "engine/platform/FileSystem.h"

#ifdef ENGINE_UI_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine::ui {

namespace {

#ifdef ENGINE_UI_HAVE_FONTCONFIG
std::string AskFontconfig(std::string_view language) {
  if (!FcInit()) return {};
  std::string query = "sans-serif:lang=" + std::string(language);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    FcLangSet* langs = nullptr;
    // Stays true when the match carries no language set, so such a font is accepted rather than
    // refused.
    bool covers = true;
    // fontconfig always answers with some font; one that lacks the language is no answer.
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs)
      covers = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(std::string(language).c_str())) != FcLangDifferentLang;
    // The path belongs to the match pattern, so it is copied into `file` before the pattern is
    // destroyed.
    if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // Nothing else here uses fontconfig, and a lookup is rare: release its caches.
  FcFini();
  return file;
}
#endif

}  // namespace

std::string FindUiFontFile(std::string_view language) {
#ifdef ENGINE_UI_HAVE_FONTCONFIG
  if (std::string file = AskFontconfig(language); !file.empty() && FileSystem::Exists(file)) return file;
#else
  (void)language;
#endif
  for (const char* ext : {".ttc", ".ttf", ".otf"}) {
    std::string bundled = Assets::Root() + "/Fonts/UiFont" + ext;
    if (FileSystem::Exists(bundled)) return bundled;
  }
  return {};
}

}  // namespace engine::ui
