#pragma once
// One line per change of the window, for logs and for programs that watch the launcher:
//   ui {"tips":TEXT}                    the status text changed (or appeared)
//   ui {"slider":NUMBER}                the progress moved (or appeared)
//   ui {"box":CONTENT,"button":CAPTION} a message box was shown
// Within one frame the lines come in that order, boxes from the bottom-most up. Numbers are
// the shortest text that reads back as the same single-precision value.
#include <string>

#include "platform/ui/Presenter.h"

namespace platform::ui {

class LinesPresenter final : public Presenter {
public:
    // `inputFd` -1: no presses are read.
    LinesPresenter(Layout layout, int outputFd, int inputFd);
    ~LinesPresenter() override;

    // The lines that tell the change from `previous` to `current` (each ends with "\n").
    static std::string Lines(const Snapshot& previous, const Snapshot& current);

protected:
    void Draw(const Snapshot& previous, const Snapshot& current) override;

private:
    int _outputFd;
    bool _broken = false;
};

}  // namespace platform::ui
