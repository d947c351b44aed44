// The generator's sample reader: any text gives a document or the reader's error. A document
// writes a compact text that reads back to the same text.
#include <string>

#include "FuzzSupport.h"
#include "platform/json/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    const std::string_view text = fuzz::Text(data, size);
    std::unique_ptr<platform::json::JsonDocument> document;
    fuzz::Expect([&] { document = platform::json::JsonDocument::Parse(text); });
    if (!document) return 0;
    const std::string written = document->Root().ToJson();
    try {
        auto again = platform::json::JsonDocument::Parse(written);
        fuzz::Check(again->Root().ToJson() == written, "a document changes on its way through its text");
        fuzz::Check(again->Root().Type() == document->Root().Type(), "a document's root changes its kind");
        if (!document->Root().IsContainer())
            fuzz::Check(again->Root().Equals(document->Root()), "a value differs from the value it was written as");
    } catch (const platform::Exception& e) {
        fuzz::Finding(std::string("a written document does not read back: ") + e.what());
    }
    return 0;
}
