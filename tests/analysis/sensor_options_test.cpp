/*
 * Checks the command-line options of the sensor analysis and the depletion lines of its reports.
 * Two tests hand an option's name and value to applyAnalysisOption and then turn the filled
 * options back into arguments, so that parsing and writing are held to each other. The third sends
 * the points of a computed diode through analyzeTable and searches the text and JSON output for
 * strings that must or must not appear. The full depletion voltage it expects follows from the
 * diode's doping and thickness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/output_formats.h"
#include "analysis/report_text.h"
#include "analysis/synthetic_cv.h"

namespace junction::analysis {
namespace {

using testing::SensorPoints;
using testing::SyntheticSensor;
using testing::syntheticSensorPoints;

TEST(SensorOptions, EachAsksForTheDepletionVoltagesOrSaysWhatIsWrong) {
    struct Case {
        const char* name;
        const char* value;
        const char* problem;  // empty: accepted
    } const cases[] = {
        {"--depletion-method", "log-log", ""},
        {"--depletion-method", "kink", "--depletion-method is inverse-square or log-log"},
        {"--depletion-ranges", "-40:-5,-200:-60", ""},
        {"--depletion-ranges", "5..40:60..200", "--depletion-ranges takes RISE,PLATEAU"},
        {"--carrier", "electrons", ""},
        {"--carrier", "pions", "--carrier is electrons or holes"},
        {"--mobility", "1200", ""},
        {"--mobility", "-3", "--mobility takes a positive number of cm^2/(V s)"},
        {"--open", "0.35pF", ""},
        {"--open", "0.35", "--open takes a capacitance with its unit"},
        {"--open", "open.csv", ""},
        {"--open", "./runs/open 3.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        EXPECT_TRUE(isAnalysisOption(c.name));
        AnalysisOptions options;
        std::string problem;
        const bool accepted = applyAnalysisOption(c.name, c.value, options, problem);
        // An empty problem in the table means that the value must be accepted.
        EXPECT_EQ(accepted, *c.problem == '\0') << problem;
        // Each accepted option here, even --carrier or --open alone, must switch the depletion
        // analysis on, and a refused value must leave it off.
        EXPECT_EQ(options.settings.depletion.has_value(), accepted);
        if (accepted) {
            const std::vector<std::string> arguments = analysisArguments(options);
            // The argument comes back as one string with the value spelled as given, so 0.35pF
            // keeps its unit and a path with a blank such as ./runs/open 3.txt stays whole.
            EXPECT_NE(
                std::find(arguments.begin(), arguments.end(), std::string(c.name) + "=" + c.value),
                arguments.end());
        } else {
            // Just the start of the message is fixed, so the rest of it may change without
            // breaking the test.
            EXPECT_TRUE(problem.starts_with(c.problem)) << problem;
        }
    }
}

// The model and the frequency ask for no depletion voltages; they come back as arguments.
TEST(SensorOptions, ModelAndFrequencyOrWhatIsWrong) {
    struct Case {
        const char* name;
        const char* value;
        const char* problem;  // empty: accepted
    } const cases[] = {
        {"--model", "series", ""},
        {"--model", "parallel", ""},
        {"--model", "Cs", "--model is parallel or series"},
        {"--frequency", "1e4", ""},
        {"--frequency", "-1e4", "--frequency takes a positive number of hertz"},
        {"--frequency", "inf", "--frequency takes a positive number of hertz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        EXPECT_TRUE(isAnalysisOption(c.name));
        AnalysisOptions options;
        std::string problem;
        const bool accepted = applyAnalysisOption(c.name, c.value, options, problem);
        EXPECT_EQ(accepted, *c.problem == '\0') << problem;
        EXPECT_FALSE(options.settings.depletion.has_value());
        const std::vector<std::string> arguments = analysisArguments(options);
        // 1e4 must come back as --frequency=1e4, not as 10000, and a refused value such as inf
        // must leave no such argument behind.
        const bool echoed = std::find(arguments.begin(), arguments.end(),
                                      std::string(c.name) + "=" + c.value) != arguments.end();
        EXPECT_EQ(echoed, accepted);
        if (!accepted) {
            EXPECT_TRUE(problem.starts_with(c.problem)) << problem;
        }
    }
}

// A 300 um p-i-n diode of 25 mm^2 on a 1e12 cm^-3 bulk, swept to `most_V` at negative volts.
AnalysisReport reportOf(double most_V, bool depletion) {
    SyntheticSensor sensor;
    sensor.junction.sample = {11.9, 25e-6};
    // Equal densities above and below the step make the doping uniform, so there is no gain layer
    // to find.
    sensor.junction.shallow_cm3 = 1e12;
    sensor.junction.deep_cm3 = 1e12;
    // The 76 points start at 0 V and lie 2 V apart for most_V 150, 0.67 V apart for 50. Depletion
    // reaches the back at 67.65 V: q N W^2 / (2 eps) is about 68.42 V for 300 um, less 0.77 V of
    // built-in potential after kT/q. The longer sweep therefore shows the plateau and the shorter
    // one ends before it.
    const SensorPoints points = syntheticSensorPoints(sensor, most_V, 76, -1);
    MeasuredTable table;
    table.voltage_V = points.voltage_V;
    table.capacitance_F = points.capacitance_F;
    table.lineCount = points.voltage_V.size();
    AnalysisSettings settings;
    settings.sample = sensor.junction.sample;
    // Both sweeps cover this range, and it ends well before full depletion, where 1/C^2 is still a
    // straight line in V.
    settings.fitRange = VoltageRange{-40, -5};
    if (depletion)
        settings.depletion.emplace();
    return analyzeTable(std::move(table), {}, settings, "pin.csv");
}

TEST(SensorOptions, TextAndJsonAddTheirLinesOnlyWhenAskedFor) {
    struct Case {
        const char* name;
        double most_V;
        bool depletion;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } const cases[] = {
        {"not asked", 150, false, {}, {"V_fd", "V_gl", "full_depletion", "gain_layer"}},
        {"plateau",
         150,
         true,
         {"full depletion V_fd -67.65", "gain layer V_gl     none: no gain layer",
          "sensor bulk         d = 300", "\"full_depletion_voltage_V\": -67.65",
          "\"full_depletion_rise_V\": [", "\"full_depletion_reason\": null",
          "\"gain_layer_depletion_voltage_V\": null"},
         {}},
        {"no plateau",
         50,
         true,
         {"full depletion V_fd none: no plateau", "\"full_depletion_voltage_V\": null",
          "\"full_depletion_voltage_sigma_V\": null", "\"full_depletion_plateau_V\": null",
          "\"full_depletion_reason\": \"no plateau"},
         {"sensor bulk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnalysisReport report = reportOf(c.most_V, c.depletion);
        std::ostringstream text;
        writeTextReport(report, text);
        std::ostringstream json;
        writeJsonReport(report, json);
        // Joined, so a wanted string may stand in either output while an unwanted one must be in
        // neither.
        const std::string both = text.str() + json.str();
        for (const std::string& wanted : c.present)
            EXPECT_NE(both.find(wanted), std::string::npos) << wanted << "\n" << text.str();
        for (const std::string& unwanted : c.absent)
            EXPECT_EQ(both.find(unwanted), std::string::npos) << unwanted;
    }
}

}  // namespace
}  // namespace junction::analysis
