/*
 * Replaces the single row by copies of the row template, each filled with up to three elements
 * through the shared AddElement.
 */
#include "ui/views/CoinSkinListGridUIView.h"

#include "data/SkinTable.h"
#include "engine/scene/Scene.h"
#include "ui/views/IUiMain.h"

#include <numeric>

void CoinSkinListGridUIView::CreateElements() {
  const auto& table = main->GetSkinTable();
  if (!table || !listRoot || !rowTemplate) return;
  std::vector<size_t> indices(table->Entries().size());
  std::iota(indices.begin(), indices.end(), size_t{0});
  // Seven skins give the index rows 0-1-2, 3-4-5 and 6, still counted over the whole table.
  for (const auto& row : Chunk(indices, kRowLength)) {
    engine::GameObject* rowObject = rowTemplate->Instantiate(*scene(), listRoot->transform());
    if (!rowObject) continue;
    for (size_t index : row) AddElement(rowObject->transform(), *table, index);
  }
}
