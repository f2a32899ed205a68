#pragma once
// The component at the root of one level's content. The game controller starts it, calls it each
// frame and each physics step, and reads whether it ended (cleared or failed). It drives the
// player, the ghosts and every course object in a fixed order, turns the course curve into
// forward hints for the flight control and the camera, and measures how far the player got. At
// set-up it closes the views of the previous level and opens the main view that SimpleUiVersion
// chooses (5 or more SimpleMainUIView2, 4 SimpleMainUIView, else MainUIView), which it updates
// each frame and tells of every coin and of the coins earned at the end. One reference holds that
// view whichever class it is; without a view (its template missing) the level plays on.
//
// Ghosts (with GhostVersion > 0): the stored best run and the game controller's failed runs of
// this level each replay through the ghost template of their skin ("_Best" for the best), created
// under `playerRoot` and updated right after the player. Breakable objects get the game
// controller, the level and the level's transform (the parent of their pieces) at set-up;
// BreakObstacle breaks the first one with the id asked for. Moving and rotating obstacles are
// started at set-up and stepped right after the man in each physics step; stand-up helpers
// (a man who only holds a posture) after the coins. Creatures and force fields run by themselves.

#include "engine/assets/AssetJson.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneJson.h"
#include "game/CourseCurve.h"
#include "ghost/IGhostLevel.h"
#include "player/CourseHooks.h"
#include "player/ILevel.h"
#include "ui/views/MainViewBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Main;
class Player;
class Goal;
class Gate;
class Coin;
class CoinSpawner;
class BreakableObject;
class MoveObject;
class RotateObject;
class ManStandup;
class GhostPlayer;
class GhostData;
class NextGhostList;
namespace Dovra {
class PointerState;
}
namespace engine {
class Template;
}

class Level : public engine::Component, public ILevel, public IGhostLevel {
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
  bool Cleared() const override { return cleared; }
  bool Failed() const override { return failed; }
  Player* GetPlayer() const { return player; }
  const engine::Vector3& PlayerForwardHint() const override { return playerForwardHint; }
  const engine::Vector3& PrevPlayerForwardHint() const override { return prevPlayerForwardHint; }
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

  // Set-up after loading: creates the player under `playerRoot`, gathers and starts the course
  // objects, lays out the coins, takes the course curve and lights the scene.
  void ManualStart(Main* main, std::string levelName, const std::shared_ptr<engine::Template>& playerTemplate,
                   const NextGhostList* ghostDataList);
  void ManualUpdate(float deltaTime, Dovra::PointerState& pointerState);
  void ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState);
  // How far the player got from the start towards the goal (or its nearest corner), in [0, 1].
  float MeasureProgress() const;
  // The progress rule on plain points: start S, target T, player P.
  static float Progress(const engine::Vector3& start, const engine::Vector3& target, const engine::Vector3& player);
  // The level's outcome: the open main view shows the coins earned (progress 0..1).
  void PlayCoinGetUiAnimation(float progress, int32_t coinsCount, bool isLongLevelSequence);
  // The open main view, or null.
  MainViewBase* MainView() const { return mainView.Get(); }
  // A coin was collected: its effect follows the player and the main view counts it.
  void PlayCoinGetEffect(const std::shared_ptr<engine::Template>& effectTemplate) override;
  // The first breakable object of the level with this id that is still there breaks; none
  // matches, nothing happens. An object asked again before it is gone stays broken once.
  void BreakObstacle(int32_t id, const engine::Vector3& relativeVelocity, const engine::Vector3& hitPosition) override;
  const CourseHooks& Hooks() const override { return courseHooks; }
  // Before the level is destroyed: a cleared run's ghost replaces a slower best (unless that
  // happened already), a failed run's ghost is offered to the next-ghost list.
  void ManualOnDestroy();
  // A game that quits right after a clear still leaves the run's file.
  void OnApplicationQuit() override { SaveBestRun(true); }

  // The spawners of the one coin-layout variant used: the highest version not above
  // `coinVersion`, in list order; none when there is no such version or it is negative.
  static std::vector<CoinSpawner*> ChooseCoinSpawners(const std::vector<CoinSpawner*>& spawners, int32_t coinVersion);

  Goal* GetGoal() const;
  const std::vector<engine::Ref<Coin>>& Coins() const { return coins; }
  const std::vector<engine::Ref<engine::Transform>>& CoinGetEffects() const { return coinGetEffects; }
  const std::vector<Gate*>& Gates() const { return gates; }
  const std::vector<engine::Ref<BreakableObject>>& BreakableObjects() const { return breakableObjects; }
  const std::vector<engine::Ref<MoveObject>>& MoveObjects() const { return moveObjects; }
  const std::vector<engine::Ref<RotateObject>>& RotateObjects() const { return rotateObjects; }
  const std::vector<engine::Ref<ManStandup>>& ManStandups() const { return manStandups; }
  const std::vector<engine::Ref<GhostPlayer>>& GhostPlayers() const { return ghostPlayers; }
  const std::string& LevelName() const { return levelName; }

  // Takes the control points from the "CameraHints" child and computes the hints once.
  void SetUpCourse();
  // At set-up and at the start of every physics step: the course direction at the player.
  void UpdateForwardHints();

  // Lets a test or a tool fly a player without the rest of a level.
  void SetPlayerForTest(Player* p) { player = p; }

 protected:
  void CreatePlayer(const std::shared_ptr<engine::Template>& playerTemplate);
  void CreateGhosts(const NextGhostList* ghostDataList);
  void CreateGhost(const std::shared_ptr<GhostData>& record, bool best);
  void SpawnCoins();
  void StartMovers();
  void ApplyLight();
  // A cleared run's record replaces a slower best once, as soon as the record holds its clear
  // time (the first sample after the clear, a tenth of a second later), so the file does not wait
  // for the next level load; `final` saves what there is even before that sample.
  void SaveBestRun(bool final);
  void OpenMainView();

  Main* main = nullptr;
  Player* player = nullptr;
  std::string levelName;
  std::shared_ptr<GhostData> bestRecord;
  engine::Ref<Goal> goal;
  std::vector<Gate*> gates;
  std::vector<engine::Ref<BreakableObject>> breakableObjects;
  std::vector<engine::Ref<MoveObject>> moveObjects;
  std::vector<engine::Ref<RotateObject>> rotateObjects;
  std::vector<engine::Ref<ManStandup>> manStandups;
  std::vector<engine::Ref<GhostPlayer>> ghostPlayers;
  std::vector<engine::Ref<Coin>> coins;
  std::vector<engine::Ref<engine::Transform>> coinGetEffects;
  engine::Ref<MainViewBase> mainView;
  bool end = false;
  bool cleared = false;
  bool failed = false;
  bool bestRunSaved = false;
  engine::Vector3 playerForwardHint{0, 0, 1};
  engine::Vector3 prevPlayerForwardHint{0, 0, 1};
  engine::Vector3 cameraForwardHint{0, 0, 1};
  CourseCurve course;
  CourseHooks courseHooks;
  LightSettings lightSettingsRecord;
  bool hasLightSettings = false;
};
