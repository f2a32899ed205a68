#include "engine/core/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::json {

bool ReadContext::Fail(std::string_view what) {
  if (error.empty()) error = path.empty() ? std::string(what) : "key '" + path + "': " + std::string(what);
  return false;
}

std::string FloatText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

double FloatForJson(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);  // written as null by the JSON library
  std::string s = FloatText(v);
  return std::strtod(s.c_str(), nullptr);
}

namespace {

const char* KindName(const Json& j) { return j.type_name(); }

template <class Int>
bool ReadInteger(const Json& j, Int& v, ReadContext& c) {
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return c.Fail("integer out of range");
      v = static_cast<Int>(u);
      return true;
    }
    auto s = j.get<int64_t>();
    if (s < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
        (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<Int>::max())))
      return c.Fail("integer out of range");
    v = static_cast<Int>(s);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // The type's range as doubles: its lowest value is exact (0 or minus a power of two), and its
    // highest is one below 2^digits, which is exact too. (The highest value itself, converted to
    // double, rounds up to 2^digits, which does not fit.)
    const double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    const double pastHighest = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    if (d == std::floor(d) && d >= lowest && d < pastHighest) {
      v = static_cast<Int>(d);
      return true;
    }
    return c.Fail(fmt::format("expected an integer, got {}", d));
  }
  return c.Fail(std::string("expected an integer, got ") + KindName(j));
}

// A number read into single precision; false for one beyond its range (it would not round to a
// finite float). The largest float's own shortest text, 3.4028235e38, reads as a double a little
// above it and rounds back to it: the cut is half a step past the largest float.
bool ToFloat(const Json& j, float& out) {
  double d = j.get<double>();
  constexpr double kPastLargest = 0x1.ffffffp127;  // FLT_MAX plus half its last step
  if (std::isfinite(d) && std::fabs(d) >= kPastLargest) return false;
  out = static_cast<float>(d);
  return true;
}

template <class Vec, int N>
bool ReadComponents(const Json& j, Vec& v, ReadContext& c, const char* const (&names)[N]) {
  if (!j.is_object()) return c.Fail("expected an object with x, y, z");
  Vec out = v;
  for (int i = 0; i < N; ++i) {
    auto it = j.find(names[i]);
    if (it == j.end()) continue;
    if (!it->is_number()) return c.Fail(std::string("'") + names[i] + "' is not a number");
    if (!ToFloat(*it, out[i])) return c.Fail(std::string("'") + names[i] + "' is out of range");
  }
  v = out;
  return true;
}

}  // namespace

void WriteValue(Json& j, const Vector2& v) { j = Json{{"x", FloatForJson(v.x)}, {"y", FloatForJson(v.y)}}; }
void WriteValue(Json& j, const Vector3& v) {
  j = Json{{"x", FloatForJson(v.x)}, {"y", FloatForJson(v.y)}, {"z", FloatForJson(v.z)}};
}
void WriteValue(Json& j, const Vector4& v) {
  j = Json{{"x", FloatForJson(v.x)}, {"y", FloatForJson(v.y)}, {"z", FloatForJson(v.z)}, {"w", FloatForJson(v.w)}};
}
void WriteValue(Json& j, const Quaternion& v) {
  j = Json{{"x", FloatForJson(v.x)}, {"y", FloatForJson(v.y)}, {"z", FloatForJson(v.z)}, {"w", FloatForJson(v.w)}};
}

bool ReadValue(const Json& j, bool& v, ReadContext& c) {
  if (j.is_boolean()) {
    v = j.get<bool>();
    return true;
  }
  if (j.is_number_integer()) {  // 0 / 1 as written by older tools
    v = j.get<int64_t>() != 0;
    return true;
  }
  return c.Fail(std::string("expected true or false, got ") + KindName(j));
}
bool ReadValue(const Json& j, int32_t& v, ReadContext& c) { return ReadInteger(j, v, c); }
bool ReadValue(const Json& j, int64_t& v, ReadContext& c) { return ReadInteger(j, v, c); }
bool ReadValue(const Json& j, uint32_t& v, ReadContext& c) { return ReadInteger(j, v, c); }
bool ReadValue(const Json& j, uint64_t& v, ReadContext& c) { return ReadInteger(j, v, c); }

bool ReadValue(const Json& j, float& v, ReadContext& c) {
  if (!j.is_number()) return c.Fail(std::string("expected a number, got ") + KindName(j));
  float f = 0;
  if (!ToFloat(j, f)) return c.Fail(fmt::format("{} is out of range", j.get<double>()));
  v = f;
  return true;
}
bool ReadValue(const Json& j, double& v, ReadContext& c) {
  if (!j.is_number()) return c.Fail(std::string("expected a number, got ") + KindName(j));
  v = j.get<double>();
  return true;
}
bool ReadValue(const Json& j, std::string& v, ReadContext& c) {
  if (!j.is_string()) return c.Fail(std::string("expected a string, got ") + KindName(j));
  v = j.get<std::string>();
  return true;
}

bool ReadValue(const Json& j, Vector2& v, ReadContext& c) {
  static const char* const names[] = {"x", "y"};
  return ReadComponents(j, v, c, names);
}
bool ReadValue(const Json& j, Vector3& v, ReadContext& c) {
  static const char* const names[] = {"x", "y", "z"};
  return ReadComponents(j, v, c, names);
}
bool ReadValue(const Json& j, Vector4& v, ReadContext& c) {
  static const char* const names[] = {"x", "y", "z", "w"};
  return ReadComponents(j, v, c, names);
}
bool ReadValue(const Json& j, Quaternion& v, ReadContext& c) {
  if (!j.is_object()) return c.Fail("expected an object with x, y, z, w");
  Quaternion out = v;
  for (const char* n : {"x", "y", "z", "w"}) {
    auto it = j.find(n);
    if (it == j.end()) continue;
    if (!it->is_number()) return c.Fail(std::string("'") + n + "' is not a number");
    float f = 0;
    if (!ToFloat(*it, f)) return c.Fail(std::string("'") + n + "' is out of range");
    switch (n[0]) {
      case 'x': out.x = f; break;
      case 'y': out.y = f; break;
      case 'z': out.z = f; break;
      default: out.w = f; break;
    }
  }
  v = out;
  return true;
}

std::string Dump(const Json& j, bool pretty) {
  return j.dump(pretty ? 2 : -1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

namespace {

// Builds the document from the parser's events, as the library's own builder does, but refuses
// nesting deeper than kMaxDepth and remembers which top-level member is still open when the text
// breaks off, so that a salvaging read can drop just that one.
class Builder {
 public:
  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(Json::number_integer_t v) { return Value(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
  bool string(Json::string_t& v) { return Value(std::move(v)); }
  bool binary(Json::binary_t& v) { return Value(std::move(v)); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    if (const auto* pe = dynamic_cast<const nlohmann::json::parse_error*>(&e)) errorByte_ = pe->byte;
    return false;
  }

  Json& Root() { return root_; }
  bool TooDeep() const { return tooDeep_; }
  // True while a member of the top-level object is still being built.
  bool InsideMember() const { return open_.size() > 1; }
  const std::string& Error() const { return error_; }
  size_t ErrorByte() const { return errorByte_; }

 private:
  Json* Place(Json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    Json& slot = parent[key_];
    slot = std::move(v);
    return &slot;
  }
  bool Value(Json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Open(Json&& container) {
    if (open_.size() >= kMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Json*> open_;
  std::string key_;
  std::string error_;
  size_t errorByte_ = 0;
  bool tooDeep_ = false;
};

// "line L, column C: ..." for a byte offset a person can find.
std::string Where(std::string_view text, size_t byte, const std::string& what) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  auto p = what.find("syntax error");
  return "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " +
         (p != std::string::npos ? what.substr(p) : what);
}

// Runs the parser; true when the whole text was one document. Otherwise `error` says why.
bool Build(std::string_view text, Builder& b, std::string* error) {
  bool ok = Json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, true, false);
  if (ok) return true;
  if (error) {
    if (b.TooDeep())
      *error = "nested deeper than " + std::to_string(kMaxDepth) + " arrays and objects";
    else
      *error = Where(text, b.ErrorByte(), b.Error());
  }
  return false;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error) {
  Builder b;
  if (!Build(text, b, error)) return std::nullopt;
  return std::move(b.Root());
}

std::optional<Json> ParseObjectSalvaging(std::string_view text, std::string* error) {
  if (error) error->clear();
  Builder b;
  if (Build(text, b, error)) {
    if (b.Root().is_object()) return std::move(b.Root());
    if (error) *error = "the text is not an object";
    return std::nullopt;
  }
  Json& root = b.Root();
  if (!root.is_object()) return std::nullopt;
  // The member being read when the text broke off is incomplete: leave it out.
  if (b.InsideMember() && !root.empty()) root.erase(std::prev(root.end()));
  return std::move(root);
}

}  // namespace engine::json
