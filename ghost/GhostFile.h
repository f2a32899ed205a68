#pragma once
// The ghost file of a level: how a record is written to text and read back, and what a file must
// satisfy before its record may replay. A ghost file is the player's own data: nothing in it may
// crash the game, and a file that fails any check gives no ghost (one log line, the level plays).
//
// Two versions of the text, told apart by "Version":
// - 1, the object form of earlier builds: {"Version","Skin","BestZ","ClearTime","History":[{part
//   objects with "Position" {x,y,z} and "Rotation" {x,y,z,w}, "BurnerSizeL", "BurnerSizeR",
//   "Time"}, ...]}. About 2 KB a frame; still read, no longer written.
// - 2, the compact form written now: the same four leading keys, then "Frames" (the frame count)
//   and "History", one base64 string of the frames, each 108 little-endian single-precision
//   numbers in the frame's field order (15 parts x position x, y, z and rotation x, y, z, w, then
//   BurnerSizeL, BurnerSizeR, Time). Exact to the bit, 576 bytes a frame, and a fraction of the
//   time to write and read. It stays a JSON text, so the file's name still says what it holds.
//
// Checks on reading (either version): a regular file (never a pipe, device or folder, which could
// block or never end) of at most kMaxFileBytes; well-formed text; a known version and skin; every
// number finite; at most GhostDataJetpack::kMaxFrames frames; frame times not negative and
// strictly increasing (playback divides by their differences); in version 2, a frame count that
// matches the data. A file cut short anywhere fails the text check, since the closing brace is
// last.

#include "ghost/GhostData.h"

#include <memory>
#include <string>
#include <string_view>

class GhostFile {
 public:
  static constexpr int32_t kObjectVersion = 1;
  static constexpr int32_t kCompactVersion = 2;
  static constexpr int kFloatsPerFrame = 15 * 7 + 3;
  // A full record in the object form (the largest form read) is about 13 MB.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  // The compact text of a record (Version written as kCompactVersion).
  static std::string Encode(const GhostData& head, const std::vector<GhostDataJetpack::HistoryFrame>& frames);
  // The record in `text`, or null with the reason in `error`.
  static std::shared_ptr<GhostDataJetpack> Decode(std::string_view text, std::string& error);
  // The whole file, read only when it is a regular file within the size limit (the platform's
  // bounded read). False with the reason in `error`; a missing file gives false with an empty one.
  static bool Read(const std::string& path, std::string& text, std::string& error);

  // The checks every record passes before it replays; the reason in `error` otherwise.
  static bool Validate(const GhostDataJetpack& ghost, std::string& error);
};
