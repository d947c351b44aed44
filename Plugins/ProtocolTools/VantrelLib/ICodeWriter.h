#pragma once
// The contract between the generator and one target language. The generator infers the
// classes and decides which go into which file in which order; a writer names the language's
// types and writes the text of file start and end, namespace blocks and one class. Writers
// hold no state: one writer object may serve any number of runs.
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/IJsonClassGeneratorConfig.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {

class JsonType;

class ICodeWriter {
public:
    virtual ~ICodeWriter() = default;

    // Extension of output files, with its leading dot.
    virtual std::string FileExtension() const = 0;
    virtual std::string DisplayName() const = 0;
    // The name of `type` in the target language; a kind the writer has no name for raises.
    virtual std::string GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig& config) const = 0;
    // `type` is of kind Object: one generated class.
    virtual void WriteClass(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                            const JsonType& type) const = 0;
    virtual void WriteFileStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const = 0;
    virtual void WriteFileEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const = 0;
    // `root`: the block is opened for the root class.
    virtual void WriteNamespaceStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                     bool root) const = 0;
    virtual void WriteNamespaceEnd(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw,
                                   bool root) const = 0;
};

}  // namespace Quorvel::JsonClassGenerator
