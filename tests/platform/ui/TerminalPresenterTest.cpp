#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/errors/Exceptions.h"
#include "platform/ui/TerminalPresenter.h"
#include "tests/support/UiFixture.h"

namespace uitest {
namespace {

using platform::ui::BoxView;
using platform::ui::Snapshot;
using platform::ui::TerminalPresenter;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

BoxView Box(std::string content, std::string caption) {
    BoxView box;
    box.content = std::move(content);
    box.caption = std::move(caption);
    return box;
}

TEST(TerminalRenderTest, DrawsStatusProgressAndBoxesWithTheTopMostMarked) {
    Snapshot snapshot;
    snapshot.status = "3/12 1.5MB/10.0MB";
    snapshot.progress = 0.25f;
    snapshot.boxes = {Box("更新补丁清单失败,请检查网络状态.\r\n", "确认"), Box("下载文件失败: a.bundle", "确认")};
    const std::string rule = "+" + std::string(39, '-');
    EXPECT_THAT(TerminalPresenter::Render(snapshot, 80),
                ElementsAre("3/12 1.5MB/10.0MB", "[##########------------------------------] 25%", rule,
                            "| 更新补丁清单失败,请检查网络状态.", "| ", "| [ 确认 ]", rule, "| 下载文件失败: a.bundle",
                            "| [ 确认 ]  <- Enter", rule));
    EXPECT_TRUE(TerminalPresenter::Render(Snapshot{}, 80).empty());
}

TEST(TerminalRenderTest, ControlCharactersNeverReachTheTerminal) {
    Snapshot snapshot;
    snapshot.status =
        "a\x1b]0;title\x07z\xc2\x9b"
        "2J\tend";
    snapshot.boxes = {Box("\x1b[2J", "\x1b[31mOK")};
    for (auto& line : TerminalPresenter::Render(snapshot, 80))
        for (unsigned char c : line) EXPECT_FALSE(c < 0x20 || c == 0x7f) << line;
    EXPECT_EQ(TerminalPresenter::Render(snapshot, 80)[0], "a ]0;title z 2J end");
}

TEST(TerminalRenderTest, LinesFitTheTerminalWidthCountingWideCharacters) {
    Snapshot snapshot;
    snapshot.status = std::string(100, 'x');
    snapshot.progress = 1.0f;
    snapshot.boxes = {Box("下载文件失败: 一个很长很长很长的文件名.bundle", "确认")};
    for (int width : {20, 33, 80}) {
        for (auto& line : TerminalPresenter::Render(snapshot, width))
            EXPECT_LE(TerminalPresenter::DisplayWidth(line), width - 1) << width << ": " << line;
    }
    EXPECT_EQ(TerminalPresenter::DisplayWidth("下载 ab"), 7);
    EXPECT_EQ(TerminalPresenter::DisplayWidth("\xff"), 1);  // broken UTF-8 takes one column
}

TEST(TerminalRenderTest, WidthsAndDecodingFollowUnicode) {
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"e\xCC\x81", 1},  // a combining accent takes no column
        {"a\xE2\x80\x8D"
         "b",
         2},                          // nor a zero-width joiner
        {"\xEF\xBC\xA1", 2},          // full-width A
        {"\xF0\x9F\x9A\x80", 2},      // an emoji of wide presentation
        {"\xEA\xB0\x80", 2},          // Hangul
        {"\xC3\xA9\xE2\x82\xAC", 2},  // Latin and the euro sign, one each
        {"\xF0\xA0\x80\x80", 2},      // CJK extension B
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalPresenter::DisplayWidth(c.text), c.width) << c.text;
    // What is not well-formed UTF-8 (overlong forms, surrogates, beyond U+10FFFF) never reaches
    // the terminal: each of its bytes shows as U+FFFD.
    const std::string replacement = "\xEF\xBF\xBD";
    Snapshot snapshot;
    snapshot.status =
        "a\xC0\xAF"
        "b\xED\xA0\x80"
        "c\xF5\x80\x80\x80";
    EXPECT_EQ(TerminalPresenter::Render(snapshot, 80)[0], "a" + replacement + replacement + "b" + replacement +
                                                              replacement + replacement + "c" + replacement +
                                                              replacement + replacement + replacement);
}

// A pseudo-terminal: the presenter gets the terminal side, the test plays the user.
class Pty {
public:
    Pty() {
        _master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (_master < 0 || ::grantpt(_master) != 0 || ::unlockpt(_master) != 0) throw std::runtime_error("no pty");
        _path = ::ptsname(_master);
        _terminal = ::open(_path.c_str(), O_RDWR | O_NOCTTY);
        if (_terminal < 0) throw std::runtime_error("cannot open " + _path);
        ::fcntl(_master, F_SETFL, ::fcntl(_master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        ::close(_terminal);
        ::close(_master);
    }
    int terminal() const { return _terminal; }
    const std::string& path() const { return _path; }
    bool Echoes() const {
        termios mode{};
        ::tcgetattr(_terminal, &mode);
        return (mode.c_lflag & ECHO) != 0;
    }
    void Type(const std::string& keys) { (void)!::write(_master, keys.data(), keys.size()); }
    std::string Screen() {
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::read(_master, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }

private:
    int _master = -1;
    int _terminal = -1;
    std::string _path;
};

using TerminalPresenterTest = UiFixture;

TEST_F(TerminalPresenterTest, RedrawsInPlaceAfterChangesAndEnterPressesTheTopBox) {
    Pty pty;
    auto* dialog = OpenDialog();
    {
        TerminalPresenter presenter(DialogLayout(), "", pty.terminal());
        EXPECT_FALSE(pty.Echoes());
        RunFrames(1);
        auto first = pty.Screen();
        EXPECT_THAT(first, StartsWith("\r\x1b[J"));
        EXPECT_THAT(first, HasSubstr("ready"));
        RunFrames(1);
        EXPECT_EQ(pty.Screen(), "");  // nothing changed, nothing drawn

        int pressed = 0;
        ShowBox(dialog, "Download 3 files?", &pressed);
        RunFrames(1);
        auto second = pty.Screen();
        EXPECT_THAT(second, StartsWith("\r\x1b[2A\r\x1b[J"));  // over the two lines drawn before
        EXPECT_THAT(second, HasSubstr("| Download 3 files?"));
        EXPECT_THAT(second, HasSubstr("| [ OK ]  <- Enter"));

        pty.Type("\n");
        ASSERT_TRUE(RunFramesUntil([&] { return pressed == 1; }));
    }
    EXPECT_TRUE(pty.Echoes());  // the terminal is given back as it was
}

TEST_F(TerminalPresenterTest, OpensTheTerminalByPathAndFailsClearlyWithoutOne) {
    Pty pty;
    OpenDialog();
    {
        auto presenter = platform::ui::Presenter::Install(
            {.mode = platform::ui::PresenterMode::Terminal, .layout = DialogLayout(), .terminalPath = pty.path()});
        RunFrames(1);
        EXPECT_THAT(pty.Screen(), HasSubstr("ready"));
    }
    EXPECT_THROW(TerminalPresenter(DialogLayout(), "/nonexistent/tty"), platform::InvalidOperationException);
}

}  // namespace
}  // namespace uitest
