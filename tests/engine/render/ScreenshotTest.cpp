// Real pixels from the GL renderer in software (Mesa llvmpipe) through SDL's offscreen driver:
// no X server, no GPU. The checks are about what a player would see: the sky above, a lit
// surface in its colour, a shadow where the light is blocked, smoothed edges with MSAA.
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSettings.h"
#include "support/OffscreenGl.h"
#include "support/SceneFixture.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Pixel {
  int r, g, b;
  int Luma() const { return (r * 2126 + g * 7152 + b * 722) / 10000; }
};

class ScreenshotTest : public testing::SceneFixture {
 protected:
  static void SetUpTestSuite() { engine::testing::OffscreenGl::Open(kWidth, kHeight); }
  static void TearDownTestSuite() { engine::testing::OffscreenGl::Close(); }
  void SetUp() override {
    Application::SetScreen(ScreenInfo{});
    RenderSettings::Reset();
    pipeline = std::make_shared<RenderPipelineAsset>();
    pipeline->msaaSampleCount = 4;
    pipeline->mainLightShadowmapResolution = 2048;
    pipeline->shadowDistance = 50;
    QualitySettings::SetRenderPipeline(pipeline);
    QualitySettings::SetRenderResolution(0, 0);
    renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->Ok());
  }
  void TearDown() override {
    EXPECT_EQ(log.Count(LogType::Error), 0) << "the renderer logged errors";
    scene.Clear();
    renderer.reset();
    QualitySettings::SetRenderPipeline(nullptr);
    SceneFixture::TearDown();
  }

  Camera* AddCamera() {
    GameObject* go = scene.CreateObject("cam");
    go->transform()->SetPosition({0, 3, -10});
    go->transform()->SetRotation(Euler(10, 0, 0));
    auto* cam = go->AddComponent<Camera>();
    auto sky = std::make_shared<Material>(ShaderKind::Sky);
    sky->SetColor("_SkyColor", Color(0.1f, 0.3f, 0.9f));
    sky->SetColor("_HorizonColor", Color(0.9f, 0.9f, 0.9f));
    sky->SetFloat("_Exponent", 0.5f);
    cam->skyMaterial = sky;
    return cam;
  }
  MeshRenderer* Add(const char* mesh, Color color, Vector3 pos, Vector3 scale, Quaternion rot = Identity(),
                    ShaderKind shader = ShaderKind::Lit) {
    GameObject* go = scene.CreateObject(mesh);
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(rot);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(MeshFactory::Builtin(mesh));
    auto m = std::make_shared<Material>(shader, color);
    m->SetFloat("_Glossiness", 0);
    r->SetSharedMaterial(m);
    return r;
  }
  Light* AddLight(Quaternion rot) {
    GameObject* go = scene.CreateObject("sun");
    go->transform()->SetRotation(rot);
    auto* l = go->AddComponent<Light>();
    l->color = Color(1, 1, 1);
    return l;
  }
  void Render() {
    renderer->Render(kWidth, kHeight);
    ASSERT_TRUE(renderer->ReadLastFrame(image, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  // (x, y) in pixels from the bottom left, as screen points are.
  Pixel At(int x, int y) const {
    size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {image[i], image[i + 1], image[i + 2]};
  }
  Pixel AtWorld(Camera* cam, Vector3 p) const {
    Vector3 s = cam->WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  LogCapture log;
  std::unique_ptr<GlRenderer> renderer;
  std::shared_ptr<RenderPipelineAsset> pipeline;
  std::vector<uint8_t> image;
  int w = 0, h = 0;
};

TEST_F(ScreenshotTest, SkyLitColourAndShadow) {
  RenderSettings::fog = false;
  Camera* cam = AddCamera();
  Light* light = AddLight(Euler(50, 0, 0));
  Add("Plane", Color(0.8f, 0.8f, 0.8f), {0, 0, 5}, {3, 1, 3});
  Add("Box", Color(0.9f, 0.1f, 0.1f), {0, 2, 0}, {1, 1, 1});
  Render();

  // Sky: blue at the top of the screen, paler towards the horizon.
  Pixel top = At(kWidth / 2, kHeight - 2);
  EXPECT_GT(top.b, top.r + 60);
  Pixel lower = At(kWidth / 2, kHeight * 3 / 4);
  EXPECT_GT(lower.r, top.r);

  // The box's front face, turned to the camera and partly to the light: red, lit above ambient.
  Pixel face = AtWorld(cam, {0, 2, -0.5f});
  EXPECT_GT(face.r, 150);
  EXPECT_LT(face.g, 90);
  EXPECT_LT(face.b, 90);

  // The ground under the box in the light's direction is in shadow; beside it, lit.
  Vector3 d = light->Direction();
  Vector3 shadowPoint = Vector3(0, 2, 0) + d * (2.0f / -d.y);
  Pixel shadowed = AtWorld(cam, shadowPoint);
  Pixel lit = AtWorld(cam, shadowPoint + Vector3(3, 0, 0));
  EXPECT_GT(lit.Luma(), 150);
  EXPECT_LT(shadowed.Luma(), lit.Luma() * 3 / 4) << "shadow " << shadowed.Luma() << " lit " << lit.Luma();

  // Without shadows the same spot is as bright as its neighbour.
  pipeline->mainLightShadowmapResolution = 0;
  Render();
  EXPECT_NEAR(AtWorld(cam, shadowPoint).Luma(), AtWorld(cam, shadowPoint + Vector3(3, 0, 0)).Luma(), 8);
  EXPECT_EQ(renderer->Stats().shadowCascades, 0);

  // Two cascades still shadow the same spot.
  pipeline->mainLightShadowmapResolution = 2048;
  pipeline->shadowCascadeCount = 2;
  Render();
  EXPECT_EQ(renderer->Stats().shadowCascades, 2);
  EXPECT_LT(AtWorld(cam, shadowPoint).Luma(), AtWorld(cam, shadowPoint + Vector3(3, 0, 0)).Luma() * 3 / 4);
}

// A draw gets the near fade and the shadow lookup from how close its bounds come, not its centre:
// a floor far larger than the view, centred far away, still dissolves where it passes under the
// camera and still takes a shadow where it lies within the shadows' reach.
TEST_F(ScreenshotTest, NearFadeAndShadowsFollowTheNearestPartOfABigSurface) {
  RenderSettings::fog = false;
  Camera* cam = AddCamera();
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0);
  cam->transform()->SetPosition({0, 1, 0});
  cam->transform()->SetRotation(Euler(60, 0, 0));
  Add("Plane", Color(1, 0, 0), {0, 0, 90}, {20, 1, 20}, Identity(), ShaderKind::Unlit);  // 200 m, centre 90 m on
  Render();
  // Looking down 60 degrees from a metre up, the middle of the screen sees the floor 1.15 m away:
  // in the fade (0.8 to 2 m), so the ordered dither leaves about two pixels in three out.
  int floor = 0, gone = 0;
  for (int y = kHeight / 2 - 16; y < kHeight / 2 + 16; ++y)
    for (int x = kWidth / 2 - 16; x < kWidth / 2 + 16; ++x) (At(x, y).r > 128 ? floor : gone)++;
  EXPECT_GT(floor, 100) << "gone " << gone;
  EXPECT_GT(gone, 300) << "floor " << floor;

  scene.Clear();
  cam = AddCamera();
  Light* light = AddLight(Euler(50, 0, 0));
  Add("Plane", Color(0.8f, 0.8f, 0.8f), {0, 0, 120}, {20, 1, 20});  // from 20 m to 220 m; reach 50 m
  Add("Box", Color(0.9f, 0.1f, 0.1f), {0, 2, 25}, {1, 1, 1});
  Render();
  Vector3 d = light->Direction();
  Vector3 shadowPoint = Vector3(0, 2, 25) + d * (2.0f / -d.y);
  EXPECT_LT(AtWorld(cam, shadowPoint).Luma(), AtWorld(cam, shadowPoint + Vector3(3, 0, 0)).Luma() * 3 / 4);
}

// Pixels on a slanted white-on-black edge that are neither white nor black.
int BlendedEdgePixels(const std::vector<uint8_t>& img, int w, int h) {
  int count = 0;
  for (int y = h / 2 - 40; y < h / 2 + 40; ++y)
    for (int x = 0; x < w; ++x) {
      int v = img[(static_cast<size_t>(y) * w + x) * 4];
      if (v > 30 && v < 225) ++count;
    }
  return count;
}

TEST_F(ScreenshotTest, MsaaSmoothsEdges) {
  Camera* cam = AddCamera();
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0);
  cam->transform()->SetPosition({0, 0, -6});
  cam->transform()->SetRotation(Identity());
  RenderSettings::fog = false;
  Add("Box", Color(1, 1, 1), {0, 0, 0}, {2, 2, 2}, Euler(0, 0, 25), ShaderKind::Unlit);

  pipeline->msaaSampleCount = 1;  // off
  Render();
  EXPECT_EQ(renderer->Stats().msaaSamples, 0);
  int hard = BlendedEdgePixels(image, w, h);
  pipeline->msaaSampleCount = 4;
  Render();
  EXPECT_GE(renderer->Stats().msaaSamples, 4);
  int smooth = BlendedEdgePixels(image, w, h);
  // 80 rows cross two slanted edges: with MSAA nearly every crossing has a blended pixel.
  EXPECT_LE(hard, 4);
  EXPECT_GE(smooth, 60) << "hard " << hard;
}

TEST_F(ScreenshotTest, RepeatedMeshesBatchAndUnseenOnesAreCulled) {
  Camera* cam = AddCamera();
  (void)cam;
  AddLight(Euler(50, -30, 0));
  auto coinMat = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0.8f, 0.1f));
  for (int i = 0; i < 30; ++i) {
    MeshRenderer* r = Add("Cylinder", Color(), {static_cast<float>(i % 5) - 2, 1, static_cast<float>(i / 5)},
                          {0.5f, 0.05f, 0.5f}, Euler(90, 0, 0));
    r->SetSharedMaterial(coinMat);
  }
  Add("Box", Color(), {0, 0, -30}, Vector3(1.0f));  // behind the camera
  pipeline->mainLightShadowmapResolution = 0;
  Render();
  const RenderStats& s = renderer->Stats();
  EXPECT_EQ(s.visibleRenderers, 30);
  EXPECT_EQ(s.culledRenderers, 1);
  EXPECT_EQ(s.batches, 1);
  EXPECT_EQ(s.drawCalls, 2);  // the coins and the sky

  // A renderer with its own material copy leaves the batch.
  scene.FindObjectsOfType<MeshRenderer>()[0]->GetMaterial()->SetColor(Color(0, 1, 0));
  Render();
  EXPECT_EQ(renderer->Stats().batches, 2);
}

// A broken object's piece shows its surface in one material and its cut faces in another.
TEST_F(ScreenshotTest, EachSubMeshDrawsWithItsOwnMaterial) {
  RenderSettings::fog = false;
  Camera* cam = AddCamera();
  cam->transform()->SetPosition({0, 0, -6});
  cam->transform()->SetRotation(Identity());
  // Two unit quads side by side facing the camera, one sub-mesh each.
  auto quad = MeshFactory::Builtin("Quad");
  std::vector<Vertex> v;
  for (float dx : {-0.6f, 0.6f})
    for (const Vertex& q : quad->Vertices()) {
      Vertex c = q;
      c.position.x += dx;
      v.push_back(c);
    }
  std::vector<uint32_t> second = quad->Indices();
  for (uint32_t& i : second) i += static_cast<uint32_t>(quad->Vertices().size());
  auto mesh = std::make_shared<Mesh>();
  ASSERT_TRUE(mesh->SetData(v, std::vector<std::vector<uint32_t>>{quad->Indices(), second}));
  MeshRenderer* r = Add("Quad", Color(), {0, 0, 0}, {1, 1, 1});
  r->SetMesh(mesh);
  r->SetSharedMaterials({std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)),
                         std::make_shared<Material>(ShaderKind::Unlit, Color(0, 1, 0))});
  Render();
  Pixel left = AtWorld(cam, {-0.6f, 0, 0}), right = AtWorld(cam, {0.6f, 0, 0});
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.g, 40);
  EXPECT_GT(right.g, 200);
  EXPECT_LT(right.r, 40);
  EXPECT_EQ(renderer->Stats().triangles, 4);
}

TEST_F(ScreenshotTest, RenderScaleAndResolutionApplyOnTheNextFrameAndTheWindowStaysFull) {
  AddCamera();
  Render();
  EXPECT_EQ(renderer->Stats().renderWidth, kWidth);
  pipeline->renderScale = 0.5f;
  Render();
  EXPECT_EQ(renderer->Stats().renderWidth, kWidth / 2);
  EXPECT_EQ(renderer->Stats().renderHeight, kHeight / 2);
  EXPECT_GT(At(kWidth - 1, kHeight - 1).b, 100);  // stretched over the whole window
  QualitySettings::SetRenderResolution(480, 852);
  pipeline->renderScale = 1;
  Render();
  EXPECT_EQ(renderer->Stats().renderWidth, 480);
  EXPECT_EQ(renderer->Stats().renderHeight, 852);
}

TEST_F(ScreenshotTest, PngHoldsTheFrameTopRowFirst) {
  AddCamera();
  Render();
  auto file = std::filesystem::temp_directory_path() / ("jetflight-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(WritePng(file.string(), image, w, h));
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto png = Texture::Decode(bytes, error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->Width(), kWidth);
  EXPECT_EQ(png->Height(), kHeight);
  // First row of the file is the top of the screen: the deep sky colour.
  EXPECT_GT(png->Pixels()[2], png->Pixels()[0] + 60);
  std::filesystem::remove(file);
  // Something that is not an image is refused with a reason.
  EXPECT_EQ(Texture::Decode({1, 2, 3, 4}, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A flat-on quad filling the middle of the view, drawn with `material`, over black.
class SurfaceTest : public ScreenshotTest {
 protected:
  Camera* FlatView() {
    Camera* cam = AddCamera();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0);
    cam->transform()->SetPosition({0, 0, -6});
    cam->transform()->SetRotation(Identity());
    RenderSettings::fog = false;
    pipeline->mainLightShadowmapResolution = 0;
    return cam;
  }
  MeshRenderer* Quad(const std::shared_ptr<Material>& m, float z = 0) {
    MeshRenderer* r = Add("Quad", Color(), {0, 0, z}, {2, 2, 1});
    r->SetSharedMaterial(m);
    return r;
  }
};

TEST_F(SurfaceTest, TextureOffsetAndGrayScaleReachThePixels) {
  FlatView();
  // Left half red, right half green, wide enough that filtering leaves the halves pure.
  std::vector<uint8_t> px;
  for (int i = 0; i < 8; ++i) px.insert(px.end(), {uint8_t(i < 4 ? 255 : 0), uint8_t(i < 4 ? 0 : 255), 0, 255});
  auto tex = std::make_shared<Texture>(8, 1, px);
  auto m = std::make_shared<Material>(ShaderKind::Unlit);
  m->SetMainTexture(tex);
  Quad(m);
  Render();
  Pixel left = At(kWidth / 2 - 90, kHeight / 2), right = At(kWidth / 2 + 90, kHeight / 2);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.g, 60);
  EXPECT_GT(right.g, 200);
  EXPECT_LT(right.r, 60);

  m->SetMainTextureOffset({0.5f, 0});  // shifts the image by half: the sides swap
  Render();
  EXPECT_GT(At(kWidth / 2 - 90, kHeight / 2).g, 200);

  m->SetFloat("_GrayScale", 1);
  Render();
  Pixel gray = At(kWidth / 2 - 90, kHeight / 2);
  EXPECT_NEAR(gray.r, gray.g, 3);
  EXPECT_NEAR(gray.g, gray.b, 3);
  EXPECT_GT(gray.r, 100);
}

TEST_F(SurfaceTest, AdditiveAndTransparentBlendOverWhatIsBehind) {
  FlatView();
  Quad(std::make_shared<Material>(ShaderKind::Unlit, Color(0.5f, 0, 0)), 1);
  MeshRenderer* front = Quad(std::make_shared<Material>(ShaderKind::Additive, Color(0, 0.5f, 0)), 0);
  Render();
  Pixel added = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(added.r, 100);  // the red behind still shows
  EXPECT_GT(added.g, 100);  // with the green added on top

  front->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Transparent, Color(0, 0, 1, 0.5f)));
  Render();
  Pixel mixed = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(mixed.r, 40);
  EXPECT_GT(mixed.b, 40);
}

TEST_F(SurfaceTest, ParticlesDrawWhereTheyAre) {
  FlatView();
  GameObject* go = scene.CreateObject("flame");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Stop(true);
  ps->startSpeed = 0;
  ps->startSize = 1.0f;
  ps->startLifetime = 5;
  ps->colorOverLifetime = {{0, Color(1, 0.6f, 0.2f, 1)}};
  ps->Emit(5);
  Render();
  EXPECT_GT(renderer->Stats().particles, 0);
  Pixel centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(At(20, 20).r, 10);  // black away from the particles
  go->transform()->SetPosition({0, 0, -10});  // behind the camera: culled
  ps->Clear();
  ps->Emit(5);
  Render();
  EXPECT_EQ(renderer->Stats().particles, 0);
}

}  // namespace
}  // namespace engine
