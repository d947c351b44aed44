#include "Scripts/AOT/Boot.h"

Boot::Boot()
    : hostServerIP(kDefaultHostServer),
      backupHostServerIP(kDefaultBackupHostServer),
      CDN_RELEASE("release"),
      CDN_DEBUG("debug") {}

const std::vector<std::string>& Boot::updateAssemblyNames() {
    static const std::vector<std::string> names{"HotUpdate.dll"};
    return names;
}

const std::vector<std::string>& Boot::AOTAssemblyNames() {
    static const std::vector<std::string> names{"mscorlib.dll", "System.dll", "System.Core.dll"};
    return names;
}

// The start sequence comes with its own change.
void Boot::Awake() {}
void Boot::Start() {}
void Boot::OnDestroy() { _eventGroup.RemoveAllListener(); }
