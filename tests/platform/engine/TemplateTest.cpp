/*
 * Checks the way from JSON text to live objects: Template::Parse reads the text, Instantiate
 * builds a tree from the result, and Resources::LoadTemplate does the reading for files in a
 * folder. Problems show up in two ways. A text of the wrong shape makes Parse throw a
 * FormatException that names the place, while an unknown component type, a value of the wrong kind
 * or a path that leads nowhere leaves a console message and the rest of the tree is still built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TestComponents.h"

using platform::console::LogLevel;

namespace platform::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Label;
using testing::Panel;

// Paths in the fields start at the object that carries the component, so the Panel on the root
// reaches the label through MessageBox/btn_ok/Text. The null member covers a field without a
// value, which must not cause a console entry.
constexpr const char* kWindow = R"({
  "name": "PatchWindow",
  "size": [1280, 1024],
  "components": [
    {"type": "Test.Panel", "fields": {
      "box": {"object": "MessageBox"},
      "title": {"component": "MessageBox/btn_ok/Text", "type": "Test.Label"},
      "scale": 1.5,
      "visible": true,
      "unused": null}}
  ],
  "children": [
    {"name": "MessageBox", "active": false, "children": [
      {"name": "txt_content", "components": [{"type": "Test.Label", "fields": {"text": "content"}}]},
      {"name": "btn_ok", "children": [
        {"name": "Text", "components": [{"type": "Test.Label", "fields": {"text": "确认"}}]}]}]}
  ]
})";

class TemplateTest : public testing::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        testing::RegisterTestComponents();
    }
};

TEST_F(TemplateTest, InstantiateBuildsTheTreeAndBindsFieldsBeforeAwake) {
    auto window = Template::Parse(kWindow, "PatchWindow");
    auto* root = Instantiate(window);
    EXPECT_EQ(root->name(), "PatchWindow(Clone)");
    EXPECT_EQ(root->rectSize(), (RectSize{1280, 1024}));
    EXPECT_FALSE(root->Find("MessageBox")->activeSelf());

    auto* panel = root->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->box, root->Find("MessageBox"));
    EXPECT_EQ(panel->title, root->Find("MessageBox/btn_ok/Text")->GetComponent<Label>());
    // The text belongs to a label three levels below the Panel. Panel can have seen it in Awake
    // only if the descendants were built and their fields filled in beforehand.
    EXPECT_EQ(panel->titleAtAwake, "确认");
    EXPECT_DOUBLE_EQ(panel->scale, 1.5);
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(console.Entries().empty());

    // Two instances do not share anything.
    auto* second = Instantiate(*window, root);
    // The second window is built inside the first, so the check after it also shows that its paths
    // are resolved from its own root.
    EXPECT_EQ(second->parent(), root);
    EXPECT_NE(second->GetComponent<Panel>()->box, panel->box);
}

TEST_F(TemplateTest, AMissingOrUnresolvedBindingReadsAsNull) {
    // The template does not mention box at all and gives title a path that matches nothing. Both
    // end as null and Panel complains about both, but only the failed path earns a warning from
    // the binding.
    auto broken = Template::Parse(R"({"name": "W", "components": [
        {"type": "Test.Panel", "fields": {"title": {"component": "nowhere"}}}]})");
    auto* root = Instantiate(broken);
    auto* panel = root->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->box, nullptr);
    EXPECT_EQ(panel->title, nullptr);
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre("Panel has no box", "Panel has no title"));
    EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("no matching component at \"nowhere\"")));
}

TEST_F(TemplateTest, AValueOfTheWrongKindReadsAsAbsentWithAWarning) {
    // Parse accepts the number; the mismatch shows up when the label's text is filled in, which
    // then stays empty.
    auto t = Template::Parse(R"({"components": [{"type": "Test.Label", "fields": {"text": 3}}]})");
    auto* root = Instantiate(t);
    EXPECT_EQ(root->GetComponent<Label>()->text, "");
    EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("\"text\" of Test.Label")));
}

TEST_F(TemplateTest, UnknownComponentTypesAreLoggedAndSkipped) {
    auto t =
        Template::Parse(R"({"name": "Prefab", "components": [{"type": "Game.NotLoadedYet"}, {"type": "Test.Label"}]})",
                        "HotUpdatePrefab");
    auto* root = Instantiate(t);
    // The unknown type is listed first, so one component proves that building went on after it.
    EXPECT_EQ(root->components().size(), 1u);
    // The message names the type, the object and the name handed to Parse, which here differs from
    // the object's own.
    EXPECT_THAT(console.Messages(LogLevel::Error),
                ElementsAre("Unknown component type \"Game.NotLoadedYet\" on \"Prefab\" in HotUpdatePrefab"));
}

TEST_F(TemplateTest, TextsThatAreNotTemplatesAreFormatErrorsSayingWhere) {
    // Pairs a bad text with a part of the message it must cause. Places are written as a path from
    // root with indexes from 0, so a bad name in the first child of the first child is
    // root.children[0].children[0].name.
    struct Case {
        const char* json;
        const char* where;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"[1]", "root: an object must be a JSON object"},
        {R"({"name": 1})", "root.name: must be a text"},
        {R"({"nmae": "x"})", "root: unknown member \"nmae\""},
        {R"({"size": [1]})", "root.size: must be [width, height]"},
        {R"({"active": "yes"})", "root.active"},
        {R"({"components": [{"fields": {}}]})", "root.components[0]: a component needs a \"type\""},
        {R"({"components": [{"type": "T", "fields": {"f": [1]}}]})", "root.components[0].fields.f"},
        {R"({"components": [{"type": "T", "fields": {"f": {"object": "a", "x": 1}}}]})", "fields.f"},
        {R"({"children": [{"children": [{"name": 2}]}]})", "root.children[0].children[0].name"},
        {R"({"name": "a"} trailing)", "not valid JSON"},
    };
    for (auto& c : cases) {
        try {
            Template::Parse(c.json, "W");
            // Reached only when Parse did not throw; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.json;
        } catch (const platform::FormatException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.where)) << c.json;
            EXPECT_THAT(e.what(), ::testing::StartsWith("W: ")) << c.json;
        }
    }
}

TEST_F(TemplateTest, NestingIsLimited) {
    std::string deep;
    // Each round adds one object inside the children of the previous one. The finished text is
    // well-formed JSON, so its depth is the reason to refuse it.
    for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    EXPECT_THROW(Template::Parse(deep), platform::FormatException);
    // Nesting in a field's value, deeper than the stack would hold if the reader recursed.
    const std::string deepValue = R"({"components":[{"type":"T","fields":{"f":)" + std::string(1'000'000, '[');
    // This text breaks off after a million opening brackets; it has to end in an exception, not in
    // an exhausted stack.
    EXPECT_THROW(Template::Parse(deepValue), platform::FormatException);
    // Here the brackets are closed again, so a missing end cannot be what stops the reader.
    const std::string closed = R"({"components":[{"type":"T","fields":{"f":)" + std::string(1'000'000, '[') +
                               std::string(1'000'000, ']') + "}}]}";
    EXPECT_THROW(Template::Parse(closed), platform::FormatException);
}

TEST_F(TemplateTest, BuiltInResourcesLoadAsTemplates) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "UI");
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before it is loaded.
    std::ofstream(folder / "UI" / "PatchWindow.json") << kWindow;
    std::ofstream(folder / "Broken.json") << "{";
    // The folder is a static setting shared with other tests, so it is put back at the end.
    auto previous = Resources::Folder();
    Resources::SetFolder(folder);

    auto window = Resources::LoadTemplate("UI/PatchWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name(), "PatchWindow");
    // A missing file gives null silently, whereas a broken one gives null and an error.
    EXPECT_EQ(Resources::LoadTemplate("Missing"), nullptr);
    EXPECT_TRUE(console.Entries().empty());
    EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre(HasSubstr("Broken: not valid JSON")));

    Resources::SetFolder(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::engine
