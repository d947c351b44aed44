#pragma once
// The target languages of --lang, each with the writer that serves it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"

namespace jsonclassgen {

using WriterFactory = std::function<std::shared_ptr<Quorvel::JsonClassGenerator::ICodeWriter>()>;

// By the name that --lang takes.
const std::map<std::string, WriterFactory>& Languages();

}  // namespace jsonclassgen
