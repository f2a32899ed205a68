/*
 * Counts passes of one named point and kills the process at the chosen one. The environment is
 * parsed once, on the first use of State, so later changes to the variable have no effect. Armed
 * lets the inline Pass functions skip Hit when nothing is set.
 */
#include "engine/platform/KillPoint.h"

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

struct Arming {
  std::string name;
  long long pass = 0;  // the pass that fires; 0: disarmed
  long long seen = 0;
  std::mutex mutex;

  Arming() {
    const char* armed = std::getenv("JETFLIGHT_KILL_POINT");
    if (!armed) return;
    std::string_view text(armed);
    size_t colon = text.rfind(':');
    // The last colon splits the text, so a name may contain colons itself: "a:b:3" gives the name
    // "a:b" and pass 3. Malformed text leaves pass at 0, disarmed.
    if (colon == std::string_view::npos || colon == 0) return;
    long long n = 0;
    auto r = std::from_chars(text.data() + colon + 1, text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n <= 0) return;
    name = std::string(text.substr(0, colon));
    pass = n;
  }
};

Arming& State() {
  static Arming arming;
  return arming;
}

void WriteAll(const std::string& line) {
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

bool KillPoint::Armed() {
  static const bool armed = State().pass > 0;
  return armed;
}

void KillPoint::Hit(std::string_view name, const std::function<std::string()>* describe) {
  Arming& s = State();
  if (name != s.name) return;
  // Makes counting exact across threads; it stays held while the line is written.
  std::lock_guard lock(s.mutex);
  if (++s.seen != s.pass) return;
  std::string line = "kill point " + s.name + " #" + std::to_string(s.seen) + ":";
  if (describe && *describe) line += " " + (*describe)();
  line += "\n";
  // Written straight to the descriptor, since SIGKILL would discard text in a buffer.
  WriteAll(line);
  ::kill(::getpid(), SIGKILL);
  ::pause();  // SIGKILL cannot be caught: nothing after this line runs
}

}  // namespace engine
