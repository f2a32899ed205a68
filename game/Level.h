#pragma once
// The component at the root of one level's content. The game controller starts it, calls it each
// frame and each physics step, and reads whether it ended (cleared or failed). It drives the
// player, the ghosts and every course object in a fixed order, turns the course curve into
// forward hints for the flight control and the camera, and measures how far the player got.

#include "engine/assets/AssetJson.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "game/CourseCurve.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Main;
class Player;
class Goal;
class Gate;
class Coin;
class GhostData;
namespace Dovra {
class PointerState;
}
namespace engine {
class Template;
}

class Level : public engine::Component {
 public:
  struct LightSettings {
    engine::Vector3 Direction{30, 90, 0};  // Euler degrees
    float Intensity = 1;
    template <class V>
    void Reflect(V& v) {
      v("Direction", Direction);
      v("Intensity", Intensity);
    }
  };

  // ---- level content settings ----
  engine::Ref<engine::Transform> playerRoot;
  bool useOpaqueTexture = false;
  std::shared_ptr<engine::Material> skybox;
  std::string stageName;  // the level's title (ステージ名)
  // ライトの設定: used when `hasLightSettings` is set, else the default light (30, 90, 0), 1.

  template <class V>
  void Reflect(V& v) {
    v("playerRoot", playerRoot);
    v("useOpaqueTexture", useOpaqueTexture);
    v("skybox", skybox);
    v("stageName", stageName);
    v("lightSettings", lightSettingsRecord);
    v("hasLightSettings", hasLightSettings);
  }

  // ---- read by the game controller, the flight control, the camera and the ghosts ----
  bool End() const { return end; }
  bool Cleared() const { return cleared; }
  bool Failed() const { return failed; }
  Player* GetPlayer() const { return player; }
  const engine::Vector3& PlayerForwardHint() const { return playerForwardHint; }
  const engine::Vector3& PrevPlayerForwardHint() const { return prevPlayerForwardHint; }
  const engine::Vector3& CameraForwardHint() const { return cameraForwardHint; }
  const std::string& LevelTitle() const { return stageName; }
  bool UseOpaqueTexture() const { return useOpaqueTexture; }
  const std::shared_ptr<engine::Material>& Skybox() const { return skybox; }
  const CourseCurve& Course() const { return course; }

  // Debug: ends the level as cleared.
  void ForceClear() {
    end = true;
    cleared = true;
  }
  // The nearest sampled point of the course curve (30 samples a segment); false without points.
  bool TryFindNearestCourse(const engine::Vector3& position, int& index, float& t) const {
    return course.TryFindNearestCourse(position, index, t);
  }

  // Takes the control points from the "CameraHints" child and computes the hints once.
  void SetUpCourse();
  // At set-up and at the start of every physics step: the course direction at the player.
  void UpdateForwardHints();

  // Lets a test or a tool fly a player without the rest of a level.
  void SetPlayerForTest(Player* p) { player = p; }

 protected:
  Main* main = nullptr;
  Player* player = nullptr;
  bool end = false;
  bool cleared = false;
  bool failed = false;
  engine::Vector3 playerForwardHint{0, 0, 1};
  engine::Vector3 prevPlayerForwardHint{0, 0, 1};
  engine::Vector3 cameraForwardHint{0, 0, 1};
  CourseCurve course;
  LightSettings lightSettingsRecord;
  bool hasLightSettings = false;
};
