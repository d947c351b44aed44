#include "tools/host-sim/LauncherProcess.h"

namespace hostsim {
namespace {

platform::process::ChildOptions LauncherOptions() {
    platform::process::ChildOptions options;
    options.searchPath = true;
    options.error = platform::process::Stream::Inherit;
    return options;
}

}  // namespace

LauncherProcess::LauncherProcess(const std::vector<std::string>& command) : _child(command, LauncherOptions()) {}

}  // namespace hostsim
