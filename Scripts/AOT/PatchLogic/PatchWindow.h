#pragma once
// The patch window: the component of the built-in resource "PatchWindow". It shows the patch
// flow's status text, the download progress and one-button message boxes, and its buttons
// send the user events that move the patch flow on or back.
//
// Its four widgets are bound from the resource. A resource that lacks one of them, or whose
// message-box template lacks one of its named children, is reported on the console when the
// window is created; the window then leaves out what it cannot show (a message box that
// cannot be shown is written to the console instead), and never fails.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/events/EventBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Text.h"

class PatchWindow final : public platform::engine::Component {
public:
    // Set in the window resource.
    platform::engine::Ref<platform::engine::GameObject> messageBoxObj;  // message-box template, cloned per box
    platform::engine::Ref<platform::ui::Slider> slider;                 // download progress
    platform::engine::Ref<platform::ui::Text> tips;                     // status text
    platform::engine::Ref<platform::engine::GameObject> bgImage;        // background, sized before the first frame

    PatchWindow();

    // Registers "PatchWindow" and the UI widgets in the component registry (idempotent), so
    // that the built-in resource can be instantiated.
    static void Register();
    // Where a presenter finds this window's status, progress and boxes in the resource.
    static platform::ui::Layout UiLayout();

    void Bind(const platform::engine::TemplateFields& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CopyFrom(const platform::engine::Component& original, const platform::engine::CloneMap& map) override;

private:
    class MessageBox : public std::enable_shared_from_this<MessageBox> {
    public:
        void Create(platform::engine::GameObject* cloneObject);
        void Show(const std::string& content, const std::string& btnText, std::function<void()> clickOK);
        void Hide();
        bool ActiveSelf() const;
        // False once the box's object has been destroyed: it can be used no more.
        bool Usable() const { return _cloneObject.IsAlive(); }

    private:
        void OnClick();

        platform::engine::Ref<platform::engine::GameObject> _cloneObject;
        platform::engine::Ref<platform::ui::Text> _content;
        platform::engine::Ref<platform::ui::Button> _btnOK;
        platform::engine::Ref<platform::ui::Text> _btnText;
        std::function<void()> _clickOK;
    };

    void OnHandleEventMessage(const platform::events::EventMessage& message);
    void ShowMessageBox(const std::string& content, std::function<void()> ok, const std::string& btnText);
    void ScreenAspectRatio();
    // The named children of the message-box template that are missing or lack their widget.
    std::vector<std::string> MissingBoxParts() const;

    platform::events::EventGroup _eventGroup;
    // Shared: a box's button refers to its box weakly, so a click after the window is gone
    // does nothing.
    std::vector<std::shared_ptr<MessageBox>> _msgBoxList;
};
