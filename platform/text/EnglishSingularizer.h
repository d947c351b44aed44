#pragma once
// English singular of a (plural) word, for class names made from array member names.
// Regular suffix rules, common irregular and uncountable words; the case of the word is
// kept, and of a Pascal-cased compound only the last word changes (UserAccounts gives
// UserAccount). Words it does not know as plurals come back unchanged.
#include <string>
#include <string_view>

namespace platform::text {

class EnglishSingularizer {
public:
    // Only English is known; the culture is kept for the caller's record.
    explicit EnglishSingularizer(std::string culture = "en-us") : _culture(std::move(culture)) {}

    std::string Singularize(std::string_view word) const;
    const std::string& Culture() const { return _culture; }

private:
    std::string _culture;
};

}  // namespace platform::text
