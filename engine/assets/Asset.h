#pragma once
// Something loaded from the resource root by resource path: a text, a template, a sound, a texture.

#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  // The resource path it was loaded from ("Levels/Level0"), without extension.
  const std::string& ResourcePath() const { return resourcePath_; }
  virtual std::string TypeName() const = 0;

 private:
  friend class Assets;
  std::string resourcePath_;
};

class TextAsset final : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  std::string TypeName() const override { return "TextAsset"; }

 private:
  std::string text_;
};

}  // namespace engine
