/*
 * Pins the text that writeReport produces in its three formats, CSV, JSON and plain text.
 * smallAnalysis builds a result by hand, smallReport wraps it as the single group of a three-row
 * file, and the two written overloads return the report as a string. A test then changes the
 * fields it is about and compares the whole output or searches it for a line. No fit is run here,
 * so fields that belong together, such as a NaN density and the count of points without one, have
 * to be kept in step by hand.
 */
#include "analysis/report/output_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "analysis/report/json_writer.h"

namespace junction::analysis {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A hand-made result, so that every printed number is known.
Analysis smallAnalysis() {
    Analysis analysis;
    analysis.sample = {11.9, 7.85e-7};
    analysis.curve.voltage_V = {-1, -0.5, 0.1};
    analysis.curve.capacitance_F = {2e-12, 2.5e-12, 3e-12};
    // 1 / C^2 of the capacitances above, as in 1 / (2e-12)^2 = 2.5e23.
    analysis.curve.inverseSquare_per_F2 = {2.5e23, 1.6e23, 1.1111111111111111e23};
    analysis.profile.depth_um = {0.25, 0.2, 0.16666666666666666};
    analysis.profile.density_cm3 = {1.5e16, kNaN, 1.25e16};
    // Has to match the number of NaN entries in density_cm3, here one.
    analysis.profile.withoutDensity = 1;
    analysis.profile.window = 3;
    // As wide at the ends as inside, which the text report calls one-sided and not truncated.
    analysis.profile.windowAtEnds = 3;
    MottSchottkyFit& fit = analysis.fit;
    fit.range = {0, 3, FitRangeChoice::AllPoints, "1/C^2 is straight over all points", {}};
    fit.voltageMin_V = -1;
    fit.voltageMax_V = 0.1;
    fit.line.points = 3;
    fit.line.slope = -1.25e23;
    fit.line.slopeSigma = 2.5e20;
    fit.line.xIntercept = 0.774148;
    fit.line.xInterceptSigma = 0.0012345;
    fit.line.rSquared = 0.99987654321;
    fit.donorDensity_cm3 = 1.2345678e16;
    fit.donorDensitySigma_cm3 = 4.5678e13;
    fit.temperature_K = 300;
    fit.thermalVoltage_V = 0.025851999786435532;
    fit.inverseSquareFalls = true;
    // V_i plus one thermal voltage: 0.774148 + 0.0258519997864355 = 0.7999999997864355. The text
    // report rounds it to 0.8, the JSON keeps the digits.
    fit.builtInPotential_V = 0.7999999997864355;
    fit.thermalTerm_V = fit.thermalVoltage_V;
    fit.voltages = 3;
    fit.depthMin_um = 0.16666666666666666;
    fit.depthMax_um = 0.25;
    fit.tolerance = 0.05;
    // With three voltages neither the straightness nor the spread of the density is measured, so
    // these numbers are NaN.
    fit.densitySpread = kNaN;
    fit.slopeChange = kNaN;
    fit.slopeChangeSigma = kNaN;
    // Comes after the columns are filled; LongProfileIsWrittenWhole calls it again once it has
    // replaced them.
    analysis.curve.index();
    return analysis;
}

// The report of a small file: a header line, then the three rows.
AnalysisReport smallReport(Analysis analysis = smallAnalysis()) {
    AnalysisReport report;
    report.inputName = "cv.csv";
    // Copied before analysis is moved into the group further down. Settings not touched here keep
    // their defaults, which is why the JSON shows a profile window of 5 among the settings and 3
    // in the result.
    report.settings.sample = analysis.sample;
    TableBlock block;
    block.firstLine = 2;
    block.lastLine = 4;
    block.rows = 3;
    block.usedRows = 3;
    block.fieldCount = 2;
    block.headerLine = 1;
    block.names = {"V", "C"};
    report.input.blocks = {block};
    report.input.metadata = {{1, 1}};
    report.input.metadataLines = 1;
    report.input.lineCount = 4;
    GroupResult group;
    group.rows = 3;
    group.analysis = std::move(analysis);
    report.groups.push_back(std::move(group));
    return report;
}

std::string written(OutputFormat format, const AnalysisReport& report) {
    std::ostringstream out;
    writeReport(format, report, out);
    return out.str();
}

std::string written(OutputFormat format, const Analysis& analysis) {
    return written(format, smallReport(analysis));
}

// A point without a density keeps its row, with nan in the last column. Numbers are not rounded
// for reading, as 0.16666666666666666 shows.
TEST(OutputFormats, CsvIsTheProfileInRoundTripNumbers) {
    EXPECT_EQ(written(OutputFormat::Csv, smallAnalysis()),
              "voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3\n"
              "-1,2e-12,2.5e+23,0.25,1.5e+16\n"
              "-0.5,2.5e-12,1.6e+23,0.2,nan\n"
              "0.1,3e-12,1.1111111111111111e+23,0.16666666666666666,1.25e+16\n");
}

// Keys of the fit and the profile keep their names and meanings; the account of the input,
// the settings and the warnings are added beside them.
TEST(OutputFormats, JsonHasTheFitTheInputAndTheProfileWithNullForNoDensity) {
    Analysis analysis = smallAnalysis();
    analysis.fit.line.rSquared = kNaN;
    AnalysisReport report = smallReport(analysis);
    report.input.skippedLines = 2;
    // Compared as a whole, so the order of the keys, the indentation and the last line break are
    // fixed too. Doubles carry a point or an exponent (300.0), counts do not (3). The settings and
    // the fit are separate sources: straightness_percent is the default 10.0, while
    // straightness_tolerance is the 0.05 set by hand.
    EXPECT_EQ(written(OutputFormat::Json, report), R"JSON({
  "fit": {
    "voltage_min_V": -1.0,
    "voltage_max_V": 0.1,
    "points": 3,
    "fit_range": "all points",
    "fit_range_rule": "1/C^2 is straight over all points",
    "slope_per_F2_V": -1.25e+23,
    "slope_sigma_per_F2_V": 2.5e+20,
    "intercept_V": 0.774148,
    "intercept_sigma_V": 0.0012345,
    "donor_density_cm3": 1.2345678e+16,
    "donor_density_sigma_cm3": 4.5678e+13,
    "built_in_potential_V": 0.7999999997864355,
    "inverse_square": "falls",
    "thermal_voltage_V": 0.025851999786435532,
    "device": "schottky",
    "thermal_term_V": 0.025851999786435532,
    "temperature_K": 300.0,
    "relative_permittivity": 11.9,
    "area_m2": 7.85e-07,
    "voltages": 3,
    "depth_min_um": 0.16666666666666666,
    "depth_max_um": 0.25,
    "straightness_tolerance": 0.05,
    "straightness": "not tested",
    "slope_change": null,
    "slope_change_sigma": null,
    "points_standing_out": [],
    "density_spread": null,
    "straight": false,
    "segments": [],
    "r_squared": null
  },
  "skipped_lines": 2,
  "profile_window": 3,
  "profile_window_at_ends": 3,
  "profile_points_without_density": 1,
  "unphysical_points": 0,
  "input": {
    "file": "cv.csv",
    "rows": 3,
    "blocks": [
      {"first_line": 2, "last_line": 4, "rows": 3, "used": true, "used_rows": 3, "header_line": 1, "repeats_block": null}
    ],
    "metadata_lines": 1,
    "unphysical_points": 0,
    "rows_left_out_by_where": 0,
    "lines": 4
  },
  "settings": {
    "relative_permittivity": 11.9,
    "area_m2": 7.85e-07,
    "temperature_K": 300.0,
    "device": "schottky",
    "columns": [1, 2],
    "capacitance_unit": "F",
    "fit_range": null,
    "straightness_percent": 10.0,
    "profile_window": 5,
    "skip_bad_lines": false,
    "where": [],
    "group_by": null,
    "block": null
  },
  "warnings": [],
  "profile": [
    {"voltage_V": -1.0, "capacitance_F": 2e-12, "inverse_square_per_F2": 2.5e+23, "depth_um": 0.25, "density_cm3": 1.5e+16},
    {"voltage_V": -0.5, "capacitance_F": 2.5e-12, "inverse_square_per_F2": 1.6e+23, "depth_um": 0.2, "density_cm3": null},
    {"voltage_V": 0.1, "capacitance_F": 3e-12, "inverse_square_per_F2": 1.1111111111111111e+23, "depth_um": 0.16666666666666666, "density_cm3": 1.25e+16}
  ]
}
)JSON");
}

// Every double reads back as a floating-point number in any JSON reader, a whole one too.
TEST(OutputFormats, JsonDoublesAlwaysReadAsFloatingPoint) {
    // A shortest text without point or exponent gets .0 added, so -17 becomes -17.0, while 1e+21
    // already reads as floating point. The 22 digits of the large whole number are no longer than
    // 3.4602076124567474e+21, so it stays in fixed form. JSON has no NaN or infinity, hence null.
    const struct {
        const char* name;
        double value;
        const char* expected;
    } cases[] = {
        {"whole", -17, "-17.0"},
        {"zero", 0, "0.0"},
        {"negative zero", -0.0, "-0.0"},
        {"fraction", 0.5, "0.5"},
        {"large whole, fixed is shortest", 3460207612456747401216.0, "3460207612456747401216.0"},
        {"exponent", 1e21, "1e+21"},
        {"small exponent", 7.85e-07, "7.85e-07"},
        {"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {"NaN", kNaN, "null"},
        {"infinity", -std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        appendJsonNumber(text, c.value);
        EXPECT_EQ(text, c.expected);
    }
}

// Counts are written as whole numbers however large (a shortest double would give 1e+06).
TEST(OutputFormats, JsonCountsAreWholeNumbers) {
    Analysis analysis = smallAnalysis();
    analysis.fit.line.points = 1000000;
    const std::string json = written(OutputFormat::Json, analysis);
    // The comma closes the number, so 1000000.0 would not match.
    EXPECT_NE(json.find("\"points\": 1000000,"), std::string::npos);
}

// The text rounds for reading: N from 1.2345678e16 to six digits, its sigma from 4.5678e13 to two,
// R^2 to eight. Values start after a label padded to 20 characters. The lines for straightness and
// density spread say why they have no figure: 3 voltages against the 15 needed.
TEST(OutputFormats, TextIsAFewAlignedLines) {
    EXPECT_EQ(written(OutputFormat::Text, smallAnalysis()), R"TEXT(input               cv.csv
read                3 rows in block 1 (lines 2-4); 1 metadata line
settings            permittivity 11.9, area 7.85e-07 m^2, temperature 300 K, device schottky, columns 1,2, capacitance unit F, straightness 10 %
fit range           -1 V to 0.1 V, 3 of 3 points (automatic: 1/C^2 is straight over all points)
straightness        not tested: the range has 3 voltages, the test needs 15
density spread      not measured: the range has 3 voltages, the segments need 15
donor density N     1.23457e+16 +/- 4.6e+13 cm^-3
intercept V_i       0.774148 +/- 0.0012 V
built-in V_bi       0.8 V = V_i + kT/q (Schottky barrier; 1/C^2 falls with V); kT/q = 0.025852 V at 300 K
R^2                 0.99987654
depth range         0.1667 um to 0.25 um over the fit range
profile             3 points, 1 without a density (window 3, one-sided at the ends)
)TEXT");
}

// The profile line says how its windows end: narrower, or as wide but one-sided.
TEST(OutputFormats, TextSaysHowTheProfileWindowsEnd) {
    // A centred window at the first point keeps that point and one half: (5 + 1) / 2 = 3 and (1001
    // + 1) / 2 = 501. For a window of 3 that would leave two points, but there the width stays 3
    // and the line says one-sided.
    struct Case {
        const char* name;
        std::size_t window;
        std::size_t windowAtEnds;
        std::string line;
    } const cases[] = {
        {"window 5", 5, 3,
         "profile             3 points, 1 without a density (window 5, truncated to 3 at the "
         "ends)"},
        {"window 1001", 1001, 501,
         "profile             3 points, 1 without a density (window 1001, truncated to 501 at the "
         "ends)"},
        {"window 3: the first three voltages at the first point", 3, 3,
         "profile             3 points, 1 without a density (window 3, one-sided at the ends)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analysis analysis = smallAnalysis();
        analysis.profile.window = c.window;
        analysis.profile.windowAtEnds = c.windowAtEnds;
        const std::string text = written(OutputFormat::Text, analysis);
        // The line breaks on both sides make the whole line match, not just a part of it.
        EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << text;
        const std::string json = written(OutputFormat::Json, analysis);
        // Exactly two blanks before the key place it at the top level of the JSON.
        EXPECT_NE(
            json.find("\n  \"profile_window_at_ends\": " + std::to_string(c.windowAtEnds) + ",\n"),
            std::string::npos);
    }
}

TEST(OutputFormats, TextSaysHowTheRangeWasChosenAndWhatWasSkipped) {
    Analysis analysis = smallAnalysis();
    analysis.fit.range.choice = FitRangeChoice::WidestStraightRun;
    analysis.fit.range.note =
        "the widest straight run; all points hold a bend between 0 V and 0.1 V";
    analysis.fit.line.points = 2;
    // Together with the device set next, this turns the printed formula from V_i + kT/q into -V_i
    // + 2kT/q.
    analysis.fit.inverseSquareFalls = false;
    analysis.fit.device = Device::PN;
    AnalysisReport report = smallReport(analysis);
    report.reading.skipBadLines = true;
    // The micro sign must come out as a plain u in the text report.
    report.reading.capacitanceUnit = "\u00B5F";
    report.input.skippedLines = 4;
    report.input.firstSkippedLine = 17;
    report.warnings = {"fit range: something to say"};
    const std::string text = written(OutputFormat::Text, report);
    EXPECT_NE(
        text.find("-1 V to 0.1 V, 2 of 3 points (automatic: the widest straight run; all points "
                  "hold a bend between 0 V and 0.1 V)\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("= -V_i + 2kT/q (one-sided p-n junction; 1/C^2 rises with V)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("skipped             4 lines, the first at line 17\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("warning             fit range: something to say\n")) << text;
    EXPECT_NE(text.find(", capacitance unit uF,"), std::string::npos) << text;

    // The note is still set, yet a given range prints only (given).
    report.groups.front().analysis->fit.range.choice = FitRangeChoice::Given;
    // With skipping switched on the line is printed even for 0 lines, which tells the reader that
    // nothing was skipped; with it switched off there is no such line.
    report.input.skippedLines = 0;
    const std::string given = written(OutputFormat::Text, report);
    EXPECT_NE(given.find("2 of 3 points (given)\n"), std::string::npos) << given;
    EXPECT_NE(given.find("skipped             0 lines\n"), std::string::npos) << given;
    report.reading.skipBadLines = false;
    EXPECT_EQ(written(OutputFormat::Text, report).find("skipped"), std::string::npos);
}

// The straightness line states the verdict with the change of the slope and its error, and
// for a bent or unsure range why; the density spread is information beside it.
TEST(OutputFormats, TextGivesTheVerdictAndWhy) {
    Analysis analysis = smallAnalysis();
    // A reference, and lineOf captures analysis by reference too, so whatever is changed through
    // fit shows in the next call.
    MottSchottkyFit& fit = analysis.fit;
    // Above the 15 voltages that the straightness test and the segments need, so a range of this
    // size can have a verdict.
    fit.voltages = 20;
    fit.tolerance = 0.1;
    fit.densitySpread = 1.0412;
    fit.segments.assign(5, DensitySegment{-1, 0, 4, 1.2345678e16, 1e13, true});
    const auto lineOf = [&](std::string_view label) {
        const std::string text = written(OutputFormat::Text, analysis);
        const std::size_t at = text.find(label);
        // Cuts from the label to the end of its line. The label has to occur, as substr throws
        // when at is npos.
        return text.substr(at, text.find('\n', at) - at);
    };
    // The sums behind the lines, for a tolerance of 10 %: 1.2 + 2 * 1 = 3.2 stays within, 25 - 2 *
    // 3 = 19 is beyond, and 4 + 2 * 5 = 14 reaches past although 4 does not. In the segment case 2
    // + 2 * 1 = 4 is within, so the line has to name the segment as the reason for the bent
    // verdict.
    struct Case {
        const char* name;
        Straightness verdict;
        double change;
        double sigma;
        bool segmentOff;
        std::string line;
    } const cases[] = {
        {"straight", Straightness::Straight, -0.012, 0.01, false,
         "straightness        the slope of 1/C^2 changes by -1.2 % +/- 1 % from end to end; "
         "within 10 % with two sigma to spare: straight"},
        {"bent by the parabola", Straightness::Bent, 0.25, 0.03, false,
         "straightness        the slope of 1/C^2 changes by +25 % +/- 3 % from end to end; "
         "beyond 10 % by more than two sigma: bent"},
        {"bent at a segment", Straightness::Bent, 0.02, 0.01, true,
         "straightness        the slope of 1/C^2 changes by +2 % +/- 1 % from end to end; but "
         "segment 3 (-0.5 V to -0.2 V) is off the range's density by more than 10 % and three "
         "sigma: bent"},
        {"too noisy", Straightness::TooNoisy, 0.04, 0.05, false,
         "straightness        the slope of 1/C^2 changes by +4 % +/- 5 % from end to end; two "
         "sigma reach past 10 %: too noisy to tell"},
        {"a point stands out", Straightness::PointStandsOut, 0.01, 0.2, false,
         "straightness        the slope of 1/C^2 changes by +1 % +/- 20 % from end to end; line "
         "37 stands out from the others: not straight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The verdict is set here and not derived from change and sigma, so each case has to bring
        // numbers that suit its verdict.
        fit.straightness = c.verdict;
        fit.straight = c.verdict == Straightness::Straight;
        fit.slopeChange = c.change;
        fit.slopeChangeSigma = c.sigma;
        // Segment 3 is written whole on each pass, which undoes the case before. When off, it has
        // 1.5e16 against 1.2345678e16, about 21.5 % too high and far more than three times its
        // sigma of 1e13.
        fit.segments[2] = {-0.5, -0.2,         4, c.segmentOff ? 1.5e16 : 1.2345678e16,
                           1e13, !c.segmentOff};
        fit.standingOut.clear();
        if (c.verdict == Straightness::PointStandsOut)
            fit.standingOut.push_back({1, 37, -0.5, 4e-11, 48});
        // The two blanks after the word matter: the settings line further up also holds
        // straightness, followed by one blank and the percentage, and a search for the bare word
        // would stop there.
        EXPECT_EQ(lineOf("straightness  "), c.line);
    }
    EXPECT_EQ(lineOf("density spread"),
              "density spread      x1.04 over 5 segments (largest over smallest segment density)");
    // With segments present a NaN spread reads as none over 5 segments; the wording not measured
    // belongs to a range with too few voltages.
    fit.densitySpread = kNaN;
    EXPECT_EQ(lineOf("density spread"),
              "density spread      none over 5 segments (largest over smallest segment density)");
}

// With --group-by: a summary table, then a section per group; a group that could not be
// analysed says why. CSV gets a first column named after the group column, JSON "groups".
TEST(OutputFormats, GroupsHaveASummaryAndASectionEach) {
    AnalysisReport report = smallReport();
    report.grouped = true;
    report.input.groupColumnName = "Freq";
    // The key holds the text as the file has it and its value. The reports print the value, 1000,
    // and not 1.00000E+03.
    report.groups.front().key = {"1.00000E+03", 1000, true};
    // This group gets no analysis, only the line and the message that take the place of its
    // results.
    GroupResult failed;
    failed.key = {"1e6", 1e6, true};
    failed.rows = 2;
    failed.errorLine = 9;
    failed.error = "only 2 points of data; a fit needs at least 3";
    report.groups.push_back(failed);

    const std::string text = written(OutputFormat::Text, report);
    EXPECT_NE(text.find("groups              2 values of Freq\n"
                        "Freq          N (cm^-3)     sigma         V_bi (V)      R^2           "
                        "straightness\n"
                        "1000          1.23457e+16   4.6e+13       0.8           0.99987654    "
                        "not tested\n"
                        "1e+06         line 9: only 2 points of data; a fit needs at least 3\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("group               Freq=1000 (3 rows)\nfit range"), std::string::npos)
        << text;
    EXPECT_NE(text.find("group               Freq=1e+06 (2 rows)\nerror               line 9: "
                        "only 2 points"),
              std::string::npos)
        << text;

    const std::string csv = written(OutputFormat::Csv, report);
    EXPECT_TRUE(
        csv.starts_with("Freq,voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3\n"
                        "1000,-1,2e-12,2.5e+23,0.25,1.5e+16\n"))
        << csv;
    // The header and the three rows of the first group; the failed group adds no row.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);

    const std::string json = written(OutputFormat::Json, report);
    // Four blanks before voltage_min_V would mean a fit at the top level. In a grouped report the
    // fit lies inside its group and is indented further, so this text must not be found.
    EXPECT_EQ(json.find("\"fit\": {\n    \"voltage_min_V\""), std::string::npos) << json;
    EXPECT_NE(
        json.find("\"group_column\": \"Freq\",\n  \"groups\": [\n    {\n      \"value\": 1000.0,\n"
                  "      \"rows\": 3,\n      \"fit\": {\n"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"value\": 1e+06,\n      \"rows\": 2,\n      \"error\": {\"line\": 9, "
                        "\"message\": \"only 2 points of data; a fit needs at least 3\"}"),
              std::string::npos)
        << json;
}

// A long profile goes out in pieces and still comes out whole.
TEST(OutputFormats, LongProfileIsWrittenWhole) {
    Analysis analysis = smallAnalysis();
    constexpr std::size_t kPoints = 20000;
    // The five columns have to keep one common length, as a CSV row takes a value from each of
    // them.
    for (auto* column : {&analysis.curve.voltage_V, &analysis.curve.capacitance_F,
                         &analysis.curve.inverseSquare_per_F2, &analysis.profile.depth_um,
                         &analysis.profile.density_cm3})
        column->assign(kPoints, 1.0);
    // The voltage is the row number, so the searches below can tell whether a row from the middle
    // and the last one are in place.
    for (std::size_t i = 0; i < kPoints; ++i)
        analysis.curve.voltage_V[i] = static_cast<double>(i);
    analysis.curve.index();
    const std::string csv = written(OutputFormat::Csv, analysis);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(kPoints + 1));
    EXPECT_TRUE(csv.ends_with("\n19999,1,1,1,1\n"));
    EXPECT_NE(csv.find("\n12345,1,1,1,1\n"), std::string::npos);
}

TEST(OutputFormats, FormatNames) {
    EXPECT_EQ(outputFormatNamed("text"), OutputFormat::Text);
    EXPECT_EQ(outputFormatNamed("csv"), OutputFormat::Csv);
    EXPECT_EQ(outputFormatNamed("json"), OutputFormat::Json);
    // Names are matched with their case, and an unknown or empty one gives no format instead of a
    // default.
    EXPECT_EQ(outputFormatNamed("JSON"), std::nullopt);
    EXPECT_EQ(outputFormatNamed(""), std::nullopt);
}

}  // namespace
}  // namespace junction::analysis
