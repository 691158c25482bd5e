// A measured file read and analysed as junction-analyze does, with every output written, and
// the reader's account and the analysis's claims checked against their own numbers.
// Byte 0 chooses the reader's options: bit 0 columns by name (V,C) rather than 1,2; bit 1
// --skip-bad-lines; bit 2 --group-by 3; bit 3 --fit-range -3:0; bit 4 --where 3=1; bit 5 the
// p-n device; bit 6 --block 2; bit 7 --profile-window 3. The rest is the file. A block with
// more than kParallelFrom bytes after it is read on two threads, as a large file is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "analysis/data_error.h"
#include "analysis/fit/straightness.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/output_formats.h"
#include "fuzz_check.h"

namespace {

using namespace junction::analysis;

// Both reads in the entry point pass this threshold, low enough that a short input can reach the
// two-thread path.
constexpr std::size_t kParallelFrom = 256;

// Decodes the bits that shape reading and leaves 3, 5 and 7 to settingsFor; each bit acts alone,
// and a clear one keeps the default. For example, 0x15 (1 + 4 + 16) gives named columns, grouping
// by column 3 and the filter on it.
TableReadOptions readingFor(std::uint8_t choice) {
    TableReadOptions reading;
    if (choice & 1) {
        reading.columns.byName = true;
        reading.columns.voltageName = "V";
        reading.columns.capacitanceName = "C";
    }
    reading.skipBadLines = choice & 2;
    if (choice & 4)
        reading.groupBy = ColumnRef{3, ""};
    if (choice & 16)
        reading.where.push_back({ColumnRef{3, ""}, "1"});
    if (choice & 64)
        reading.block = 2;
    return reading;
}

// Takes bits 3, 5 and 7 of the same byte, so 0xA8 (128 + 32 + 8) sets the fit range, the p-n
// device and a window of 3.
AnalysisSettings settingsFor(std::uint8_t choice) {
    AnalysisSettings settings;
    settings.sample = {11.9, 7.85e-7};
    if (choice & 8)
        settings.fitRange = VoltageRange{-3, 0};
    if (choice & 32)
        settings.device = Device::PN;
    // & binds tighter than ?:, so the bit is tested first and then picks 3 or 5.
    settings.profileWindow = choice & 128 ? 3 : 5;
    return settings;
}

// Every line is a row or bad line of a block, or metadata.
void checkAccount(const MeasuredTable& table) {
    std::size_t inBlocks = 0;
    std::size_t previousEnd = 0;
    for (const TableBlock& block : table.blocks) {
        // The strict comparison forbids two blocks sharing a line, while a gap between them is
        // allowed.
        FUZZ_CHECK(block.firstLine > previousEnd && block.lastLine >= block.firstLine,
                   "blocks are in order and do not overlap");
        std::size_t comments = 0;
        for (const LineRange& range : block.commentLines) {
            // Strict at both ends: a block starts and ends on a row or a bad line, never on a
            // comment.
            FUZZ_CHECK(range.first > block.firstLine && range.last < block.lastLine,
                       "comment lines of a block lie among its rows");
            comments += range.last - range.first + 1;
        }
        FUZZ_CHECK(block.rows + block.badLines + comments == block.lastLine - block.firstLine + 1,
                   "a block's lines are its rows, its bad lines and the comments among them");
        FUZZ_CHECK(block.usedRows <= block.rows, "a block uses no more rows than it has");
        inBlocks += block.lastLine - block.firstLine + 1;
        previousEnd = block.lastLine;
    }
    std::size_t metadata = 0;
    std::size_t previousLast = 0;
    for (const LineRange& range : table.metadata) {
        FUZZ_CHECK(range.first > previousLast && range.last >= range.first,
                   "metadata ranges are in order and do not overlap");
        metadata += range.last - range.first + 1;
        previousLast = range.last;
    }
    FUZZ_CHECK(metadata == table.metadataLines, "the metadata lines are those of its ranges");
    std::size_t comments = 0;
    for (const TableBlock& block : table.blocks) {
        for (const LineRange& range : block.commentLines)
            comments += range.last - range.first + 1;
    }
    // Comments inside a block are in its span and in the metadata too, so they are taken off once.
    // With 10 lines, a block on 3-10, a comment on 6 and metadata on 1-2 and 6, that is 8 - 1 + 3
    // = 10.
    FUZZ_CHECK(inBlocks - comments + table.metadataLines == table.lineCount,
               "every line is counted once: in a block or as metadata");
}

// What the output claims of the fit holds by its own numbers.
void checkAnalysis(const Analysis& analysis, const AnalysisSettings& settings) {
    const MeasuredCurve& curve = analysis.curve;
    const MottSchottkyFit& fit = analysis.fit;
    // Equal neighbouring voltages are allowed; starting at 1 keeps i - 1 valid and skips an empty
    // curve.
    for (std::size_t i = 1; i < curve.size(); ++i)
        FUZZ_CHECK(curve.voltage_V[i - 1] <= curve.voltage_V[i], "the curve is in voltage order");
    FUZZ_CHECK(analysis.profile.depth_um.size() == curve.size() &&
                   analysis.profile.density_cm3.size() == curve.size(),
               "a profile row for every point");
    // An unphysical point keeps its place in the curve, so its index still addresses the other
    // arrays; NaN marks the missing value.
    for (const UnphysicalPoint& point : curve.unphysical)
        FUZZ_CHECK(std::isnan(curve.inverseSquare_per_F2[point.index]),
                   "an unphysical point has no 1/C^2");
    FUZZ_CHECK(fit.line.points >= 3 && fit.range.end <= curve.usableCount(),
               "a fit of three usable points at least");
    for (const double y : curve.usableInverseSquare())
        FUZZ_CHECK(std::isfinite(y) && y > 0, "usable points have a finite positive 1/C^2");
    const bool claimsStraight = fit.range.choice == FitRangeChoice::AllPoints ||
                                fit.range.choice == FitRangeChoice::WidestStraightRun;
    // With a range given in the settings, the choice says nothing about straightness, so the two
    // are compared only for an automatic range.
    if (!settings.fitRange)
        FUZZ_CHECK(claimsStraight == fit.straight, "an automatic range is straight if it says so");
    if (fit.straight) {
        FUZZ_CHECK(fit.segments.size() == kStraightnessSegments, "straight over its segments");
        for (const DensitySegment& segment : fit.segments) {
            // Dividing by the whole fit's density makes 1 mean agreement. With a tolerance of 0.1
            // and a sigma of 0.02, a ratio from 0.86 to 1.14 passes; a NaN ratio fails the
            // comparison.
            const double ratio = segment.donorDensity_cm3 / fit.donorDensity_cm3;
            const double sigma = segment.donorDensitySigma_cm3 / fit.donorDensity_cm3;
            FUZZ_CHECK(std::fabs(ratio - 1) <= fit.tolerance + 2 * sigma,
                       "each segment is within the tolerance and twice its error");
        }
        // A falling line reaches zero to the right of its points, so the highest voltage must stay
        // below the intercept; a rising one is the mirror case.
        FUZZ_CHECK(fit.inverseSquareFalls ? fit.voltageMax_V < fit.line.xIntercept
                                          : fit.voltageMin_V > fit.line.xIntercept,
                   "a straight range stays on the reverse side of the intercept");
        // Only NaN differs from itself, so this rejects NaN but would let an infinity through.
        FUZZ_CHECK(fit.builtInPotential_V == fit.builtInPotential_V, "the potential is a number");
    }
}

}  // namespace

// Reads the same text twice, first to inspect and then to analyse. Only DataError is caught, so
// any other exception escapes and ends the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The option byte must exist before it is read; an input of one byte goes on with an empty
    // text.
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const TableReadOptions reading = readingFor(choice);
    const AnalysisSettings settings = settingsFor(choice);

    // The mask keeps only column naming and bad-line skipping, so 0xF7 becomes 3 and grouping,
    // filter and block choice stay off.
    TableReadOptions inspecting = readingFor(choice & 3);
    inspecting.inspecting = true;
    try {
        const MeasuredTable table = readMeasuredTable(text, inspecting, kParallelFrom);
        checkAccount(table);
        std::ostringstream out;
        writeInspection(OutputFormat::Json, table, "fuzz", out);
        writeInspection(OutputFormat::Text, table, "fuzz", out);
    } catch (const DataError& e) {
        const std::string_view message = e.message();
        FUZZ_CHECK(message == "the file is empty" ||
                       message.starts_with("--columns V,C: the header line "),
                   "inspecting fails only for an empty file or a header naming V or C twice");
    }

    try {
        // Not const because the table is moved into analyzeTable, so its account has to be checked
        // before that call.
        MeasuredTable table = readMeasuredTable(text, reading, kParallelFrom);
        checkAccount(table);
        const AnalysisReport report = analyzeTable(std::move(table), reading, settings, "fuzz");
        for (const GroupResult& group : report.groups) {
            // A group may carry no analysis, and then there are no claims to check.
            if (group.analysis)
                checkAnalysis(*group.analysis, settings);
        }
        std::ostringstream out;
        for (const OutputFormat format :
             {OutputFormat::Text, OutputFormat::Csv, OutputFormat::Json})
            writeReport(format, report, out);
    } catch (const DataError& e) {
        // Unlike inspection, analysis may fail for any reason the reader or the fit reports, as
        // long as the line is 1 or later.
        FUZZ_CHECK(e.line() >= 1, "a fault names a line");
    }
    return 0;
}
