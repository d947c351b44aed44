/*
 * Checks the tree of game objects and their components: lookup by path and type, cloning, sibling
 * order, messages, destruction and scene loads. Several tests start from the tree built by
 * MakeWindow, whose Panel points at an object and a component inside the same tree, so that a
 * clone can be checked for references of its own. Destruction is observed through Ref, which turns
 * false once its object is destroyed, and through counters that outlive the components. Checks on
 * Scene::Roots compare the whole list, so they need a scene that is empty when the test begins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TestComponents.h"

using platform::console::LogLevel;

namespace platform::engine {
namespace {

using ::testing::ElementsAre;
using testing::Label;
using testing::Panel;

class SceneObjectTest : public testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        testing::RegisterTestComponents();
    }

    // window / box / {txt_content: Label, btn_ok / Text: Label}, with a Panel on window.
    GameObject* MakeWindow() {
        auto* window = GameObject::Create("window");
        auto* box = GameObject::Create("box", window);
        box->SetRectSize(300, 200);
        GameObject::Create("txt_content", box)->AddComponent<Label>()->text = "content";
        auto* button = GameObject::Create("btn_ok", box);
        GameObject::Create("Text", button)->AddComponent<Label>()->text = "OK";
        auto* panel = window->AddComponent<Panel>();
        // These two pointers, one to an object and one to a component, are what cloning has to
        // redirect.
        panel->box = box;
        panel->title = box->Find("btn_ok/Text")->GetComponent<Label>();
        return window;
    }

    // Keeps the order of the list, so comparisons check sibling order as well as names.
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> names;
        for (auto* o : objects) names.push_back(o->name());
        return names;
    }
};

TEST_F(SceneObjectTest, FindsChildrenByPath) {
    auto* window = MakeWindow();
    // An empty path means the object itself.
    EXPECT_EQ(window->Find(""), window);
    EXPECT_EQ(window->Find("box/btn_ok/Text")->GetComponent<Label>()->text, "OK");
    // A trailing slash is ignored.
    EXPECT_EQ(window->Find("box/btn_ok/")->name(), "btn_ok");
    window->Find("box")->SetActive(false);
    EXPECT_NE(window->Find("box/txt_content"), nullptr) << "inactive children are found too";
    // Four ways to miss: a grandchild named without its parent, an absent name, a step below a
    // leaf, and a name in the wrong case.
    for (const char* missing : {"btn_ok", "box/none", "box/txt_content/deeper", "Box"})
        EXPECT_EQ(window->Find(missing), nullptr) << missing;
    EXPECT_EQ(Scene::Find("window"), window);
    EXPECT_EQ(Scene::Find("box"), nullptr) << "Scene::Find sees active objects only";
    EXPECT_EQ(Scene::Find("window/box"), nullptr);
}

TEST_F(SceneObjectTest, ComponentsAreFoundByTypeAndByTypeName) {
    auto* window = MakeWindow();
    auto* label = window->Find("box/txt_content")->GetComponent<Label>();
    EXPECT_EQ(label->TypeName(), "Test.Label");
    EXPECT_EQ(window->Find("box/txt_content")->GetComponent("Test.Label"), label);
    // The lookup stays on the object itself; window carries a Panel, while the labels sit further
    // down.
    EXPECT_EQ(window->GetComponent("Test.Label"), nullptr);
    // There are two labels below window; the one under txt_content, the first child of box, is
    // returned.
    EXPECT_EQ(window->GetComponentInChildren<Label>(), label);
    EXPECT_EQ(window->GetComponents<Panel>().size(), 1u);
}

TEST_F(SceneObjectTest, InstantiateClonesTheWholeTreeBesideTheGivenParent) {
    auto* window = MakeWindow();
    auto* box = window->Find("box");
    // Switched off first, so that the clone shows whether the active flag is copied.
    box->SetActive(false);
    auto* clone = Instantiate(box, box->parent());

    EXPECT_EQ(clone->name(), "box(Clone)");
    EXPECT_EQ(clone->parent(), window);
    // The original box has index 0, and the clone is added behind it.
    EXPECT_EQ(clone->GetSiblingIndex(), 1u);
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_EQ(clone->rectSize(), (RectSize{300, 200}));
    auto* content = clone->Find("txt_content")->GetComponent<Label>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text, "content");
    // Holds although the root of the clone is inactive.
    EXPECT_TRUE(content->awoken);
    EXPECT_NE(content, box->Find("txt_content")->GetComponent<Label>());
    content->text = "changed";
    EXPECT_EQ(box->Find("txt_content")->GetComponent<Label>()->text, "content");

    // References inside the cloned tree point into the clone, others stay.
    auto* windowClone = Instantiate(*window);
    auto* panel = windowClone->GetComponent<Panel>();
    // Copying the pointer as it stands would leave both windows sharing the original box.
    EXPECT_EQ(panel->box, windowClone->Find("box"));
    EXPECT_EQ(panel->title, windowClone->Find("box/btn_ok/Text")->GetComponent<Label>());
    EXPECT_EQ(windowClone->parent(), nullptr);
    EXPECT_THAT(Names(Scene::Roots()), ElementsAre("window", "window(Clone)"));
}

TEST_F(SceneObjectTest, LastSiblingMovesToTheEndOfItsParentsChildren) {
    auto* parent = GameObject::Create("p");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, parent);
    parent->Find("a")->SetAsLastSibling();
    EXPECT_THAT(Names(parent->children()), ElementsAre("b", "c", "a"));
    parent->Find("a")->SetAsFirstSibling();
    EXPECT_THAT(Names(parent->children()), ElementsAre("a", "b", "c"));
    parent->Find("b")->SetParent(nullptr);
    EXPECT_THAT(Names(Scene::Roots()), ElementsAre("p", "b"));
    // c is still a child of p, so this move would close a loop in the tree.
    EXPECT_THROW(parent->SetParent(parent->Find("c")), platform::ArgumentException);
}

TEST_F(SceneObjectTest, SendMessageReachesEveryAnsweringComponentAndRequiresAReceiver) {
    auto* object = GameObject::Create("HotUpdatePrefab");
    auto* first = object->AddComponent<Label>();
    auto* second = object->AddComponent<Label>();
    object->AddComponent<Panel>();  // answers nothing
    // Drops whatever adding the components may have logged, so that the empty console below speaks
    // for SendMessage alone.
    console.Clear();
    EXPECT_TRUE(object->SendMessage("SetText", "{\"debug\":true}"));
    EXPECT_EQ(first->text, "{\"debug\":true}");
    EXPECT_EQ(second->text, "{\"debug\":true}");
    EXPECT_TRUE(console.Entries().empty());

    EXPECT_FALSE(object->SendMessage("AotToHotUpdate", "{}"));
    // The option silences the error but not the result: two unanswered sends return false, and one
    // message is logged.
    EXPECT_FALSE(object->SendMessage("AotToHotUpdate", "{}", SendMessageOptions::DontRequireReceiver));
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre("SendMessage AotToHotUpdate has no receiver!"));
}

// Destroys its victims and then its own object in the middle of an update pass. The victims are
// held as Ref, so one that is already gone reads as null and is passed over.
class DestroysOthers final : public Component {
public:
    void Update() override {
        ++updates;
        for (auto& victim : victims)
            if (auto* v = victim.Get()) Destroy(v);
        Destroy(gameObject());
    }
    void OnDestroy() override { ++*destroyed; }
    std::vector<Ref<GameObject>> victims;
    int updates = 0;
    int* destroyed = nullptr;
};

// Both pointers must be set before a frame runs or the object is destroyed, since the methods
// write through them directly. The counters belong to the test and can still be read once the
// component is gone.
class CountsUpdates final : public Component {
public:
    void Update() override { ++*updates; }
    void OnDestroy() override { ++*destroyed; }
    int* updates = nullptr;
    int* destroyed = nullptr;
};

TEST_F(SceneObjectTest, DestroyDuringUpdateIsSafeAndRunsOnDestroyOnce) {
    int destroyed = 0, updates = 0;
    // Created before the victims, so its Update comes first in the pass and theirs must be
    // skipped.
    auto* killer = GameObject::Create("killer")->AddComponent<DestroysOthers>();
    killer->destroyed = &destroyed;
    std::vector<Ref<GameObject>> victims;
    for (int i = 0; i < 3; ++i) {
        auto* v = GameObject::Create("victim");
        // The counting component sits on a child, so destroying the victim has to reach its
        // descendants.
        auto* c = GameObject::Create("child", v)->AddComponent<CountsUpdates>();
        c->updates = &updates;
        c->destroyed = &destroyed;
        victims.emplace_back(v);
        killer->victims.emplace_back(v);
    }
    Ref<DestroysOthers> ref(killer);
    Player::RunFrame();
    EXPECT_EQ(updates, 0) << "objects destroyed earlier in the pass get no Update";
    // Three children plus the killer itself.
    EXPECT_EQ(destroyed, 4);
    EXPECT_FALSE(ref);
    for (auto& v : victims) EXPECT_FALSE(v);
    EXPECT_TRUE(Scene::Roots().empty());
    // One more frame shows that OnDestroy is not run a second time.
    Player::RunFrame();
    EXPECT_EQ(destroyed, 4);
}

TEST_F(SceneObjectTest, ASceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    auto* kept = GameObject::Create("kept");
    auto* child = GameObject::Create("child", kept);
    DontDestroyOnLoad(child);  // marks its root
    Ref<GameObject> gone = GameObject::Create("gone");
    Scene::Load();
    EXPECT_THAT(Names(Scene::Roots()), ElementsAre("kept"));
    EXPECT_FALSE(gone);
    // Unlike Load, Clear also removes objects marked to survive.
    Scene::Clear();
    EXPECT_TRUE(Scene::Roots().empty());
}

TEST_F(SceneObjectTest, BadArgumentsAreClearErrors) {
    auto* object = GameObject::Create("o");
    // The cast gives the null a type, which selects the overload taking a pointer.
    EXPECT_THROW(Instantiate(static_cast<const GameObject*>(nullptr)), platform::ArgumentException);
    EXPECT_THROW(Instantiate(std::shared_ptr<const Template>()), platform::ArgumentException);
    EXPECT_THROW(object->AddComponent(nullptr), platform::ArgumentException);
    EXPECT_THROW(object->GetChild(0), platform::ArgumentOutOfRangeException);
    Destroy(object);
    Destroy(object);  // twice is harmless within the frame
    // No frame has run since Destroy, so the object can still be passed on, but it is already
    // refused.
    EXPECT_THROW(Instantiate(*object), platform::ArgumentException);
    EXPECT_THROW(object->AddComponent<Label>(), platform::InvalidOperationException);
    Destroy(nullptr);
}

}  // namespace
}  // namespace platform::engine
