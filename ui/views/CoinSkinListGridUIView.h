#pragma once
// The coin skin list of SimpleMainUIView2 with SimpleUiVersion 6 and above: the skins in rows of
// three (copies of `rowTemplate`, in table order), scrolled freely up and down; the template's
// own layout arranges rows and elements, and nothing snaps.

#include "ui/views/CoinSkinListSimpleElement.h"
#include "ui/views/CoinSkinListView.h"

#include <algorithm>
#include <vector>

class CoinSkinListGridUIView : public CoinSkinListView<CoinSkinListSimpleElement> {
 public:
  static constexpr const char* kClassName = "CoinSkinListGridUIView";
  static constexpr int kRowLength = 3;

  std::shared_ptr<engine::Template> rowTemplate;

  template <class V>
  void Reflect(V& v) {
    v("rowTemplate", rowTemplate);
    CoinSkinListView::Reflect(v);
  }

  // `source` cut into lists of `chunkSize` in order, the last one shorter if need be; no empty
  // list (a size below 1 counts as 1).
  template <class T>
  static std::vector<std::vector<T>> Chunk(const std::vector<T>& source, int chunkSize) {
    const size_t n = static_cast<size_t>(std::max(chunkSize, 1));
    std::vector<std::vector<T>> chunks;
    for (size_t i = 0; i < source.size(); i += n)
      chunks.emplace_back(source.begin() + static_cast<std::ptrdiff_t>(i),
                          source.begin() + static_cast<std::ptrdiff_t>(std::min(i + n, source.size())));
    return chunks;
  }

 protected:
  void CreateElements() override;
  void LayOutRow() override {}
  void Snap(float) override {}
};
