#pragma once
// Named places where a test may end the process abruptly, to prove that saved data survives a
// kill at exactly that moment (the kill test in tests/app).
//
// Armed only by the environment: JETFLIGHT_KILL_POINT=<name>:<n> makes the n-th pass of the point
// <name> (counting from 1) write one line to stderr, "kill point <name> #<n>: <description>", and
// send the process SIGKILL: no destructor, flush or exit handler runs, as when the system kills a
// game in the background. Without the variable a pass costs one load of a flag. The description
// is computed only when the point fires.
//
// The points: "atomic-write" (FileSystem::WriteTextAtomic, text written, not yet renamed),
// "settings-commit" (Settings, rows written, transaction not committed), and the game's own
// (documented where they are passed).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class KillPoint {
 public:
  static void Pass(std::string_view name) {
    if (Armed()) Hit(name, nullptr);
  }
  template <class Describe>
  static void Pass(std::string_view name, Describe&& describe) {
    if (!Armed()) return;
    std::function<std::string()> f = std::forward<Describe>(describe);
    Hit(name, &f);
  }

 private:
  static bool Armed();
  static void Hit(std::string_view name, const std::function<std::string()>* describe);
};

}  // namespace engine
