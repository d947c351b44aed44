#pragma once
// C# data classes for the engine's plain-record JSON serializer (JsonUtility): every class is
// serialisable and carries CreateFromJSON and SaveToString. In explicit-deserialisation mode
// each class also reads its members itself from a JObject through JsonClassHelper. The
// default writer of the generator, and the only one it accepts in explicit mode.
//
// With UseNestedClasses and a namespace both in use, the wrapper class cannot enclose the
// namespace blocks, so it opens and closes inside each block as a partial class; only the
// declaration that holds the root carries [Serializable] and the factory lines. Without a
// namespace one file per class does the same: each file declares a partial part of the
// wrapper. Every combination then compiles, a single file with two blocks, the caller's text
// sink or one file per class alike.
#include <string>
#include <string_view>

#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"

namespace Quorvel::JsonClassGenerator::CodeWriters {

class CSharpCodeWriter : public ICodeWriter {
public:
    CSharpCodeWriter() = default;

    std::string FileExtension() const override { return ".cs"; }
    std::string DisplayName() const override { return "C#"; }
    std::string GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const override;
    void WriteClass(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                    const JsonType& type) const override;
    void WriteFileStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const override;
    void WriteFileEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const override;
    void WriteNamespaceStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                             bool root) const override;
    void WriteNamespaceEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                           bool root) const override;

private:
    static constexpr std::string_view NoRenameAttribute = "[Obfuscation(Feature = \"renaming\", Exclude = true)]";
    static constexpr std::string_view NoPruneAttribute = "[Obfuscation(Feature = \"trigger\", Exclude = false)]";

    static void WriteSerializable(platform::text::TextSink& sw);
    static void WriteFunc(platform::text::TextSink& sw, const std::string& className);
    static bool ShouldApplyNoRenamingAttribute(const IJsonClassGeneratorConfig& config);
    static bool ShouldApplyNoPruneAttribute(const IJsonClassGeneratorConfig& config);
    // The wrapper of nested classes opens inside each namespace block (see above).
    static bool WrapperInsideNamespace(const IJsonClassGeneratorConfig& config);
    void WriteClassMembers(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw, const JsonType& type,
                           const std::string& prefix) const;
    void WriteStringConstructorExplicitDeserialization(const IJsonClassGeneratorConfig& config,
                                                       platform::text::TextSink& sw, const JsonType& type,
                                                       const std::string& prefix) const;
    void WriteClassWithPropertiesExplicitDeserialization(platform::text::TextSink& sw, const JsonType& type,
                                                         const std::string& prefix) const;
    void WriteClassWithFieldsExplicitDeserialization(platform::text::TextSink& sw, const JsonType& type,
                                                     const std::string& prefix) const;
};

}  // namespace Quorvel::JsonClassGenerator::CodeWriters
