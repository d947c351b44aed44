#include "Scripts/AOT/PatchLogic/PatchWindow.h"

#include <fmt/format.h>

#include <cmath>

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "platform/console/Console.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeName.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/FixedPoint.h"
#include "platform/ui/Components.h"

using platform::console::Console;

using platform::console::Console;
using platform::engine::GameObject;
using platform::events::EventMessage;
using platform::ui::Button;
using platform::ui::Text;

namespace {

constexpr const char* kContent = "txt_content";
constexpr const char* kButton = "btn_ok";
constexpr const char* kCaption = "btn_ok/Text";

// A byte count in MB, as the window writes it.
float Megabytes(int64_t bytes) { return static_cast<float>(bytes) * (1.0f / 1048576.0f); }

void MissingWidget(const char* field, const char* kind) {
    Console::LogError(std::string("PatchWindow: the window resource lacks its widget \"") + field + "\" (" + kind + ")");
}

template <class T>
T* WidgetAt(GameObject* box, const char* path) {
    auto* object = box ? box->Find(path) : nullptr;
    return object && !object->IsDestroyed() ? object->GetComponent<T>() : nullptr;
}

}  // namespace

PatchWindow::PatchWindow() = default;

void PatchWindow::Register() {
    static const bool done = [] {
        platform::ui::RegisterComponents();
        platform::engine::ComponentRegistry::Register<PatchWindow>("PatchWindow");
        return true;
    }();
    (void)done;
}

platform::ui::Layout PatchWindow::UiLayout() {
    return {.window = "PatchWindow",
            .status = "tips",
            .progress = "slider",
            .box = "MessageBox",
            .boxContent = kContent,
            .boxButton = kButton,
            .boxCaption = kCaption};
}

void PatchWindow::Bind(const platform::engine::TemplateFields& fields) {
    messageBoxObj = fields.Object("messageBoxObj");
    slider = fields.Component<platform::ui::Slider>("slider");
    tips = fields.Component<Text>("tips");
    bgImage = fields.Object("bgImage");
}

void PatchWindow::CopyFrom(const platform::engine::Component& original, const platform::engine::CloneMap& map) {
    auto& o = static_cast<const PatchWindow&>(original);
    messageBoxObj = map.Map(o.messageBoxObj.Get());
    slider = map.Map(o.slider.Get());
    tips = map.Map(o.tips.Get());
    bgImage = map.Map(o.bgImage.Get());
}

void PatchWindow::Awake() {
    if (auto* t = tips.Get())
        t->SetText("Initializing the game world !");
    else
        MissingWidget("tips", "a Text");
    if (auto* box = messageBoxObj.Get()) {
        box->SetActive(false);
        for (auto& part : MissingBoxParts())
            Console::LogError("PatchWindow: the message-box template lacks its child \"" + part + "\"");
    } else {
        MissingWidget("messageBoxObj", "an object");
    }
    if (!slider) MissingWidget("slider", "a Slider");
    if (!bgImage) MissingWidget("bgImage", "an object");

    auto handler = [this](const EventMessage& message) { OnHandleEventMessage(message); };
    _eventGroup.AddListener<PatchEventDefine::GetRemoteVersionFailed>(handler);
    _eventGroup.AddListener<PatchEventDefine::InitializeFailed>(handler);
    _eventGroup.AddListener<PatchEventDefine::PatchStatesChange>(handler);
    _eventGroup.AddListener<PatchEventDefine::FoundUpdateFiles>(handler);
    _eventGroup.AddListener<PatchEventDefine::DownloadProgressUpdate>(handler);
    _eventGroup.AddListener<PatchEventDefine::PackageVersionUpdateFailed>(handler);
    _eventGroup.AddListener<PatchEventDefine::PatchManifestUpdateFailed>(handler);
    _eventGroup.AddListener<PatchEventDefine::WebFileDownloadFailed>(handler);
}

void PatchWindow::Start() { ScreenAspectRatio(); }

void PatchWindow::OnDestroy() { _eventGroup.RemoveAllListener(); }

std::vector<std::string> PatchWindow::MissingBoxParts() const {
    std::vector<std::string> missing;
    auto* box = messageBoxObj.Get();
    if (!WidgetAt<Text>(box, kContent)) missing.emplace_back(kContent);
    if (!WidgetAt<Button>(box, kButton)) missing.emplace_back(kButton);
    if (!WidgetAt<Text>(box, kCaption)) missing.emplace_back(kCaption);
    return missing;
}

void PatchWindow::OnHandleEventMessage(const EventMessage& message) {
    if (auto* m = dynamic_cast<const PatchEventDefine::InitializeFailed*>(&message)) {
        ShowMessageBox(
            "初始化包失败!\r\n" + m->log.value_or(""), [] { UserEventDefine::UserTryInitialize::SendEventMessage(); },
            "确认");
    } else if (auto* m = dynamic_cast<const PatchEventDefine::PatchStatesChange*>(&message)) {
        if (auto* t = tips.Get()) t->SetText(m->Tips.value_or(""));
    } else if (auto* m = dynamic_cast<const PatchEventDefine::FoundUpdateFiles*>(&message)) {
        float sizeMB = Megabytes(m->TotalSizeBytes);
        if (sizeMB < 0.1f) sizeMB = 0.1f;
        auto content =
            fmt::format("发现更新文件,总数 {0} 总量 {1}MB", m->TotalCount, platform::text::FormatFixed1(sizeMB));
        ShowMessageBox(
            content,
            [] {
                Console::Log("热更新按钮点击事件开始");
                UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
            },
            "确认");
    } else if (auto* m = dynamic_cast<const PatchEventDefine::DownloadProgressUpdate*>(&message)) {
        if (auto* s = slider.Get())
            s->SetValue(static_cast<float>(m->CurrentDownloadCount) / static_cast<float>(m->TotalDownloadCount));
        if (auto* t = tips.Get())
            t->SetText(fmt::format("{0}/{1} {2}MB/{3}MB", m->CurrentDownloadCount, m->TotalDownloadCount,
                                   platform::text::FormatFixed1(Megabytes(m->CurrentDownloadSizeBytes)),
                                   platform::text::FormatFixed1(Megabytes(m->TotalDownloadSizeBytes))));
    } else if (auto* m = dynamic_cast<const PatchEventDefine::PackageVersionUpdateFailed*>(&message)) {
        ShowMessageBox(
            "更新版本失败,请检查网络状态.\r\n" + m->log.value_or(""),
            [] { UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage(); }, "确认");
    } else if (auto* m = dynamic_cast<const PatchEventDefine::PatchManifestUpdateFailed*>(&message)) {
        ShowMessageBox(
            fmt::format("更新补丁清单失败,请检查网络状态.\r\n{0}", m->log.value_or("")),
            [] { UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage(); }, "确认");
    } else if (auto* m = dynamic_cast<const PatchEventDefine::WebFileDownloadFailed*>(&message)) {
        ShowMessageBox(
            "下载文件失败: " + m->FileName.value_or(""),
            [] { UserEventDefine::UserTryDownloadWebFiles::SendEventMessage(); }, "确认");
    } else if (auto* m = dynamic_cast<const PatchEventDefine::GetRemoteVersionFailed*>(&message)) {
        ShowMessageBox(
            "获取远程版本失败\r\n" + m->log.value_or(""),
            [] { UserEventDefine::UserTryGetRemoteVersion::SendEventMessage(); }, "重试");
    } else {
        auto name = platform::engine::DemangledName(typeid(message));
        if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
        throw platform::NotImplementedException(name);
    }
}

void PatchWindow::ShowMessageBox(const std::string& content, std::function<void()> ok, const std::string& btnText) {
    if (!messageBoxObj || !MissingBoxParts().empty()) {
        Console::LogError("PatchWindow: no usable message-box template; message not shown: " + content);
        return;
    }
    MessageBox* box = nullptr;
    for (auto& candidate : _msgBoxList)
        if (candidate->Usable() && !candidate->ActiveSelf()) {
            box = candidate.get();
            break;
        }
    if (!box) {
        auto* original = messageBoxObj.Get();
        auto* clone = platform::engine::Instantiate(original, original->parent());
        auto made = std::make_shared<MessageBox>();
        made->Create(clone);
        _msgBoxList.push_back(made);
        box = made.get();
    }
    box->Show(content, btnText, std::move(ok));
}

void PatchWindow::ScreenAspectRatio() {
    auto* background = bgImage.Get();
    if (!background) return;  // reported on creation
    auto size = gameObject()->rectSize();
    float w = size.width;
    float h = size.height;
    float W;
    float H;
    if (w / h < 1.7777778f) {
        H = std::ceil(h);
        W = std::ceil(H / 1080.0f * 1920.0f);
    } else {
        W = std::ceil(w);
        H = std::ceil(W / 1920.0f * 1080.0f);
    }
    background->SetRectSize(W, H);
}

void PatchWindow::MessageBox::Create(GameObject* cloneObject) {
    _cloneObject = cloneObject;
    _content = WidgetAt<Text>(cloneObject, kContent);
    _btnOK = WidgetAt<Button>(cloneObject, kButton);
    _btnText = WidgetAt<Text>(cloneObject, kCaption);
    if (auto* button = _btnOK.Get()) {
        std::weak_ptr<MessageBox> self = weak_from_this();
        button->onClick.AddListener([self] {
            if (auto box = self.lock()) box->OnClick();
        });
    }
}

void PatchWindow::MessageBox::OnClick() {
    // A copy: the action may show other boxes while it runs.
    auto action = _clickOK;
    if (action) action();
    Hide();
}

void PatchWindow::MessageBox::Show(const std::string& content, const std::string& btnText,
                                   std::function<void()> clickOK) {
    if (auto* text = _content.Get()) text->SetText(content);
    if (auto* text = _btnText.Get()) text->SetText(btnText);
    _clickOK = std::move(clickOK);
    if (auto* object = _cloneObject.Get()) {
        object->SetActive(true);
        object->SetAsLastSibling();
    }
}

void PatchWindow::MessageBox::Hide() {
    if (auto* text = _content.Get()) text->SetText("");
    if (auto* text = _btnText.Get()) text->SetText("");
    _clickOK = nullptr;
    if (auto* object = _cloneObject.Get()) object->SetActive(false);
}

bool PatchWindow::MessageBox::ActiveSelf() const {
    auto* object = _cloneObject.Get();
    return object && object->activeSelf();
}
