/*
 * Checks the scene's life cycle: the order of component callbacks, when destruction and activation
 * take effect, and how objects are looked up. Probe components write each callback into one
 * journal that the fixture owns, so a test can compare the order across several components as a
 * single list. Creating, activating and destroying objects can add entries immediately, while
 * start and the fixed, update and late passes come from RunFrames. Tests about deferred
 * destruction call EndOfFrame directly, so no pass runs in between.
 */
#include "support/SceneFixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::SceneFixture;

// Records its callbacks into a shared journal.
class Probe : public Component {
 public:
  // The journal is borrowed and must outlive the component, since even OnDestroy writes to it. The
  // id tells several probes apart in one journal.
  explicit Probe(std::vector<std::string>* journal, std::string id = "p") : journal_(journal), id_(std::move(id)) {}
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void FixedUpdate() override { Note("fixed"); }
  void LateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }
  Ref<GameObject> seenInAwake;

 private:
  // Entries read as id, colon, callback, for example "c:disable"; the tests match these strings
  // exactly.
  void Note(const char* what) { journal_->push_back(id_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string id_;
};

class SceneTest : public SceneFixture {
 protected:
  std::vector<std::string> j;
};

TEST_F(SceneTest, CallbacksRunInFrameOrderWithStartBeforeTheFirstStep) {
  scene.CreateObject("a")->AddComponent<Probe>(&j);
  RunFrames(1);
  // The first two entries come from AddComponent, the other four from the frame.
  EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:fixed", "p:update", "p:late"}));
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = scene.CreateObject("child", parent->transform());
  auto* probe = child->AddComponent<Probe>(&j);
  Ref<GameObject> childRef(child);
  Ref<Probe> probeRef(probe);
  // Only the parent is destroyed; the child and its probe must go with it.
  scene.Destroy(parent);
  // Still there for the rest of the frame: found, counted, answering.
  EXPECT_TRUE(childRef);
  EXPECT_EQ(parent->transform()->ChildCount(), 1);
  EXPECT_EQ(scene.Find("parent/child"), child);
  EXPECT_TRUE(parent->DestroyPending());
  // This is where the marked objects are really removed. The raw parent and child pointers must
  // not be used after it; the Refs can still be asked.
  scene.EndOfFrame();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(scene.Find("parent"), nullptr);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  EXPECT_EQ(j.back(), "p:destroy");
}

TEST_F(SceneTest, DestroyingAComponentKeepsItsObject) {
  GameObject* o = scene.CreateObject("o");
  Ref<Probe> p(o->AddComponent<Probe>(&j));
  scene.Destroy(p.Get());
  // A component marked for destruction is still found until the frame ends.
  EXPECT_NE(o->GetComponent<Probe>(), nullptr);
  scene.EndOfFrame();
  EXPECT_FALSE(p);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

// Destroys another object immediately and creates a new one while the pass runs.
class Meddler : public Component {
 public:
  Ref<GameObject> victim;
  int updates = 0;
  void Update() override {
    ++updates;
    // The immediate form does not wait for the end of the frame, so the victim loses its turn in
    // the running pass. The Ref then reads null, which keeps later updates from destroying it
    // again.
    if (victim) DestroyImmediate(victim.Get());
    // Every Meddler spawns another on each update, so their number doubles per frame. Spawned ones
    // have no victim.
    scene()->CreateObject("spawned")->AddComponent<Meddler>();
  }
};

TEST_F(SceneTest, ChangingTheSceneDuringAPassIsSafe) {
  auto* m = scene.CreateObject("m")->AddComponent<Meddler>();
  GameObject* victim = scene.CreateObject("victim");
  victim->AddComponent<Probe>(&j);
  // The Meddler was created before the victim and so updates first; in the other order the probe
  // would already have logged its update.
  m->victim = victim;
  RunFrames(1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:update"), 0);  // destroyed before its turn
  EXPECT_EQ(m->updates, 1);
  // The component made during the pass first updates in the next frame.
  auto spawned = scene.Find("spawned")->GetComponent<Meddler>();
  EXPECT_EQ(spawned->updates, 0);
  RunFrames(1);
  EXPECT_EQ(spawned->updates, 1);
}

// Overrides Start and one pass only: the scene stops visiting it in the other two.
class LateOnly : public Component {
 public:
  explicit LateOnly(std::vector<std::string>* journal) : journal_(journal) {}
  void Start() override { journal_->push_back("l:start"); }
  void LateUpdate() override { journal_->push_back("l:late"); }

 private:
  std::vector<std::string>* journal_;
};

// Takes part in no pass at all, so its Start must not depend on the component being visited by
// one.
class StartOnly : public Component {
 public:
  explicit StartOnly(std::vector<std::string>* journal) : journal_(journal) {}
  void Start() override { journal_->push_back("s:start"); }

 private:
  std::vector<std::string>* journal_;
};

TEST_F(SceneTest, ComponentsWithoutAPassKeepTheirStartAndOthersTheirTurn) {
  GameObject* a = scene.CreateObject("a");
  a->AddComponent<Probe>(&j, "a");
  scene.CreateObject("s")->AddComponent<StartOnly>(&j);
  scene.CreateObject("l")->AddComponent<LateOnly>(&j);
  scene.CreateObject("b")->AddComponent<Probe>(&j, "b");
  // Start runs in creation order together with the first fixed pass: a component starts, takes its
  // fixed step if it has one, and then the next one starts. That is why "a:fixed" comes before
  // "s:start". The second frame holds no starts.
  RunFrames(2);
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable",                 // created
                                         "a:start", "a:fixed", "s:start", "l:start", "b:start", "b:fixed",  // frame 1
                                         "a:update", "b:update", "a:late", "l:late", "b:late",          //
                                         "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "l:late", "b:late"}));
  // Changes after the passes have been worked out: one that joins, one that goes, one disabled.
  j.clear();
  scene.CreateObject("c")->AddComponent<Probe>(&j, "c");
  // Immediate destruction logs disable and destroy here, before the frame begins.
  scene.DestroyImmediate(a);
  // LateOnly does not record being disabled, so the only trace is that "l:late" is missing from
  // the next frame.
  scene.Find("l")->GetComponent<LateOnly>()->SetEnabled(false);
  RunFrames(1);
  // The new probe comes after b in creation order, so b takes its fixed step before c starts.
  EXPECT_EQ(j, (std::vector<std::string>{"c:awake", "c:enable", "a:disable", "a:destroy", "b:fixed", "c:start",
                                         "c:fixed", "b:update", "c:update", "b:late", "c:late"}));
}

TEST_F(SceneTest, ActivationCascadesThroughTheHierarchy) {
  GameObject* root = scene.CreateObject("root");
  GameObject* child = scene.CreateObject("child", root->transform());
  child->AddComponent<Probe>(&j, "c");
  // Only the root's own flag changes. The child keeps its own flag set but counts as inactive
  // because an ancestor is, and its component is told so at once.
  root->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(j.back(), "c:disable");
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  // The search skips inactive objects unless the argument asks for them.
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
  RunFrames(1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "c:update"), 0);
  root->SetActive(true);
  EXPECT_EQ(j.back(), "c:enable");
}

TEST_F(SceneTest, InactiveObjectsWakeOnlyWhenActivated) {
  GameObject* o = scene.CreateObject("o");
  o->SetActive(false);
  // Adding a component to an inactive object calls nothing; awake and enable both wait for
  // activation.
  o->AddComponent<Probe>(&j);
  EXPECT_TRUE(j.empty());
  o->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));
}

TEST_F(SceneTest, ConstructionDefersAwakeUntilEverythingIsSet) {
  // Until EndConstruction, added components stay silent, so a can be given its reference to b
  // before either wakes. Afterwards each gets awake and enable as a pair, in creation order.
  scene.BeginConstruction();
  auto* a = scene.CreateObject("a")->AddComponent<Probe>(&j, "a");
  auto* b = scene.CreateObject("b")->AddComponent<Probe>(&j, "b");
  a->seenInAwake = b->gameObject();
  EXPECT_TRUE(j.empty());
  scene.EndConstruction();
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
}

class Early : public Probe {
 public:
  using Probe::Probe;
  // Lower than the order a plain Probe has, so this one goes first in a pass.
  int ExecutionOrder() const override { return -10; }
};

TEST_F(SceneTest, ExecutionOrderRunsLowerValuesFirst) {
  // The late one is created first, so creation order alone would give the opposite result.
  scene.CreateObject("late")->AddComponent<Probe>(&j, "late");
  scene.CreateObject("early")->AddComponent<Early>(&j, "early");
  RunFrames(1);
  std::vector<std::string> updates;
  // Only updates are compared, because awake and enable are logged on creation and follow that
  // order instead.
  for (auto& e : j)
    if (e.ends_with(":update")) updates.push_back(e);
  EXPECT_EQ(updates, (std::vector<std::string>{"early:update", "late:update"}));
}

TEST_F(SceneTest, LookupsByTypeTagAndPath) {
  GameObject* root = scene.CreateObject("Player");
  GameObject* chest = scene.CreateObject("Chest", root->transform());
  GameObject* arm = scene.CreateObject("Arm", chest->transform());
  auto* probe = arm->AddComponent<Probe>(&j);
  // The tag equals the root's name on purpose: the tag lookup must return the arm, not the object
  // called Player.
  arm->SetTag("Player");
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), probe);
  EXPECT_EQ(arm->GetComponentInParent<Transform>(), arm->transform());
  // The upward search begins at the component's own object, so a probe finds itself.
  EXPECT_EQ(probe->GetComponentInParent<Probe>(), probe);
  // The path is relative to this transform and leaves out its own name, while a scene lookup
  // starts with the root's name.
  EXPECT_EQ(root->transform()->Find("Chest/Arm"), arm->transform());
  EXPECT_EQ(root->transform()->Find("Chest/Leg"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Player"), arm);
  EXPECT_EQ(scene.FindObjectOfType<Probe>(), probe);
  // The root's own transform counts too: Player, Chest and Arm make three.
  EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 3u);
}

}  // namespace
}  // namespace engine
