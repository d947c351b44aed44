#pragma once
// Appends whole lines of UTF-8 text, each ended by "\n". A line may be a composite-format
// template: "{0}".."{n}" take the texts of the arguments, "{{" and "}}" stand for braces, and
// an argument without a value (std::nullopt) gives the empty text.
#include <fstream>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace platform::text {

// One argument of a template: a text, or no value.
class FormatArg {
public:
    FormatArg(std::string_view text) : _text(text) {}
    FormatArg(const char* text) : _text(text ? std::optional<std::string_view>(text) : std::nullopt) {}
    FormatArg(const std::string& text) : _text(std::string_view(text)) {}
    FormatArg(const std::optional<std::string>& text)
        : _text(text ? std::optional<std::string_view>(*text) : std::nullopt) {}
    FormatArg(std::nullopt_t) {}
    std::string_view Text() const { return _text.value_or(std::string_view()); }

private:
    std::optional<std::string_view> _text;
};

// Composite formatting; a placeholder without an argument or an unpaired brace raises
// FormatException.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

class TextSink {
public:
    static constexpr std::string_view LineTerminator = "\n";

    virtual ~TextSink() = default;

    void WriteLine() { Append(LineTerminator); }
    void WriteLine(std::string_view line) {
        Append(line);
        Append(LineTerminator);
    }
    template <class... Args>
    requires(sizeof...(Args) > 0) void WriteLine(std::string_view format, const Args&... args) {
        WriteLine(Format(format, {FormatArg(args)...}));
    }

protected:
    virtual void Append(std::string_view text) = 0;
};

// Collects the text in memory.
class StringTextSink : public TextSink {
public:
    const std::string& Text() const { return _text; }

protected:
    void Append(std::string_view text) override { _text += text; }

private:
    std::string _text;
};

// Writes to a stream that the caller keeps (standard output, for instance).
class StreamTextSink : public TextSink {
public:
    explicit StreamTextSink(std::ostream& out) : _out(out) {}

protected:
    void Append(std::string_view text) override { _out << text; }

private:
    std::ostream& _out;
};

// A new file that replaces any file of its name, optionally starting with the UTF-8
// byte-order mark. Closed by Close or by the destructor; write errors raise platform::Exception.
class FileTextSink : public TextSink {
public:
    FileTextSink(const std::string& path, bool byteOrderMark);
    ~FileTextSink() override;
    void Close();

protected:
    void Append(std::string_view text) override;

private:
    std::string _path;
    std::ofstream _file;
};

}  // namespace platform::text
