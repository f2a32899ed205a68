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
