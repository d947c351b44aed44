#pragma once
// The set of class names already given in this process. It holds texts exactly as added;
// whether a name is taken is asked without regard to case (ordinal, one-unit upper-case
// mapping), which an index of the upper-cased forms answers in constant time.
#include <string>
#include <string_view>
#include <unordered_set>

namespace Quorvel::JsonClassGenerator {

class ClassNameRegistry {
public:
    void Add(const std::string& name);
    bool Contains(const std::string& name) const { return _names.contains(name); }
    bool IsTaken(std::string_view name) const;
    void Clear();
    size_t Count() const { return _names.size(); }

private:
    std::unordered_set<std::string> _names;
    std::unordered_set<std::u16string> _upper;
};

}  // namespace Quorvel::JsonClassGenerator
