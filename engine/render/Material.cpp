/*
 * Reads and writes materials as JSON, looks up their named properties and builds the default sky.
 * Material files and inline objects in template fields both start from a fresh Material, and Apply
 * lays the JSON keys over its values. An inline object may name a 'base', whose values ReadValue
 * copies in before Apply runs; the file loader refuses that key. Failures come back as error text,
 * and the value being read keeps its earlier state.
 */
#include "engine/render/Material.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/Assets.h"

namespace engine {

namespace {
// Searched in both directions, so a name from ShaderKindName parses back to the same kind. A kind
// without a row here would be written as "Lit".
constexpr std::pair<ShaderKind, const char*> kShaderNames[] = {
    {ShaderKind::Lit, "Lit"},           {ShaderKind::Unlit, "Unlit"}, {ShaderKind::Transparent, "Transparent"},
    {ShaderKind::Additive, "Additive"}, {ShaderKind::Sky, "Sky"},
};

// Parses into a copy, so `out` keeps its old value when the JSON is bad, and puts the key in front
// of the reader's message.
bool ReadColor(const json::Json& j, Color& out, std::string& error, const std::string& key) {
  json::ReadContext c;
  Color tmp = out;
  if (!json::ReadValue(j, tmp, c)) {
    error = "'" + key + "': " + c.error;
    return false;
  }
  out = tmp;
  return true;
}
}  // namespace

const char* ShaderKindName(ShaderKind kind) {
  for (auto& [k, n] : kShaderNames)
    if (k == kind) return n;
  return "Lit";
}

std::optional<ShaderKind> ParseShaderKind(std::string_view name) {
  for (auto& [k, n] : kShaderNames)
    if (name == n) return k;
  return std::nullopt;
}

Material::Material(ShaderKind shader, Color color) : shader_(shader), color_(color) {}

float Material::GetFloat(std::string_view name, float fallback) const {
  // The maps compare with std::less<>, so a string_view is looked up without building a
  // std::string.
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

bool Material::Apply(const json::Json& j, std::string& error) {
  if (!j.is_object()) {
    error = "a material is an object";
    return false;
  }
  // Every key is read into this copy, so a bad third key also discards the two good ones before
  // it.
  Material m = *this;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json::Json& v = it.value();
    json::ReadContext c;
    if (key == "base") {
      continue;  // handled by the reader of the field
    } else if (key == "shader") {
      auto kind = v.is_string() ? ParseShaderKind(v.get<std::string>()) : std::nullopt;
      if (!kind) {
        error = "'shader' must be one of Lit, Unlit, Transparent, Additive, Sky";
        return false;
      }
      m.shader_ = *kind;
    } else if (key == "color") {
      if (!ReadColor(v, m.color_, error, key)) return false;
    } else if (key == "mainTexture") {
      if (!ReadValue(v, m.mainTexture_, c)) {
        error = "'mainTexture': " + c.error;
        return false;
      }
    } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
      Vector2& target = key == "mainTextureOffset" ? m.offset_ : m.scale_;
      if (!json::ReadValue(v, target, c)) {
        error = "'" + key + "': " + c.error;
        return false;
      }
    } else if (key == "floats") {
      if (!v.is_object()) {
        error = "'floats' must map names to numbers";
        return false;
      }
      for (auto f = v.begin(); f != v.end(); ++f) {
        if (!f.value().is_number()) {
          error = "'floats." + f.key() + "' is not a number";
          return false;
        }
        // Sets one entry of the copied map; properties the JSON does not list stay. With "_Waves"
        // 1 and "_Glossiness" 2 present and only "_Glossiness" 5 in the JSON, the result is 1 and
        // 5.
        m.floats_[f.key()] = f.value().get<float>();
      }
    } else if (key == "colors") {
      if (!v.is_object()) {
        error = "'colors' must map names to colours";
        return false;
      }
      for (auto f = v.begin(); f != v.end(); ++f) {
        Color col;
        if (!ReadColor(f.value(), col, error, "colors." + f.key())) return false;
        m.colors_[f.key()] = col;
      }
    } else if (key == "name") {
      if (v.is_string()) m.name_ = v.get<std::string>();
    } else {
      error = "unknown key '" + key + "'";
      return false;
    }
  }
  // Copy the values over, keeping this asset's own identity (resource path).
  shader_ = m.shader_;
  color_ = m.color_;
  mainTexture_ = std::move(m.mainTexture_);
  offset_ = m.offset_;
  scale_ = m.scale_;
  floats_ = std::move(m.floats_);
  colors_ = std::move(m.colors_);
  name_ = std::move(m.name_);
  return true;
}

std::shared_ptr<Material> Material::DefaultSky() {
  // A new object on each call, so a caller can change its sky without altering another caller's.
  auto sky = std::make_shared<Material>(ShaderKind::Sky);
  sky->SetName("Default Sky");
  sky->SetColor("_SkyColor", Color(0.32f, 0.56f, 0.90f));
  sky->SetColor("_HorizonColor", Color(0.80f, 0.88f, 0.96f));
  sky->SetColor("_GroundColor", Color(0.55f, 0.55f, 0.58f));
  sky->SetFloat("_Exponent", 0.6f);
  return sky;
}

void Material::RegisterLoader() {
  Assets::RegisterTextLoader(".material.json",
                             [](const std::string& text, const std::string& resourcePath,
                                std::string& error) -> std::shared_ptr<Asset> {
                           auto j = json::Parse(text, &error);
                           if (!j) return nullptr;
                           auto m = std::make_shared<Material>();
                           // Set before Apply, so that a "name" key in the file replaces the path
                           // as the name.
                           m->SetName(resourcePath);
                           // Apply skips 'base' without an error, so the key has to be refused
                           // here or it would silently do nothing.
                           if (j->is_object() && j->contains("base")) {
                             error = "'base' is only for inline materials";
                             return nullptr;
                           }
                           if (!m->Apply(*j, error)) return nullptr;
                           return m;
                         });
}

// `material` is assigned only on the paths that return true; a failed read leaves the field as it
// was.
bool ReadValue(const json::Json& j, std::shared_ptr<Material>& material, json::ReadContext& c) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    material = nullptr;
    return true;
  }
  if (j.is_string()) {
    auto loaded = Assets::Load<Material>(j.get<std::string>());
    if (!loaded) return c.Fail("cannot load material \"" + j.get<std::string>() + "\"");
    material = std::move(loaded);
    return true;
  }
  if (!j.is_object()) return c.Fail("expected a material path or an inline material object");
  auto m = std::make_shared<Material>();
  // The base must be copied before Apply, which then overrides only the keys given: a red base
  // with an object that sets just "floats" stays red.
  if (auto base = j.find("base"); base != j.end()) {
    if (!base->is_string()) return c.Fail("'base' must be a material path");
    auto shared = Assets::Load<Material>(base->get<std::string>());
    if (!shared) return c.Fail("cannot load material \"" + base->get<std::string>() + "\"");
    *m = *shared;
  }
  std::string error;
  if (!m->Apply(j, error)) return c.Fail(error);
  material = std::move(m);
  return true;
}

// Null and a resource path are written in the form ReadValue takes back; a material without a path
// becomes an inline object.
void WriteValue(json::Json& j, const std::shared_ptr<Material>& material) {
  if (!material) {
    j = nullptr;
  } else if (!material->ResourcePath().empty()) {
    j = material->ResourcePath();
  } else {
    j = json::Json{{"shader", ShaderKindName(material->Shader())}};
    json::WriteValue(j["color"], material->GetColor());
  }
}

}  // namespace engine
