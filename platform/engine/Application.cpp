#include "platform/engine/Application.h"

namespace platform::engine {

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
    }
    return "Android";
}

void Application::Quit() { _quitRequested = true; }

bool Application::IsQuitRequested() { return _quitRequested; }

int Application::EffectiveFrameRate() { return targetFrameRate > 0 ? targetFrameRate : kPlatformDefaultFrameRate; }

void Application::ResetSettings() {
    targetFrameRate = -1;
    runInBackground = true;
    _quitRequested = false;
}

}  // namespace platform::engine
