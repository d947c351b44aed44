// The built-in file manifest, as the package builder and the launcher's built-in query read
// it. A manifest that is read writes a text that reads back the same.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Scripts/AOT/StreamingAssetsHelper/BuildinFileManifest.h"
#include "platform/assets/BuiltinFileManifest.h"

// One input goes through two readers in turn, first the entry-list functions and then the manifest
// class, and neither result feeds the other. In each half, a documented error on the first read
// leaves the optional empty and skips that half's checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietConsole();
    const std::string_view text = fuzz::Text(data, size);

    std::optional<std::vector<platform::assets::BuiltinFileEntry>> entries;
    fuzz::Expect([&] { entries = platform::assets::ReadBuiltinFileManifest(text); });
    if (entries) {
        // Not Expect here: it would accept a documented error as a result, but text written from
        // entries already read must not raise one.
        try {
            const std::string written = platform::assets::WriteBuiltinFileManifest(*entries);
            fuzz::Check(platform::assets::ReadBuiltinFileManifest(written) == *entries,
                        "built-in entries change on their way through their text");
        } catch (const platform::Exception& e) {
            fuzz::Finding(std::string("built-in entries that were read cannot be written and read again: ") + e.what());
        }
        if (!entries->empty()) {
            auto replaced = *entries;
            const std::string package = entries->front().PackageName;
            // The replacement list is empty, so for packages A, B, A the first name is A and no A
            // may remain.
            platform::assets::ReplacePackageEntries(replaced, package, {});
            for (const auto& entry : replaced)
                fuzz::Check(entry.PackageName != package, "a replaced package keeps an entry");
        }
    }

    std::optional<BuildinFileManifest> manifest;
    fuzz::Expect([&] { manifest = BuildinFileManifest::CreateFromJSON(text); });
    if (manifest) {
        const std::string written = manifest->SaveToString();
        std::optional<BuildinFileManifest> again;
        try {
            again = BuildinFileManifest::CreateFromJSON(written);
        } catch (const platform::Exception& e) {
            fuzz::Finding(std::string("a written built-in manifest does not read back: ") + e.what());
        }
        // Compares the two written texts, not the input, whose layout may differ. An empty second
        // read fails too.
        fuzz::Check(again && again->SaveToString() == written, "a built-in manifest changes through its text");
    }
    return 0;
}
