#pragma once
// How a surface is drawn: a shader kind, a colour, a main texture with offset and scale, and named
// float and colour properties the shaders read ("_GrayScale", "_SkyColor" ...).
//
// Colours are given in sRGB as artists pick them; the renderer lights in linear space and encodes
// the result back in the shaders (ES 3.0 has no framebuffer sRGB switch).
//
// Materials are shared through std::shared_ptr: every renderer naming "Materials/Coin" draws
// with the same object, so changing it changes them all. A renderer's GetMaterial() gives it its
// own copy first (see MeshRenderer).

#include "engine/assets/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderKind {
  Lit,          // Lambert diffuse, a soft specular, ambient, shadows, fog
  Unlit,        // colour x texture x vertex colour, fog
  Transparent,  // lit, alpha-blended, drawn after opaque objects without writing depth
  Additive,     // unlit, added onto what is behind (glows, flames)
  Sky,          // the camera's background: a vertical gradient
};
const char* ShaderKindName(ShaderKind kind);
std::optional<ShaderKind> ParseShaderKind(std::string_view name);

class Material final : public Asset {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color{});
  std::string TypeName() const override { return "Material"; }

  ShaderKind Shader() const { return shader_; }
  void SetShader(ShaderKind shader) { shader_ = shader; }
  bool IsTransparent() const { return shader_ == ShaderKind::Transparent || shader_ == ShaderKind::Additive; }

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
  Vector2 MainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(const Vector2& o) { offset_ = o; }
  Vector2 MainTextureScale() const { return scale_; }
  void SetMainTextureScale(const Vector2& s) { scale_ = s; }

  // Named properties; unknown names read as the fallback (0 / white).
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
  Color GetColor(std::string_view name, const Color& fallback = Color{}) const;
  bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Reads the material format (docs/rendering.md) on top of this material's values; on a bad
  // value returns false with `error` naming the key and leaves the material unchanged.
  bool Apply(const json::Json& j, std::string& error);
  // The gradient sky the camera draws when it has no sky material of its own.
  static std::shared_ptr<Material> DefaultSky();
  // Registers the ".material.json" loader with Assets.
  static void RegisterLoader();

 private:
  ShaderKind shader_;
  Color color_;
  std::shared_ptr<Texture> mainTexture_;
  Vector2 offset_{0.0f};
  Vector2 scale_{1.0f};
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::string name_;
};

// Template fields of material type read a resource path ("Materials/Coin"), or an object in the
// material format written inline, optionally starting from a shared one ({"base": "Materials/Coin",
// "color": ...}); the inline material is the renderer's own.
bool ReadValue(const json::Json& j, std::shared_ptr<Material>& material, json::ReadContext& c);
void WriteValue(json::Json& j, const std::shared_ptr<Material>& material);

}  // namespace engine
