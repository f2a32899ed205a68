#pragma once
// JSON of plain records.
//
// A record lists its fields once, in declaration order, with a member template:
//
//   struct SaveData {
//     int coins = 0;
//     std::vector<int> skins;
//     template <class V> void Reflect(V& v) { v("coins", coins); v("skins", skins); }
//   };
//
// ToJson writes the fields as keys in that order; single-precision numbers are written in their
// shortest round-trip form (0.1f stays "0.1"). FromJson reads every key present and leaves missing
// ones at their current values (the defaults of a fresh record); unknown keys are ignored. A syntax
// error or a value of the wrong kind fails the whole read, leaves the record untouched and names
// the key path in the error text.
//
// New field types join by overloading WriteValue / ReadValue in their own namespace (found by
// argument-dependent lookup); the template loader uses that for object and asset references.
//
// Limits for text from outside: nesting deeper than kMaxDepth arrays and objects is refused as a
// syntax error (copying, printing and destroying a document recurse, so a deeper one could
// overflow the stack); an integer field takes only an integral value inside its type's range, and
// a single-precision field only a value inside the float range.
//
// Stored records that must not be lost whole to one bad value read with FromJsonSalvaging (below).

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects a parsed text may have. The game's own files nest 18
// deep at most.
inline constexpr size_t kMaxDepth = 256;

// What a read passes down: the key path for error messages, and room for richer readers.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  std::string path;   // "skins[2].id"
  std::string error;  // set by the first failure
  bool Fail(std::string_view what);
};

class Writer;
class Reader;

template <class T>
concept Reflectable = requires(T& t, Writer& w) { t.Reflect(w); };

// Shortest text that reads back as the same float.
std::string FloatText(float v);
// A double whose shortest text equals the float's shortest text, so the JSON library prints it as such.
double FloatForJson(float v);

// ---- writing ----
inline void WriteValue(Json& j, bool v) { j = v; }
inline void WriteValue(Json& j, int32_t v) { j = v; }
inline void WriteValue(Json& j, int64_t v) { j = v; }
inline void WriteValue(Json& j, uint32_t v) { j = v; }
inline void WriteValue(Json& j, uint64_t v) { j = v; }
inline void WriteValue(Json& j, float v) { j = FloatForJson(v); }
inline void WriteValue(Json& j, double v) { j = v; }
inline void WriteValue(Json& j, const std::string& v) { j = v; }
void WriteValue(Json& j, const Vector2& v);
void WriteValue(Json& j, const Vector3& v);
void WriteValue(Json& j, const Vector4& v);
void WriteValue(Json& j, const Quaternion& v);
template <class E>
  requires std::is_enum_v<E>
void WriteValue(Json& j, E v) {
  j = static_cast<std::underlying_type_t<E>>(v);
}
template <class T>
void WriteValue(Json& j, const std::vector<T>& v);
template <Reflectable T>
void WriteValue(Json& j, const T& record);

class Writer {
 public:
  explicit Writer(Json& target) : target_(target) { target_ = Json::object(); }
  template <class T>
  void operator()(const char* key, const T& value) {
    WriteValue(target_[key], value);
  }

 private:
  Json& target_;
};

template <class T>
void WriteValue(Json& j, const std::vector<T>& v) {
  j = Json::array();
  for (const auto& item : v) {
    Json e;
    WriteValue(e, item);
    j.push_back(std::move(e));
  }
}

template <Reflectable T>
void WriteValue(Json& j, const T& record) {
  Writer w(j);
  const_cast<T&>(record).Reflect(w);  // Reflect only reads through a Writer
}

// ---- reading ----
bool ReadValue(const Json& j, bool& v, ReadContext& c);
bool ReadValue(const Json& j, int32_t& v, ReadContext& c);
bool ReadValue(const Json& j, int64_t& v, ReadContext& c);
bool ReadValue(const Json& j, uint32_t& v, ReadContext& c);
bool ReadValue(const Json& j, uint64_t& v, ReadContext& c);
bool ReadValue(const Json& j, float& v, ReadContext& c);
bool ReadValue(const Json& j, double& v, ReadContext& c);
bool ReadValue(const Json& j, std::string& v, ReadContext& c);
bool ReadValue(const Json& j, Vector2& v, ReadContext& c);
bool ReadValue(const Json& j, Vector3& v, ReadContext& c);
bool ReadValue(const Json& j, Vector4& v, ReadContext& c);
bool ReadValue(const Json& j, Quaternion& v, ReadContext& c);
template <class E>
  requires std::is_enum_v<E>
bool ReadValue(const Json& j, E& v, ReadContext& c) {
  std::underlying_type_t<E> raw{};
  if (!ReadValue(j, raw, c)) return false;
  v = static_cast<E>(raw);
  return true;
}
template <class T>
bool ReadValue(const Json& j, std::vector<T>& v, ReadContext& c);
template <Reflectable T>
bool ReadValue(const Json& j, T& record, ReadContext& c);

class Reader {
 public:
  Reader(const Json& source, ReadContext& context) : source_(source), context_(context) {}
  template <class T>
  void operator()(const char* key, T& value) {
    if (!ok_) return;
    auto it = source_.find(key);
    if (it == source_.end()) return;
    size_t mark = context_.path.size();
    context_.path += context_.path.empty() ? key : std::string(".") + key;
    ok_ = ReadValue(*it, value, context_);
    if (ok_) context_.path.resize(mark);
  }
  bool Ok() const { return ok_; }

 private:
  const Json& source_;
  ReadContext& context_;
  bool ok_ = true;
};

template <class T>
bool ReadValue(const Json& j, std::vector<T>& v, ReadContext& c) {
  if (!j.is_array()) return c.Fail("expected an array");
  std::vector<T> out(j.size());
  size_t mark = c.path.size();
  for (size_t i = 0; i < j.size(); ++i) {
    c.path += "[" + std::to_string(i) + "]";
    if (!ReadValue(j[i], out[i], c)) return false;
    c.path.resize(mark);
  }
  v = std::move(out);
  return true;
}

template <Reflectable T>
bool ReadValue(const Json& j, T& record, ReadContext& c) {
  if (!j.is_object()) return c.Fail("expected an object");
  Reader r(j, c);
  record.Reflect(r);
  return r.Ok();
}

// ---- reading what can be read ----
// A stored record that one bad value would otherwise throw away whole: every field that can be
// read is read, and each thing left out is described in `problems` (with its key path). A field of
// the wrong kind keeps its current value; an element of a list that cannot be read is dropped; a
// nested record is read field by field. Types with their own reader offer
// ReadValueSalvaging(json, value, context, problems) beside their ReadValue (found by
// argument-dependent lookup); other values are read strictly.
template <class T>
void ReadSalvaging(const Json& j, T& v, ReadContext& c, std::vector<std::string>& problems);

template <class T>
concept HasSalvagingReader = requires(const Json& j, T& v, ReadContext& c, std::vector<std::string>& p) {
  ReadValueSalvaging(j, v, c, p);
};

class SalvagingReader {
 public:
  SalvagingReader(const Json& source, ReadContext& context, std::vector<std::string>& problems)
      : source_(source), context_(context), problems_(problems) {}
  template <class T>
  void operator()(const char* key, T& value) {
    auto it = source_.find(key);
    if (it == source_.end()) return;
    size_t mark = context_.path.size();
    context_.path += context_.path.empty() ? key : std::string(".") + key;
    ReadSalvaging(*it, value, context_, problems_);
    context_.path.resize(mark);
  }

 private:
  const Json& source_;
  ReadContext& context_;
  std::vector<std::string>& problems_;
};

namespace detail {
inline void NoteProblem(ReadContext& c, std::vector<std::string>& problems) {
  problems.push_back(c.error.empty() ? "key '" + c.path + "': unreadable" : c.error);
  c.error.clear();
}
}  // namespace detail

template <class T>
void ReadSalvaging(const Json& j, T& v, ReadContext& c, std::vector<std::string>& problems) {
  if constexpr (HasSalvagingReader<T>) {
    ReadValueSalvaging(j, v, c, problems);
  } else if constexpr (Reflectable<T>) {
    if (!j.is_object()) {
      c.Fail("expected an object");
      detail::NoteProblem(c, problems);
      return;
    }
    SalvagingReader r(j, c, problems);
    v.Reflect(r);
  } else if constexpr (requires { typename T::value_type; requires std::is_same_v<T, std::vector<typename T::value_type>>; }) {
    if (!j.is_array()) {
      c.Fail("expected an array");
      detail::NoteProblem(c, problems);
      return;
    }
    T out;
    size_t mark = c.path.size();
    for (size_t i = 0; i < j.size(); ++i) {
      c.path += "[" + std::to_string(i) + "]";
      typename T::value_type e{};
      if constexpr (Reflectable<typename T::value_type>) {
        ReadSalvaging(j[i], e, c, problems);
        out.push_back(std::move(e));
      } else if (ReadValue(j[i], e, c)) {
        out.push_back(std::move(e));
      } else {
        detail::NoteProblem(c, problems);  // the element is dropped
      }
      c.path.resize(mark);
    }
    v = std::move(out);
  } else {
    T copy = v;
    if (ReadValue(j, copy, c))
      v = std::move(copy);
    else
      detail::NoteProblem(c, problems);
  }
}

// ---- whole documents ----
std::string Dump(const Json& j, bool pretty);
// Parses text; on failure sets `error` ("line L, column C: ...") and returns nullopt.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
// As Parse, but a text cut short or broken part way still yields the object's members that were
// complete before the fault (the member being read then is left out); `error` says what was wrong.
// Nullopt when the text does not start an object.
std::optional<Json> ParseObjectSalvaging(std::string_view text, std::string* error);

template <Reflectable T>
std::string ToJson(const T& record, bool pretty = false) {
  Json j;
  WriteValue(j, record);
  return Dump(j, pretty);
}

// Reads text into `record`; on failure the record is unchanged and `error` names the place.
template <Reflectable T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr) {
  std::string parseError;
  auto j = Parse(text, &parseError);
  if (!j) {
    if (error) *error = parseError;
    return false;
  }
  T copy = record;
  ReadContext c;
  if (!ReadValue(*j, copy, c)) {
    if (error) *error = c.error;
    return false;
  }
  record = std::move(copy);
  return true;
}

// The problems of a salvaging read as one text for a log line ("a; b").
inline std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string text;
  for (const auto& p : problems) text += (text.empty() ? "" : "; ") + p;
  return text;
}

// Reads what can be read of a stored record (see ReadSalvaging): `problems` lists what was left
// out, a syntax error included. False when nothing could be read (the text holds no object).
template <Reflectable T>
bool FromJsonSalvaging(std::string_view text, T& record, std::vector<std::string>& problems) {
  std::string syntax;
  auto j = ParseObjectSalvaging(text, &syntax);
  if (!syntax.empty()) problems.push_back(syntax);
  if (!j) return false;
  ReadContext c;
  ReadSalvaging(*j, record, c, problems);
  return true;
}

}  // namespace engine::json
