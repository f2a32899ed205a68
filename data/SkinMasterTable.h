#pragma once
// Skin id to player template, held by the game controller as scene content. Skin id 5 is the
// hero skin that a rewarded advertisement grants for a while.

#include "engine/assets/AssetJson.h"
#include "engine/assets/Template.h"

#include <cstdint>
#include <memory>
#include <vector>

class SkinMasterTable {
 public:
  static constexpr int32_t SuperManId = 5;

  class Entry {
   public:
    int32_t id = 0;
    std::shared_ptr<engine::Template> playerTemplate;

    int32_t Id() const { return id; }
    const std::shared_ptr<engine::Template>& PlayerTemplate() const { return playerTemplate; }

    template <class V>
    void Reflect(V& v) {
      v("id", id);
      v("playerTemplate", playerTemplate);
    }
  };

  std::vector<Entry> entries;

  // The template of the first entry with this id, in table order; null when none matches.
  std::shared_ptr<engine::Template> FindPlayerTemplateById(int32_t id) const;

  template <class V>
  void Reflect(V& v) {
    v("entries", entries);
  }
};
