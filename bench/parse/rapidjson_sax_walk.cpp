// Reads a JSON file with RapidJSON's SAX reader as jsonclassgen does (numbers as text, first
// value only, vector scan) and keeps nothing: the reading part of the one-pass inference.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include <cstdio>
#include <string>

#include "bench/parse/ReadWhole.h"

namespace {

struct Counter : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Counter> {
    bool Default() { return ++count; }
    bool RawNumber(const char*, rapidjson::SizeType n, bool) { return count += n > 0; }
    bool String(const char* s, rapidjson::SizeType n, bool) { return count += (n > 0) + (*s != 0); }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return count += (n > 0) + (*s != 0); }
    size_t count = 1;
};

}  // namespace

int main(int argc, char** argv) {
    std::string text;
    if (argc != 2 || !ReadWhole(argv[1], text)) {
        std::fprintf(stderr, "usage: rapidjson_sax_walk FILE\n");
        return 2;
    }
    rapidjson::StringStream stream(text.c_str());
    rapidjson::Reader reader;
    Counter counter;
    constexpr unsigned flags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<flags>(stream, counter).IsError()) return 1;
    std::printf("%zu\n", counter.count);
    return 0;
}
