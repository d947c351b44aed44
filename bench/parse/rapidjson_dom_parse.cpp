// Parses a JSON file into a RapidJSON DOM and does nothing else: the floor that jsonclassgen
// is measured against as a whole process. The vector scan is on, as in jsonclassgen's reader.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>

#include <cstdio>
#include <string>

#include "bench/parse/ReadWhole.h"

int main(int argc, char** argv) {
    std::string text;
    if (argc != 2 || !ReadWhole(argv[1], text)) {
        std::fprintf(stderr, "usage: rapidjson_dom_parse FILE\n");
        return 2;
    }
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) return 1;
    std::printf("%zu\n", doc.IsArray() ? size_t(doc.Size()) : size_t(doc.MemberCount()));
    return 0;
}
