#pragma once
// Where saved data lives. By default the per-user folder SDL gives for the application: on Linux
// $XDG_DATA_HOME/jetflight or ~/.local/share/jetflight, on Windows %APPDATA%\jetflight, on phones the
// app's private storage. The organisation is left empty so that SDL's folder and our own fallback
// are the same folder; a run where SDL fails must not start over in another place. The host's
// --data-dir overrides it.

#include <string>

namespace engine {

inline constexpr const char* kDataFolderOrganization = "";
inline constexpr const char* kDataFolderApplication = "jetflight";

// Returns the absolute folder path (no trailing '/') and creates the folder if it is missing.
// An override that cannot be created is still returned (with an error logged): the user asked for
// that folder, and writing somewhere else would mix another install's data in. Without an override:
// SDL's folder; if SDL gives none, $XDG_DATA_HOME/jetflight or $HOME/.local/share/jetflight; if that
// cannot be created either, the current folder; each fallback logs a warning. SDL need not be
// initialised.
std::string ResolvePersistentDataPath(const std::string& overrideDir);

}  // namespace engine
