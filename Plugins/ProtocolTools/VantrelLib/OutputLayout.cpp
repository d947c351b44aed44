#include "Plugins/ProtocolTools/VantrelLib/OutputLayout.h"

#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"

namespace Quorvel::JsonClassGenerator {

std::optional<std::string> SecondaryFolder(const IJsonClassGeneratorConfig& config) {
    std::optional<std::string> folder = config.SecondaryNamespace();
    if (folder && config.Namespace() && folder->starts_with(*config.Namespace() + "."))
        folder = folder->substr(config.Namespace()->size() + 1);
    return folder;
}

ClassFilePlace ClassFileOf(const IJsonClassGeneratorConfig& config, const JsonType& type) {
    const std::string name = type.AssignedName().value_or(std::string());
    if (type.IsRoot()) return {std::nullopt, name};
    if (config.UseNestedClasses()) return {std::nullopt, config.MainClass().value_or(std::string()) + "." + name};
    return {SecondaryFolder(config), name};
}

std::string RelativeClassFile(const IJsonClassGeneratorConfig& config, const JsonType& from, const JsonType& to) {
    const ClassFilePlace a = ClassFileOf(config, from);
    const ClassFilePlace b = ClassFileOf(config, to);
    if (a.folder == b.folder) return "./" + b.stem;
    return (a.folder ? std::string("../") : std::string("./")) + (b.folder ? *b.folder + "/" : std::string()) + b.stem;
}

}  // namespace Quorvel::JsonClassGenerator
