#include "engine/core/Json.h"

#include <gtest/gtest.h>

namespace engine::json {
namespace {

enum class Kind { A = 0, B = 1 };

struct Inner {
  int id = 0;
  float weight = 0.5f;
  template <class V>
  void Reflect(V& v) {
    v("id", id);
    v("weight", weight);
  }
};

struct Record {
  int zebra = 1;
  float apple = 0.1f;
  std::string name = "man";
  bool flag = false;
  int64_t ticks = 0;
  Kind kind = Kind::A;
  Vector3 position{0, 0, 0};
  std::vector<Inner> items;
  template <class V>
  void Reflect(V& v) {
    v("zebra", zebra);
    v("apple", apple);
    v("name", name);
    v("flag", flag);
    v("ticks", ticks);
    v("kind", kind);
    v("position", position);
    v("items", items);
  }
};

TEST(Json, WritesFieldsInDeclarationOrderWithShortFloats) {
  Record r;
  r.items = {{7, 0.3f}};
  r.ticks = 638000000000000000;
  r.position = {1.5f, -0.2f, 3};
  EXPECT_EQ(ToJson(r),
            R"({"zebra":1,"apple":0.1,"name":"man","flag":false,"ticks":638000000000000000,"kind":0,)"
            R"("position":{"x":1.5,"y":-0.2,"z":3.0},"items":[{"id":7,"weight":0.3}]})");
}

TEST(Json, FloatsRoundTripExactly) {
  for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, 1e-30f, -0.0f, 16777217.0f}) {
    EXPECT_EQ(std::strtof(FloatText(f).c_str(), nullptr), f) << FloatText(f);
  }
  EXPECT_EQ(FloatText(0.1f), "0.1");
}

TEST(Json, ReadKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
  Record r;
  ASSERT_TRUE(FromJson(R"({"name":"ghost","other":5,"items":[{"id":3}]})", r));
  EXPECT_EQ(r.name, "ghost");
  EXPECT_EQ(r.zebra, 1);
  EXPECT_FLOAT_EQ(r.apple, 0.1f);
  ASSERT_EQ(r.items.size(), 1u);
  EXPECT_EQ(r.items[0].id, 3);
  EXPECT_FLOAT_EQ(r.items[0].weight, 0.5f);
}

TEST(Json, ErrorsNameThePlaceAndLeaveTheRecordUntouched) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"zebra":"x"})", "key 'zebra': expected an integer"},
      {R"({"items":[{"id":1},{"id":true}]})", "key 'items[1].id': expected an integer"},
      {R"({"zebra": 1,)", "line 1, column"},
      {"{\n\"zebra\": 1\n\"apple\": 2}", "line 3, column"},
      {R"({"zebra":5000000000})", "key 'zebra': integer out of range"},
      {R"([1,2])", "expected an object"},
  };
  for (const auto& c : cases) {
    Record r;
    r.name = "kept";
    std::string error;
    EXPECT_FALSE(FromJson(c.text, r, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(r.name, "kept");
    EXPECT_EQ(r.zebra, 1);
  }
}

struct Wide {
  int64_t signedTicks = 0;
  uint64_t unsignedTicks = 0;
  float weight = 0;
  template <class V>
  void Reflect(V& v) {
    v("signedTicks", signedTicks);
    v("unsignedTicks", unsignedTicks);
    v("weight", weight);
  }
};

// An integer written as a float converts only when it is whole and inside the type's range: the
// largest 64-bit values round up to 2^63 and 2^64 as doubles, which do not fit. A float field
// takes only what single precision can hold.
TEST(Json, NumbersOutsideAFieldsRangeAreRefused) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {R"({"signedTicks": 9223372036854775808.0})", false},
      {R"({"signedTicks": 1e19})", false},
      {R"({"signedTicks": -9223372036854775808.0})", true},
      {R"({"signedTicks": 9223372036854774784.0})", true},
      {R"({"unsignedTicks": 18446744073709551616.0})", false},
      {R"({"unsignedTicks": 18446744073709549568.0})", true},
      {R"({"unsignedTicks": -1.0})", false},
      {R"({"weight": 1e300})", false},
      {R"({"weight": -1e39})", false},
      {R"({"weight": 3.4e38})", true},
      {R"({"weight": 3.4028235e38})", true},   // the largest float as it is written
      {R"({"weight": -3.4028235e38})", true},
      {R"({"weight": 3.4028236e38})", false},  // past half a step beyond it: rounds to infinity
  };
  for (const auto& c : cases) {
    Wide w;
    std::string error;
    EXPECT_EQ(FromJson(c.text, w, &error), c.ok) << c.text << " -> " << w.signedTicks << " " << w.unsignedTicks;
    if (!c.ok) {
      EXPECT_NE(error.find("key '"), std::string::npos) << error;
    }
  }
}

// Copying, printing and destroying a document recurse; a text nested deeper than the limit is
// refused before it is built.
TEST(Json, NestingDeeperThanTheLimitIsRefused) {
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  std::string error;
  EXPECT_FALSE(Parse(nested(100000), &error).has_value());
  EXPECT_NE(error.find("nested deeper than 256"), std::string::npos) << error;
  auto deepest = Parse(nested(kMaxDepth), &error);
  ASSERT_TRUE(deepest.has_value()) << error;
  EXPECT_EQ(Dump(Json(*deepest), false), nested(kMaxDepth));
  Record r;
  EXPECT_FALSE(FromJson(std::string(10000, '{'), r, &error));
}

// One bad value must not cost a stored record everything else: what can be read is read, and
// each thing left out is named.
TEST(Json, SalvagingReadKeepsWhatCanBeRead) {
  Record r;
  std::vector<std::string> problems;
  ASSERT_TRUE(FromJsonSalvaging(
      R"({"zebra":"x","name":"ghost","position":{"x":2,"y":"up"},"items":[{"id":1},{"id":true,"weight":2},{"id":3}]})",
      r, problems));
  EXPECT_EQ(r.zebra, 1);
  EXPECT_EQ(r.name, "ghost");
  EXPECT_EQ(r.position.x, 0.0f) << "a vector is one value: read whole or not at all";
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_EQ(r.items[1].id, 0);
  EXPECT_EQ(r.items[1].weight, 2.0f);
  EXPECT_EQ(r.items[2].id, 3);
  EXPECT_EQ(problems.size(), 3u) << testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("key 'zebra'"), std::string::npos);
  EXPECT_NE(problems[2].find("key 'items[1].id'"), std::string::npos);

  // A text cut short keeps the members that were whole before the cut.
  Record cut;
  problems.clear();
  ASSERT_TRUE(FromJsonSalvaging(R"({"zebra":3,"name":"abc","items":[{"id":1},{"id":2)", cut, problems));
  EXPECT_EQ(cut.zebra, 3);
  EXPECT_EQ(cut.name, "abc");
  EXPECT_TRUE(cut.items.empty());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("line 1"), std::string::npos);

  Record none;
  problems.clear();
  EXPECT_FALSE(FromJsonSalvaging("not json", none, problems));
  EXPECT_FALSE(FromJsonSalvaging("[1,2]", none, problems));
  EXPECT_EQ(ToJson(none), ToJson(Record()));
}

TEST(Json, RoundTripsAWholeRecord) {
  Record a;
  a.zebra = -4;
  a.apple = 2.675f;
  a.name = "データを読み込めません";
  a.flag = true;
  a.kind = Kind::B;
  a.items = {{1, 0.25f}, {2, 1e-7f}};
  Record b;
  ASSERT_TRUE(FromJson(ToJson(a), b));
  EXPECT_EQ(ToJson(a), ToJson(b));
  EXPECT_EQ(b.name, a.name);
}

}  // namespace
}  // namespace engine::json
