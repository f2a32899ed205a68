#include "engine/core/Json.h"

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
    if (d == std::floor(d) && d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        d <= static_cast<double>(std::numeric_limits<Int>::max())) {
      v = static_cast<Int>(d);
      return true;
    }
    return c.Fail("expected an integer, got " + FloatText(static_cast<float>(d)));
  }
  return c.Fail(std::string("expected an integer, got ") + KindName(j));
}

template <class Vec, int N>
bool ReadComponents(const Json& j, Vec& v, ReadContext& c, const char* const (&names)[N]) {
  if (!j.is_object()) return c.Fail("expected an object with x, y, z");
  Vec out = v;
  for (int i = 0; i < N; ++i) {
    auto it = j.find(names[i]);
    if (it == j.end()) continue;
    if (!it->is_number()) return c.Fail(std::string("'") + names[i] + "' is not a number");
    out[i] = it->template get<float>();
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
  v = j.get<float>();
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
    float f = it->get<float>();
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

std::optional<Json> Parse(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    if (error) {
      // Turn the byte offset into a line and column a person can find.
      size_t line = 1, col = 1;
      for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
          ++line;
          col = 1;
        } else {
          ++col;
        }
      }
      std::string what = e.what();
      auto p = what.find("syntax error");
      *error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " +
               (p != std::string::npos ? what.substr(p) : what);
    }
    return std::nullopt;
  }
}

}  // namespace engine::json
