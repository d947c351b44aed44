#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Revision.h"
#include "tests/support/UiFixture.h"

namespace uitest {
namespace {

using platform::ui::Button;
using platform::ui::Slider;
using platform::ui::Text;
using ::testing::ElementsAre;

using WidgetTest = UiFixture;

TEST_F(WidgetTest, TemplatesNameTheWidgetsByStableTypeNames) {
    EXPECT_TRUE(platform::engine::ComponentRegistry::Contains("Text"));
    EXPECT_TRUE(platform::engine::ComponentRegistry::Contains("Slider"));
    EXPECT_TRUE(platform::engine::ComponentRegistry::Contains("Button"));

    auto* dialog = OpenDialog();
    EXPECT_EQ(TextAt(dialog, "status")->text(), "ready");
    EXPECT_EQ(TextAt(dialog, "status")->TypeName(), "Text");
    EXPECT_FLOAT_EQ(dialog->Find("bar")->GetComponent<Slider>()->value(), 0.0f);
    EXPECT_TRUE(dialog->Find("Box/ok")->GetComponent<Button>()->interactable());
    EXPECT_TRUE(console.Entries().empty());
}

TEST_F(WidgetTest, OnlyRealChangesCount) {
    auto* text = GameObject::Create("t")->AddComponent<Text>();
    auto* slider = GameObject::Create("s")->AddComponent<Slider>();
    auto before = platform::ui::Revision();

    text->SetText("a");
    text->SetText("a");
    EXPECT_EQ(text->revision(), 1u);
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    EXPECT_EQ(platform::ui::Revision(), before + 2);
}

TEST_F(WidgetTest, TheSliderStaysWithinZeroAndOne) {
    auto* slider = GameObject::Create("s")->AddComponent<Slider>();
    struct Case {
        float in, out;
    };
    for (auto [in, out] : std::vector<Case>{{0.25f, 0.25f},
                                            {-1.0f, 0.0f},
                                            {7.0f, 1.0f},
                                            {std::numeric_limits<float>::infinity(), 1.0f},
                                            {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        slider->SetValue(0.5f);
        slider->SetValue(in);
        EXPECT_EQ(slider->value(), out) << in;
    }
}

TEST_F(WidgetTest, AClickRunsTheListenersInOrderOnlyWhenTheButtonCanBePressed) {
    auto* object = GameObject::Create("b");
    auto* button = object->AddComponent<Button>();
    std::vector<int> calls;
    button->onClick.AddListener([&] { calls.push_back(1); });
    auto second = button->onClick.AddListener([&] {
        calls.push_back(2);
        // Added while clicking: runs from the next click on.
        button->onClick.AddListener([&] { calls.push_back(3); });
    });

    EXPECT_TRUE(button->Click());
    EXPECT_THAT(calls, ElementsAre(1, 2));
    EXPECT_TRUE(button->onClick.RemoveListener(second));
    EXPECT_FALSE(button->onClick.RemoveListener(second));

    calls.clear();
    EXPECT_TRUE(button->Click());
    EXPECT_THAT(calls, ElementsAre(1, 3));

    calls.clear();
    object->SetActive(false);
    EXPECT_FALSE(button->Click());
    object->SetActive(true);
    button->SetInteractable(false);
    EXPECT_FALSE(button->Click());
    EXPECT_TRUE(calls.empty());
}

TEST_F(WidgetTest, AListenerMayHideItsOwnButton) {
    auto* object = GameObject::Create("b");
    auto* button = object->AddComponent<Button>();
    int later = 0;
    button->onClick.AddListener([&] { object->SetActive(false); });
    button->onClick.AddListener([&] { ++later; });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(later, 1);  // the click that began still reaches every listener
    EXPECT_FALSE(button->Click());
}

TEST_F(WidgetTest, AClonedBoxKeepsItsTextsButNotTheRunTimeListeners) {
    auto* dialog = OpenDialog();
    auto* original = dialog->Find("Box");
    TextAt(original, "body")->SetText("hello");
    int pressed = 0;
    original->Find("ok")->GetComponent<Button>()->onClick.AddListener([&] { ++pressed; });
    original->Find("ok")->GetComponent<Button>()->SetInteractable(false);

    auto* clone = platform::engine::Instantiate(original, dialog);
    clone->SetActive(true);
    EXPECT_EQ(TextAt(clone, "body")->text(), "hello");
    EXPECT_EQ(TextAt(clone, "ok/label")->text(), "OK");
    auto* button = clone->Find("ok")->GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(button->onClick.Count(), 0u);
    button->SetInteractable(true);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(pressed, 0);
}

}  // namespace
}  // namespace uitest
