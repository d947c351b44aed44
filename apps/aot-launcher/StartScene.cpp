#include "apps/aot-launcher/StartScene.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "Scripts/AOT/Boot.h"
#include "platform/debugconsole/DebugConsole.h"
#include "platform/engine/GameObject.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/ObjectReader.h"

namespace launcher {
namespace {

using platform::FormatException;

using platform::json::MemberFault;
using platform::json::Need;

// Every member is Checked: it may be missing, but a wrong one stops the launcher.
platform::json::ObjectReader Members(platform::json::RecordValue object, std::string prefix) {
    return platform::json::ObjectReader(object, [prefix](const MemberFault& fault) {
        const std::string where = prefix + fault.member;
        if (fault.kind == MemberFault::Kind::Repeated) throw FormatException("Start scene: " + where + " is named twice");
        if (fault.member == "Boot") throw FormatException("Start scene: Boot must be a JSON object");
        if (fault.expected == "a boolean") throw FormatException("Start scene: " + where + " must be true or false");
        if (fault.expected == "an int32") throw FormatException("Start scene: " + where + " must be a 32-bit integer");
        throw FormatException("Start scene: " + where + " must be a text");
    });
}

// The 1-based line and column of a byte offset, counting characters, not the bytes of one.
std::string LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

StartScene StartScene::Parse(std::string_view json) {
    platform::json::TextError error;
    auto parsed = platform::json::ParsedText::Parse(json, error);
    if (!parsed)
        throw FormatException("Start scene: not JSON: " + error.reason + " (" + LineAndColumn(json, error.offset) + ")");
    const auto root = parsed->Root();
    if (!root.IsObject()) throw FormatException("Start scene: the scene must be a JSON object");

    StartScene scene;
    auto doc = Members(root, "");
    if (auto name = doc.Text("objectName", Need::Checked)) {
        scene.objectName = *name;
        if (scene.objectName.empty() || scene.objectName.find('/') != std::string::npos)
            throw FormatException("Start scene: objectName must be a name without \"/\"");
    }
    if (auto console = doc.Bool("debugConsole", Need::Checked)) scene.debugConsole = *console;
    std::vector<std::string> bootUnknown;
    if (auto boot = doc.Object("Boot", Need::Checked)) {
        auto settings = Members(*boot, "Boot.");
        scene.hostServerIP = settings.Text("hostServerIP", Need::Checked);
        scene.backupHostServerIP = settings.Text("backupHostServerIP", Need::Checked);
        scene.appVersion = settings.Text("appVersion", Need::Checked);
        scene.releasePackage = settings.Bool("releasePackage", Need::Checked);
        scene.PlayMode = settings.Int32("PlayMode", Need::Checked);
        for (auto& name : settings.Unread()) bootUnknown.push_back("Boot." + name);
    }
    // Unknown members in the order the file names them.
    for (std::size_t i = 0; i < root.Size(); ++i) {
        if (!doc.WasRead(i))
            scene.unknownMembers.emplace_back(root.MemberName(i));
        else if (root.MemberName(i) == "Boot")
            scene.unknownMembers.insert(scene.unknownMembers.end(), bootUnknown.begin(), bootUnknown.end());
    }
    return scene;
}

StartScene StartScene::Load(const std::filesystem::path& file) {
    // The file's name first, then what is wrong with it.
    const std::string name = file.string();
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw FormatException(name + ": Start scene: cannot read it: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FormatException(name + ": Start scene: cannot read it: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw FormatException(name + ": Start scene: cannot read it");
    try {
        return Parse(text.str());
    } catch (const FormatException& e) {
        throw FormatException(name + ": " + e.what());
    }
}

void StartScene::Instantiate() const {
    // The console first: in a scene it is created before the components that log.
    if (debugConsole) platform::debugconsole::DebugConsole::CreateObject();

    auto boot = std::make_unique<Boot>();
    if (hostServerIP) boot->hostServerIP = *hostServerIP;
    if (backupHostServerIP) boot->backupHostServerIP = *backupHostServerIP;
    if (appVersion) boot->appVersion = *appVersion;
    if (releasePackage) boot->releasePackage = *releasePackage;
    if (PlayMode) boot->PlayMode = static_cast<platform::assets::EPlayMode>(*PlayMode);
    auto* object = platform::engine::GameObject::Create(objectName);
    object->AddComponent(std::move(boot));
}

}  // namespace launcher
