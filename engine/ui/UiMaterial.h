#pragma once
// The material a UI graphic is drawn with: a shader name and float properties ("_GrayScale").
// Graphics share a material by name until one asks for its own copy (Graphic::MaterialInstance),
// so that changing one image's properties leaves the others alone. Graphics with the same
// material and texture draw in one batch.

#include "engine/core/Json.h"

#include <map>
#include <memory>
#include <string>

namespace engine::ui {

class UiMaterial {
 public:
  explicit UiMaterial(std::string shader = "UI/Default") : shader_(std::move(shader)) {}

  const std::string& shader() const { return shader_; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetFloat(const std::string& name, float value);
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::string& name() const { return name_; }
  std::shared_ptr<UiMaterial> Clone() const;

  // The default material of every graphic.
  static const std::shared_ptr<UiMaterial>& Default();
  // A shared material by name, made on first use with the shader of the same name.
  static std::shared_ptr<UiMaterial> Shared(const std::string& name);

 private:
  std::string shader_;
  std::string name_;
  std::map<std::string, float> floats_;
};

// In templates a material is named by a string; null is the default material.
bool ReadValue(const json::Json& j, std::shared_ptr<UiMaterial>& m, json::ReadContext& c);
void WriteValue(json::Json& j, const std::shared_ptr<UiMaterial>& m);

}  // namespace engine::ui
