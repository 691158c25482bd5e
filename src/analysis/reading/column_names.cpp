/*
 * Parses column words out of option text and writes names back in a form the parser accepts. One
 * scanner, word, takes a start and a stop character and returns the word with the position after
 * the stop. The list, single column and COLUMN=VALUE forms differ in the stop they pass and in how
 * they judge that position: text.size() + 1 means the text ended without a stop, while text.size()
 * means a stop was its last character.
 */
#include "analysis/reading/column_names.h"
#include "analysis/trimmed_text.h"

namespace junction::analysis {

namespace {

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// The quoted word opening at `at`: its text, and where the text after its closing quote starts;
// nothing when the quote is not closed.
std::optional<std::pair<std::string, std::size_t>> quotedWord(std::string_view text,
                                                              std::size_t at) {
    std::string word;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            word += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            word += '"';
            ++i;
        } else {
            return std::pair{std::move(word), i + 1};
        }
    }
    return std::nullopt;
}

// One word up to the first `stop` outside quotes: the word, and where the text after it
// starts (text.size() + 1 at the end).
std::optional<std::pair<ColumnWord, std::size_t>> word(std::string_view text, std::size_t at,
                                                       char stop) {
    const std::size_t first = skipBlanks(text, at);
    if (first < text.size() && text[first] == '"') {
        auto quoted = quotedWord(text, first);
        if (!quoted)
            return std::nullopt;
        const std::size_t after = skipBlanks(text, quoted->second);
        // Only blanks may stand between the closing quote and the stop: "a" x,b is refused.
        if (after < text.size() && text[after] != stop)
            return std::nullopt;
        return std::pair{ColumnWord{std::move(quoted->first), true}, after + 1};
    }
    const std::size_t end = std::min(text.find(stop, at), text.size());
    const std::string_view bare = trimmed(text.substr(at, end - at));
    return std::pair{ColumnWord{std::string(bare), false}, end + 1};
}

}  // namespace

std::optional<std::vector<ColumnWord>> columnWords(std::string_view list) {
    std::vector<ColumnWord> words;
    std::size_t at = 0;
    // The loop also runs at the size itself, so a trailing comma gives a last empty word: for a,
    // the second pass starts at 2 and moves on to 3. An empty list gives one empty word.
    while (at <= list.size()) {
        auto next = word(list, at, ',');
        if (!next)
            return std::nullopt;
        words.push_back(std::move(next->first));
        at = next->second;
    }
    return words;
}

std::optional<ColumnWord> columnWord(std::string_view text) {
    auto whole = word(text, 0, '\0');
    if (!whole || whole->second <= text.size())
        return std::nullopt;
    return std::move(whole->first);
}

std::optional<std::pair<ColumnWord, std::string_view>> columnAndValue(std::string_view text) {
    auto column = word(text, 0, '=');
    // A position equal to the size is an "=" at the very end, which gives an empty value.
    if (!column || column->second > text.size())
        return std::nullopt;
    return std::pair{std::move(column->first), text.substr(column->second)};
}

std::string writtenColumnName(std::string_view name) {
    // Counting an empty name as digits only also keeps front() and back() below from being called
    // on it.
    const bool digitsOnly =
        name.find_first_not_of("0123456789") == std::string_view::npos;  // "" too
    const bool plain = !digitsOnly && name.find_first_of(",=\"") == std::string_view::npos &&
                       !isBlank(name.front()) && !isBlank(name.back());
    if (plain)
        return std::string(name);
    std::string text = "\"";
    for (const char c : name) {
        text += c;
        if (c == '"')
            text += '"';
    }
    return text + "\"";
}

}  // namespace junction::analysis
