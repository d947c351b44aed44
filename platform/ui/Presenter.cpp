/*
 * Runs the look, compare and draw cycle behind the concrete presenters: the end-of-frame hook
 * calls Present, which captures the scene and hands a difference to Draw. Presses travel the other
 * way, from the input reader through a posted task to PressTopBox.
 */
#include "platform/ui/Presenter.h"

#include <unistd.h>

#include <cerrno>

#include "platform/console/Console.h"
#include "platform/engine/Player.h"
#include "platform/ui/LineInput.h"
#include "platform/ui/LinesPresenter.h"
#include "platform/ui/TerminalPresenter.h"

namespace platform::ui {

std::unique_ptr<Presenter> Presenter::Install(PresenterOptions options) {
    switch (options.mode) {
        case PresenterMode::Terminal:
            return std::make_unique<TerminalPresenter>(std::move(options.layout), options.terminalPath,
                                                       options.terminalFd);
        case PresenterMode::Lines:
            return std::make_unique<LinesPresenter>(std::move(options.layout), options.linesFd, options.inputFd);
        case PresenterMode::None: break;
    }
    return nullptr;
}

// The counter keeps hook names distinct, so destroying one presenter leaves another's hook in
// place.
Presenter::Presenter(Layout layout) : _layout(std::move(layout)) {
    static std::uint64_t instances = 0;
    _hookName = "platform.ui.presenter." + std::to_string(++instances);
}

Presenter::~Presenter() {
    StopReading();
    engine::Player::RemoveEndOfFrameHook(_hookName);
}

void Presenter::Hook() {
    engine::Player::AddEndOfFrameHook(_hookName, [this] { Present(); });
}

// The first look draws even when nothing is shown, since an empty capture would equal the initial
// _last.
void Presenter::Present() {
    auto current = Capture(_layout);
    if (_drawnOnce && current == _last) return;
    Draw(_last, current);
    _last = std::move(current);
    _drawnOnce = true;
}

// The callbacks hold a copy of the layout and a weak reference, not this, because a posted press
// may run after StopReading has let the reference expire.
void Presenter::ReadPresses(int fd) {
    std::weak_ptr<int> alive = _alive;
    auto layout = _layout;
    _input = std::make_unique<LineInput>(fd, [alive, layout](std::string) {
        engine::Player::Post([alive, layout] {
            if (alive.expired()) return;
            if (!PressTopBox(layout)) console::Console::LogWarning("No message box is shown: the input presses nothing");
        });
    });
}

void Presenter::StopReading() {
    _alive.reset();
    _input.reset();
}

// One write may take only part of the text, so the loop sends the rest and repeats an interrupted
// call.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        auto n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace platform::ui
