// Parses a JSON file into a simdjson DOM and does nothing else: the fastest tree-building
// parser at hand, the aim for jsonclassgen's whole run.
#include <simdjson.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: simdjson_dom_parse FILE\n");
        return 2;
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.load(argv[1]).get(root)) return 1;
    simdjson::dom::array array;
    std::printf("%zu\n", root.get_array().get(array) ? size_t(0) : array.size());
    return 0;
}
