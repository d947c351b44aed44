#pragma once
// Draws the window on a terminal and reads Enter from it: the status text, a progress bar for
// the slider, and the shown message boxes with their button caption, the top-most last and
// marked as the one Enter presses. Each drawing replaces the previous one in place (cursor
// up, clear to the end of the screen), so the terminal's earlier contents stay. Typed input
// is not echoed while the presenter lives, so that it does not disturb the drawing. Control
// characters of the texts are drawn as spaces: a text from the network never reaches the
// terminal as a command.
#include <optional>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/ui/Presenter.h"

namespace platform::ui {

class TerminalPresenter final : public Presenter {
public:
    // With `fd` >= 0 that descriptor is used (and left open); otherwise `path` is opened.
    // Throws platform::InvalidOperationException when it cannot be opened.
    TerminalPresenter(Layout layout, const std::string& path, int fd = -1);
    ~TerminalPresenter() override;

    // The lines of one drawing, each at most `width` - 1 columns wide.
    static std::vector<std::string> Render(const Snapshot& snapshot, int width);
    // Columns that `text` takes on a terminal (East Asian wide characters take two).
    static int DisplayWidth(std::string_view text);

protected:
    void Draw(const Snapshot& previous, const Snapshot& current) override;

private:
    int Width() const;

    int _fd = -1;
    bool _ownsFd = false;
    bool _broken = false;
    std::optional<termios> _savedMode;
    int _drawnLines = 0;
};

}  // namespace platform::ui
