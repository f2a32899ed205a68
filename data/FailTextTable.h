#pragma once
// The texts a failed level may show; one is drawn at random per level.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FailTextTable {
 public:
  static constexpr std::string_view kPrefix = "FailTextTables/FailTextTable_";

  std::vector<std::string> texts;

  const std::vector<std::string>& Texts() const { return texts; }

  // The table at kPrefix + name ("Default" for an empty name); null when missing or malformed.
  static std::shared_ptr<FailTextTable> Load(std::string_view name);
  // Load(name), else "Default" after a warning.
  static std::shared_ptr<FailTextTable> LoadOrDefault(std::string_view name);

  // Texts are only displayed, so every text is usable; blank ones are dropped so that the widget
  // never draws an empty message.
  bool Validate(const std::string& resourcePath);

  template <class V>
  void Reflect(V& v) {
    v("texts", texts);
  }
};
