/*
 * Converts a recorded run to JSON text and back. Encode flattens the frames to bytes, turns them
 * into base64 and joins that to a small JSON header. Decode reads the leading keys first, lets the
 * version choose how the frames are read, and sends both forms through Validate. Failures come
 * back as null or false with a reason in `error`, which Read leaves empty for a missing file.
 */
#include "ghost/GhostFile.h"

#include "engine/core/Json.h"
#include "engine/platform/FileSystem.h"

#include <array>
#include <bit>
#include <cmath>

namespace {

using Frame = GhostDataJetpack::HistoryFrame;

// Visits the floats of a frame in the file's order, through the frame's own field list so the
// two can never disagree.
template <class F>
struct FloatVisitor {
  F& f;
  // Seven floats a part, so fifteen parts and three single values make the 108 of kFloatsPerFrame.
  // Changing this order, or the frame's field list, changes the meaning of stored version 2 files.
  void operator()(const char*, GhostData::PartsData& p) {
    f(p.Position.x), f(p.Position.y), f(p.Position.z);
    f(p.Rotation.x), f(p.Rotation.y), f(p.Rotation.z), f(p.Rotation.w);
  }
  void operator()(const char*, float& v) { f(v); }
};
// The frame is not const because Decode writes through the visited floats; Encode and Validate
// pass a copy.
template <class F>
void ForEachFloat(Frame& frame, F&& f) {
  FloatVisitor<F> v{f};
  frame.Reflect(v);
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and cuts them into four 6-bit indices: 77, 97, 110 give 19, 22,
// 5, 46, which is "TWFu".
void AppendBase64(std::string& out, const unsigned char* data, size_t size) {
  out.reserve(out.size() + (size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[n >> 18], out += kAlphabet[(n >> 12) & 63], out += kAlphabet[(n >> 6) & 63], out += kAlphabet[n & 63];
  }
  // One byte left over fills two characters and two bytes fill three, with '=' making up the four:
  // 77 alone gives "TQ==", 77 and 97 give "TWE=".
  if (size - i == 1) {
    uint32_t n = uint32_t{data[i]} << 16;
    out += kAlphabet[n >> 18], out += kAlphabet[(n >> 12) & 63], out += "==";
  } else if (size - i == 2) {
    uint32_t n = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
    out += kAlphabet[n >> 18], out += kAlphabet[(n >> 12) & 63], out += kAlphabet[(n >> 6) & 63], out += '=';
  }
}

bool DecodeBase64(std::string_view text, std::vector<unsigned char>& out) {
  // Built once, on first use; -1 marks characters outside the alphabet.
  static const std::array<int8_t, 256> value = [] {
    std::array<int8_t, 256> v{};
    v.fill(-1);
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return v;
  }();
  if (text.size() % 4 != 0) return false;
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.clear();
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // '=' counts as padding in the last places of the final group. Anywhere else it looks up -1
      // and fails, so "TW=u" is refused.
      const bool pad = c == '=' && i + 4 == text.size() && k >= 4 - padding;
      const int d = pad ? 0 : value[static_cast<unsigned char>(c)];
      if (d < 0) return false;
      n = (n << 6) | static_cast<uint32_t>(d);
    }
    out.push_back(static_cast<unsigned char>(n >> 16));
    out.push_back(static_cast<unsigned char>(n >> 8));
    out.push_back(static_cast<unsigned char>(n));
  }
  // Padding was decoded as zero bits, so its bytes come off the end: "TQ==" gives 77, 0, 0 and
  // keeps 77.
  out.resize(out.size() - padding);
  return true;
}

// Shifting writes the lowest byte first whatever the machine's own byte order: 1.0f becomes 0, 0,
// 128, 63. GetFloat reverses it bit for bit.
void PutFloat(std::vector<unsigned char>& out, float v) {
  const auto bits = std::bit_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(bits >> shift));
}

float GetFloat(const unsigned char* p) {
  return std::bit_cast<float>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24));
}

// The part of a compact file after the four leading keys.
struct CompactBody {
  // Starts outside the accepted range, so a count that was never filled in fails the check in
  // Decode instead of passing as an empty record.
  int64_t Frames = -1;
  std::string History;
  template <class V>
  void Reflect(V& v) {
    v("Frames", Frames);
    v("History", History);
  }
};

}  // namespace

std::string GhostFile::Encode(const GhostData& head, const std::vector<Frame>& frames) {
  std::vector<unsigned char> bytes;
  bytes.reserve(frames.size() * kFloatsPerFrame * 4);
  for (Frame f : frames) ForEachFloat(f, [&](float v) { PutFloat(bytes, v); });
  engine::json::Json j = engine::json::Json::object();
  j["Version"] = kCompactVersion;
  j["Skin"] = static_cast<int32_t>(head.Skin);
  j["BestZ"] = engine::json::FloatForJson(head.BestZ);
  j["ClearTime"] = engine::json::FloatForJson(head.ClearTime);
  j["Frames"] = frames.size();
  // The base64 text needs no escaping: appended as it is rather than scanned by the JSON writer.
  std::string text = engine::json::Dump(j, false);
  // The object already has keys, so the comma that follows is valid JSON. A record without frames
  // ends in an empty "History" string.
  text.pop_back();  // the closing brace
  text += R"(,"History":")";
  AppendBase64(text, bytes.data(), bytes.size());
  text += "\"}";
  return text;
}

std::shared_ptr<GhostDataJetpack> GhostFile::Decode(std::string_view text, std::string& error) {
  auto json = engine::json::Parse(text, &error);
  if (!json) return nullptr;
  engine::json::ReadContext context;
  GhostData head;
  if (!engine::json::ReadValue(*json, head, context)) {
    error = context.error;
    return nullptr;
  }
  // Skin 0 counts as Jetpack, matching what Save writes for it.
  const GhostData::SkinType skin = head.Skin == GhostData::SkinType::None ? GhostData::SkinType::Jetpack : head.Skin;
  if (!GhostData::TemplatePath(skin)) {
    error = "Unknown skin type. " + std::to_string(static_cast<int>(skin));
    return nullptr;
  }
  auto ghost = std::make_shared<GhostDataJetpack>();
  if (head.Version == kObjectVersion) {
    if (!engine::json::ReadValue(*json, *ghost, context)) {
      error = context.error;
      return nullptr;
    }
  } else if (head.Version == kCompactVersion) {
    // Copies just the base part, since the leading keys are already read; History is filled below.
    static_cast<GhostData&>(*ghost) = head;
    CompactBody body;
    if (!engine::json::ReadValue(*json, body, context)) {
      error = context.error;
      return nullptr;
    }
    // Must come before the count is cast to an unsigned size, multiplied and used to size History.
    if (body.Frames < 0 || body.Frames > GhostDataJetpack::kMaxFrames) {
      error = "frame count " + std::to_string(body.Frames) + " is outside 0.." + std::to_string(GhostDataJetpack::kMaxFrames);
      return nullptr;
    }
    std::vector<unsigned char> bytes;
    if (!DecodeBase64(body.History, bytes)) {
      error = "\"History\" is not base64 text";
      return nullptr;
    }
    const size_t frameBytes = kFloatsPerFrame * 4;
    // Two frames need exactly 2 x 432 = 864 bytes. This equality is what keeps the pointer `p`
    // inside the buffer in the loop below.
    if (bytes.size() != static_cast<size_t>(body.Frames) * frameBytes) {
      error = "\"History\" holds " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(body.Frames) +
              " frames of \"Frames\"";
      return nullptr;
    }
    ghost->History.resize(static_cast<size_t>(body.Frames));
    const unsigned char* p = bytes.data();
    for (Frame& f : ghost->History) ForEachFloat(f, [&](float& v) { v = GetFloat(p), p += 4; });
  } else {
    error = "unknown version " + std::to_string(head.Version);
    return nullptr;
  }
  // Set after both branches, because each copies the file's own Skin, possibly 0, into the record.
  ghost->Skin = skin;
  if (!Validate(*ghost, error)) return nullptr;
  return ghost;
}

bool GhostFile::Validate(const GhostDataJetpack& ghost, std::string& error) {
  if (!std::isfinite(ghost.BestZ) || !std::isfinite(ghost.ClearTime)) {
    error = "\"BestZ\" or \"ClearTime\" is not a finite number";
    return false;
  }
  if (ghost.History.size() > static_cast<size_t>(GhostDataJetpack::kMaxFrames)) {
    error = std::to_string(ghost.History.size()) + " frames, more than " + std::to_string(GhostDataJetpack::kMaxFrames);
    return false;
  }
  // Below every allowed time, so a first frame at 0 passes.
  float previous = -1;
  for (size_t i = 0; i < ghost.History.size(); ++i) {
    Frame f = ghost.History[i];
    bool finite = true;
    ForEachFloat(f, [&](float v) { finite = finite && std::isfinite(v); });
    if (!finite) {
      error = "frame " + std::to_string(i) + " holds a number that is not finite";
      return false;
    }
    // Equal times fail too: with 0, 0.1, 0.1 the error names frame 2.
    if (f.Time < 0 || !(f.Time > previous)) {
      error = "frame " + std::to_string(i) + " has time " + engine::json::FloatText(f.Time) +
              (i == 0 ? ", below 0" : ", not after the frame before it");
      return false;
    }
    previous = f.Time;
  }
  return true;
}

bool GhostFile::Read(const std::string& path, std::string& text, std::string& error) {
  // Clears any earlier reason, so an empty `error` after false can be taken as a missing file.
  error.clear();
  using Status = engine::FileSystem::ReadStatus;
  const Status status = engine::FileSystem::ReadRegularFile(path, kMaxFileBytes, text, error);
  if (status == Status::Missing) error.clear();  // no ghost yet: nothing to say
  return status == Status::Ok;
}
