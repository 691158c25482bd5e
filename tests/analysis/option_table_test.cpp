/*
 * Checks that the table of options agrees with the functions that look options up and apply them,
 * and that giving a value as a number does the same as giving it as text. For the second part a
 * case fills two fresh AnalysisOptions, one through a setter such as setNumberOption and one
 * through applyAnalysisOption, then compares the return values, the problem texts and the results
 * of analysisArguments. Those tables demand that the two routes agree and do not say which values
 * are accepted. The trimming of blanks has a test of its own.
 */
#include "analysis/option_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "analysis/analysis_options.h"
#include "analysis/trimmed_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {
namespace {

// SpaceAndTab leaves a carriage return in place, while WhiteSpace strips it along with the
// vertical tab and the form feed. Blanks between other characters stay, and a text of blanks alone
// becomes empty.
TEST(TrimmedText, SpacesAndTabsAtEitherEnd) {
    using enum Blanks;
    struct Case {
        const char* text;
        Blanks blanks;
        const char* expected;
    } const cases[] = {
        // clang-format off
        {" a\t",       SpaceAndTab, "a"},
        {"\t\tb ",     SpaceAndTab, "b"},
        {"",           SpaceAndTab, ""},
        {" \t \t",     SpaceAndTab, ""},
        {"a \t b",     SpaceAndTab, "a \t b"},
        {"\ra\r",      SpaceAndTab, "\ra\r"},
        {"\r\v a\f",   WhiteSpace,  "a"},
        {"\f",         WhiteSpace,  ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimmed(c.text, c.blanks), c.expected);
    }
    EXPECT_EQ(trimmed("\t5:40 "), "5:40");
}

// Every option once, by its name and its keywords; the parser knows the analysis's options by
// their kind, and the window names each of them.
TEST(OptionTable, NamesKeywordsAndKinds) {
    std::set<std::string_view> names;
    std::set<std::string_view> keywords;
    for (const OptionEntry& entry : optionTable()) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(entry.name.starts_with("--"));
        // The second member of what insert returns is false for a name already in the set, so a
        // duplicate fails here.
        EXPECT_TRUE(names.insert(entry.name).second);
        // Compares addresses: the lookup must return the entry of this very table, not an equal
        // copy.
        EXPECT_EQ(optionNamed(entry.name), &entry);
        EXPECT_EQ(entry.argument.empty(), entry.kind == OptionKind::Flag);
        EXPECT_FALSE(entry.help.empty());
        for (const std::string_view keyword : {entry.keyword, entry.otherKeyword}) {
            // Empty means no keyword. More than one entry may lack one, and inserting them would
            // count as a repeat.
            if (keyword.empty())
                continue;
            EXPECT_TRUE(keywords.insert(keyword).second) << keyword;
            EXPECT_EQ(optionOfKeyword(keyword), &entry);
        }
        // The checks below hold in both directions: an analysis option has a keyword, a label and
        // a window group, and an option of another use has none of them. isAnalysisOption and
        // isAnalysisFlag divide the analysis options by whether they are flags.
        const bool analysis = entry.use == OptionUse::Analysis;
        EXPECT_EQ(isAnalysisOption(entry.name), analysis && entry.kind != OptionKind::Flag);
        EXPECT_EQ(isAnalysisFlag(entry.name), analysis && entry.kind == OptionKind::Flag);
        EXPECT_EQ(!entry.keyword.empty(), analysis);
        EXPECT_EQ(!entry.label.empty(), analysis);
        EXPECT_EQ(entry.group != WindowGroup::None, analysis);
    }
    EXPECT_EQ(optionNamed("--nothing"), nullptr);
    // Entries without a keyword must not be found by an empty one.
    EXPECT_EQ(optionOfKeyword(""), nullptr);
}

// Each choice and each default of an analysis option is a value the parser takes.
TEST(OptionTable, ChoicesAndDefaultsAreAccepted) {
    for (const OptionEntry& entry : optionTable()) {
        if (entry.use != OptionUse::Analysis)
            continue;
        std::vector<std::string_view> values;
        if (entry.kind == OptionKind::Choice) {
            for (const OptionChoice& choice : entry.choices)
                values.push_back(choice.value);
        }
        if (!entry.defaultValue.empty())
            values.push_back(entry.defaultValue);
        for (const std::string_view value : values) {
            SCOPED_TRACE(std::string(entry.name) + " " + std::string(value));
            // Fresh options for each value, so that none is accepted or refused because of one
            // applied before it.
            AnalysisOptions options;
            std::string problem;
            EXPECT_TRUE(applyAnalysisOption(entry.name, value, options, problem)) << problem;
        }
    }
}

// A number given as a value sets what its shortest text sets, and is refused with the same
// message.
TEST(OptionTable, NumbersAsValuesAsTheirText) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double value;
    } const cases[] = {
        {"--permittivity", 11.9}, {"--permittivity", -1}, {"--permittivity", nan},
        {"--temperature", 77.35}, {"--temperature", inf}, {"--straightness", 99.5},
        {"--straightness", 100},  {"--mobility", 1350},   {"--mobility", 0},
        {"--frequency", 1e4},     {"--frequency", -inf},  {"--permittivity", 1e-300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + roundTripText(c.value));
        AnalysisOptions byValue;
        AnalysisOptions byText;
        std::string valueProblem;
        std::string textProblem;
        const bool set = setNumberOption(c.name, c.value, byValue, valueProblem);
        // The text route has to see the same double, hence roundTripText; a rounded text, 77.3 for
        // 77.35, would compare two different numbers.
        EXPECT_EQ(set, applyAnalysisOption(c.name, roundTripText(c.value), byText, textProblem));
        EXPECT_EQ(valueProblem, textProblem);
        // The arguments stand in for a comparison member by member, and they must agree after a
        // refusal as well.
        EXPECT_EQ(analysisArguments(byValue), analysisArguments(byText));
    }
}

TEST(OptionTable, CountsAndRangesAsValues) {
    struct Case {
        const char* name;
        long long value;
        const char* text;
    } const counts[] = {
        {"--profile-window", 7, "7"}, {"--profile-window", 4, "4"}, {"--profile-window", -3, "-3"},
        {"--block", 2, "2"},          {"--block", 0, "0"},
    };
    for (const Case& c : counts) {
        SCOPED_TRACE(c.text);
        AnalysisOptions byValue;
        AnalysisOptions byText;
        std::string valueProblem;
        std::string textProblem;
        EXPECT_EQ(setWholeNumberOption(c.name, c.value, byValue, valueProblem),
                  applyAnalysisOption(c.name, c.text, byText, textProblem));
        EXPECT_EQ(valueProblem, textProblem);
        EXPECT_EQ(analysisArguments(byValue), analysisArguments(byText));
    }

    // The cases cover positive and negative ranges, a plateau that starts at 30 inside a rise up
    // to 40, a reversed rise and a rise across 0.
    struct Ranges {
        BiasRange rise;
        BiasRange plateau;
        const char* text;
    } const ranges[] = {
        {{5, 40}, {60, 200}, "5:40,60:200"}, {{-40, -5}, {-200, -60}, "-40:-5,-200:-60"},
        {{5, 40}, {30, 200}, "5:40,30:200"}, {{40, 5}, {60, 200}, "40:5,60:200"},
        {{-5, 5}, {60, 200}, "-5:5,60:200"},
    };
    for (const Ranges& c : ranges) {
        SCOPED_TRACE(c.text);
        AnalysisOptions byValue;
        AnalysisOptions byText;
        std::string valueProblem;
        std::string textProblem;
        EXPECT_EQ(setDepletionRanges(c.rise, c.plateau, byValue, valueProblem),
                  applyAnalysisOption("--depletion-ranges", c.text, byText, textProblem));
        EXPECT_EQ(valueProblem, textProblem);
        EXPECT_EQ(analysisArguments(byValue), analysisArguments(byText));
    }

    AnalysisOptions fit;
    std::string problem;
    EXPECT_TRUE(setFitRange(-3, -1, fit, problem));
    EXPECT_EQ(analysisArguments(fit), std::vector<std::string>{"--fit-range=-3:-1"});
    // Limits in the wrong order are refused, not swapped.
    EXPECT_FALSE(setFitRange(-1, -3, fit, problem));
    EXPECT_EQ(problem, "--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1");

    // The area is given in m^2, and its text gets that unit: 7.85e-07m2. The table of
    // NumbersAsValuesAsTheirText has no area, as roundTripText writes a number without a unit.
    AnalysisOptions area;
    EXPECT_TRUE(setNumberOption("--area", 7.85e-7, area, problem));
    EXPECT_EQ(area.settings.sample.area_m2, 7.85e-7);
    EXPECT_EQ(*area.areaText, "7.85e-07m2");
    EXPECT_FALSE(setNumberOption("--area", 0, area, problem));
}

}  // namespace
}  // namespace junction::analysis
