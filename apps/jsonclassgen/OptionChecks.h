#pragma once
// Checks of jsonclassgen's options that need no sample. They run before the sample is read
// and before anything is written; each refusal is a platform::cli::UsageError naming the
// option and the cause.
#include <optional>
#include <string>

namespace jsonclassgen {

struct OptionSet {
    std::string mainClass;
    std::string lang;
    std::optional<std::string> ns;
    std::optional<std::string> secondaryNs;
    bool explicitMode = false;
};

// A name that every target language takes for a class or a namespace part: a letter or "_",
// then letters, digits and "_".
bool IsIdentifier(const std::string& name);

void CheckOptions(const OptionSet& options);

}  // namespace jsonclassgen
