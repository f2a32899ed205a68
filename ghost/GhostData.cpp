/*
 * Keeps recorded runs, one file per level, and picks the template that replays them. Save and Load
 * find the file through GetPath and leave its text to GhostFile. ToFileText is virtual, so Save,
 * defined in the base class, still writes the frames of a GhostDataJetpack.
 */
#include "ghost/GhostData.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "ghost/GhostFile.h"

using engine::FileSystem;
using engine::Log;

std::string GhostData::GetPath(const std::string& levelName) {
  if (!FileSystem::IsPlainName(levelName)) {
    Log::Error("GhostData: \"{}\" is not a plain level name; no ghost file for it", levelName);
    return {};
  }
  return FileSystem::Join(engine::Application::PersistentDataPath(), levelName + ".json");
}

std::string GhostData::ToJsonText() const { return engine::json::ToJson(*this); }
std::string GhostData::ToFileText() const { return GhostFile::Encode(*this, {}); }

void GhostData::Save(const std::string& levelName) {
  // Version and Skin change on the record itself, even when the name is then refused.
  Version = GhostFile::kCompactVersion;
  if (Skin == SkinType::None) Skin = SkinType::Jetpack;
  std::string path = GetPath(levelName);
  if (path.empty()) return;
  // The text is built before the background write is requested, so later frames are not part of
  // it.
  FileSystem::WriteTextInBackground(path, ToFileText());
}

std::shared_ptr<GhostData> GhostData::Load(const std::string& levelName) {
  std::string path = GetPath(levelName);
  if (path.empty()) return nullptr;
  std::string text, error;
  std::shared_ptr<GhostData> ghost;
  // A missing file leaves `error` empty, so it is neither decoded nor logged.
  if (GhostFile::Read(path, text, error)) ghost = GhostFile::Decode(text, error);
  // One line for any fault: the player's file is named, and the level plays on without it.
  if (!ghost && !error.empty()) Log::Error("GhostData: {}: {}; no ghost. levelName: {}", path, error, levelName);
  return ghost;
}

// Decode also rejects a file whose skin gets null here, so a new skin needs its case before its
// records can load.
const char* GhostData::TemplatePath(SkinType skin) {
  switch (skin) {
    case SkinType::Jetpack: return "GhostPlayerPrefabs/Jetpack";
    case SkinType::CrimsonJetpack: return "GhostPlayerPrefabs/CrimsonJetpack";
    case SkinType::LowPowerJetpack: return "GhostPlayerPrefabs/LowPowerJetpack";
    case SkinType::BarrierJetpack: return "GhostPlayerPrefabs/BarrierJetpack";
    case SkinType::SuperMan: return "GhostPlayerPrefabs/SuperMan";
    case SkinType::AngelWing: return "GhostPlayerPrefabs/AngelWing";
    case SkinType::DevilWing: return "GhostPlayerPrefabs/DevilWing";
    case SkinType::BigHead: return "GhostPlayerPrefabs/BigHead";
    case SkinType::None: break;
  }
  return nullptr;
}

std::shared_ptr<engine::Template> GhostData::LoadPlayerTemplate(bool isBestRecord) const {
  const char* path = TemplatePath(Skin);
  if (!path) return nullptr;
  return engine::Assets::Load<engine::Template>(std::string(path) + (isBestRecord ? "_Best" : ""));
}

// A full record returns before BestZ is touched, so BestZ covers just the stored frames. It starts
// at 0 and can only rise.
bool GhostDataJetpack::AddFrame(const HistoryFrame& frame) {
  if (History.size() >= static_cast<size_t>(kMaxFrames)) return false;
  History.push_back(frame);
  if (frame.Chest.Position.z > BestZ) BestZ = frame.Chest.Position.z;
  return true;
}

// Reflect is a template and cannot be virtual; this override gives ToJson the derived type, whose
// field list includes History.
std::string GhostDataJetpack::ToJsonText() const { return engine::json::ToJson(*this); }
std::string GhostDataJetpack::ToFileText() const { return GhostFile::Encode(*this, History); }
