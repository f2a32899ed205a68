/*
 * Exercises PriorityQueue through its public calls: ordering by type number or by comparer,
 * enumeration, clearing, capacity limits and the release of popped elements. Most tests push a
 * shuffled set and compare the complete pop order with a sorted list. Popping consumes the queue,
 * so checks that need its contents come before PopAll.
 */
#include "statistics/PriorityQueue.h"

#include "statistics/Rand64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> PopAll(PriorityQueue<int>& q) {
  std::vector<int> out;
  while (q.Count() > 0) out.push_back(q.Pop());
  return out;
}

TEST(PriorityQueue, TypeSelectsAscendingOrDescendingOrder) {
  struct Case {
    int type;
    std::vector<int> popped;
  };
  // Zero selects descending order; the -5 case shows that a negative type sorts ascending just as
  // 1 does.
  for (const Case& c : {Case{1, {1, 2, 3}}, Case{0, {3, 2, 1}}, Case{-5, {1, 2, 3}}}) {
    PriorityQueue<int> q(3, c.type);
    for (int x : {3, 1, 2}) q.Push(x);
    EXPECT_EQ(q.Peek(), c.popped[0]);
    EXPECT_EQ(PopAll(q), c.popped) << "type " << c.type;
  }
}

TEST(PriorityQueue, ComparerDecidesTheOrder) {
  // A negative result puts x first: "a" against "ccc" gives 1 - 3 = -2, so the shorter string
  // leads.
  PriorityQueue<std::string> q(4, [](const std::string& x, const std::string& y) {
    return static_cast<int>(x.size()) - static_cast<int>(y.size());
  });
  for (const char* s : {"ccc", "a", "dddd", "bb"}) q.Push(s);
  EXPECT_EQ(q.ToArray(), (std::vector<std::string>{"a", "bb", "ccc", "dddd"}));
}

TEST(PriorityQueue, PopsManyElementsInSortedOrder) {
  Dovra::Statistics::Rand64 random(5);
  for (int type : {0, 1}) {
    PriorityQueue<int> q(500, type);
    std::vector<int> values;
    for (int i = 0; i < 500; ++i) {
      // Only 100 distinct values fill 500 places, so at least 400 pushes repeat an earlier one and
      // ties are certain.
      values.push_back(static_cast<int>(random.Range(0, 100)));  // many duplicates
      q.Push(values.back());
    }
    std::sort(values.begin(), values.end());
    if (type == 0) std::reverse(values.begin(), values.end());
    EXPECT_EQ(PopAll(q), values) << "type " << type;
  }
}

TEST(PriorityQueue, EnumerationLeavesTheQueueIntact) {
  PriorityQueue<int> q(8, 1);
  for (int x : {5, 3, 8, 1, 9}) q.Push(x);
  std::vector<int> seen;
  for (auto e = q.GetEnumerator(); e.MoveNext();) seen.push_back(e.Current());
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 5, 8, 9}));
  std::vector<int> ranged(q.begin(), q.end());
  EXPECT_EQ(ranged, seen);
  EXPECT_EQ(q.ToArray(), seen);
  EXPECT_EQ(q.Count(), 5);
  for (int x : {5, 3, 8, 1, 9}) EXPECT_TRUE(q.Contains(x));
  EXPECT_FALSE(q.Contains(4));
  EXPECT_EQ(PopAll(q), seen);
}

TEST(PriorityQueue, ClearEmptiesAndTheQueueIsReusable) {
  PriorityQueue<int> q(3, 1);
  for (int x : {2, 7, 4}) q.Push(x);
  q.Clear();
  EXPECT_EQ(q.Count(), 0);
  EXPECT_FALSE(q.Contains(2));
  EXPECT_TRUE(q.ToArray().empty());
  EXPECT_EQ(q.begin(), q.end());
  for (int x : {9, 8, 7}) q.Push(x);
  EXPECT_EQ(PopAll(q), (std::vector<int>{7, 8, 9}));
}

TEST(PriorityQueue, CapacityAndEmptinessAreGuarded) {
  PriorityQueue<int> q(2, 1);
  EXPECT_THROW(q.Pop(), std::out_of_range);
  EXPECT_THROW(q.Peek(), std::out_of_range);
  q.Push(1);
  q.Push(2);
  EXPECT_THROW(q.Push(3), std::length_error);
  // The rejected push must leave the two stored elements untouched, which the count and the pop
  // order confirm.
  EXPECT_EQ(q.Count(), 2);
  EXPECT_EQ(PopAll(q), (std::vector<int>{1, 2}));
  EXPECT_THROW(PriorityQueue<int>(-1, 1), std::invalid_argument);
}

TEST(PriorityQueue, PoppedElementsAreReleased) {
  using Ptr = std::shared_ptr<int>;
  PriorityQueue<Ptr> q(4, [](const Ptr& x, const Ptr& y) { return *x - *y; });
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  q.Push(a);
  q.Push(b);
  EXPECT_EQ(q.Pop(), a);
  EXPECT_EQ(q.Pop(), b);
  // One owner means just the local pointer is left; a copy lingering in the queue's storage would
  // make it 2.
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_EQ(b.use_count(), 1);
}

}  // namespace
