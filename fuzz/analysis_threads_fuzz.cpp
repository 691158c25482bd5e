// A measured file read on one thread and on two (the second reading the second half of a large
// block, here made large by a low threshold): the same table, or the same error, either way.
// Byte 0 chooses: bit 0 columns by name (V,C) rather than 1,2; bit 1 --skip-bad-lines; bit 2
// inspecting; bits 3-7 the threshold, 8 to 256 bytes. The rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/data_error.h"
#include "analysis/reading/table_reader.h"
#include "fuzz_check.h"
#include "table_equality.h"

namespace {

using namespace junction::analysis;

struct Reading {
    std::optional<MeasuredTable> table;
    std::size_t errorLine = 0;
    std::string error;
};

Reading read(std::string_view text, const TableReadOptions& options, std::size_t parallelFrom) {
    Reading reading;
    try {
        reading.table = readMeasuredTable(text, options, parallelFrom);
    } catch (const DataError& e) {
        reading.errorLine = e.line();
        reading.error = e.message();
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TableReadOptions options;
    if (choice & 1) {
        options.columns.byName = true;
        options.columns.voltageName = "V";
        options.columns.capacitanceName = "C";
    }
    options.skipBadLines = choice & 2;
    options.inspecting = choice & 4;
    const std::size_t parallelFrom = 8 * (std::size_t{choice} >> 3) + 8;

    const Reading one = read(text, options, SIZE_MAX);
    const Reading two = read(text, options, parallelFrom);
    FUZZ_CHECK(one.table.has_value() == two.table.has_value(),
               "both readings fail or neither does");
    if (!one.table) {
        FUZZ_CHECK(one.errorLine == two.errorLine && one.error == two.error,
                   "both readings fail at the same line for the same reason");
        return 0;
    }
    const std::string difference = junction::fuzz::tableDifference(*one.table, *two.table);
    if (!difference.empty())
        std::fprintf(stderr, "the tables differ in their %s\n", difference.c_str());
    FUZZ_CHECK(difference.empty(), "two threads read the table one reads");
    return 0;
}
