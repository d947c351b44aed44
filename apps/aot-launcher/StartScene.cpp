#include "apps/aot-launcher/StartScene.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "Scripts/AOT/Boot.h"
#include "platform/debugconsole/DebugConsole.h"
#include "platform/engine/GameObject.h"
#include "platform/errors/Exceptions.h"

namespace launcher {
namespace {

using platform::FormatException;

std::string Text(const rapidjson::Value& value, const std::string& where) {
    if (!value.IsString()) throw FormatException("Start scene: " + where + " must be a text");
    return std::string(value.GetString(), value.GetStringLength());
}

bool Flag(const rapidjson::Value& value, const std::string& where) {
    if (!value.IsBool()) throw FormatException("Start scene: " + where + " must be true or false");
    return value.GetBool();
}

std::int32_t Int32(const rapidjson::Value& value, const std::string& where) {
    if (!value.IsInt64() || value.GetInt64() < std::numeric_limits<std::int32_t>::min() ||
        value.GetInt64() > std::numeric_limits<std::int32_t>::max())
        throw FormatException("Start scene: " + where + " must be a 32-bit integer");
    return static_cast<std::int32_t>(value.GetInt64());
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
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseStopWhenDoneFlag>(json.data(), json.size());
    if (doc.HasParseError())
        throw FormatException(std::string("Start scene: not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                              " (" + LineAndColumn(json, doc.GetErrorOffset()) + ")");
    if (!doc.IsObject()) throw FormatException("Start scene: the scene must be a JSON object");

    StartScene scene;
    for (auto& member : doc.GetObject()) {
        const std::string name(member.name.GetString(), member.name.GetStringLength());
        if (name == "objectName") {
            scene.objectName = Text(member.value, name);
            if (scene.objectName.empty() || scene.objectName.find('/') != std::string::npos)
                throw FormatException("Start scene: objectName must be a name without \"/\"");
        } else if (name == "debugConsole") {
            scene.debugConsole = Flag(member.value, name);
        } else if (name == "Boot") {
            if (!member.value.IsObject()) throw FormatException("Start scene: Boot must be a JSON object");
            for (auto& setting : member.value.GetObject()) {
                const std::string key(setting.name.GetString(), setting.name.GetStringLength());
                const std::string where = "Boot." + key;
                if (key == "hostServerIP")
                    scene.hostServerIP = Text(setting.value, where);
                else if (key == "backupHostServerIP")
                    scene.backupHostServerIP = Text(setting.value, where);
                else if (key == "appVersion")
                    scene.appVersion = Text(setting.value, where);
                else if (key == "releasePackage")
                    scene.releasePackage = Flag(setting.value, where);
                else if (key == "PlayMode")
                    scene.PlayMode = Int32(setting.value, where);
                else
                    scene.unknownMembers.push_back(where);
            }
        } else {
            scene.unknownMembers.push_back(name);
        }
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
