#pragma once
// One mark of the long-level progress gauge: the coins it pays ("+5") and, optionally, a line
// across the bar where it sits.

#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>

class LevelProgressGaugeCheckPoint : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::ui::Image> line;

  template <class V>
  void Reflect(V& v) {
    v("text", text);
    v("line", line);
  }

  void Set(int32_t amount, bool showLine);
};
