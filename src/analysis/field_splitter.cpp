/*
 * Picks a table's separator from one line and cuts lines into fields by it. The fields are views
 * into the line, not copies, so the line's text must outlive them.
 */
#include "analysis/field_splitter.h"

namespace junction::analysis {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view cleanField(std::string_view field) {
    while (!field.empty() && isBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
    // Two characters are needed so that a lone quote is not taken as both ends of a pair. Blanks
    // inside the quotes go too: " 1.5 " gives 1.5.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = field.substr(1, field.size() - 2);
        while (!field.empty() && isBlank(field.front()))
            field.remove_prefix(1);
        while (!field.empty() && isBlank(field.back()))
            field.remove_suffix(1);
    }
    return field;
}

char separatorChar(FieldSeparator separator) {
    switch (separator) {
        case FieldSeparator::Tab:
            return '\t';
        case FieldSeparator::Semicolon:
            return ';';
        case FieldSeparator::Comma:
            return ',';
        case FieldSeparator::Blanks:
            break;
    }
    return ' ';
}

}  // namespace

// The order matters for decimal commas: in 1,5;2,5 the semicolon is found first and the commas
// stay part of the numbers.
FieldSeparator detectSeparator(std::string_view line) {
    if (line.find('\t') != std::string_view::npos)
        return FieldSeparator::Tab;
    if (line.find(';') != std::string_view::npos)
        return FieldSeparator::Semicolon;
    if (line.find(',') != std::string_view::npos)
        return FieldSeparator::Comma;
    return FieldSeparator::Blanks;
}

void splitFields(std::string_view line, FieldSeparator separator,
                 std::vector<std::string_view>& fields) {
    fields.clear();
    if (separator == FieldSeparator::Blanks) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && isBlank(line[i]))
                ++i;
            const std::size_t start = i;
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            // Blanks at the end of the line leave i equal to start, which must not add an empty
            // field.
            if (i > start)
                fields.push_back(cleanField(line.substr(start, i - start)));
        }
        return;
    }
    const char c = separatorChar(separator);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(c, start);
        // What follows the last separator is a field even when empty: a;;b; gives four fields, and
        // an empty line gives one.
        if (end == std::string_view::npos) {
            fields.push_back(cleanField(line.substr(start)));
            return;
        }
        fields.push_back(cleanField(line.substr(start, end - start)));
        start = end + 1;
    }
}

}  // namespace junction::analysis
