#pragma once
// The device's language, as the game chooses texts by it.
//
// On desktop it comes from the locale environment in POSIX order of precedence: LC_ALL, then
// LC_MESSAGES, then LANG (the first that is set and not empty). Chinese is told apart by script or
// region because texts differ: "zh_CN", "zh_SG", "zh_MY" and the script "Hans" are simplified;
// "zh_TW", "zh_HK", "zh_MO" and "Hant" are traditional; a bare "zh" is just Chinese. The C and
// POSIX locales, an unset locale and languages not in the list give Unknown.

#include <string>
#include <string_view>

namespace engine {

enum class Language {
  Unknown,
  Arabic,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
};

// "English", "Japanese", "ChineseSimplified", ... ("Unknown" for Unknown).
std::string_view LanguageName(Language language);

// The language of a locale name such as "ja_JP.UTF-8", "zh_Hant_TW", "pt-BR" or "C".
Language ParseLocaleLanguage(std::string_view locale);

// Reads the locale environment (see above).
Language DetectSystemLanguage();

// The region of a locale name in upper case ("ja_JP.UTF-8" -> "JP", "zh_Hans_CN" -> "CN",
// "es_419" -> "419"); empty when it names none ("C", "de").
std::string ParseLocaleRegion(std::string_view locale);
// The region of the locale environment, read as for the language.
std::string DetectSystemRegion();

}  // namespace engine
