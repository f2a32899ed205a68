/*
 * Checks how prefab JSON becomes objects in a scene, and how the asset loader treats paths,
 * asynchronous requests and its cache. Two small components are registered by name so that the
 * templates can use them, and their Reflect methods offer the fields that loading fills in.
 * Assets::Load parses and checks a template, Instantiate builds the tree, and Awake records what
 * was already set by then. Registration and the asset root must come before the first load, which
 * SetUp takes care of. Tests of refused input read the captured log or the error string.
 */
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneJson.h"
#include "support/SceneFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class TestBox : public Component {
 public:
  Vector3 size{1, 1, 1};
  // The string is the key used in the template's JSON, so renaming it breaks the test assets.
  template <class V>
  void Reflect(V& v) {
    v("size", size);
  }
};

// Holds one reference of each kind the templates use: to a component, to a transform and to a list
// of objects. The default speed of 1 differs from the values in the templates, so a field that was
// not loaded is noticed.
class TestLink : public Component {
 public:
  Ref<TestBox> box;
  Ref<Transform> target;
  std::vector<Ref<GameObject>> others;
  float speed = 1;
  // What Awake saw: fields and references must already be set then.
  float speedInAwake = -1;
  bool targetInAwake = false;
  template <class V>
  void Reflect(V& v) {
    v("box", box);
    v("target", target);
    v("others", others);
    v("speed", speed);
  }
  void Awake() override {
    // Copies the state at the moment of the call. If Awake ran before the fields were set, the
    // copy would hold the default 1, and if it never ran, -1.
    speedInAwake = speed;
    targetInAwake = static_cast<bool>(target);
  }
};

class TemplateTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    auto& r = ComponentRegistry::Instance();
    r.Add<TestBox>("TestBox");
    r.Add<TestLink>("TestLink");
    Template::RegisterLoader();
    Assets::Reset();
    Assets::SetRoot(JETFLIGHT_TEST_ASSETS);
  }
  // The scene fixture is torn down while the assets are still in place. Resetting them last keeps
  // this root and cache from carrying over to other tests.
  void TearDown() override {
    SceneFixture::TearDown();
    Assets::Reset();
  }
};

TEST_F(TemplateTest, InstantiatesATreeWithReferencesSetBeforeAwake) {
  auto t = Assets::Load<Template>("Templates/Gate");
  ASSERT_TRUE(t);
  GameObject* gate = t->Instantiate(scene, Vector3(5, 0, 0), Euler(0, 90, 0));
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->Tag(), "Gate");
  EXPECT_EQ(Layers::LayerToName(gate->Layer()), "Field");
  auto* link = gate->GetComponent<TestLink>();
  ASSERT_TRUE(link);
  EXPECT_EQ(link->box.Get(), gate->GetComponent<TestBox>());
  EXPECT_EQ(link->target.Get(), gate->transform()->Find("Arch"));
  EXPECT_FLOAT_EQ(link->speedInAwake, 10);
  EXPECT_TRUE(link->targetInAwake);
  EXPECT_FLOAT_EQ(gate->GetComponent<TestBox>()->size.y, 3);
  // The world pose given replaces the template's; the child keeps its local pose.
  EXPECT_NEAR(gate->transform()->Position().x, 5, 1e-5f);
  Vector3 arch = link->target->Position();
  EXPECT_NEAR(arch.y, 3, 1e-5f);
  // The total turn of 180 degrees points forward along -Z. The dot product of two unit vectors is
  // 1 only when they have the same direction.
  EXPECT_NEAR(Dot(link->target->Forward(), Vector3(0, 0, -1)), 1, 1e-4f);  // 90 + 90 degrees of yaw
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
  auto t = Assets::Load<Template>("Templates/Course");
  ASSERT_TRUE(t);
  GameObject* course = t->Instantiate(scene);
  Transform* g1 = course->transform()->Find("Gate1");
  Transform* g2 = course->transform()->Find("Gate2");
  ASSERT_TRUE(g1 && g2);
  auto* l1 = g1->gameObject()->GetComponent<TestLink>();
  auto* l2 = g2->gameObject()->GetComponent<TestLink>();
  // The first gate's speed is overridden to 25 and the second keeps the template's 10, so an
  // override belongs to one instance and does not change the shared template. Awake saw 25 as
  // well, so overrides are applied before it runs.
  EXPECT_FLOAT_EQ(l1->speed, 25);
  EXPECT_FLOAT_EQ(l1->speedInAwake, 25);
  EXPECT_FLOAT_EQ(l2->speed, 10);
  ASSERT_EQ(l1->others.size(), 1u);
  EXPECT_EQ(l1->others[0].Get(), course->transform()->Find("Start")->gameObject());  // outer root's path
  EXPECT_EQ(l1->target.Get(), g1->Find("Arch"));  // each instance references its own child
  EXPECT_EQ(l2->target.Get(), g2->Find("Arch"));
  EXPECT_FALSE(g1->Find("Arch")->gameObject()->ActiveSelf());
  EXPECT_NEAR(g1->Position().z, 20, 1e-5f);
}

TEST_F(TemplateTest, MalformedTemplatesFailAtLoadNamingFileObjectAndField) {
  struct Case {
    const char* path;
    std::vector<const char*> expected;
  } cases[] = {
      {"Templates/Bad/UnknownType", {"UnknownType.prefab.json", "\"Root/Child\"", "unknown component type \"NoSuchThing\""}},
      {"Templates/Bad/WrongField", {"\"Root/Child\"", "TestLink", "key 'speed'", "expected a number"}},
      {"Templates/Bad/MissingRef", {"\"Root\"", "key 'target'", "no object at path \"Nowhere/Else\""}},
      {"Templates/Bad/WrongRefType", {"key 'box'", "has no component of the field's type"}},
      {"Templates/Bad/Syntax", {"Syntax.prefab.json", "line 3"}},
      {"Templates/Bad/SelfNesting", {"nests itself"}},
      {"Templates/Bad/MissingNested", {"\"Root/Slot/GameObject\"", "Templates/NotThere"}},
  };
  Log::SetStderrEnabled(false);
  for (const auto& c : cases) {
    LogCapture capture;
    EXPECT_EQ(Assets::Load<Template>(c.path), nullptr) << c.path;
    // The messages are joined, so the expected pieces may be spread over several log entries, but
    // each piece has to appear somewhere.
    std::string all;
    for (auto& e : capture.Entries()) all += e.message + "\n";
    for (const char* e : c.expected) EXPECT_NE(all.find(e), std::string::npos) << c.path << ": " << all;
  }
  Log::SetStderrEnabled(true);
  EXPECT_EQ(scene.ObjectCount(), 0u);  // checking never touches the game's scene
}

// Nesting without a limit recursed the loader off the stack (10,000 objects under ASan, 100,000
// in an optimised build).
TEST_F(TemplateTest, NestingDeeperThanTheLimitsIsRefused) {
  // Wraps an empty object in the given number of parents. A depth of 2 gives
  // {"name":"N","children":[{"name":"N","children":[{}]}]}, which is three objects deep.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name":"N","children":[)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
  };
  std::string error;
  // Depth 40 makes 41 nested objects, within the limit of 64, and 100 goes past it. The text of
  // depth 100,000 is stopped with a different message, so another depth check catches it.
  EXPECT_TRUE(Template::Parse(nested(40), "Deep40", error)) << error;
  EXPECT_FALSE(Template::Parse(nested(100), "Deep100", error));
  EXPECT_NE(error.find("objects nest deeper than 64"), std::string::npos) << error;
  EXPECT_FALSE(Template::Parse(nested(100000), "Deep100000", error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

  // A chain of templates each nesting the next.
  std::string root = ::testing::TempDir() + "/jetflight-template-chain-" + std::to_string(::getpid());
  // The process id in the folder name keeps test runs going on at the same time from sharing
  // files.
  std::filesystem::create_directories(root + "/Chain");
  // T0 to T29 each nest the template with the next number, and T30 ends the chain with an empty
  // object.
  for (int i = 0; i < 30; ++i)
    std::ofstream(root + "/Chain/T" + std::to_string(i) + ".prefab.json")
        << R"({"children":[{"template":"Chain/T)" << i + 1 << R"("}]})";
  std::ofstream(root + "/Chain/T30.prefab.json") << "{}";
  Assets::SetRoot(root);
  Log::SetStderrEnabled(false);
  LogCapture capture;
  // T20 reaches T30 in ten steps, within the limit of 16. T0 would need thirty. Even if T20 is
  // already cached, it is twenty steps away from T0, so the limit is reached first.
  EXPECT_TRUE(Assets::Load<Template>("Chain/T20"));
  EXPECT_FALSE(Assets::Load<Template>("Chain/T0"));
  Log::SetStderrEnabled(true);
  EXPECT_TRUE(capture.Contains(LogType::Error, "templates nest deeper than 16"));
  std::filesystem::remove_all(root);
}

// The system refuses names above 255 bytes; such a name (from a table or a stored A/B group)
// reads as a missing asset instead of throwing out of the loader.
TEST_F(TemplateTest, ANameTooLongForTheSystemIsAMissingAsset) {
  const std::string longName = "Templates/" + std::string(300, 'x');
  Log::SetStderrEnabled(false);
  // The same name is tried through each way in: the existence check, the quiet load, the normal
  // load and a nested template. Only the last reports through the error string.
  EXPECT_FALSE(Assets::Exists(longName));
  EXPECT_EQ(Assets::TryLoad<TextAsset>(longName), nullptr);
  EXPECT_EQ(Assets::Load<Template>(longName), nullptr);
  std::string error;
  EXPECT_FALSE(Template::Parse(R"({"children":[{"template":")" + longName + R"("}]})", "Long", error));
  Log::SetStderrEnabled(true);
  EXPECT_NE(error.find("cannot load nested template"), std::string::npos) << error;
}

TEST_F(TemplateTest, AsyncLoadsCompleteOnALaterFrameAndUnusedAssetsAreReleased) {
  auto request = Assets::LoadAsync<TextAsset>("Greeting");
  // The request must not be complete in the frame that made it, so callers have to wait for a
  // later one.
  EXPECT_FALSE(request->IsDone());
  RunFrames(1);
  ASSERT_TRUE(request->IsDone());
  auto text = std::dynamic_pointer_cast<TextAsset>(request->GetAsset());
  ASSERT_TRUE(text);
  EXPECT_NE(text->Text().find("こんにちは"), std::string::npos);

  auto gate = Assets::Load<Template>("Templates/Gate");
  // The request and the text pointer both keep the greeting alive, so both are dropped before
  // unloading. The gate is still held and must survive.
  request.reset();
  text.reset();
  auto unload = Assets::UnloadUnusedAssets();
  RunFrames(1);
  // Unloading takes two frames: it is still pending after the first and done after the second.
  EXPECT_FALSE(unload->IsDone());
  RunFrames(1);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(Assets::CachedCount(), 1u);  // the template still held here
  // Getting the same pointer again shows that the template came from the cache and was not parsed
  // a second time.
  EXPECT_EQ(Assets::Load<Template>("Templates/Gate"), gate);
}

TEST_F(TemplateTest, ResourcePathsStayInsideTheRoot) {
  for (const char* bad : {"../secret", "/etc/passwd", "Levels/../../x", "a//b", "a\\b", ""})
    EXPECT_FALSE(Assets::IsSafePath(bad)) << bad;
  EXPECT_TRUE(Assets::IsSafePath("Levels/Level0"));
  Log::SetStderrEnabled(false);
  // Greeting loads under its plain name in the test above. Here it is refused because the path
  // climbs out of the root first.
  EXPECT_EQ(Assets::Load<TextAsset>("../assets/Greeting"), nullptr);
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace engine
