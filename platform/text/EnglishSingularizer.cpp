#include "platform/text/EnglishSingularizer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace platform::text {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 58> kIrregular{{
    {"people", "person"},
    {"men", "man"},
    {"women", "woman"},
    {"children", "child"},
    {"teeth", "tooth"},
    {"feet", "foot"},
    {"geese", "goose"},
    {"mice", "mouse"},
    {"lice", "louse"},
    {"oxen", "ox"},
    {"dice", "die"},
    {"indices", "index"},
    {"matrices", "matrix"},
    {"vertices", "vertex"},
    {"appendices", "appendix"},
    {"criteria", "criterion"},
    {"phenomena", "phenomenon"},
    {"analyses", "analysis"},
    {"crises", "crisis"},
    {"theses", "thesis"},
    {"diagnoses", "diagnosis"},
    {"axes", "axis"},
    {"cacti", "cactus"},
    {"fungi", "fungus"},
    {"nuclei", "nucleus"},
    {"radii", "radius"},
    {"stimuli", "stimulus"},
    {"syllabi", "syllabus"},
    {"alumni", "alumnus"},
    {"curricula", "curriculum"},
    {"memoranda", "memorandum"},
    {"quizzes", "quiz"},
    {"movies", "movie"},
    {"cookies", "cookie"},
    {"shoes", "shoe"},
    {"toes", "toe"},
    {"aliases", "alias"},
    {"canvases", "canvas"},
    {"lives", "life"},
    {"wives", "wife"},
    {"knives", "knife"},
    {"leaves", "leaf"},
    {"thieves", "thief"},
    {"loaves", "loaf"},
    {"scarves", "scarf"},
    {"valves", "valve"},
    {"houses", "house"},
    {"causes", "cause"},
    {"uses", "use"},
    {"pauses", "pause"},
    {"clauses", "clause"},
    {"spouses", "spouse"},
    {"caches", "cache"},
    {"niches", "niche"},
    {"bases", "base"},
    {"lenses", "lens"},
    {"buses", "bus"},
    {"gases", "gas"},
}};

constexpr std::array<std::string_view, 30> kUncountable{{
    "equipment", "information", "rice",     "money",    "species", "series",    "fish",      "sheep",
    "deer",      "news",        "data",     "metadata", "media",   "software",  "hardware",  "feedback",
    "staff",     "status",      "progress", "weather",  "luggage", "baggage",   "furniture", "traffic",
    "chassis",   "aircraft",    "moose",    "bison",    "salmon",  "offspring",
}};

// Endings of words that are singular although they end in "s" (class, bonus, analysis).
constexpr std::array<std::string_view, 3> kSingularEndings{{"ss", "us", "sis"}};

struct Suffix {
    std::string_view plural;
    std::string_view singular;
};

// Tried in order; the first that fits the end of the word applies.
constexpr std::array<Suffix, 14> kSuffixes{{
    {"ies", "y"},
    {"ves", "f"},
    {"sses", "ss"},
    {"shes", "sh"},
    {"ches", "ch"},
    {"xes", "x"},
    {"zzes", "zz"},
    {"uses", "us"},
    {"oes", "o"},
    {"ses", "se"},
    {"zes", "ze"},
    {"ss", "ss"},
    {"us", "us"},
    {"s", ""},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// `replacement` written in the case of the part of `original` it stands for.
std::string InCaseOf(std::string_view original, std::string_view replacement) {
    std::string out(replacement);
    const bool allUpper = !original.empty() && std::none_of(original.begin(), original.end(), IsLower) &&
                          std::any_of(original.begin(), original.end(), IsUpper);
    if (allUpper && original.size() > 1) {
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!original.empty() && IsUpper(original[0]) && !out.empty()) {
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
}

std::string SingularOfWord(std::string_view word) {
    const std::string lower = Lower(word);
    for (std::string_view u : kUncountable)
        if (lower == u) return std::string(word);
    for (const Pair& p : kIrregular)
        if (lower == p.first) return InCaseOf(word, p.second);
    // Irregular words also end compounds written without case change ("salespeople").
    for (const Pair& p : kIrregular)
        if (lower.size() > p.first.size() && lower.ends_with(p.first) && p.first.size() >= 6) {
            const size_t stem = word.size() - p.first.size();
            return std::string(word.substr(0, stem)) + InCaseOf(word.substr(stem), p.second);
        }
    for (std::string_view e : kSingularEndings)
        if (lower.ends_with(e) && !lower.ends_with("ses") && lower.size() > e.size()) return std::string(word);
    for (const Suffix& s : kSuffixes) {
        if (lower.size() <= s.plural.size() || !lower.ends_with(s.plural)) continue;
        std::string_view singular = s.singular;
        // "ies" after a vowel is not the y plural ("series" aside, which is uncountable).
        if (s.plural == "ies" && lower.size() == 4) singular = "ie";
        // wolves, halves, shelves; every other "ves" is a plain "ve" word (drives, waves).
        if (s.plural == "ves" && lower[lower.size() - 4] != 'l') singular = "ve";
        const size_t stem = word.size() - s.plural.size();
        return std::string(word.substr(0, stem)) + InCaseOf(word.substr(stem), singular);
    }
    return std::string(word);
}

}  // namespace

std::string EnglishSingularizer::Singularize(std::string_view word) const {
    // Only the last word of a Pascal-cased compound: the last upper-case letter that follows
    // a lower-case letter or a digit starts it (UserAccounts: Accounts; USERS: the whole).
    size_t start = 0;
    for (size_t i = 1; i < word.size(); ++i)
        if (IsUpper(word[i]) && (IsLower(word[i - 1]) || (word[i - 1] >= '0' && word[i - 1] <= '9'))) start = i;
    return std::string(word.substr(0, start)) + SingularOfWord(word.substr(start));
}

}  // namespace platform::text
