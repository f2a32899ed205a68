#pragma once
// Where the UI font comes from. Desktop systems ask fontconfig for a sans-serif face that covers
// the language (WenQuanYi Micro Hei covers Latin, Chinese and kana); phones have no fontconfig
// and ship the font inside the game's resources, which is also the fallback here.

#include <string>
#include <string_view>

namespace engine::ui {

// The font file for `language` (a fontconfig language tag: "zh-cn", "ja", "en"), looked up in
// this order: fontconfig (desktop builds), then "Fonts/UiFont.ttc|.ttf|.otf" under the
// resource root. Empty if neither has one.
std::string FindUiFontFile(std::string_view language = "zh-cn");

}  // namespace engine::ui
