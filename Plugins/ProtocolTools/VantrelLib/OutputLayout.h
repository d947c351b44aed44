#pragma once
// Where one file per class puts each class, relative to the target folder. The run writes the
// files there, and a writer whose files refer to each other (TypeScript imports) names the
// same places, so both ask here.
#include <optional>
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"

namespace Quorvel::JsonClassGenerator {

struct ClassFilePlace {
    std::optional<std::string> folder;  // none: the target folder itself
    std::string stem;                   // the file name without the writer's extension
};

// The folder of the classes other than the root: SecondaryNamespace, less a leading
// Namespace + "." that it extends. None without a secondary namespace.
std::optional<std::string> SecondaryFolder(const IJsonClassGeneratorConfig& config);

ClassFilePlace ClassFileOf(const IJsonClassGeneratorConfig& config, const JsonType& type);

// The path from the file of `from` to the file of `to`, without extension, as a relative
// import names it ("./Address", "./Data/Address", "../Root").
std::string RelativeClassFile(const IJsonClassGeneratorConfig& config, const JsonType& from, const JsonType& to);

}  // namespace Quorvel::JsonClassGenerator
