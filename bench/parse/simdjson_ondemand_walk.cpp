// Walks every value of a JSON file with simdjson's on-demand parser and keeps nothing: what a
// one-pass inference would cost on simdjson, to weigh it against RapidJSON's SAX reader
// (rapidjson_sax_walk).
#include <simdjson.h>

#include <cstdio>

namespace {

size_t Walk(simdjson::ondemand::value value) {
    size_t count = 1;
    switch (value.type()) {
        case simdjson::ondemand::json_type::object:
            for (auto field : value.get_object()) {
                count += field.unescaped_key().value().size() > 0;
                count += Walk(field.value());
            }
            break;
        case simdjson::ondemand::json_type::array:
            for (auto item : value.get_array()) count += Walk(item.value());
            break;
        case simdjson::ondemand::json_type::string: count += value.get_string().value().size() > 0; break;
        case simdjson::ondemand::json_type::number: count += value.raw_json_token().size() > 0; break;
        default: count += value.raw_json_token().size() > 0; break;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: simdjson_ondemand_walk FILE\n");
        return 2;
    }
    simdjson::padded_string text;
    if (simdjson::padded_string::load(argv[1]).get(text)) return 1;
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc;
    if (parser.iterate(text).get(doc)) return 1;
    simdjson::ondemand::value root;
    if (doc.get_value().get(root)) return 1;
    std::printf("%zu\n", Walk(root));
    return 0;
}
