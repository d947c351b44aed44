#pragma once
// Readable C++ type names ("ns::Class", or "Class" for the global namespace), by which
// component types and state nodes are keyed.
#include <string>
#include <typeinfo>

namespace platform::engine {

std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return DemangledName(typeid(T));
}

}  // namespace platform::engine
