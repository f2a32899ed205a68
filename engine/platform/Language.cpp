/*
 * Turns a locale string such as "zh-Hant_TW.UTF-8" into a Language and a region code. Both parsers
 * cut off the code set and modifier, then split at '_' or '-', so POSIX and BCP 47 spellings are
 * handled alike. The language comes from a table lookup on the first subtag, with a further look
 * at the later subtags for Chinese. The Detect functions feed the same parsers with the locale
 * from the environment.
 */
#include "engine/platform/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

struct Entry {
  std::string_view code;  // ISO 639-1, lower case
  Language language;
  std::string_view name;
};

// Several codes may map to one language: "iw" and "in" are older codes for Hebrew and Indonesian,
// and "nb" and "nn" both count as Norwegian. Rows that share a language must share a name, because
// LanguageName returns the first match.
constexpr std::array kLanguages{
    Entry{"ar", Language::Arabic, "Arabic"},         Entry{"zh", Language::Chinese, "Chinese"},
    Entry{"cs", Language::Czech, "Czech"},           Entry{"da", Language::Danish, "Danish"},
    Entry{"nl", Language::Dutch, "Dutch"},           Entry{"en", Language::English, "English"},
    Entry{"fi", Language::Finnish, "Finnish"},       Entry{"fr", Language::French, "French"},
    Entry{"de", Language::German, "German"},         Entry{"el", Language::Greek, "Greek"},
    Entry{"he", Language::Hebrew, "Hebrew"},         Entry{"iw", Language::Hebrew, "Hebrew"},
    Entry{"hi", Language::Hindi, "Hindi"},           Entry{"hu", Language::Hungarian, "Hungarian"},
    Entry{"id", Language::Indonesian, "Indonesian"}, Entry{"in", Language::Indonesian, "Indonesian"},
    Entry{"it", Language::Italian, "Italian"},       Entry{"ja", Language::Japanese, "Japanese"},
    Entry{"ko", Language::Korean, "Korean"},         Entry{"no", Language::Norwegian, "Norwegian"},
    Entry{"nb", Language::Norwegian, "Norwegian"},   Entry{"nn", Language::Norwegian, "Norwegian"},
    Entry{"pl", Language::Polish, "Polish"},         Entry{"pt", Language::Portuguese, "Portuguese"},
    Entry{"ro", Language::Romanian, "Romanian"},     Entry{"ru", Language::Russian, "Russian"},
    Entry{"es", Language::Spanish, "Spanish"},       Entry{"sv", Language::Swedish, "Swedish"},
    Entry{"th", Language::Thai, "Thai"},             Entry{"tr", Language::Turkish, "Turkish"},
    Entry{"uk", Language::Ukrainian, "Ukrainian"},   Entry{"vi", Language::Vietnamese, "Vietnamese"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: passing a negative char to tolower is undefined.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The subtags after the language ("Hant", "TW") decide the Chinese script.
Language ChineseVariant(std::string_view rest) {
  std::string tags = Lower(rest);
  size_t start = 0;
  while (start < tags.size()) {
    size_t end = tags.find_first_of("_-", start);
    if (end == std::string::npos) end = tags.size();
    std::string_view tag(tags.data() + start, end - start);
    if (tag == "hans" || tag == "cn" || tag == "sg" || tag == "my") return Language::ChineseSimplified;
    if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo") return Language::ChineseTraditional;
    start = end + 1;
  }
  return Language::Chinese;
}

}  // namespace

std::string_view LanguageName(Language language) {
  // The two Chinese scripts have no row in the table, so their names have to be given here.
  switch (language) {
    case Language::Unknown: return "Unknown";
    case Language::ChineseSimplified: return "ChineseSimplified";
    case Language::ChineseTraditional: return "ChineseTraditional";
    default: break;
  }
  for (const auto& e : kLanguages)
    if (e.language == language) return e.name;
  return "Unknown";
}

Language ParseLocaleLanguage(std::string_view locale) {
  // Drop the code set and modifier ("ja_JP.UTF-8@x" -> "ja_JP").
  locale = locale.substr(0, locale.find_first_of(".@"));
  size_t split = locale.find_first_of("_-");
  // "pt_BR" splits at 2 into the code "pt" and the rest "BR". Without a separator the whole text
  // is the code, so "C" becomes "c", matches no row and gives Unknown.
  std::string code = Lower(locale.substr(0, split));
  std::string_view rest = split == std::string_view::npos ? std::string_view{} : locale.substr(split + 1);
  for (const auto& e : kLanguages) {
    if (e.code != code) continue;
    return e.language == Language::Chinese ? ChineseVariant(rest) : e.language;
  }
  return Language::Unknown;
}

// The loop starts after the first separator, so the language subtag is never taken for a region.
// In "zh-Hant-TW" the four-letter "Hant" fits neither form and is skipped, and "TW" is returned;
// "es-419" gives "419". A locale without a region gives an empty string.
std::string ParseLocaleRegion(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  size_t split = locale.find_first_of("_-");
  while (split != std::string_view::npos) {
    locale = locale.substr(split + 1);
    split = locale.find_first_of("_-");
    std::string_view tag = locale.substr(0, split);
    // A script subtag has four letters; a region has two letters (or three digits).
    if (tag.size() == 2 && std::isalpha(static_cast<unsigned char>(tag[0])) &&
        std::isalpha(static_cast<unsigned char>(tag[1]))) {
      std::string out(tag);
      std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
      return out;
    }
    if (tag.size() == 3 && std::all_of(tag.begin(), tag.end(), [](unsigned char c) { return std::isdigit(c); }))
      return std::string(tag);
  }
  return {};
}

namespace {

// The locale that decides messages, in POSIX order of precedence; empty when none is set.
std::string_view SystemLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty is passed over like an unset one. The view points into the
    // environment's own storage, so it must be used before the variable is changed.
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

Language DetectSystemLanguage() {
  std::string_view locale = SystemLocale();
  return locale.empty() ? Language::Unknown : ParseLocaleLanguage(locale);
}

// With no locale set, the parser gets an empty view, finds no separator and returns an empty
// string, so no separate test is needed.
std::string DetectSystemRegion() { return ParseLocaleRegion(SystemLocale()); }

}  // namespace engine
