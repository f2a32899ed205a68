// Breakable objects and the shatterer: a break keeps the object's volume in at most its piece
// count of physical pieces and happens once however often it is asked for; the split loop ends on
// meshes it cannot cut and keeps them; the barrier skin's shield bursts without harming the man
// it protects; the hero flies through a breakable without losing his speed.
#include "course/BreakableObject.h"
#include "course/CourseHooksInstall.h"
#include "course/CourseTypes.h"
#include "course/Shatterer.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshCutter.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "player/ManFixture.h"
#include "support/StageMain.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using jetflight::testing::StageMain;

int CountLines(const engine::LogCapture& log, std::string_view text) {
  int n = 0;
  for (const auto& e : log.Entries()) n += e.message.find(text) != std::string::npos;
  return n;
}

class BreakableTest : public jetflight::testing::ManFixture {
 protected:
  BreakableTest() {
    RegisterCourseTypes(engine::ComponentRegistry::Instance());
    InstallCourseHooks(stageLevel.hooks);
    pieceParent = scene.CreateObject("Level")->transform();
    engine::Random::InitState(3);
  }

  // A box obstacle with a collider and its own surface material.
  BreakableObject* Obstacle(const Vector3& at, const Vector3& size, int32_t id = 7) {
    engine::GameObject* go = scene.CreateObject("Crate");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(size);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::MeshFactory::Builtin("Box"));
    surface = std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Color(0.6f, 0.4f, 0.2f));
    r->SetSharedMaterial(surface);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.0f));
    auto* b = go->AddComponent<BreakableObject>();
    b->id = id;
    b->cutFaceMaterial = cutFace;
    b->ManualStart(&main, &stageLevel, pieceParent);
    return b;
  }

  StageMain main{{{"ObstacleBreak", "2"}}};
  engine::Transform* pieceParent = nullptr;
  std::shared_ptr<engine::Material> surface;
  std::shared_ptr<engine::Material> cutFace = std::make_shared<engine::Material>();
  engine::LogCapture log;
};

TEST_F(BreakableTest, PiecesKeepTheVolumeAndNeverOutnumberThePieceCount) {
  struct Case {
    const char* what;
    Vector3 size;
    Vector3 hitLocal;  // in the object's own space
    int32_t pieceCount;
    size_t pieces;
  } cases[] = {
      // Near the hit pieces would have to be 3 cm: the count stops the cutting.
      {"hit at the centre", {2, 1, 3}, {0, 0, 0}, 5, 5},
      {"fifteen pieces", {2, 1, 3}, {0.1f, 0, 0.2f}, 15, 15},
      {"one piece: the whole mesh, made physical", {2, 1, 3}, {0, 0, 0}, 1, 1},
      {"smaller than the size guide, hit far away", {0.5f, 0.5f, 0.5f}, {40, 0, 0}, 5, 1},
  };
  auto box = engine::MeshFactory::Builtin("Box");
  const uint64_t boxVersion = box->DataVersion();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BreakableObject* b = Obstacle({0, 5, 0}, c.size);
    b->pieceCount = c.pieceCount;
    b->pieceWeight = 2.5f;
    engine::GameObject* source = b->gameObject();
    b->Break(Vector3(0, 0, 10), b->transform()->TransformPoint(c.hitLocal));
    ASSERT_EQ(b->Pieces().size(), c.pieces);
    EXPECT_FALSE(source->ActiveSelf()) << "the broken object stays in view";
    float volume = 0;
    for (const auto& ref : b->Pieces()) {
      engine::MeshRenderer* piece = ref.Get();
      ASSERT_TRUE(piece);
      EXPECT_EQ(piece->gameObject()->Name(), "Shattered Mesh");
      EXPECT_EQ(piece->transform()->Parent(), pieceParent);
      EXPECT_EQ(piece->transform()->LocalScale(), c.size);
      EXPECT_NE(piece->GetMesh(), box) << "a piece draws the shared box";
      volume += engine::EnclosedVolume(*piece->GetMesh()) * c.size.x * c.size.y * c.size.z;
      auto materials = piece->SharedMaterials();
      ASSERT_EQ(materials.size(), 2u);
      EXPECT_NE(materials[0], surface) << "pieces draw with copies of the object's materials";
      EXPECT_EQ(materials[0]->GetColor(), surface->GetColor());
      EXPECT_EQ(materials[1], cutFace);
      auto* collider = piece->GetComponent<engine::MeshCollider>();
      ASSERT_TRUE(collider);
      EXPECT_GE(collider->vertices().size(), 4u);
      auto* body = piece->GetComponent<engine::Rigidbody>();
      ASSERT_TRUE(body);
      EXPECT_FLOAT_EQ(body->mass(), 2.5f);
    }
    EXPECT_NEAR(volume, c.size.x * c.size.y * c.size.z, 1e-3f);
    scene.EndOfFrame();
    EXPECT_EQ(scene.Find("Crate"), nullptr) << "the broken object is not destroyed";
  }
  EXPECT_EQ(box->DataVersion(), boxVersion) << "the shared box was cut";
}

// Fifteen body parts hit the object in one physics step: fifteen requests, one break.
TEST_F(BreakableTest, BreaksOnceAndOnlyWhenObstacleBreaksAreOn) {
  BreakableObject* b = Obstacle({0, 5, 0}, {2, 2, 2});
  int brokenEvents = 0;
  b->brokenEvent.AddListener([&] { ++brokenEvents; });
  for (int i = 0; i < 15; ++i) b->Break(Vector3(0, 0, 10), Vector3(0, 5, -1));
  EXPECT_EQ(b->Pieces().size(), 5u);
  EXPECT_EQ(scene.FindObjectsOfType<engine::MeshRenderer>().size(), 5u) << "more than one set of pieces";
  EXPECT_EQ(brokenEvents, 1);
  EXPECT_EQ(CountLines(log, "ObstacleBreakVersion: 2"), 1);

  StageMain off{{{"ObstacleBreak", "0"}}};
  BreakableObject* whole = Obstacle({10, 5, 0}, {2, 2, 2}, 8);
  whole->ManualStart(&off, &stageLevel, pieceParent);
  whole->Break(Vector3(0, 0, 10), Vector3(10, 5, -1));
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "ObstacleBreakVersion: 0"));
  EXPECT_FALSE(whole->Broken());
  EXPECT_TRUE(whole->gameObject()->ActiveSelf());
  EXPECT_TRUE(whole->Pieces().empty());
}

TEST_F(BreakableTest, PiecesFlyAwayFromTheHitAndOnWithTheCrash) {
  // A piece straight ahead of the hit along the crash is pushed straight on.
  const Vector3 push = BreakableObject::PieceImpulse({0, 0, 3}, {0, 0, 1}, {0, 0, 8});
  EXPECT_NEAR(engine::Dot(engine::Normalize(push), engine::kForward), 1.0f, 1e-5f);
  EXPECT_NEAR(engine::Magnitude(push), 5.0f, 1e-4f);

  BreakableObject* b = Obstacle({0, 5, 0}, {4, 4, 1});
  b->pieceWeight = 1;
  b->Break(Vector3(0, 0, 12), Vector3(0, 5, -0.5f));
  ASSERT_FALSE(b->Pieces().empty());
  world.Simulate(0.02f);
  for (const auto& piece : b->Pieces()) {
    auto* body = piece->GetComponent<engine::Rigidbody>();
    EXPECT_GT(body->velocity().z, 1.0f) << "a piece did not fly on with the crash";
  }
}

// A mesh the random planes never cut used to be requeued forever, and one whose cut leaves
// nothing on either side was dropped. Here: a speck of a box whose bounds reach far away (to a
// vertex no triangle uses), so every plane through the middle of the bounds misses it.
TEST_F(BreakableTest, TheSplitLoopEndsOnMeshesItCannotCutAndKeepsThem) {
  auto speck = engine::MeshFactory::Box(Vector3(0.2f));
  std::vector<engine::Vertex> v;
  for (engine::Vertex p : speck->Vertices()) {
    p.position.x += 5;
    v.push_back(p);
  }
  v.emplace_back().position = {-5, 0, 0};
  engine::Mesh specks;
  ASSERT_TRUE(specks.SetData(v, speck->Indices()));
  auto pieces = Shatterer::ShatterMesh(specks, Vector3(1.0f), 1, Vector3(0.0f), 4, 1, 0.03f, 5);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(engine::EnclosedVolume(*pieces[0]), engine::EnclosedVolume(specks), 1e-6f);
  EXPECT_EQ(pieces[0]->SubMeshCount(), 2) << "the piece lacks its cut-face sub-mesh";

  // Triangles along a line: any cut leaves nothing on either side.
  engine::Mesh line;
  std::vector<engine::Vertex> lv(3);
  lv[0].position = {-2, 0, 0};
  lv[1].position = {0, 0, 0};
  lv[2].position = {2, 0, 0};
  ASSERT_TRUE(line.SetData(lv, std::vector<uint32_t>{0, 1, 2}));
  auto kept = Shatterer::ShatterMesh(line, Vector3(1.0f), 1, Vector3(0.0f), 4, 1, 0.03f, 5);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->TriangleCount(), 1);
}

// The shield takes the blow that breaks it and every blow of the next half second; its pieces
// start around the man and must not shove him.
TEST_F(BreakableTest, TheShieldShattersAndNoBodyPartBreaks) {
  Spawn({0, 3, 0}, {{"Breakable", "5"}}, "PlayerPrefabs/BarrierJetpack");
  engine::Transform* shield = control->barrier.Get();
  ASSERT_TRUE(shield);
  // Set when the level starts: setting it at the burst would drop every contact the man has
  // (his flight then went another way than the same flight without a shield).
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(Part(&Man::BodyParts::Chest)->gameObject()->Layer(),
                                                       shield->gameObject()->Layer()));
  engine::GameObject* wall = scene.CreateObject("Wall");
  wall->transform()->SetPosition({0, 3, 2.5f});
  wall->AddComponent<engine::BoxCollider>()->SetSize({10, 10, 1});
  for (ManPart* p : control->EnumerateParts()) p->SetVelocity({0, 0, 14});
  int frames = 0;
  while (!control->StartBarrierBreak() && frames++ < 50) Frame();
  ASSERT_TRUE(control->StartBarrierBreak()) << "a 14 m/s crash left the shield whole";
  EXPECT_FALSE(shield->gameObject()->ActiveSelf());
  auto pieces = root->GetComponentsInChildren<engine::MeshRenderer>();
  std::erase_if(pieces, [](engine::MeshRenderer* r) { return r->gameObject()->Name() != "Shattered Mesh"; });
  EXPECT_GE(pieces.size(), 2u);
  EXPECT_LE(pieces.size(), 15u);
  for (engine::MeshRenderer* piece : pieces) {
    EXPECT_EQ(piece->SharedMaterials().back(), control->barrierBrokenMaterial);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(piece->gameObject()->Layer(),
                                                         Part(&Man::BodyParts::Chest)->gameObject()->Layer()));
  }
  Frames(20);  // the shield's half second
  EXPECT_EQ(control->BrokenCount, 0);
  for (ManPart* p : control->EnumerateParts()) EXPECT_EQ(p->Damage(), 0) << p->name();
}

// The hero breaks what he touches and flies on: the object's pieces, not the man, take the hit.
TEST_F(BreakableTest, TheHeroFliesThroughABreakable) {
  Spawn({0, 4, 0}, {{"Breakable", "5"}}, "PlayerPrefabs/SuperMan");
  BreakableObject* b = Obstacle({0, 4, 3}, {8, 8, 0.5f}, 11);
  for (ManPart* p : control->EnumerateParts()) p->SetVelocity({0, 0, 12});
  Frames(30);
  EXPECT_TRUE(b->Broken());
  EXPECT_LE(b->Pieces().size(), 5u);
  EXPECT_EQ(CountLines(log, "ObstacleBreakVersion"), 1);
  ManPart* chest = Part(&Man::BodyParts::Chest);
  EXPECT_GT(chest->position().z, 5.0f) << "the hero was stopped by the wall";
  EXPECT_GT(chest->velocity().z, 8.0f);
  EXPECT_EQ(control->BrokenCount, 0);
  EXPECT_TRUE(stageLevel.breakRequests.empty()) << "the hero breaks it himself, not through a crash";
  ASSERT_TRUE(control->LastCollisionBreakableObjectInfo());
  EXPECT_EQ(control->LastCollisionBreakableObjectInfo()->Id, 11);
  EXPECT_EQ(control->RecordingGhostData(), nullptr) << "the hero's runs leave no ghost";
}

}  // namespace
