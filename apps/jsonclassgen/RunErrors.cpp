#include "apps/jsonclassgen/RunErrors.h"

#include "platform/json/JsonDocument.h"

namespace jsonclassgen {
namespace {

using platform::json::JsonTokenType;

const char* KindName(JsonTokenType type) {
    switch (type) {
        case JsonTokenType::Object: return "an object";
        case JsonTokenType::Array: return "an array";
        case JsonTokenType::String: return "a string";
        case JsonTokenType::Integer: return "an integer";
        case JsonTokenType::Float: return "a number";
        case JsonTokenType::Boolean: return "a boolean";
        case JsonTokenType::Null: return "null";
        case JsonTokenType::Date: return "a date";
        default: return "no object";
    }
}

// Which element of the root array is no object. Read again: this runs only after a failure.
std::string FirstNonObject(std::string_view sample) {
    if (sample.starts_with("HTTP/")) sample = sample.substr(sample.find("\r\n\r\n"));
    try {
        const auto document = platform::json::JsonDocument::Parse(sample);
        size_t index = 0;
        for (const auto& item : document->Root().Items()) {
            if (item.Type() != JsonTokenType::Object)
                return "element " + std::to_string(index) + " of the root array is " + KindName(item.Type()) +
                       ", not an object: every element is a sample object";
            ++index;
        }
    } catch (const platform::Exception&) {
    }
    return "an element of the root array is not an object: every element is a sample object";
}

// A cause for an error that carries no message, from what the run had reached.
std::string Cause(const platform::Exception& error, const Quorvel::JsonClassGenerator::JsonClassGenerator& generator,
                  std::string_view sample, const std::string& language) {
    const bool sampleRead = generator.Types().has_value();
    if (dynamic_cast<const platform::ArgumentOutOfRangeException*>(&error)) {
        if (!sampleRead)
            return "the sample starts with \"HTTP/\" as an HTTP response, but no empty line (\\r\\n\\r\\n) ends "
                   "its head (out of range)";
        return "the sample is an empty array: there is no object to make classes from (out of range)";
    }
    if (dynamic_cast<const platform::InvalidCastException*>(&error) && !sampleRead)
        return FirstNonObject(sample) + " (invalid cast)";
    if (dynamic_cast<const platform::NotImplementedException*>(&error))
        return "the " + language + " writer writes only the file header: writing classes is not implemented";
    return std::string(error.Kind()) + " error in the generator, without further detail";
}

}  // namespace

std::string DescribeRunError(const platform::Exception& error,
                             const Quorvel::JsonClassGenerator::JsonClassGenerator& generator,
                             const std::string& sampleName, std::string_view sample, const std::string& language) {
    const std::string message = error.Message().empty() ? Cause(error, generator, sample, language) : error.Message();
    // Once every class is inferred, the errors left are the output's, and name their file.
    const auto& types = generator.Types();
    const bool inferred = types && !types->empty() && types->back()->IsRoot();
    if (inferred) return message;
    return sampleName + ": " + message;
}

}  // namespace jsonclassgen
