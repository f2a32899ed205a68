#include "ghost/GhostData.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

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

void GhostData::Save(const std::string& levelName) {
  Version = 1;
  if (Skin == SkinType::None) Skin = SkinType::Jetpack;
  std::string path = GetPath(levelName);
  if (path.empty()) return;
  FileSystem::WriteTextInBackground(path, ToJsonText());
}

std::shared_ptr<GhostData> GhostData::Load(const std::string& levelName) {
  std::string path = GetPath(levelName);
  if (path.empty() || !FileSystem::Exists(path)) return nullptr;
  auto fail = [&](const std::string& what) -> std::shared_ptr<GhostData> {
    Log::Error("GhostData: {}: {}", path, what);
    Log::Warning("levelName: " + levelName);
    return nullptr;
  };
  std::string text;
  if (!FileSystem::ReadText(path, text)) return fail("cannot read the file");
  GhostData head;
  std::string error;
  if (!engine::json::FromJson(text, head, &error)) return fail(error);
  SkinType skin = head.Skin == SkinType::None ? SkinType::Jetpack : head.Skin;
  if (!TemplatePath(skin)) {
    Log::Error("Unknown skin type. " + std::to_string(static_cast<int>(skin)) + " in " + path);
    return nullptr;
  }
  auto ghost = std::make_shared<GhostDataJetpack>();
  if (!engine::json::FromJson(text, *ghost, &error)) return fail(error);
  ghost->Skin = skin;
  return ghost;
}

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

void GhostDataJetpack::AddFrame(const HistoryFrame& frame) {
  History.push_back(frame);
  if (frame.Chest.Position.z > BestZ) BestZ = frame.Chest.Position.z;
}

std::string GhostDataJetpack::ToJsonText() const { return engine::json::ToJson(*this); }
