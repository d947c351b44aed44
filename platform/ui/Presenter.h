#pragma once
// Presents the scene's active UI outside the player: after every frame that changed what the
// Layout describes, a presenter draws it (an end-of-frame hook of the player), and a line of
// input presses the button of the top-most shown message box.
//
//   auto presenter = platform::ui::Presenter::Install({.mode = PresenterMode::Terminal,
//                                                     .layout = PatchWindow::UiLayout()});
//
// Modes: Terminal draws on the controlling terminal (/dev/tty) with ANSI sequences and reads
// Enter from it; Lines writes one line per change ("ui " and a compact JSON object) to a
// descriptor, standard error by default, and optionally reads presses from another; None
// presents nothing (Install returns null). The hook goes when the presenter is destroyed.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Snapshot.h"

namespace platform::ui {

class LineInput;

enum class PresenterMode { Terminal, Lines, None };

struct PresenterOptions {
    PresenterMode mode = PresenterMode::None;
    Layout layout;
    // Lines: where the lines go.
    int linesFd = 2;
    // Lines: each line read from this descriptor presses the top-most box; -1 reads nothing.
    int inputFd = -1;
    // Terminal: the terminal to open, unless terminalFd is given (it is then used for drawing
    // and for Enter, and left open).
    std::string terminalPath = "/dev/tty";
    int terminalFd = -1;
};

class Presenter {
public:
    // Throws platform::InvalidOperationException when the terminal cannot be opened.
    static std::unique_ptr<Presenter> Install(PresenterOptions options);

    virtual ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Layout& layout() const { return _layout; }
    // What the end-of-frame hook runs: looks at the UI and draws when it differs from the
    // last look.
    void Present();

protected:
    explicit Presenter(Layout layout);
    // Installs the end-of-frame hook; the derived presenter calls it once it is ready.
    void Hook();
    // Each line read from `fd` presses the top-most box, on the main thread.
    void ReadPresses(int fd);
    // Stops reading presses; derived presenters call it before releasing what the reader uses.
    void StopReading();
    virtual void Draw(const Snapshot& previous, const Snapshot& current) = 0;

private:
    Layout _layout;
    Snapshot _last;
    bool _drawnOnce = false;
    std::string _hookName;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::unique_ptr<LineInput> _input;
};

// Writes all of `text` to `fd`; false once the descriptor refuses it.
bool WriteAll(int fd, std::string_view text);

}  // namespace platform::ui
