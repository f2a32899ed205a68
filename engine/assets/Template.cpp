/*
 * Turns template JSON into trees of game objects, once as a check when a template loads and again
 * for each instance. Both go through TemplateBuilder: it creates objects and components depth
 * first, queues the "fields" blocks, and reads the queue only when the whole tree stands, so a
 * reference can name an object that comes later. The check also loads nested templates and stores
 * them in their parent, where instantiation finds them. The first error ends the build: Parse
 * hands its text to the caller, Instantiate logs it and removes what was built.
 */
#include "engine/assets/Template.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneJson.h"

#include <algorithm>

namespace engine {
namespace {

using json::Json;

// How deep templates may go. The game's own nest objects 7 deep and templates 2 deep; the limits
// keep a hostile or broken file from recursing the loader off the stack.
constexpr size_t kMaxObjectDepth = 64;    // objects below objects, nested templates' included
constexpr size_t kMaxTemplateDepth = 16;  // templates nesting templates

// Resource paths of the templates being parsed right now, to refuse a template that nests itself.
std::vector<std::string>& ParseStack() {
  // One list shared by nested Parse calls, since loading a nested template comes back into Parse
  // through Assets::Load. If A nests B and B names A, the list holds A and B when A turns up
  // again, and Nested refuses it.
  static std::vector<std::string> stack;
  return stack;
}

// Resolves object references in component fields from one root. An empty path or "." is that root,
// and a path that finds nothing gives null.
class FieldContext final : public ObjectReadContext {
 public:
  explicit FieldContext(GameObject* root) : root_(root) {}
  GameObject* ResolvePath(const std::string& path) override {
    if (path.empty() || path == ".") return root_;
    Transform* t = root_->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }

 private:
  GameObject* root_;
};

}  // namespace

class TemplateBuilder {
 public:
  TemplateBuilder(Scene& scene, bool checking) : scene_(scene), checking_(checking) {}

  // The result is null after an error even if objects already exist in the scene; a caller that
  // keeps the scene has to fetch them with Partial() and destroy them.
  GameObject* Build(const Template& owner, const Json& node, Transform* parent) {
    GameObject* root = BuildNode(owner, node, parent, nullptr, "");
    if (root && error_.empty()) ApplyFields();
    return error_.empty() ? root : nullptr;
  }
  const std::string& Error() const { return error_; }
  GameObject* Partial() const { return partialRoot_; }

 private:
  // `fields` points into the template's own JSON, which must stay in place and unchanged until
  // ApplyFields has run. Entries are read in queue order: a nested template's own fields come
  // before the overrides on it, so the overriding values are read last.
  struct PendingFields {
    Ref<Component> component;
    const Json* fields;
    Ref<GameObject> root;
    std::string objectPath;
    std::string type;
  };

  bool Fail(const std::string& objectPath, const std::string& what) {
    if (error_.empty()) error_ = "object \"" + objectPath + "\": " + what;
    return false;
  }

  static std::string NodeName(const Json& node, const std::string& fallback) {
    auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
  }

  const Template* Nested(const Template& owner, const std::string& path, const std::string& objectPath) {
    // Filled during the check. When instantiating, a path absent here is an error and not a reason
    // to load the template.
    if (auto it = owner.nested_.find(path); it != owner.nested_.end()) return it->second.get();
    if (!checking_) {
      Fail(objectPath, "nested template \"" + path + "\" was not loaded with its parent");
      return nullptr;
    }
    auto& stack = ParseStack();
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
      Fail(objectPath, "template \"" + path + "\" nests itself");
      return nullptr;
    }
    // The stack already holds the outermost template, so a chain of 16 templates being parsed
    // passes and the 17th is refused. One that comes from the asset cache is not parsed again and
    // adds nothing.
    if (stack.size() >= kMaxTemplateDepth) {
      Fail(objectPath, "templates nest deeper than " + std::to_string(kMaxTemplateDepth) + " levels at \"" + path + "\"");
      return nullptr;
    }
    auto t = Assets::Load<Template>(path);
    if (!t) {
      Fail(objectPath, "cannot load nested template \"" + path + "\"");
      return nullptr;
    }
    // Reached only during the check, while Parse is still filling the owner, which it created
    // non-const. The shared pointer keeps the nested template alive as long as its parent, even
    // after the asset cache lets go of it.
    const_cast<Template&>(owner).nested_[path] = t;
    return t.get();
  }

  // Name, tag, layer, active flag and local pose of a node.
  bool ApplyHeader(const Json& node, GameObject* o, const std::string& objectPath) {
    json::ReadContext c;
    if (auto it = node.find("name"); it != node.end()) {
      if (!it->is_string()) return Fail(objectPath, "'name' is not a string");
      o->SetName(it->get<std::string>());
    }
    if (auto it = node.find("tag"); it != node.end()) {
      if (!it->is_string()) return Fail(objectPath, "'tag' is not a string");
      o->SetTag(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end()) {
      if (!it->is_string()) return Fail(objectPath, "'layer' is not a layer name");
      int layer = Layers::Define(it->get<std::string>());
      if (layer < 0) return Fail(objectPath, "no free layer for \"" + it->get<std::string>() + "\"");
      o->SetLayer(layer);
    }
    Transform* t = o->transform();
    Vector3 v;
    Quaternion q;
    if (auto it = node.find("position"); it != node.end()) {
      v = t->LocalPosition();
      if (!json::ReadValue(*it, v, c)) return Fail(objectPath, "'position': " + c.error);
      t->SetLocalPosition(v);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
      q = t->LocalRotation();
      if (!json::ReadValue(*it, q, c)) return Fail(objectPath, "'rotation': " + c.error);
      t->SetLocalRotation(q);
    }
    // Applied after "rotation", so "euler" wins if a node has both. It starts from zero angles,
    // not from the current rotation.
    if (auto it = node.find("euler"); it != node.end()) {
      v = Vector3(0.0f);
      if (!json::ReadValue(*it, v, c)) return Fail(objectPath, "'euler': " + c.error);
      t->SetLocalRotation(Euler(v));
    }
    if (auto it = node.find("scale"); it != node.end()) {
      v = t->LocalScale();
      if (!json::ReadValue(*it, v, c)) return Fail(objectPath, "'scale': " + c.error);
      t->SetLocalScale(v);
    }
    if (auto it = node.find("active"); it != node.end()) {
      if (!it->is_boolean()) return Fail(objectPath, "'active' is not true or false");
      o->SetActive(it->get<bool>());
    }
    return true;
  }

  bool AddComponents(const Json& list, GameObject* o, GameObject* root, const std::string& objectPath) {
    if (!list.is_array()) return Fail(objectPath, "'components' is not an array");
    for (const Json& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        return Fail(objectPath, "a component entry needs a \"type\"");
      std::string type = entry["type"].get<std::string>();
      const auto* info = ComponentRegistry::Instance().Find(type);
      if (!info) return Fail(objectPath, "unknown component type \"" + type + "\"");
      Component* c = o->Attach(info->create());
      if (auto it = entry.find("enabled"); it != entry.end()) {
        if (!it->is_boolean()) return Fail(objectPath, type + ": 'enabled' is not true or false");
        c->SetEnabled(it->get<bool>());
      }
      if (auto it = entry.find("fields"); it != entry.end()) pending_.push_back({c, &*it, root, objectPath, type});
    }
    return true;
  }

  bool AddChildren(const Template& owner, const Json& list, GameObject* o, GameObject* root,
                   const std::string& objectPath) {
    if (!list.is_array()) return Fail(objectPath, "'children' is not an array");
    for (size_t i = 0; i < list.size(); ++i) {
      if (!BuildNode(owner, list[i], o->transform(), root, objectPath)) return false;
    }
    return true;
  }

  // Patches of objects inside a nested template: [{"path": "A/B", "components": [...], "active": ...}].
  bool ApplyOverrides(const Json& list, GameObject* instance, GameObject* outerRoot, const std::string& objectPath) {
    if (!list.is_array()) return Fail(objectPath, "'overrides' is not an array");
    for (const Json& o : list) {
      if (!o.is_object()) return Fail(objectPath, "an override is not an object");
      std::string path = o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
      Transform* t = path.empty() ? instance->transform() : instance->transform()->Find(path);
      std::string targetPath = path.empty() ? objectPath : objectPath + "/" + path;
      if (!t) return Fail(objectPath, "override path \"" + path + "\" is not in the nested template");
      Json header = o;
      header.erase("path");
      header.erase("components");
      if (!ApplyHeader(header, t->gameObject(), targetPath)) return false;
      auto comps = o.find("components");
      if (comps == o.end()) continue;
      if (!comps->is_array()) return Fail(targetPath, "override 'components' is not an array");
      for (const Json& entry : *comps) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
          return Fail(targetPath, "an override component needs a \"type\"");
        std::string type = entry["type"].get<std::string>();
        // Tells apart several components of one type, counting from 0. With components A, B, A and
        // index 1, the first A raises `seen` to 1, B is skipped without counting, and the last A
        // matches. An index past the end, or a negative one, finds nothing and fails.
        int index = entry.contains("index") && entry["index"].is_number_integer() ? entry["index"].get<int>() : 0;
        Component* found = nullptr;
        int seen = 0;
        for (auto& c : t->gameObject()->Components())
          if (c->TypeName() == type && seen++ == index) found = c.get();
        if (!found) return Fail(targetPath, "no component " + type + " #" + std::to_string(index) + " to override");
        if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean()) found->SetEnabled(it->get<bool>());
        // The override is written in the enclosing template, so its references resolve from that
        // template's root and not from the nested one's.
        if (auto it = entry.find("fields"); it != entry.end())
          pending_.push_back({found, &*it, outerRoot, targetPath, type});
      }
    }
    return true;
  }

  // Builds one node and everything below it, parent first. A node with "template" builds that
  // template's tree and then lays its own settings over it; any other node creates a fresh object.
  // A null `root` means the node is the root of its template and becomes the reference root for
  // what lies below.
  GameObject* BuildNode(const Template& owner, const Json& node, Transform* parent, GameObject* root,
                        const std::string& parentPath) {
    // Counts the BuildNode calls in progress and steps back on every return path. The count runs
    // on through nested templates, whose root takes a level besides the node that names it: named
    // by the top node, it is at depth 2. Depth 64 still builds, 65 fails.
    struct DepthGuard {
      size_t& depth;
      explicit DepthGuard(size_t& d) : depth(++d) {}
      ~DepthGuard() { --depth; }
    } guard(depth_);
    if (depth_ > kMaxObjectDepth) {
      Fail(parentPath, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      return nullptr;
    }
    if (!node.is_object()) {
      Fail(parentPath, "a child is not an object");
      return nullptr;
    }
    std::string name = NodeName(node, "GameObject");
    std::string objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* o = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
      if (!it->is_string()) {
        Fail(objectPath, "'template' is not a resource path");
        return nullptr;
      }
      const Template* nested = Nested(owner, it->get<std::string>(), objectPath);
      if (!nested) return nullptr;
      // Passing parentPath and not objectPath keeps this node's name from being added on top of
      // the nested root's in messages.
      o = BuildNode(*nested, nested->root_, parent, nullptr, parentPath);  // its references use its own root
      if (!o) return nullptr;
      if (!root) root = o;
      Json header = node;
      for (const char* k : {"template", "components", "children", "overrides"}) header.erase(k);
      if (!ApplyHeader(header, o, objectPath)) return nullptr;
      // Overrides run before this node's own components and children are added, so their paths and
      // indexes see only what the nested template brought.
      if (auto ov = node.find("overrides"); ov != node.end() && !ApplyOverrides(*ov, o, root, objectPath))
        return nullptr;
    } else {
      o = scene_.CreateObject(name, parent);
      // Set before the header is read, so a tree that fails there can still be found. It is the
      // first object created, and all later ones hang below it.
      if (!partialRoot_) partialRoot_ = o;
      if (!root) root = o;
      if (!ApplyHeader(node, o, objectPath)) return nullptr;
    }
    if (!partialRoot_) partialRoot_ = o;
    if (auto it = node.find("components"); it != node.end() && !AddComponents(*it, o, root, objectPath)) return nullptr;
    if (auto it = node.find("children"); it != node.end() && !AddChildren(owner, *it, o, root, objectPath))
      return nullptr;
    return o;
  }

  void ApplyFields() {
    for (auto& p : pending_) {
      if (!p.component || !p.root) continue;
      FieldContext ctx(p.root.Get());
      const auto* info = ComponentRegistry::Instance().Find(p.type);
      if (!info->read(*p.component, *p.fields, ctx)) {
        Fail(p.objectPath, "component " + p.type + ": " + ctx.error);
        return;
      }
    }
  }

  Scene& scene_;
  bool checking_;
  std::vector<PendingFields> pending_;
  std::string error_;
  GameObject* partialRoot_ = nullptr;
  size_t depth_ = 0;
};

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& resourcePath,
                                          std::string& error) {
  std::string parseError;
  auto j = json::Parse(text, &parseError);
  if (!j) {
    error = parseError;
    return nullptr;
  }
  if (!j->is_object()) {
    error = "the root is not an object";
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  t->root_ = std::move(*j);

  // Saved before the scratch scene exists and set again right after its construction, so the
  // caller's scene is the active one while the check builds.
  Scene* active = Scene::Active();
  {
    Scene scratch;  // never woken: building it only checks the template
    Scene::SetActive(active);
    scratch.BeginConstruction();
    auto& stack = ParseStack();
    // Listed while the build runs, so templates loaded from inside it can see that this one is
    // still open. The entry is popped before the error is looked at, so a failed template does not
    // stay listed.
    stack.push_back(resourcePath);
    TemplateBuilder b(scratch, /*checking=*/true);
    b.Build(*t, t->root_, nullptr);
    stack.pop_back();
    if (!b.Error().empty()) {
      error = b.Error();
      return nullptr;
    }
  }
  Scene::SetActive(active);
  return t;
}

GameObject* Template::Instantiate(Scene& scene, Transform* parent) const {
  scene.BeginConstruction();
  TemplateBuilder b(scene, /*checking=*/false);
  GameObject* root = b.Build(*this, root_, parent);
  // The remains are destroyed before the batch ends, so no Awake runs on a half-built tree.
  // EndConstruction is called on both outcomes to match the call at the top.
  if (!root) {
    Log::Error("Template \"{}\": {}", ResourcePath(), b.Error());
    if (b.Partial()) scene.DestroyImmediate(b.Partial());
  }
  scene.EndConstruction();
  return root;
}

GameObject* Template::Instantiate(Scene& scene, const Vector3& position, const Quaternion& rotation,
                                  Transform* parent) const {
  // This pair encloses the one inside the other Instantiate, so the batch is still open when the
  // pose is set and Awake sees the final position. It relies on construction batches nesting.
  scene.BeginConstruction();
  GameObject* root = Instantiate(scene, parent);
  if (root) root->transform()->SetPositionAndRotation(position, rotation);
  scene.EndConstruction();
  return root;
}

void Template::RegisterLoader() {
  Assets::RegisterTextLoader(".prefab.json", [](const std::string& text, const std::string& resourcePath,
                                                std::string& error) -> std::shared_ptr<Asset> {
    return Parse(text, resourcePath, error);
  });
}

// Null when no scene is active as well as when the build fails, so callers must test the result.
GameObject* Instantiate(const Template& t, Transform* parent) {
  Scene* s = Scene::Active();
  return s ? t.Instantiate(*s, parent) : nullptr;
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  Scene* s = Scene::Active();
  return s ? t.Instantiate(*s, position, rotation, parent) : nullptr;
}

}  // namespace engine
