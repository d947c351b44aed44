#pragma once
// The message of a failed generator run as jsonclassgen shows it: the sample's name in front
// of every error about the sample, and a cause for the errors that the generator raises
// without a message of their own ("out of range", "invalid cast").
#include <string>
#include <string_view>

#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/errors/Exceptions.h"

namespace jsonclassgen {

// `sampleName`: the sample's path, or "standard input"; `sample`: its text; `language`: the
// name --lang took.
std::string DescribeRunError(const platform::Exception& error,
                             const Quorvel::JsonClassGenerator::JsonClassGenerator& generator,
                             const std::string& sampleName, std::string_view sample, const std::string& language);

}  // namespace jsonclassgen
