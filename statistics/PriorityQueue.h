#pragma once
// A fixed-capacity binary heap. The root is the element that is smallest under Compare: with a
// comparer, comparer(x, y) < 0 means x comes first; without one, type != 0 pops in ascending natural
// order (operator<) and type 0 in descending order. T must be default-constructible and copyable
// (the slots are preallocated, and enumeration works on a copy).
//
// Pushing onto a full queue throws std::length_error and popping or peeking an empty one throws
// std::out_of_range, instead of writing or reading past the slots.

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename T>
class PriorityQueue {
 public:
  using Comparer = std::function<int(const T&, const T&)>;

  // Walks a snapshot of the queue in pop order, leaving the queue itself untouched.
  class Enumerator {
   public:
    explicit Enumerator(PriorityQueue snapshot) : rest(std::move(snapshot)) {}
    // Advances to the next element; false when none is left.
    bool MoveNext() {
      if (rest.Count() == 0) {
        current.reset();
        return false;
      }
      current = rest.Pop();
      return true;
    }
    const T& Current() const { return *current; }

   private:
    PriorityQueue rest;
    std::optional<T> current;
  };

  // Input iterator over an Enumerator, so that a queue can be walked with a range-for.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    Iterator() = default;
    explicit Iterator(Enumerator enumerator) : e(std::move(enumerator)) { Advance(); }
    reference operator*() const { return e->Current(); }
    pointer operator->() const { return &e->Current(); }
    Iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    friend bool operator==(const Iterator& x, const Iterator& y) { return !x.e && !y.e; }

   private:
    void Advance() {
      if (e && !e->MoveNext()) e.reset();
    }
    std::optional<Enumerator> e;
  };

  // An empty comparer falls back to the natural descending order of type 0.
  PriorityQueue(std::int32_t maxSize, Comparer comparer)
      : _comparer(std::move(comparer)), _type(0), _heap(Capacity(maxSize)), _sz(0), _count(0) {}
  PriorityQueue(std::int32_t maxSize, std::int32_t type) : _type(type), _heap(Capacity(maxSize)), _sz(0), _count(0) {}

  void Push(T x) {
    if (_sz >= static_cast<std::int32_t>(_heap.size())) throw std::length_error("PriorityQueue: push onto a full queue");
    std::int32_t s = _sz;
    ++_sz;
    ++_count;
    while (s > 0) {
      const std::int32_t parent = (s - 1) / 2;
      if (Compare(_heap[parent], x) <= 0) break;
      _heap[s] = std::move(_heap[parent]);
      s = parent;
    }
    _heap[s] = std::move(x);
  }

  T Pop() {
    if (_sz == 0) throw std::out_of_range("PriorityQueue: pop from an empty queue");
    T root = std::move(_heap[0]);
    --_sz;
    --_count;
    if (_sz > 0) {
      T last = std::move(_heap[_sz]);
      std::int32_t s = 0;
      for (;;) {
        std::int32_t child = 2 * s + 1;
        if (child >= _sz) break;
        if (child + 1 < _sz && Compare(_heap[child + 1], _heap[child]) < 0) ++child;
        if (Compare(_heap[child], last) >= 0) break;
        _heap[s] = std::move(_heap[child]);
        s = child;
      }
      _heap[s] = std::move(last);
    }
    _heap[_sz] = T{};  // the vacated slot must not keep a popped object alive
    return root;
  }

  std::int32_t Count() const { return _count; }

  const T& Peek() const {
    if (_sz == 0) throw std::out_of_range("PriorityQueue: peek into an empty queue");
    return _heap[0];
  }

  bool Contains(const T& x) const {
    for (std::int32_t i = 0; i < _sz; ++i) {
      if (_heap[i] == x) return true;
    }
    return false;
  }

  void Clear() {
    while (Count() > 0) Pop();
  }

  Enumerator GetEnumerator() const { return Enumerator(*this); }
  Iterator begin() const { return Iterator(GetEnumerator()); }
  Iterator end() const { return Iterator(); }

  // The held elements in pop order.
  std::vector<T> ToArray() const {
    std::vector<T> out;
    out.reserve(_sz);
    for (auto e = GetEnumerator(); e.MoveNext();) out.push_back(e.Current());
    return out;
  }

 private:
  static std::size_t Capacity(std::int32_t maxSize) {
    if (maxSize < 0) throw std::invalid_argument("PriorityQueue: negative capacity");
    return static_cast<std::size_t>(maxSize);
  }

  int Compare(const T& x, const T& y) const {
    if (_comparer) return _comparer(x, y);
    const T& first = _type != 0 ? x : y;
    const T& second = _type != 0 ? y : x;
    if (first < second) return -1;
    if (second < first) return 1;
    return 0;
  }

  Comparer _comparer;
  std::int32_t _type;
  std::vector<T> _heap;
  std::int32_t _sz;
  std::int32_t _count;  // mirrors _sz; Count() reads it
};
