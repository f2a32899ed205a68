/*
 * Loads materials, meshes, pipeline settings and templates from JSON files written on the spot,
 * then checks the objects that come out. The fixture registers the component types and the
 * template loader and points Assets at a temporary root. A test writes its files there, loads them
 * by path without the extension, and often builds a GameObject from a template to see what its
 * components received. Bad input is expected to load as null and to leave a log message that names
 * the problem.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/SceneFixture.h"

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// The scene comes from SceneFixture; this class adds the asset root on disk.
class MaterialTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    RegisterRenderTypes(ComponentRegistry::Instance());
    Template::RegisterLoader();
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests within one process reuse the name, so TearDown has to remove it.
    root = std::filesystem::temp_directory_path() / ("jetflight-material-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Materials");
    Assets::SetRoot(root.string());
  }
  void TearDown() override {
    // The base fixture is torn down first, then the assets are reset, and the files they came from
    // are deleted last.
    SceneFixture::TearDown();
    Assets::Reset();
    std::filesystem::remove_all(root);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a load reads it. It doesn't create folders: other than Materials, a test must make them
  // first.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Returns null both when the template doesn't load and when it can't be instantiated. The file
  // name is fixed, so a second call in one test would overwrite the first template.
  GameObject* Build(const std::string& text) {
    Write("Thing.prefab.json", text);
    auto t = Assets::Load<Template>("Thing");
    return t ? t->Instantiate(scene) : nullptr;
  }
  std::filesystem::path root;
};

TEST_F(MaterialTest, TemplatesNameBuiltinMeshesAndSharedOrInlineMaterials) {
  Write("Materials/Coin.material.json",
        R"({"shader": "Lit", "color": {"r": 1, "g": 0.8, "b": 0.1}, "floats": {"_GrayScale": 0.25}})");
  // A and B name the same material file, C changes the colour of that material inline, and D
  // describes one from scratch.
  GameObject* go = Build(R"({"name": "Coins", "children": [
      {"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:Cylinder", "material": "Materials/Coin"}}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:Cylinder", "material": "Materials/Coin"}}]},
      {"name": "C", "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:Box",
          "material": {"base": "Materials/Coin", "color": {"r": 0, "g": 0, "b": 1}}}}]},
      {"name": "D", "components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:Box",
          "material": {"shader": "Additive", "color": {"r": 1, "g": 0.5, "b": 0, "a": 0.5}}}}]}]})");
  ASSERT_TRUE(go);
  auto* a = go->transform()->Find("A")->gameObject()->GetComponent<MeshRenderer>();
  auto* b = go->transform()->Find("B")->gameObject()->GetComponent<MeshRenderer>();
  auto* c = go->transform()->Find("C")->gameObject()->GetComponent<MeshRenderer>();
  auto* d = go->transform()->Find("D")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(a->GetMesh(), MeshFactory::Builtin("Cylinder"));
  // Compares pointers: two loads of one path must give the same object, not two equal ones.
  EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
  EXPECT_FLOAT_EQ(a->SharedMaterial()->GetFloat("_GrayScale"), 0.25f);
  // The inline material starts from the shared one and is the renderer's own.
  EXPECT_NE(c->SharedMaterial(), a->SharedMaterial());
  // Coin has a blue of 0.1, so 1 comes from the inline colour, while the 0.25 for _GrayScale below
  // is inherited from Coin.
  EXPECT_FLOAT_EQ(c->SharedMaterial()->GetColor().b, 1.0f);
  EXPECT_FLOAT_EQ(c->SharedMaterial()->GetFloat("_GrayScale"), 0.25f);
  EXPECT_EQ(d->SharedMaterial()->Shader(), ShaderKind::Additive);
  // The template sets no transparency of its own; it follows from the Additive shader and the
  // colour.
  EXPECT_TRUE(d->SharedMaterial()->IsTransparent());
}

TEST_F(MaterialTest, GetMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0, 0));
  GameObject* one = scene.CreateObject("one");
  GameObject* two = scene.CreateObject("two");
  auto* r1 = one->AddComponent<MeshRenderer>();
  auto* r2 = two->AddComponent<MeshRenderer>();
  r1->SetSharedMaterial(shared);
  r2->SetSharedMaterial(shared);
  // The first call gives r1 a copy of its own, so the float set next must not reach r2, which
  // still holds the shared material.
  Material* own = r1->GetMaterial();
  own->SetFloat("_GrayScale", 1);
  EXPECT_EQ(r1->GetMaterial(), own);  // the copy is made once
  EXPECT_TRUE(r1->HasOwnMaterial());
  EXPECT_FALSE(shared->HasFloat("_GrayScale"));
  EXPECT_EQ(r2->SharedMaterial(), shared);
  // The copy starts with the shared material's values, here its red.
  EXPECT_EQ(own->GetColor(), Color(1, 0, 0));
  // Without any material, GetMaterial still gives something to change.
  auto* r3 = scene.CreateObject("three")->AddComponent<MeshRenderer>();
  EXPECT_NE(r3->GetMaterial(), nullptr);
}

// The second string of a case is a word that the log message must contain, so whoever wrote the
// file can find the wrong field.
TEST_F(MaterialTest, BadMaterialsNameTheProblemAndLoadAsNothing) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"shader": "Glass"})", "shader"},
      {R"({"color": "red"})", "color"},
      {R"({"floats": {"_GrayScale": "high"}})", "_GrayScale"},
      {R"({"colour": {}})", "colour"},
      {R"({"mainTexture": "Textures/Missing"})", "mainTexture"},
      {R"({"base": "Materials/Other"})", "base"},
      {R"([1])", "object"},
  };
  int i = 0;
  for (const Case& c : cases) {
    // A new name for each case, so no case can be answered with the result of an earlier load.
    std::string name = "Materials/Bad" + std::to_string(i++);
    Write(name + ".material.json", c.json);
    // Made anew in each round, so the last entry belongs to this case. The check for an empty log
    // has to stop the test before back() is called on it.
    LogCapture log;
    EXPECT_EQ(Assets::Load<Material>(name), nullptr) << c.json;
    ASSERT_FALSE(log.Entries().empty()) << c.json;
    EXPECT_NE(log.Entries().back().message.find(c.mentions), std::string::npos) << log.Entries().back().message;
  }
  LogCapture log;
  // One unknown mesh name makes the whole build fail; no object with an empty renderer is
  // returned.
  EXPECT_EQ(Build(R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": "builtin:Teapot"}}]})"), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(MaterialTest, MeshAndPipelineAssetsLoadFromJsonFiles) {
  std::filesystem::create_directories(root / "Meshes");
  Write("Meshes/Tri.mesh.json", R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]})");
  // A single vertex, so index 0 is valid while 1 and 2 point past the end.
  Write("Meshes/Broken.mesh.json", R"({"vertices": [0,0,0], "indices": [0,1,2]})");
  GameObject* go = Build(R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": "Meshes/Tri"}}]})");
  ASSERT_TRUE(go);
  EXPECT_EQ(go->GetComponent<MeshRenderer>()->GetMesh()->VertexCount(), 3);
  {
    LogCapture log;
    EXPECT_EQ(Assets::Load<Mesh>("Meshes/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "out of range"));
  }

  std::filesystem::create_directories(root / "Quality");
  Write("Quality/High.pipeline.json", R"({"mainLightShadowmapResolution": 4096, "msaaSampleCount": 4,
      "shadowCascadeCount": 2, "shadowDistance": 256, "renderScale": 1, "supportsCameraOpaqueTexture": true})");
  // A string where a number belongs: the whole asset is refused, rather than loaded with a default
  // for that field.
  Write("Quality/Bad.pipeline.json", R"({"msaaSampleCount": "four"})");
  auto high = Assets::Load<RenderPipelineAsset>("Quality/High");
  ASSERT_TRUE(high);
  EXPECT_EQ(high->mainLightShadowmapResolution, 4096);
  EXPECT_EQ(high->shadowCascadeCount, 2);
  EXPECT_TRUE(high->supportsCameraOpaqueTexture);
  LogCapture log;
  EXPECT_EQ(Assets::Load<RenderPipelineAsset>("Quality/Bad"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "msaaSampleCount"));
  // Without a current pipeline there is always a default one.
  QualitySettings::SetRenderPipeline(nullptr);
  ASSERT_TRUE(QualitySettings::RenderPipeline());
  EXPECT_EQ(QualitySettings::RenderPipeline()->msaaSampleCount, 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The one-shot effect of docs/rendering.md, as a template: it plays on creation and removes itself.
TEST_F(MaterialTest, OneShotEffectTemplatePlaysAndGoes) {
  // The emission rate is 0, so the particles come from the burst alone.
  GameObject* go = Build(R"({ "name": "CoinCollect", "components": [
    { "type": "ParticleSystem", "fields": {
        "looping": false, "duration": 0.2, "emissionRate": 0, "burstCount": 24,
        "startLifetime": 0.5, "startSpeed": 4, "coneAngle": 80, "startSize": 0.15,
        "stopAction": 2,
        "colorOverLifetime": [ { "time": 0, "color": { "r": 1, "g": 0.9, "b": 0.3, "a": 1 } },
                               { "time": 1, "color": { "r": 1, "g": 0.6, "b": 0.1, "a": 0 } } ] } } ] })");
  ASSERT_TRUE(go);
  auto* ps = go->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ps);
  // No frame has run yet, so all 24 being there shows that the burst happens on creation.
  EXPECT_EQ(ps->ParticleCount(), 24);
  // Halfway between the two colour keys: (0.9 + 0.6) / 2 = 0.75.
  EXPECT_NEAR(ps->ColorAt(0.5f).g, 0.75f, 1e-5);
  // The effect is destroyed while the frames run, after which go dangles. The Ref can still be
  // asked, and gives null.
  Ref<GameObject> ref(go);
  // 40 frames of 0.02 s outlast both the 0.2 s duration and the 0.5 s lifetime of the particles.
  RunFrames(40);  // 0.8 s: the burst has died out
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace engine
