#include <gtest/gtest.h>

#include "Scripts/AOT/Behaviour/ApplicationQuit.h"
#include "Scripts/AOT/ComponentTypes.h"
#include "Scripts/AOT/CppPlugin.h"
#include "Scripts/AOT/NativeHelper.h"
#include "platform/console/Console.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Player.h"
#include "platform/engine/Scene.h"
#include "platform/services/Context.h"

using platform::console::ConsoleCapture;

using namespace platform::engine;

class LauncherComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAotComponentTypes(); }
    ConsoleCapture console;
    platform::services::Context context;
};

TEST_F(LauncherComponentsTest, TheTypesAreRegisteredUnderTheirClassNames) {
    RegisterAotComponentTypes();  // again: the first registration stays
    for (const char* name : {"ApplicationQuit", "NativeHelper", "CppPlugin"}) {
        auto c = ComponentRegistry::Create(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->TypeName(), name);
    }
    EXPECT_FALSE(ComponentRegistry::Register<CppPlugin>("CppPlugin"));
}

TEST_F(LauncherComponentsTest, ApplicationQuitKeepsItsObjectAcrossSceneLoads) {
    auto prefab = Template::Parse(R"({"name": "Keeper", "children": [
        {"name": "quit", "components": [{"type": "ApplicationQuit"}]}]})");
    Instantiate(prefab);
    GameObject::Create("plain")->AddComponent<NativeHelper>()->UntiyToNative("{}");
    Scene::Load();
    ASSERT_EQ(Scene::Roots().size(), 1u);
    EXPECT_EQ(Scene::Roots()[0]->name(), "Keeper(Clone)");
    EXPECT_TRUE(console.Entries().empty());
}
