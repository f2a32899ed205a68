#pragma once
// Small operations on scene objects shared by the widgets.

namespace engine {
class Transform;
}

class ExtensionUtilities {
 public:
  // Destroys every child of `t`, last child first. Destruction takes effect at the end of the
  // frame, so until then the children are still there and counted.
  static void DestroyAllChildren(engine::Transform* t);
};
