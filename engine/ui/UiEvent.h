#pragma once
// A list of listeners that code adds and removes at run time (button clicks, value changes).
// Invoke works on a copy, so a listener may remove itself or add others while it runs.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  uint64_t AddListener(Listener f) {
    listeners_.emplace_back(++nextId_, std::move(f));
    return nextId_;
  }
  bool RemoveListener(uint64_t id) {
    return std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }) > 0;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, f] : copy) f(args...);
  }

 private:
  std::vector<std::pair<uint64_t, Listener>> listeners_;
  uint64_t nextId_ = 0;
};

}  // namespace engine::ui
