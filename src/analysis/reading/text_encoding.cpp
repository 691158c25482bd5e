#include "analysis/reading/text_encoding.h"

#include <algorithm>
#include <cstring>

#include "analysis/data_error.h"
#include "analysis/reading/utf8_text.h"

namespace junction::analysis {

namespace {

constexpr std::string_view kUtf16LittleEndianMark("\xFF\xFE", 2);
constexpr std::string_view kUtf16BigEndianMark("\xFE\xFF", 2);
constexpr std::string_view kUtf32LittleEndianMark("\xFF\xFE\0\0", 4);
constexpr std::string_view kUtf32BigEndianMark("\0\0\xFE\xFF", 4);
constexpr std::string_view kZipMember("PK\x03\x04", 4);
constexpr std::string_view kEmptyZip("PK\x05\x06", 4);
constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

constexpr std::string_view kSaveAsCsv =
    ", not a text table: save the sheet as CSV (comma-separated values) and analyse that file";

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A zip archive: an Office Open XML workbook names its members "xl/...", an OpenDocument file
// starts with its uncompressed member "mimetype".
std::string zipProblem(std::string_view input) {
    constexpr std::string_view kOdsType = "mimetypeapplication/vnd.oasis.opendocument.spreadsheet";
    if (holds(input.substr(0, 256), kOdsType))
        return "this is an OpenDocument spreadsheet (.ods)" + std::string(kSaveAsCsv);
    if (holds(input, "xl/workbook."))
        return "this is an Excel workbook (.xlsx)" + std::string(kSaveAsCsv);
    if (holds(input.substr(0, 256), "mimetypeapplication/vnd.oasis.opendocument."))
        return "this is an OpenDocument file, not a text table";
    if (holds(input, "[Content_Types].xml"))
        return "this is an Office document (a zip archive), not a text table";
    return "this is a zip archive, not a text table: unpack it and analyse the table inside";
}

// An OLE2 compound file: an Excel 97-2003 workbook holds a stream named "Workbook" (or "Book"
// before Excel 97), its name in UTF-16 in the file's directory.
std::string compoundFileProblem(std::string_view input) {
    constexpr std::string_view kWorkbook("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    constexpr std::string_view kBook("B\0o\0o\0k\0\0\0", 10);
    if (holds(input, kWorkbook) || holds(input, kBook))
        return "this is an Excel 97-2003 workbook (.xls)" + std::string(kSaveAsCsv);
    return "this is an OLE2 compound file (an old Office document), not a text table";
}

std::string nulProblem(std::string_view input, std::size_t offset) {
    std::string problem = "this is a binary file (a NUL byte at offset " + std::to_string(offset) +
                          "), not a text table";
    // ASCII written as UTF-16 without a byte-order mark: every other byte is zero.
    const bool looksLikeUtf16 = input.size() >= 4 && (input[0] == 0) != (input[1] == 0) &&
                                (input[2] == 0) != (input[3] == 0) &&
                                (input[0] == 0) == (input[2] == 0);
    if (looksLikeUtf16)
        problem += "; if it is UTF-16 text, save it with a byte-order mark or as UTF-8";
    return problem;
}

std::size_t lineNumberAt(std::string_view text, std::size_t end) {
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n')) + 1;
}

// UTF-16 code units after the byte-order mark, as UTF-8 text with the same lines.
class Utf16Reader {
public:
    Utf16Reader(std::string_view input, bool bigEndian) : input_(input), bigEndian_(bigEndian) {}

    std::string utf8() {
        std::string out;
        out.reserve(input_.size());
        std::size_t i = 2;
        while (i + 1 < input_.size()) {
            const char32_t unit = unitAt(i);
            if (unit == 0) {
                fail(out, "this is a binary file (a NUL character at offset " + std::to_string(i) +
                              "), not a text table");
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                failSurrogate(out, unit, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const char32_t low = i + 3 < input_.size() ? unitAt(i + 2) : 0;
                if (low < 0xDC00 || low > 0xDFFF)
                    failSurrogate(out, unit, i);
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 4;
                continue;
            }
            appendUtf8(out, unit);
            i += 2;
        }
        if (i < input_.size()) {
            fail(out,
                 "the file is UTF-16 text with an odd number of bytes: its last character is cut "
                 "in half, as when a file is cut while it is written");
        }
        return out;
    }

private:
    char32_t unitAt(std::size_t i) const {
        const auto first = static_cast<unsigned char>(input_[i]);
        const auto second = static_cast<unsigned char>(input_[i + 1]);
        return bigEndian_ ? (char32_t{first} << 8 | second) : (char32_t{second} << 8 | first);
    }

    [[noreturn]] void fail(const std::string& converted, std::string problem) const {
        throw DataError(lineNumberAt(converted, converted.size()), std::move(problem));
    }

    [[noreturn]] void failSurrogate(const std::string& converted, char32_t unit,
                                    std::size_t offset) const {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string hex = "0x";
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += kHex[(unit >> shift) & 0xF];
        fail(converted, "not valid UTF-16: an unpaired surrogate " + hex + " at offset " +
                            std::to_string(offset));
    }

    std::string_view input_;
    bool bigEndian_;
};

// Lone "\r" line ends (the old Mac OS's): the file has no "\n" at all.
bool endsLinesWithCarriageReturns(std::string_view text) {
    return !std::memchr(text.data(), '\n', text.size()) &&
           std::memchr(text.data(), '\r', text.size());
}

}  // namespace

std::string binaryFileProblem(std::string_view input) {
    if (input.starts_with(kUtf32LittleEndianMark) || input.starts_with(kUtf32BigEndianMark))
        return "this is UTF-32 text, which is not read: save it as UTF-8";
    if (input.starts_with(kUtf16LittleEndianMark) || input.starts_with(kUtf16BigEndianMark))
        return {};
    if (input.starts_with(kZipMember) || input.starts_with(kEmptyZip))
        return zipProblem(input);
    if (input.starts_with(kCompoundFile))
        return compoundFileProblem(input);
    if (const void* nul = std::memchr(input.data(), '\0', input.size()))
        return nulProblem(input,
                          static_cast<std::size_t>(static_cast<const char*>(nul) - input.data()));
    return {};
}

TableText::TableText(std::string_view input) : text_(input) {
    if (std::string problem = binaryFileProblem(input); !problem.empty())
        throw DataError(1, std::move(problem));
    const bool littleEndian = input.starts_with(kUtf16LittleEndianMark);
    if (littleEndian || input.starts_with(kUtf16BigEndianMark)) {
        converted_ = Utf16Reader(input, !littleEndian).utf8();
        text_ = converted_;
    }
    if (endsLinesWithCarriageReturns(text_)) {
        if (converted_.empty())
            converted_.assign(text_);
        std::replace(converted_.begin(), converted_.end(), '\r', '\n');
        text_ = converted_;
    }
}

std::size_t completeLinesLength(std::string_view input) {
    const bool littleEndian = input.starts_with(kUtf16LittleEndianMark);
    if (littleEndian || input.starts_with(kUtf16BigEndianMark)) {
        for (std::size_t end = input.size() & ~std::size_t{1}; end >= 4; end -= 2) {
            const char low = input[end - (littleEndian ? 2 : 1)];
            const char high = input[end - (littleEndian ? 1 : 2)];
            if (low == '\n' && high == '\0')
                return end;
        }
        return 0;
    }
    const std::size_t newline = input.rfind('\n');
    if (newline != std::string_view::npos)
        return newline + 1;
    const std::size_t carriageReturn = input.rfind('\r');
    return carriageReturn == std::string_view::npos ? 0 : carriageReturn + 1;
}

}  // namespace junction::analysis
