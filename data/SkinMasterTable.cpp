/*
 * Looks up a skin's player template by linear scan; a matching entry without a template also
 * yields null.
 */
#include "data/SkinMasterTable.h"

#include <algorithm>

std::shared_ptr<engine::Template> SkinMasterTable::FindPlayerTemplateById(int32_t id) const {
  auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
  return it == entries.end() ? nullptr : it->playerTemplate;
}
