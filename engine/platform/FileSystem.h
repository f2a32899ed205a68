#pragma once
// File helpers for the persistent data folder: existence, bounded whole-file reads, crash-safe
// replacement of a file, background writes, clean-up after interrupted writes and directory
// creation times.
//
// Reads: whatever sits in the data folder (or the resource root) may be a FIFO, a device or a link
// to one, or a file far larger than anything the game writes. ReadRegularFile reads only regular
// files, opens without blocking (a FIFO without a writer cannot stall the caller) and refuses a file
// above the caller's size limit before reading it, so no file can hang or exhaust memory.
//
// Crash safety: WriteTextAtomic writes a temporary file in the target's folder, syncs it, renames it
// over the target and syncs the folder, so after a crash the target holds either the old or the new
// text, never a mix. Temporary files are named ".<name>.tmp-<pid>-<n>"; one is only left behind if
// the process dies between its creation and the rename, and RemoveStaleTemporaryFiles clears
// those at the next start. A target that exists and is not a regular file (a device, a FIFO, a
// folder) is refused rather than replaced; a link to a regular file is followed, so the link stays
// and the file it names is replaced.
//
// Background writes: one worker thread, started on first use, writes queued texts atomically in the
// order they were queued. While a write of a path is still queued, a newer text for the same path
// replaces it (the older text is never written), so the file always ends with the newest text.
// The worker drains its queue when the process exits normally (return from main or exit()); a crash
// or _exit() loses what was still queued, but never corrupts a file. Errors are logged from the
// worker thread (the log hands them to subscribers at the next DeliverQueued).
//
// All functions are safe to call from any thread.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
 public:
  // The size limit of ReadText when the caller gives none: far above any text the game keeps, far
  // below what would strain memory.
  static constexpr size_t kDefaultMaxReadBytes = 64u << 20;

  // None of these throw; a path the system cannot handle (too long, say) reads as absent.
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);
  // True for a regular file, or a link to one.
  static bool IsRegularFile(const std::string& path);

  enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
  // Reads the whole of a regular file of at most maxBytes. Missing: no such file (or folder on the
  // way). NotRegular: a folder, FIFO, device or socket, left unread. TooLarge: above maxBytes, left
  // unread. Failed: any other error. Except for Ok, `error` says what is wrong and out is empty.
  // Logs nothing: the caller knows what the file is for.
  static ReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

  // ReadRegularFile with the log: a missing file returns false quietly (callers test for optional
  // files); any other failure logs an error naming the file. On false, out is empty.
  static bool ReadText(const std::string& path, std::string& out, size_t maxBytes = kDefaultMaxReadBytes);

  // Replaces the file at path with text, durably (see above). The folder must exist. Returns false
  // and logs the reason on failure, leaving any previous file untouched.
  static bool WriteTextAtomic(const std::string& path, std::string_view text);

  // Queues an atomic write and returns at once.
  static void WriteTextInBackground(const std::string& path, std::string text);
  // Blocks until every write queued before the call (and any queued meanwhile) has finished.
  static void WaitForBackgroundWrites();

  // Removes the temporary files that interrupted atomic writes left in the folder and in the
  // folders directly inside it (those of processes no longer running). Returns how many went.
  static int RemoveStaleTemporaryFiles(const std::string& folder);

  // Creates the folder and its missing parents; true if it exists as a folder afterwards.
  static bool CreateDirectories(const std::string& path);

  // When the folder was created. Linux: the birth time from statx where the file system records
  // it (ext4, btrfs, xfs, tmpfs); otherwise the earlier of its status-change and modification times,
  // which is the creation time for a folder whose attributes were never changed and a later time
  // otherwise. None for a missing path or one that is not a folder.
  static std::optional<std::chrono::system_clock::time_point> DirectoryCreationTime(const std::string& path);

  // a and b joined by one '/'. An empty a gives b; an absolute b is returned as it is.
  static std::string Join(const std::string& a, const std::string& b);
  // True for one plain path component: not empty, not ".", no "..", no '/', '\\' or control
  // characters. Names that come from stored or table data (table names from A/B groups, level
  // names from tables) are checked with it before they become part of a resource path or a file
  // name, so content cannot reach files outside the folder it was meant for.
  static bool IsPlainName(std::string_view name);
};

}  // namespace engine
