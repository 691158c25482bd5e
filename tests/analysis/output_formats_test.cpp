#include "analysis/output_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace junction::analysis {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A hand-made result, so that every printed number is known.
Analysis smallAnalysis() {
    Analysis analysis;
    analysis.sample = {11.9, 7.85e-7};
    analysis.curve.voltage_V = {-1, -0.5, 0.1};
    analysis.curve.capacitance_F = {2e-12, 2.5e-12, 3e-12};
    analysis.curve.inverseSquare_per_F2 = {2.5e23, 1.6e23, 1.1111111111111111e23};
    analysis.profile.depth_um = {0.25, 0.2, 0.16666666666666666};
    analysis.profile.density_cm3 = {1.5e16, kNaN, 1.25e16};
    analysis.profile.withoutDensity = 1;
    analysis.profile.window = 3;
    MottSchottkyFit& fit = analysis.fit;
    fit.range = {0, 3, FitRangeChoice::AllPoints};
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
    fit.builtInPotential_V = 0.7999999997864355;
    return analysis;
}

std::string written(OutputFormat format, const Analysis& analysis, ReportOptions options = {}) {
    std::ostringstream out;
    writeReport(format, analysis, options, out);
    return out.str();
}

TEST(OutputFormats, CsvIsTheProfileInRoundTripNumbers) {
    EXPECT_EQ(written(OutputFormat::Csv, smallAnalysis()),
              "voltage_V,capacitance_F,inverse_square_per_F2,depth_um,density_cm3\n"
              "-1,2e-12,2.5e+23,0.25,1.5e+16\n"
              "-0.5,2.5e-12,1.6e+23,0.2,nan\n"
              "0.1,3e-12,1.1111111111111111e+23,0.16666666666666666,1.25e+16\n");
}

TEST(OutputFormats, JsonHasTheFitAndTheProfileWithNullForNoDensity) {
    Analysis analysis = smallAnalysis();
    analysis.fit.line.rSquared = kNaN;
    analysis.skippedLines = 2;
    EXPECT_EQ(
        written(OutputFormat::Json, analysis),
        "{\n"
        "  \"fit\": {\n"
        "    \"voltage_min_V\": -1,\n"
        "    \"voltage_max_V\": 0.1,\n"
        "    \"points\": 3,\n"
        "    \"fit_range\": \"all points\",\n"
        "    \"slope_per_F2_V\": -1.25e+23,\n"
        "    \"slope_sigma_per_F2_V\": 2.5e+20,\n"
        "    \"intercept_V\": 0.774148,\n"
        "    \"intercept_sigma_V\": 0.0012345,\n"
        "    \"donor_density_cm3\": 1.2345678e+16,\n"
        "    \"donor_density_sigma_cm3\": 4.5678e+13,\n"
        "    \"built_in_potential_V\": 0.7999999997864355,\n"
        "    \"inverse_square\": \"falls\",\n"
        "    \"thermal_voltage_V\": 0.025851999786435532,\n"
        "    \"temperature_K\": 300,\n"
        "    \"relative_permittivity\": 11.9,\n"
        "    \"area_m2\": 7.85e-07,\n"
        "    \"r_squared\": null\n"
        "  },\n"
        "  \"skipped_lines\": 2,\n"
        "  \"profile_window\": 3,\n"
        "  \"profile_points_without_density\": 1,\n"
        "  \"profile\": [\n"
        "    {\"voltage_V\": -1, \"capacitance_F\": 2e-12, \"inverse_square_per_F2\": 2.5e+23, "
        "\"depth_um\": 0.25, \"density_cm3\": 1.5e+16},\n"
        "    {\"voltage_V\": -0.5, \"capacitance_F\": 2.5e-12, \"inverse_square_per_F2\": "
        "1.6e+23, \"depth_um\": 0.2, \"density_cm3\": null},\n"
        "    {\"voltage_V\": 0.1, \"capacitance_F\": 3e-12, \"inverse_square_per_F2\": "
        "1.1111111111111111e+23, \"depth_um\": 0.16666666666666666, \"density_cm3\": "
        "1.25e+16}\n"
        "  ]\n"
        "}\n");
}

// Counts are written as whole numbers however large (a shortest double would give 1e+06).
TEST(OutputFormats, JsonCountsAreWholeNumbers) {
    Analysis analysis = smallAnalysis();
    analysis.fit.line.points = 1000000;
    const std::string json = written(OutputFormat::Json, analysis);
    EXPECT_NE(json.find("\"points\": 1000000,"), std::string::npos);
}

TEST(OutputFormats, TextIsAFewAlignedLines) {
    EXPECT_EQ(written(OutputFormat::Text, smallAnalysis()),
              "fit range           -1 V to 0.1 V, 3 of 3 points (automatic: 1/C^2 is straight "
              "over all points)\n"
              "donor density N     1.23457e+16 +/- 4.6e+13 cm^-3\n"
              "intercept V_i       0.774148 +/- 0.0012 V\n"
              "built-in V_bi       0.8 V = V_i + kT/q (1/C^2 falls with V); kT/q = 0.025852 V at "
              "300 K\n"
              "R^2                 0.99987654\n"
              "profile             3 points, 1 without a density (window 3)\n");
}

TEST(OutputFormats, TextSaysHowTheRangeWasChosenAndWhatWasSkipped) {
    Analysis analysis = smallAnalysis();
    analysis.fit.range.choice = FitRangeChoice::WidestStraightRun;
    analysis.fit.line.points = 2;
    analysis.fit.inverseSquareFalls = false;
    analysis.skippedLines = 4;
    analysis.firstSkippedLine = 17;
    const std::string text = written(OutputFormat::Text, analysis, {.skipBadLines = true});
    EXPECT_NE(text.find("-1 V to 0.1 V, 2 of 3 points (automatic: the widest run where the local "
                        "density stays within 5 %)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("= V_i - kT/q (1/C^2 rises with V)"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("skipped             4 lines, the first at line 17\n")) << text;

    analysis.fit.range.choice = FitRangeChoice::Given;
    analysis.skippedLines = 0;
    const std::string given = written(OutputFormat::Text, analysis, {.skipBadLines = true});
    EXPECT_NE(given.find("2 of 3 points (given)\n"), std::string::npos) << given;
    EXPECT_TRUE(given.ends_with("skipped             0 lines\n")) << given;
    EXPECT_EQ(written(OutputFormat::Text, analysis).find("skipped"), std::string::npos);
}

// A long profile goes out in pieces and still comes out whole.
TEST(OutputFormats, LongProfileIsWrittenWhole) {
    Analysis analysis = smallAnalysis();
    constexpr std::size_t kPoints = 20000;
    for (auto* column : {&analysis.curve.voltage_V, &analysis.curve.capacitance_F,
                         &analysis.curve.inverseSquare_per_F2, &analysis.profile.depth_um,
                         &analysis.profile.density_cm3})
        column->assign(kPoints, 1.0);
    for (std::size_t i = 0; i < kPoints; ++i)
        analysis.curve.voltage_V[i] = static_cast<double>(i);
    const std::string csv = written(OutputFormat::Csv, analysis);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(kPoints + 1));
    EXPECT_TRUE(csv.ends_with("\n19999,1,1,1,1\n"));
    EXPECT_NE(csv.find("\n12345,1,1,1,1\n"), std::string::npos);
}

TEST(OutputFormats, FormatNames) {
    EXPECT_EQ(outputFormatNamed("text"), OutputFormat::Text);
    EXPECT_EQ(outputFormatNamed("csv"), OutputFormat::Csv);
    EXPECT_EQ(outputFormatNamed("json"), OutputFormat::Json);
    EXPECT_EQ(outputFormatNamed("JSON"), std::nullopt);
    EXPECT_EQ(outputFormatNamed(""), std::nullopt);
}

}  // namespace
}  // namespace junction::analysis
