#include "analysis/reading/table_lines.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "analysis/reading/number_field.h"
#include "analysis/report/printable_text.h"
#include "analysis/two_halves.h"

namespace junction::analysis {

void split(std::string_view content, FieldSeparator separator, SplitLine& line) {
    splitFields(content, separator, line.fields);
    line.count = line.fields.size();
    while (line.count > 0 && line.fields[line.count - 1].empty())
        --line.count;
}

namespace {

std::size_t lineEndsIn(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: each byte of a counter goes down by one (0xff is -1) at a line
    // end, and the counters are summed before 255 rounds could wrap one.
    const __m128i newline = _mm_set1_epi8('\n');
    while (i + 16 <= text.size()) {
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= text.size(); ++round, i += 16) {
            __m128i bytes;
            std::memcpy(&bytes, text.data() + i, sizeof bytes);
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, newline));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#else
    // Eight bytes at a time: a line end is a zero byte of word ^ 0x0a0a...
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLows = 0x7f7f7f7f7f7f7f7fu;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t x = word ^ (kOnes * '\n');
        // The high bit of each byte that is zero in x, exactly.
        const std::uint64_t zero = ~(((x & kLows) + kLows) | x | kLows);
        // One bit per byte, summed into the top byte by the multiplication.
        count += static_cast<std::size_t>(((zero >> 7) * kOnes) >> 56);
    }
#endif
    for (; i < text.size(); ++i)
        count += text[i] == '\n';
    return count;
}

// From this size the two halves of a text are counted at once.
constexpr std::size_t kCountInHalvesFrom = std::size_t{8} << 20;

}  // namespace

std::size_t lineEnds(std::string_view text) {
    std::size_t counts[2] = {0, 0};
    inTwoHalves(text.size(), kCountInHalvesFrom, [&](std::size_t first, std::size_t end) {
        counts[first == 0 ? 0 : 1] = lineEndsIn(text.substr(first, end - first));
    });
    return counts[0] + counts[1];
}

bool isNumber(std::string_view field, bool decimalComma) {
    return parseNumberField(field, decimalComma).has_value();
}

bool looksLikeUnits(const SplitLine& line, bool decimalComma) {
    constexpr std::size_t kLongestUnit = 12;
    bool any = false;
    for (std::size_t i = 0; i < line.count; ++i) {
        const std::string_view field = line.fields[i];
        if (field.size() > kLongestUnit || isNumber(field, decimalComma))
            return false;
        any = any || !field.empty();
    }
    return any;
}

std::vector<std::string> strings(const std::vector<std::string_view>& views) {
    std::vector<std::string> texts;
    texts.reserve(views.size());
    for (const std::string_view view : views)
        texts.push_back(fieldText(view));
    return texts;
}

std::string numberedColumns(const std::vector<std::string_view>& names) {
    // A message names the first columns of a wide header, not thousands.
    constexpr std::size_t kListed = 30;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kListed; ++i) {
        if (i > 0)
            text += ", ";
        text += std::to_string(i + 1) + " " + printableText(fieldText(names[i]));
    }
    if (names.size() > kListed)
        text += ", ... (" + std::to_string(names.size()) + " columns)";
    return text;
}

std::string numberedColumns(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i > 0 ? ", " : "") + std::to_string(i + 1) + " " + names[i];
    return text;
}

std::string lineList(const std::vector<LineRange>& ranges) {
    std::string text;
    for (const LineRange& range : ranges) {
        if (!text.empty())
            text += ", ";
        text += std::to_string(range.first);
        if (range.last != range.first)
            text += "-" + std::to_string(range.last);
    }
    return text;
}

}  // namespace junction::analysis
