#include "analysis/reading/field_splitter.h"

#include "analysis/trimmed_text.h"

namespace junction::analysis {

namespace {

// A file's field also drops a carriage return, vertical tab or form feed at its ends.
bool isFieldBlank(char c) {
    return isBlank(c, Blanks::WhiteSpace);
}

std::string_view cleanField(std::string_view field) {
    field = trimmed(field, Blanks::WhiteSpace);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = trimmed(field.substr(1, field.size() - 2), Blanks::WhiteSpace);
    return field;
}

bool isQuoted(std::string_view field) {
    return field.size() >= 2 && field.front() == '"' && field.back() == '"';
}

// The closing quote of the quoted field that opens at `open`, npos if there is none; escaped
// tells whether a "" stands inside.
std::size_t closingQuote(std::string_view line, std::size_t open, bool& escaped) {
    escaped = false;
    for (std::size_t k = open + 1; k < line.size(); ++k) {
        if (line[k] != '"')
            continue;
        if (k + 1 < line.size() && line[k + 1] == '"') {
            escaped = true;
            ++k;
            continue;
        }
        return k;
    }
    return std::string_view::npos;
}

// A field with "" inside keeps its quotes, so that fieldText knows to undo them.
std::string_view quotedField(std::string_view line, std::size_t open, std::size_t close,
                             bool escaped) {
    if (escaped)
        return line.substr(open, close - open + 1);
    return trimmed(line.substr(open + 1, close - open - 1), Blanks::WhiteSpace);
}

// The quoted field at `start` (after blanks) if there is one, up to a separator `c` or the end:
// taken into fields, and where the next field starts (size + 1 at the end); else start. Out of
// line, so that the loop over the fields of plain rows stays as small as it was.
[[gnu::noinline]] std::size_t quotedFieldAt(std::string_view line, std::size_t start, char c,
                                            std::vector<std::string_view>& fields) {
    const std::size_t size = line.size();
    std::size_t open = start;
    while (open < size && line[open] != c && isFieldBlank(line[open]))
        ++open;
    if (open == size || line[open] != '"')
        return start;
    bool escaped = false;
    const std::size_t close = closingQuote(line, open, escaped);
    if (close == std::string_view::npos)
        return start;
    std::size_t after = close + 1;
    while (after < size && line[after] != c && isFieldBlank(line[after]))
        ++after;
    if (after < size && line[after] != c)
        return start;
    fields.push_back(quotedField(line, open, close, escaped));
    return after + 1;
}

bool endsField(char c) {
    return isFieldBlank(c) || c == ';' || c == ',';
}

}  // namespace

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

FieldSeparator detectSeparator(std::string_view line) {
    if (line.find('"') == std::string_view::npos) {
        if (line.find('\t') != std::string_view::npos)
            return FieldSeparator::Tab;
        if (line.find(';') != std::string_view::npos)
            return FieldSeparator::Semicolon;
        if (line.find(',') != std::string_view::npos)
            return FieldSeparator::Comma;
        return FieldSeparator::Blanks;
    }
    // A quote opens a field only at the field's start and closes it only at its end, so that
    // the inch mark of `5" wafer, lot 3` is text.
    bool tab = false;
    bool semicolon = false;
    bool comma = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && (i == 0 || endsField(line[i - 1]))) {
            bool escaped = false;
            const std::size_t close = closingQuote(line, i, escaped);
            if (close != std::string_view::npos &&
                (close + 1 == line.size() || endsField(line[close + 1]))) {
                i = close;
                continue;
            }
        }
        tab = tab || c == '\t';
        semicolon = semicolon || c == ';';
        comma = comma || c == ',';
    }
    if (tab)
        return FieldSeparator::Tab;
    if (semicolon)
        return FieldSeparator::Semicolon;
    return comma ? FieldSeparator::Comma : FieldSeparator::Blanks;
}

void splitFields(std::string_view line, FieldSeparator separator,
                 std::vector<std::string_view>& fields) {
    fields.clear();
    const std::size_t size = line.size();
    if (separator == FieldSeparator::Blanks) {
        std::size_t i = 0;
        while (i < size) {
            while (i < size && isFieldBlank(line[i]))
                ++i;
            if (i == size)
                return;
            const std::size_t start = i;
            if (line[i] == '"') {
                bool escaped = false;
                const std::size_t close = closingQuote(line, i, escaped);
                if (close != std::string_view::npos &&
                    (close + 1 == size || isFieldBlank(line[close + 1]))) {
                    fields.push_back(quotedField(line, i, close, escaped));
                    i = close + 1;
                    continue;
                }
            }
            while (i < size && !isFieldBlank(line[i]))
                ++i;
            fields.push_back(cleanField(line.substr(start, i - start)));
        }
        return;
    }
    const char c = separatorChar(separator);
    std::size_t start = 0;
    for (;;) {
        // Only a field that opens with a blank or a quote (both at most '"') can be quoted: the
        // numbers of the rows take one comparison.
        if (start < size && static_cast<unsigned char>(line[start]) <= '"') {
            const std::size_t next = quotedFieldAt(line, start, c, fields);
            if (next == size + 1)
                return;
            if (next != start) {
                start = next;
                continue;
            }
        }
        const std::size_t end = line.find(c, start);
        if (end == std::string_view::npos) {
            fields.push_back(cleanField(line.substr(start)));
            return;
        }
        fields.push_back(cleanField(line.substr(start, end - start)));
        start = end + 1;
    }
}

std::string fieldText(std::string_view field) {
    if (!isQuoted(field))
        return std::string(field);
    std::string text;
    const std::string_view inner = field.substr(1, field.size() - 2);
    text.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        text += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return std::string(trimmed(text, Blanks::WhiteSpace));
}

bool fieldSays(std::string_view field, std::string_view text) {
    if (!isQuoted(field))
        return field == text;
    return fieldText(field) == text;
}

}  // namespace junction::analysis
