#pragma once
// Settings and facts of the running application: frame-rate cap, background running, the
// three paths, the platform, and the request to quit. Read and written on the main thread.
#include <string>

namespace platform::engine {

enum class RuntimePlatform { Android };

const char* RuntimePlatformName(RuntimePlatform platform);

class Application {
public:
    // Frames per second the loop is capped at; 0 or less means the platform default.
    static inline int targetFrameRate = -1;
    static constexpr int kPlatformDefaultFrameRate = 30;
    static inline bool runInBackground = true;

    // Application data (read-only content of the installation).
    static inline std::string dataPath;
    // Files shipped inside the application ("built-in files").
    static inline std::string streamingAssetsPath;
    // Writable data that outlives a run: caches, preferences.
    static inline std::string persistentDataPath;

    // The system is built for Android, whatever machine runs it.
    static constexpr RuntimePlatform platform = RuntimePlatform::Android;

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    // The cap in effect: targetFrameRate, or the platform default when it is not positive.
    static int EffectiveFrameRate();

    // Back to the defaults (not the paths): frame-rate cap, background running, quit request.
    static void ResetSettings();

private:
    static inline bool _quitRequested = false;
};

}  // namespace platform::engine
