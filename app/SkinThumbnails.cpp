/*
 * Renders one transparent PNG for each distinct picture named in the skin tables. The tables give
 * picture names and skin ids, and the master table, read out of the main scene's template, turns
 * an id into a player template. Each man is instantiated, posed and captured twice, on black and
 * on white, and the two images are combined into colour and alpha. All skins share one camera and
 * light, so the pictures have the same framing; these and the fog setting are undone at the end.
 */
#include "app/SkinThumbnails.h"

#include "app/WindowHost.h"
#include "data/SkinMasterTable.h"
#include "data/SkinTable.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/Main.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

using engine::Log;

namespace {

constexpr std::string_view kTablePrefix = "SkinTable_";
constexpr std::string_view kTableSuffix = ".json";

// One framing for every skin: the man stands at the origin facing +z and is seen from the front,
// a little from his left and from above, with room for the shield bubble and the big head.
constexpr float kFieldOfView = 30;
constexpr float kDistance = 4.3f;
constexpr float kYaw = 32;          // degrees round the man, from straight in front
constexpr float kCameraHeight = 1.75f;
const engine::Vector3 kLookAt{0, 1.12f, 0};

// The pose the man takes for his picture, as in a jump off the pad: arms out and a little back,
// elbows and knees bent, legs apart (local rotations of his parts, by name, in degrees). Parts a
// template does not have are left alone.
struct PartPose {
  const char* path;
  engine::Vector3 euler;
};
constexpr PartPose kPose[] = {
    {"Pelvis/Chest/LeftUpperArm", {18, 0, -38}},   {"Pelvis/Chest/RightUpperArm", {18, 0, 38}},
    {"Pelvis/Chest/LeftUpperArm/LeftForearm", {-25, 0, 0}}, {"Pelvis/Chest/RightUpperArm/RightForearm", {-25, 0, 0}},
    {"Pelvis/LeftThigh", {-10, 0, -7}},            {"Pelvis/RightThigh", {4, 0, 7}},
    {"Pelvis/LeftThigh/LeftLeg", {22, 0, 0}},      {"Pelvis/RightThigh/RightLeg", {8, 0, 0}},
};

void Pose(engine::GameObject* man) {
  for (const auto& p : kPose)
    if (engine::Transform* t = man->transform()->Find(p.path)) t->SetLocalRotation(engine::Euler(p.euler));
}

// The skin master table as the game's main scene holds it. The scene is built under an inactive
// holder, so that none of its components wakes, and taken apart at once.
SkinMasterTable MasterTableOfMainScene(engine::Scene& scene) {
  SkinMasterTable table;
  auto sceneTemplate = engine::Assets::Load<engine::Template>("Scenes/Main");
  if (!sceneTemplate) return table;
  engine::GameObject* holder = scene.CreateObject("MainSceneData");
  holder->SetActive(false);
  if (sceneTemplate->Instantiate(scene, holder->transform()))
    if (const Main* main = holder->GetComponentInChildren<Main>(true)) table = main->skinMasterTable;
  // Must come after the table has been assigned, because the Main component it is read from goes
  // with the holder.
  scene.DestroyImmediate(holder);
  return table;
}

// Keeps only the last part of the path, so "Skins/Hero" is written as "Hero.png" directly in the
// output folder.
std::string PictureName(const std::string& thumbnail) {
  return std::filesystem::path(thumbnail).filename().string();
}

}  // namespace

std::vector<SkinPicture> PicturesOfSkinTables(const std::string& tablesFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
  // an exception, and the caller then sees no pictures.
  for (const auto& f : std::filesystem::directory_iterator(tablesFolder, ec)) {
    const std::string file = f.path().filename().string();
    // Strips ten characters in front and five behind: "SkinTable_Hero.json" becomes "Hero".
    if (file.starts_with(kTablePrefix) && file.ends_with(kTableSuffix))
      names.push_back(file.substr(kTablePrefix.size(), file.size() - kTablePrefix.size() - kTableSuffix.size()));
  }
  // Directory order is unspecified. Sorting makes the result repeatable, which matters because the
  // first entry to name a thumbnail decides which skin is drawn for it.
  std::sort(names.begin(), names.end());
  std::vector<SkinPicture> pictures;
  std::set<std::string> seen;
  for (const auto& name : names) {
    auto table = SkinTable::Load(name);
    if (!table) continue;  // logged by the table loader
    for (const auto& e : table->Entries())
      if (!e.Thumbnail().empty() && seen.insert(e.Thumbnail()).second)
        pictures.push_back({e.Thumbnail(), e.PlayerTemplateId()});
  }
  return pictures;
}

void MatteFromBlackAndWhite(std::vector<uint8_t>& black, const std::vector<uint8_t>& white) {
  // Buffers that differ in size, or hold less than one pixel, are left unchanged.
  if (black.size() < 4 || black.size() != white.size()) return;
  // The first pixel is taken as pure background, so the man must not cover that corner. Its values
  // are copied because the loop below overwrites `black` in place. A range of at least 1 avoids
  // dividing by zero.
  float backBlack[3], range[3];
  for (int c = 0; c < 3; ++c) {
    backBlack[c] = black[c];
    range[c] = std::max(1.0f, static_cast<float>(white[c]) - static_cast<float>(black[c]));
  }
  for (size_t i = 0; i + 3 < black.size(); i += 4) {
    // What the background shows through is the same share of both backgrounds.
    float through = 0;
    for (int c = 0; c < 3; ++c)
      through += (static_cast<float>(white[i + c]) - static_cast<float>(black[i + c])) / range[c];
    // Worked example on backgrounds 0 and 255: a channel reading 120 on black and 222 on white
    // differs by 102, so 0.4 of the background shows through and alpha is 0.6, averaged over the
    // three channels.
    const float alpha = std::clamp(1.0f - through / 3.0f, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) {
      // Removes the background's share and divides by alpha to recover the man's own colour: 120 /
      // 0.6 gives 200 in the example above. At an alpha of about 1/255 or less the division would
      // only magnify rounding, so the colour becomes black.
      const float own = alpha > 0.004f ? (black[i + c] - (1.0f - alpha) * backBlack[c]) / alpha : 0.0f;
      black[i + c] = static_cast<uint8_t>(std::lround(std::clamp(own, 0.0f, 255.0f)));
    }
    black[i + 3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
  }
}

int RenderSkinThumbnails(const std::string& dir, engine::Scene& scene, WindowHost& window) {
  const SkinMasterTable master = MasterTableOfMainScene(scene);
  const auto pictures = PicturesOfSkinTables(engine::FileSystem::Join(engine::Assets::Root(), "SkinTables"));
  if (pictures.empty()) {
    Log::Error("thumbnails: the skin tables ask for no pictures; nothing to render");
    return 1;
  }
  if (!engine::FileSystem::CreateDirectories(dir)) {
    Log::Error("thumbnails: cannot create the folder {}", dir);
    return 1;
  }

  // Fog is a global setting, so its old value is kept for the end. From here on failures use
  // `continue` rather than return, which means the clean-up after the loop is reached.
  const bool fog = engine::RenderSettings::fog;
  engine::RenderSettings::fog = false;
  engine::GameObject* cameraObject = scene.CreateObject("ThumbnailCamera");
  const float yaw = kYaw * engine::math::kDeg2Rad;
  // kCameraHeight is a height above the ground, so the target's own height is subtracted before
  // kLookAt is added. With 32 degrees and 4.3 units the eye lands at about (2.28, 1.75, 3.65).
  const engine::Vector3 eye = kLookAt + engine::Vector3(kDistance * std::sin(yaw), kCameraHeight - kLookAt.y,
                                                        kDistance * std::cos(yaw));
  cameraObject->transform()->SetPosition(eye);
  cameraObject->transform()->SetRotation(engine::LookRotation(engine::Normalize(kLookAt - eye)));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = kFieldOfView;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 20;
  camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
  engine::GameObject* sun = scene.CreateObject("ThumbnailSun");
  sun->transform()->SetRotation(engine::LookRotation(engine::Normalize(engine::Vector3(-0.45f, -0.7f, -0.55f))));
  sun->AddComponent<engine::Light>()->intensity = 1.15f;

  int written = 0, missing = 0, failed = 0;
  for (const auto& picture : pictures) {
    auto playerTemplate = master.FindPlayerTemplateById(picture.skinId);
    if (!playerTemplate) {
      Log::Warning("thumbnails: skin {} ({}) has no player template in the skin master table; no picture",
                   picture.skinId, picture.thumbnail);
      ++missing;
      continue;
    }
    engine::GameObject* man = playerTemplate->Instantiate(scene, engine::Vector3(0.0f), engine::Quaternion(1, 0, 0, 0));
    if (man) Pose(man);
    std::vector<uint8_t> black, white;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    // Between the two captures only the background colour may change; any movement of the man
    // would be read as transparency.
    camera->backgroundColor = engine::Color(0, 0, 0);
    bool ok = man && window.CaptureScene(black, w, h);
    camera->backgroundColor = engine::Color(1, 1, 1);
    // Equal sizes are required because the matte compares the two images pixel by pixel.
    ok = ok && window.CaptureScene(white, w2, h2) && w == w2 && h == h2;
    // Removed before the failure check, so that a failed skin does not remain standing in the next
    // picture.
    if (man) scene.DestroyImmediate(man);
    const std::string file = engine::FileSystem::Join(dir, PictureName(picture.thumbnail) + ".png");
    if (!ok) {
      Log::Error("thumbnails: skin {} could not be rendered", picture.skinId);
      ++failed;
      continue;
    }
    // From here `black` holds the finished picture with its alpha, and that is what gets written.
    MatteFromBlackAndWhite(black, white);
    if (!engine::WritePng(file, black, w, h)) {
      ++failed;
      continue;
    }
    Log::Info("thumbnails: skin {} -> {} ({}x{})", picture.skinId, file, w, h);
    ++written;
  }
  scene.DestroyImmediate(cameraObject);
  scene.DestroyImmediate(sun);
  engine::RenderSettings::fog = fog;
  Log::Info("thumbnails: {} written, {} without a template, {} failed", written, missing, failed);
  // A skin without a player template does not count as a failure, but a run that wrote nothing
  // does.
  return failed == 0 && written > 0 ? 0 : 1;
}
