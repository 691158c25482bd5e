// A report fitted again over a dragged range is the report the command line gives for that
// range, byte for byte in every output; a range that cannot be fitted so leaves it as it was.
#include "analysis/fit/report_refit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/analysis_options.h"
#include "analysis/reading/table_reader.h"
#include "analysis/report/output_formats.h"
#include "support/fixtures.h"

namespace junction {
namespace {

using testing::fixtureText;

// Turns option pairs into settings in the order given. The tests append a second --fit-range or
// --open to a list that may already hold one, and rely on the later pair replacing the earlier. A
// refused option is reported with its problem but does not stop the test, as ASSERT_TRUE cannot be
// used in a function that returns a value.
analysis::AnalysisOptions options(const std::vector<std::pair<std::string, std::string>>& given) {
    analysis::AnalysisOptions result;
    std::string problem;
    for (const auto& [name, value] : given)
        EXPECT_TRUE(analysis::applyAnalysisOption(name, value, result, problem)) << problem;
    return result;
}

// Text, JSON and CSV are joined in a fixed order into one string, so that a single comparison
// catches a difference in any of them.
std::string everyOutput(const analysis::AnalysisReport& report) {
    std::ostringstream out;
    for (const auto format :
         {analysis::OutputFormat::Text, analysis::OutputFormat::Json, analysis::OutputFormat::Csv})
        analysis::writeReport(format, report, out);
    return out.str();
}

// The full path from text to report, which a refit is measured against. The source name is the
// same for all reports, so it cannot make two of them differ.
analysis::AnalysisReport analysed(const std::string& text, const analysis::AnalysisOptions& o) {
    return analysis::analyzeTable(analysis::readMeasuredTable(text, o.reading), o.reading,
                                  o.settings, "cv.csv");
}

// Nine significant digits hide the rounding of the computed voltages: 3 * 0.1 is written as 0.3,
// so a point meant to lie on the edge of a range is read as that value. The longest result, with
// sign, point and exponent, fits easily in 32 characters.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A bell: 1/C^2 falls up to 0 V and rises after it, so that a range on either side has a slope
// of its own sign (the profile's densities then change sides).
std::string bell() {
    // 1/C^2 is 1e20 * (1 + |v|): 6e20 at -5 V, 1e20 at 0 V and 6e20 again at 5 V, a slope of -1e20
    // per volt on the left and +1e20 on the right.
    std::string text = "V,C\n";
    for (int i = -50; i <= 50; ++i) {
        const double v = i * 0.1;
        text += number(v) + "," + number(1e-10 / std::sqrt(1 + std::abs(v))) + "\n";
    }
    return text;
}

TEST(RefitReport, GivesTheCommandLinesReportForTheNewRange) {
    const std::pair<std::string, std::string> sample[] = {{"--permittivity", "11.9"},
                                                          {"--area", "0.785mm2"}};
    // Each case is chosen for something that must be worked out anew or carried over when the
    // range moves: warnings, groups, the sign of the slope, or settings other than the range.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> reading;
        const char* first;  // the range before ("" for the automatic one)
        const char* second;
    } const cases[] = {
        {"two steps", fixtureText("two_step.csv"), {}, "", "-8:-2"},
        {"plateau", fixtureText("plateau.csv"), {}, "-6:-1", "-20:-1"},
        {"the automatic range's warning goes", fixtureText("pure_noise.csv"), {}, "", "-4:-1"},
        {"the reader's warning stays",
         fixtureText("interleaved_frequencies.csv"),
         {{"--columns", "V,Cp"}},
         "",
         "-4:-1"},
        {"positive reverse bias", fixtureText("reverse_bias_positive.csv"), {}, "", "1:4.4"},
        {"unphysical points", fixtureText("unphysical_points.csv"), {}, "", "-6.2:-0.4"},
        {"groups",
         fixtureText("appended_sweeps.txt"),
         {{"--columns", "Vbias,Cp"}, {"--group-by", "Freq"}},
         "",
         "-3:-1"},
        {"slope of the other sign", bell(), {}, "-5:-1", "1:5"},
        {"straightness and temperature kept",
         fixtureText("forward_bias.csv"),
         {{"--straightness", "2"}, {"--temperature", "77"}, {"--device", "pn"}},
         "",
         "-4:0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> given(std::begin(sample),
                                                               std::end(sample));
        given.insert(given.end(), c.reading.begin(), c.reading.end());
        // Copied before either range is added, so the two lists differ in --fit-range alone and
        // the refit has nothing else to account for.
        std::vector<std::pair<std::string, std::string>> before = given;
        // With an empty first range the option is left out altogether, and the analysis picks the
        // range itself.
        if (*c.first)
            before.push_back({"--fit-range", c.first});
        given.push_back({"--fit-range", c.second});
        const analysis::AnalysisOptions after = options(given);
        analysis::AnalysisReport report = analysed(c.text, options(before));
        // The report is changed in place. A refusal ends the test here, since comparing the old
        // report with the new range would only add a misleading second failure.
        ASSERT_TRUE(analysis::refitReport(report, after.settings));
        // The reference is read and analysed from the text again with the new range from the
        // start, so anything left over from the first fit shows up as a difference.
        EXPECT_EQ(everyOutput(report), everyOutput(analysed(c.text, after)));
    }
}

TEST(RefitReport, ARangeThatCannotBeFittedLeavesTheReportAsItWas) {
    // Group 2 lies below -6 V: a range above it leaves it without points.
    std::string grouped = "V,C,Run\n";
    // Group 1 runs from -5 V to 0 V in steps of 0.25 V. With C = 1e-10 / sqrt(0.7 - v), 1/C^2 is a
    // straight line that meets zero at 0.7 V.
    for (int i = 0; i <= 20; ++i) {
        const double v = -5 + 0.25 * i;
        grouped += number(v) + "," + number(1e-10 / std::sqrt(0.7 - v)) + ",1\n";
    }
    // Group 2 follows the same line from -10 V to -6 V. The range -5:-1 therefore suits group 1
    // and holds no point of group 2, and one such group is enough to refuse the refit for the
    // whole report.
    for (int i = 0; i <= 20; ++i) {
        const double v = -10 + 0.2 * i;
        grouped += number(v) + "," + number(1e-10 / std::sqrt(0.7 - v)) + ",2\n";
    }
    // The bell has a point every 0.1 V, so -0.05:0.05 holds only the one at 0 V, too few for a
    // line.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> reading;
        const char* range;
    } cases[] = {
        {"two points", fixtureText("two_step.csv"), {}, "-10:-9.95"},
        {"a group without points", grouped, {{"--group-by", "Run"}}, "-5:-1"},
        {"the bell's top", bell(), {{"--fit-range", "-5:-1"}}, "-0.05:0.05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> given = {{"--permittivity", "11.9"},
                                                                  {"--area", "0.785mm2"}};
        given.insert(given.end(), c.reading.begin(), c.reading.end());
        analysis::AnalysisReport report = analysed(c.text, options(given));
        // Taken before the refit, because the report is handed over for change: a refusal that
        // came after one group had been fitted would show as a difference.
        const std::string before = everyOutput(report);
        given.push_back({"--fit-range", c.range});
        EXPECT_FALSE(analysis::refitReport(report, options(given).settings));
        EXPECT_EQ(everyOutput(report), before);
    }
}

// D from the impedance columns is judged over the fit range, and the report keeps no D per curve:
// another range is not a refit, whether the warning would come or go.
TEST(RefitReport, DFromTheImpedanceColumnsNeedsTheTableAnalysedAgain) {
    // The first two cases cross the same warning in both directions. The other two reach D by
    // other ways, through a model at a given frequency and from G over several frequencies, and
    // must be refused as well.
    const struct {
        const char* name;
        const char* file;
        std::vector<std::pair<std::string, std::string>> reading;
        const char* range;
    } cases[] = {
        {"D given, its warning goes", "series_dissipation.csv", {{"--columns", "V,Cs"}}, "-5:-3"},
        {"D given, its warning comes",
         "series_dissipation.csv",
         {{"--columns", "V,Cs"}, {"--fit-range", "-5:-3"}},
         "-2:0"},
        {"the model's capacitance",
         "series_dissipation.csv",
         {{"--columns", "V,Cs"}, {"--model", "parallel"}, {"--frequency", "1e4"}},
         "-5:-3"},
        {"D from G across frequencies",
         "leaky_frequencies.csv",
         {{"--columns", "V,Cp"}, {"--group-by", "Freq"}},
         "-5:-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> given = {{"--permittivity", "11.9"},
                                                                  {"--area", "0.785mm2"}};
        given.insert(given.end(), c.reading.begin(), c.reading.end());
        analysis::AnalysisReport report = analysed(fixtureText(c.file), options(given));
        const std::string before = everyOutput(report);
        given.push_back({"--fit-range", c.range});
        // False tells the caller to analyse the table again; until then the old report must still
        // be whole and usable.
        EXPECT_FALSE(analysis::refitReport(report, options(given).settings));
        EXPECT_EQ(everyOutput(report), before);
    }
}

// The curves are corrected for the open they were analysed with: another open is not a refit.
TEST(RefitReport, AnotherOpenNeedsTheTableReadAgain) {
    // No range is given before or after, so the open is the only setting that differs. The change
    // is small, 0.01 pF against capacitances of about 41 pF to 100 pF, and is refused all the
    // same.
    std::vector<std::pair<std::string, std::string>> given = {
        {"--permittivity", "11.9"}, {"--area", "0.785mm2"}, {"--open", "0.01pF"}};
    analysis::AnalysisReport report = analysed(bell(), options(given));
    const std::string before = everyOutput(report);
    given.push_back({"--open", "0.02pF"});
    EXPECT_FALSE(analysis::refitReport(report, options(given).settings));
    EXPECT_EQ(everyOutput(report), before);
}

}  // namespace
}  // namespace junction
