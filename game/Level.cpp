/*
 * Runs one level from set-up to teardown. ManualStart builds the player, ghosts, course objects,
 * coins and view; ManualFixedUpdate and ManualUpdate step them; ManualOnDestroy hands the recorded
 * run on. The outcome lives in `end`, `cleared` and `failed`, which ManualUpdate sets from the
 * player's broken count and the goal, and which the view update and the saving code read.
 * ManualStart has to come first, because it fills `main`, `levelName` and the lists that the other
 * methods walk.
 */
#include "game/Level.h"

#include "course/BreakableObject.h"
#include "course/CoinSpawner.h"
#include "course/CourseHooksInstall.h"
#include "course/Coin.h"
#include "course/Gate.h"
#include "course/Goal.h"
#include "course/MoveObject.h"
#include "course/RotateObject.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "game/Main.h"
#include "ghost/GhostData.h"
#include "ghost/GhostPlayer.h"
#include "ghost/NextGhostList.h"
#include "player/ManStandup.h"
#include "player/Player.h"
#include "sound/SoundManager.h"
#include "ui/views/MainUIView.h"
#include "ui/views/SimpleMainUIView2.h"
#include "ui/views/UIViewRoot.h"

#include <algorithm>
#include <cfloat>
#include <map>

using engine::Log;

void Level::ManualStart(Main* m, std::string name, const std::shared_ptr<engine::Template>& playerTemplate,
                        const NextGhostList* ghostDataList) {
  main = m;
  levelName = std::move(name);
  // The hooks go in before the player is made, since player->ManualStart receives this level and
  // can ask it for Hooks().
  InstallCourseHooks(courseHooks);
  CreatePlayer(playerTemplate);
  CreateGhosts(ghostDataList);

  goal = GetComponentInChildren<Goal>();
  StartMovers();
  gates = GetComponentsInChildren<Gate>();
  for (Gate* g : gates) g->ManualStart();
  breakableObjects.clear();
  for (BreakableObject* b : GetComponentsInChildren<BreakableObject>()) {
    b->ManualStart(main, this, transform());
    breakableObjects.emplace_back(b);
  }

  SpawnCoins();
  manStandups.clear();
  for (ManStandup* m : GetComponentsInChildren<ManStandup>()) {
    m->ManualStart();
    manStandups.emplace_back(m);
  }

  if (engine::Transform* field = transform()->Find("Field")) {
    const int layer = engine::Layers::Define("Field");
    // An explicit stack walks "Field" and its descendants at any depth. The visiting order does
    // not matter, as each object gets the same layer.
    std::vector<engine::Transform*> stack{field};
    while (!stack.empty()) {
      engine::Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->SetLayer(layer);
      for (engine::Transform* c : t->Children()) stack.push_back(c);
    }
  }

  // Has to follow CreatePlayer: without a player UpdateForwardHints falls back to the plain
  // forward direction.
  SetUpCourse();

  if (main)
    if (Dovra::SoundManager* sound = main->SoundManager()) sound->StopAll(false);
  OpenMainView();
  ApplyLight();
}

void Level::StartMovers() {
  moveObjects.clear();
  for (MoveObject* m : GetComponentsInChildren<MoveObject>()) {
    m->ManualStart();
    moveObjects.emplace_back(m);
  }
  rotateObjects.clear();
  for (RotateObject* r : GetComponentsInChildren<RotateObject>()) {
    r->ManualStart();
    rotateObjects.emplace_back(r);
  }
}

void Level::OpenMainView() {
  // Reset first, so that each early return below leaves a null view, which the callers test for.
  mainView = nullptr;
  UIViewRoot* root = main ? main->GetUIViewRoot() : nullptr;
  if (!root) return;
  root->CloseAllViews();
  const int32_t simpleUi = main->GetAbTests().SimpleUiVersion();
  // The branches load different classes, and the conditional operator needs one common type, hence
  // the casts to the base.
  MainViewBase* view = simpleUi >= 5   ? static_cast<MainViewBase*>(root->LoadUIView<SimpleMainUIView2>())
                       : simpleUi == 4 ? static_cast<MainViewBase*>(root->LoadUIView<SimpleMainUIView>())
                                       : static_cast<MainViewBase*>(root->LoadUIView<MainUIView>());
  if (!view) return;
  mainView = view;
  view->ManualStart(main);
}

void Level::PlayCoinGetUiAnimation(float progress, int32_t coinsCount, bool isLongLevelSequence) {
  if (mainView) mainView->PlayCoinGetAnimation(progress, coinsCount, isLongLevelSequence);
}

void Level::CreatePlayer(const std::shared_ptr<engine::Template>& playerTemplate) {
  if (!playerTemplate) {
    Log::Error("Level {}: no player template; the level runs without a player", levelName);
    return;
  }
  engine::Transform* root = playerRoot ? playerRoot.Get() : transform();
  engine::GameObject* go = playerTemplate->Instantiate(*scene(), root);
  player = go ? go->GetComponent<Player>() : nullptr;
  // `player` may stay null from here on; the update, progress and hint code test it before use.
  if (!player) {
    Log::Error("Level {}: the player template {} has no Player component", levelName, playerTemplate->ResourcePath());
    return;
  }
  player->ManualStart(main, this);
}

void Level::CreateGhosts(const NextGhostList* ghostDataList) {
  ghostPlayers.clear();
  if (!main || main->GetAbTests().GhostVersion() <= 0) return;
  // Read at every start: leaving a cleared level compares its run with the stored best.
  if (!levelName.empty()) bestRecord = GhostData::Load(levelName);
  // The best run goes in first, then the list in its own order; ManualUpdate steps the ghosts in
  // that order.
  if (bestRecord) CreateGhost(bestRecord, true);
  if (ghostDataList)
    for (const auto& ghost : ghostDataList->Entries()) CreateGhost(ghost, false);
}

void Level::CreateGhost(const std::shared_ptr<GhostData>& record, bool best) {
  auto ghostTemplate = record->LoadPlayerTemplate(best);
  if (!ghostTemplate) return;
  engine::Transform* root = playerRoot ? playerRoot.Get() : transform();
  engine::GameObject* go = ghostTemplate->Instantiate(*scene(), root);
  GhostPlayer* ghost = go ? go->GetComponent<GhostPlayer>() : nullptr;
  if (!ghost) {
    Log::Error("Level {}: the ghost template {} has no ghost player", levelName, ghostTemplate->ResourcePath());
    // The instance is removed again, so that a template without a ghost player leaves no idle
    // object under the root.
    if (go) scene()->Destroy(go);
    return;
  }
  ghost->ManualStart(this, record);
  ghostPlayers.emplace_back(ghost);
}

// The map sorts versions from high to low, so the first one that is not above `coinVersion` is the
// highest that fits. With spawners of versions 0, 2 and 4 and `coinVersion` 3, 4 is passed over
// and the spawners of 2 are returned.
std::vector<CoinSpawner*> Level::ChooseCoinSpawners(const std::vector<CoinSpawner*>& spawners, int32_t coinVersion) {
  std::map<int32_t, std::vector<CoinSpawner*>, std::greater<>> byVersion;
  for (CoinSpawner* s : spawners) byVersion[s->AbTestVersion()].push_back(s);
  auto chosen = std::find_if(byVersion.begin(), byVersion.end(), [&](const auto& e) { return e.first <= coinVersion; });
  if (chosen == byVersion.end() || chosen->first < 0) return {};
  return chosen->second;
}

void Level::SpawnCoins() {
  const int32_t coinVersion = main ? main->GetAbTests().CoinVersion() : 0;
  int32_t id = 1;
  coins.clear();
  for (CoinSpawner* spawner : ChooseCoinSpawners(GetComponentsInChildren<CoinSpawner>(), coinVersion))
    for (Coin* c : spawner->Spawn(main, this, id)) coins.emplace_back(c);
  Log::Info("coins spawned: {0}", coins.size());
  coinGetEffects.clear();
  // Room for one effect per coin, so that adding effects during play need not reallocate while no
  // coin makes more than one.
  coinGetEffects.reserve(coins.size());
}

void Level::ApplyLight() {
  engine::Light* light = main ? main->DirectionalLight() : nullptr;
  if (!light) return;
  LightSettings settings = hasLightSettings ? lightSettingsRecord : LightSettings{};
  light->transform()->SetRotation(engine::Euler(settings.Direction));
  light->intensity = settings.Intensity;
}

Goal* Level::GetGoal() const { return goal.Get(); }

void Level::BreakObstacle(int32_t id, const engine::Vector3& relativeVelocity, const engine::Vector3& hitPosition) {
  for (auto& b : breakableObjects) {
    if (!b || b->Id() != id) continue;
    b->Break(relativeVelocity, hitPosition);
    return;
  }
}

// The hints are refreshed first, because the player's step reads them through this level. Coins
// come after the player and the obstacles, so they meet the player as this step left him.
void Level::ManualFixedUpdate(float deltaTime, Dovra::PointerState& pointerState) {
  UpdateForwardHints();
  if (player) player->ManualFixedUpdate(deltaTime, pointerState);
  for (auto& m : moveObjects)
    if (m) m->ManualFixedUpdate(deltaTime);
  for (auto& r : rotateObjects)
    if (r) r->ManualFixedUpdate(deltaTime);
  for (auto& c : coins)
    if (c) c->ManualFixedUpdate(deltaTime, player);
  for (auto& m : manStandups)
    if (m) m->ManualFixedUpdate(deltaTime);
}

void Level::ManualUpdate(float deltaTime, Dovra::PointerState& pointerState) {
  if (player) {
    player->ManualUpdate(deltaTime, pointerState);
    // Breaking apart is the only way a level fails, and never after it ended.
    if (main && main->GetAbTests().BreakableVersion() >= 2 && !cleared && !failed && player->BrokenCount() >= 7) {
      player->Destruct(deltaTime);
      failed = true;
      end = true;
    }
  }
  for (auto& g : ghostPlayers)
    if (g) g->ManualUpdate(deltaTime);
  for (auto& m : moveObjects)
    if (m) m->ManualUpdate(deltaTime);
  for (auto& r : rotateObjects)
    if (r) r->ManualUpdate(deltaTime);
  // Gates are held as plain pointers and not tested, so each gate has to live as long as the level
  // is updated.
  for (Gate* g : gates) g->ManualUpdate(deltaTime);
  for (auto& c : coins)
    if (c) c->ManualUpdate(deltaTime, player);
  // Done after the player's update, so the effects sit at this frame's position and not the last
  // one's.
  if (player)
    for (auto& e : coinGetEffects)
      if (e) e->SetPosition(player->Position());
  // The break test above runs first, so a frame that meets both conditions counts as failed.
  if (goal && !failed && goal->Clear()) {
    end = true;
    cleared = true;
  }
  // Updated after both outcome tests, so the view learns of the end in the same frame.
  if (mainView) mainView->ManualUpdate(deltaTime, player, cleared || failed);
  SaveBestRun(false);
}

void Level::SaveBestRun(bool final) {
  if (bestRunSaved || !cleared || levelName.empty()) return;
  GhostData* ghost = player ? player->RecordingGhostData() : nullptr;
  // FLT_MAX stands for a clear time not recorded yet. With `final` such a record passes, but it is
  // written only when there is no best, since FLT_MAX is not below a stored time.
  if (!ghost || (!final && ghost->ClearTime == FLT_MAX)) return;
  // Set before the comparison, so a slower run is settled too and is not looked at again each
  // frame.
  bestRunSaved = true;
  if (!bestRecord || ghost->ClearTime < bestRecord->ClearTime) ghost->Save(levelName);
}

// Projects the player onto the line from start to target and divides the lengths, so sideways
// drift does not count. From (0,0,0) to (0,0,100), a player at (5,0,40) gives 4000 / 10000 = 0.4,
// a projection of length 40 and progress 0.4. Past the target the result is capped at 1.
float Level::Progress(const engine::Vector3& start, const engine::Vector3& target, const engine::Vector3& p) {
  const engine::Vector3 n = target - start;
  const float n2 = engine::Dot(n, n);
  // A target at the start leaves nothing to cover: the player is as far as he can be.
  if (n2 < FLT_MIN) return 1.0f;
  const engine::Vector3 projection = n * (engine::Dot(p - start, n) / n2);
  return std::min(std::sqrt(engine::Dot(projection, projection)) / std::sqrt(n2), 1.0f);
}

float Level::MeasureProgress() const {
  if (!player || !goal) return 0;
  const engine::Vector3 p = player->Position();
  const engine::Vector3 s = playerRoot ? playerRoot->Position() : transform()->Position();
  engine::Vector3 target = goal->transform()->Position();
  // `target` is replaced while the loop runs, so it ends as whichever of the goal's centre and
  // corners is nearest to the player.
  for (const auto& corner : goal->Corners())
    if (corner && engine::Distance(corner->Position(), p) < engine::Distance(target, p)) target = corner->Position();
  return Progress(s, target, p);
}

void Level::PlayCoinGetEffect(const std::shared_ptr<engine::Template>& effectTemplate) {
  const engine::Vector3 at = player ? player->Position() : transform()->Position();
  if (engine::GameObject* go =
          effectTemplate ? effectTemplate->Instantiate(*scene(), at, engine::Quaternion(1, 0, 0, 0), transform()) : nullptr)
    coinGetEffects.emplace_back(go->transform());
  // The coin counts on the counter even when its effect could not be made.
  if (mainView) mainView->IncrementCoinCounter(1);
}

void Level::ManualOnDestroy() {
  SaveBestRun(true);
  GhostData* ghost = player ? player->RecordingGhostData() : nullptr;
  if (!ghost) return;
  // The player hands out a plain pointer, so the list gets a copy of its own that can outlast this
  // level.
  if (failed && main) {
    std::shared_ptr<GhostData> copy;
    // The jetpack record is copied as its own type; copying it as a GhostData would slice off what
    // the derived class adds.
    if (auto* jet = dynamic_cast<GhostDataJetpack*>(ghost))
      copy = std::make_shared<GhostDataJetpack>(*jet);
    else
      copy = std::make_shared<GhostData>(*ghost);
    main->AddNextGhostData(std::move(copy));
  }
}

void Level::SetUpCourse() {
  std::vector<engine::Vector3> points;
  // Without this child the course gets no points, and the hints stay at the forward axis.
  if (engine::Transform* hints = transform()->Find("CameraHints"))
    for (engine::Transform* h : hints->Children()) points.push_back(h->Position());
  course.SetPoints(std::move(points));
  UpdateForwardHints();
}

void Level::UpdateForwardHints() {
  // Kept before the new value is computed, so the flight control can compare the hints of two
  // successive steps.
  prevPlayerForwardHint = playerForwardHint;
  playerForwardHint = cameraForwardHint = engine::kForward;
  // One point gives no direction, so at least two are needed.
  if (course.Points().size() < 2 || !player) return;
  playerForwardHint = cameraForwardHint = course.ForwardHint(player->Position());
}
