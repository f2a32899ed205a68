#pragma once
// Templates: object trees described in JSON (docs/templates.md), loaded from "<path>.prefab.json".
// A template is checked completely when it loads (structure, component types, every field value,
// every reference, nested templates) by building it once in a scratch scene that never wakes, so a
// malformed template fails at load with a message naming the file, the object path and the field,
// and loading it yields none. Instantiating a loaded template then builds the tree in one
// construction batch: every component's fields and references are set before any Awake runs.

#include "engine/assets/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

class Template final : public Asset {
 public:
  std::string TypeName() const override { return "Template"; }

  // Parses and checks `text`; on failure returns null and sets `error`. `resourcePath` names the
  // template in messages and lets nested templates refer back (a template may not nest itself).
  static std::shared_ptr<Template> Parse(const std::string& text, const std::string& resourcePath, std::string& error);

  // Builds the tree under `parent` (null: a root object) with the template's own local pose.
  GameObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;
  // Builds the tree with its root at this world position and rotation.
  GameObject* Instantiate(Scene& scene, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr) const;

  const json::Json& Root() const { return root_; }

  // Registers the ".prefab.json" loader with Assets.
  static void RegisterLoader();

 private:
  friend class TemplateBuilder;
  json::Json root_;
  std::map<std::string, std::shared_ptr<Template>> nested_;  // by resource path
};

// Shorthands on the active scene.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
