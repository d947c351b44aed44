#pragma once
// The built-in window resource instantiated on a fresh player and event bus, with every user
// event that the window sends recorded by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "Scripts/AOT/PatchLogic/PatchWindow.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/events/EventBus.h"
#include "platform/ui/Snapshot.h"
#include "tests/support/PlayerFixture.h"

namespace patchwindowtest {

using platform::engine::GameObject;

class PatchWindowFixture : public platform::engine::testing::PlayerFixture {
protected:
    platform::services::Settings ContextSettings() override {
        auto settings = PlayerFixture::ContextSettings();
        settings.services.events = true;
        return settings;
    }
    void SetUp() override {
        PlayerFixture::SetUp();
        PatchWindow::Register();
        platform::engine::Resources::SetFolder(AOT_SOURCE_DIR "/resources");
        Record<UserEventDefine::UserTryGetRemoteVersion>("UserTryGetRemoteVersion");
        Record<UserEventDefine::UserTryInitialize>("UserTryInitialize");
        Record<UserEventDefine::UserBeginDownloadWebFiles>("UserBeginDownloadWebFiles");
        Record<UserEventDefine::UserTryUpdatePackageVersion>("UserTryUpdatePackageVersion");
        Record<UserEventDefine::UserTryUpdatePatchManifest>("UserTryUpdatePatchManifest");
        Record<UserEventDefine::UserTryDownloadWebFiles>("UserTryDownloadWebFiles");
    }
    void TearDown() override {
        _group.RemoveAllListener();
        PlayerFixture::TearDown();
    }

    // The shipped resource, instantiated without a parent as the load sequence does.
    GameObject* OpenWindow() {
        auto resource = platform::engine::Resources::LoadTemplate("PatchWindow");
        if (!resource) ADD_FAILURE() << "the built-in resource \"PatchWindow\" cannot be loaded";
        return resource ? platform::engine::Instantiate(resource) : nullptr;
    }
    GameObject* OpenWindow(const std::string& json) {
        return platform::engine::Instantiate(platform::engine::Template::Parse(json, "test window"));
    }

    static std::vector<platform::ui::BoxView> ShownBoxes() {
        return platform::ui::Capture(PatchWindow::UiLayout()).boxes;
    }
    static std::optional<std::string> Status() { return platform::ui::Capture(PatchWindow::UiLayout()).status; }
    // Every box object made so far, shown or not, in sibling order.
    static std::vector<GameObject*> BoxObjects(GameObject* window) {
        std::vector<GameObject*> boxes;
        for (auto* child : window->children())
            if (child->name() == "MessageBox(Clone)") boxes.push_back(child);
        return boxes;
    }

    std::vector<std::string> userEvents;

private:
    template <class E>
    void Record(const char* name) {
        _group.AddListener<E>([this, name](const platform::events::EventMessage&) { userEvents.push_back(name); });
    }
    platform::events::EventGroup _group;
};

}  // namespace patchwindowtest
