/*
 * Holds named float parameters for UI drawing and hands out materials by name. Shared gives every
 * caller of a name the same object, so a SetFloat on it shows wherever that material is used;
 * Clone makes a separate copy for changes that should stay local.
 */
#include "engine/ui/UiMaterial.h"

namespace engine::ui {

float UiMaterial::GetFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

void UiMaterial::SetFloat(const std::string& name, float value) { floats_[name] = value; }

std::shared_ptr<UiMaterial> UiMaterial::Clone() const {
  auto m = std::make_shared<UiMaterial>(*this);
  m->name_ = name_ + " (Instance)";
  return m;
}

const std::shared_ptr<UiMaterial>& UiMaterial::Default() {
  static const std::shared_ptr<UiMaterial> m = [] {
    auto d = std::make_shared<UiMaterial>("UI/Default");
    d->name_ = "UI/Default";
    return d;
  }();
  return m;
}

std::shared_ptr<UiMaterial> UiMaterial::Shared(const std::string& name) {
  static std::map<std::string, std::shared_ptr<UiMaterial>> shared;
  // An empty name and "UI/Default" both lead to the one default object, so no second material of
  // that name enters the table.
  if (name.empty() || name == "UI/Default") return Default();
  // The table owns its materials, so they keep their values even when nobody else holds them.
  auto& slot = shared[name];
  if (!slot) {
    slot = std::make_shared<UiMaterial>(name);
    slot->name_ = name;
  }
  return slot;
}

bool ReadValue(const json::Json& j, std::shared_ptr<UiMaterial>& m, json::ReadContext& c) {
  if (j.is_null()) {
    m = nullptr;
    return true;
  }
  if (!j.is_string()) return c.Fail("expected a material name");
  m = UiMaterial::Shared(j.get<std::string>());
  return true;
}

void WriteValue(json::Json& j, const std::shared_ptr<UiMaterial>& m) {
  j = m ? json::Json(m->name()) : json::Json(nullptr);
}

}  // namespace engine::ui
