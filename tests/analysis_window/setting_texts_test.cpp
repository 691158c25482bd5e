// The window's settings read as the command line reads its options: the same messages, the
// same options back, and the command that gives them.
#include "analysis_window/setting_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace junction {
namespace {

// The options the command line's parsing gives for these arguments, with its first problem.
analysis::AnalysisOptions parsed(const std::vector<std::pair<std::string, std::string>>& options,
                                 std::string* problem = nullptr) {
    // The options are applied in order to this one result, so later options see what earlier ones
    // have set.
    analysis::AnalysisOptions result;
    for (const auto& [name, value] : options) {
        // A fresh string for each option keeps one option's message from being taken for the next
        // one's.
        std::string why;
        // The apply call stands first in the condition, so it runs even when no problem is asked
        // for. Only a still empty problem is written, which keeps the first message; a caller must
        // therefore pass in an empty string.
        if (!analysis::applyAnalysisOption(name, value, result, why) && problem && problem->empty())
            *problem = why;
    }
    // A refused option does not end the loop: the result comes back with whatever the other
    // options set.
    return result;
}

// The smallest set of texts that reads without a problem, which a later test asserts. The tests
// that spoil one setting rely on this, since then the spoilt setting is the sole fault. The area's
// number and unit are held apart, as two texts.
SettingTexts sample() {
    SettingTexts texts;
    texts.permittivity = "11.9";
    texts.areaValue = "0.785";
    texts.areaUnit = "mm2";
    return texts;
}

// Each setting, given a value the command line refuses, carries the command line's own message
// for that option and value, at that setting only.
TEST(SettingTexts, AWrongValueCarriesTheCommandLinesMessageAtItsSetting) {
    // A case pairs a change to the texts with the option and value the command line would get for
    // it. The value shows how the texts are joined: the number "abc" and the sample's unit "mm2"
    // become "abcmm2".
    struct Case {
        const char* name;
        Setting setting;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*set)(SettingTexts&);
        std::string option;
        std::string value;
    } const cases[] = {
        {"permittivity", Setting::Permittivity, [](SettingTexts& t) { t.permittivity = "-1"; },
         "--permittivity", "-1"},
        {"area without number", Setting::Area, [](SettingTexts& t) { t.areaValue = "abc"; },
         "--area", "abcmm2"},
        {"area with a second unit", Setting::Area, [](SettingTexts& t) { t.areaValue = "1cm2"; },
         "--area", "1cm2mm2"},
        {"temperature", Setting::Temperature, [](SettingTexts& t) { t.temperature = "0"; },
         "--temperature", "0"},
        {"a quoted column not closed", Setting::Columns,
         [](SettingTexts& t) {
             // The two column texts join at a comma to V,"Cp, where the opening quote has no
             // partner.
             t.voltageColumn = "V";
             t.capacitanceColumn = "\"Cp";
         },
         "--columns", "V,\"Cp"},
        {"one column", Setting::Columns, [](SettingTexts& t) { t.voltageColumn = "Vbias"; },
         "--columns", "Vbias,"},
        {"block 0", Setting::Block, [](SettingTexts& t) { t.block = "0"; }, "--block", "0"},
        {"where without value", Setting::Where,
         [](SettingTexts& t) { t.where = "Freq=1e3; Freq="; }, "--where", "Freq="},
        {"group by 0", Setting::GroupBy, [](SettingTexts& t) { t.groupBy = "0"; }, "--group-by",
         "0"},
        {"fit range reversed", Setting::FitRange,
         [](SettingTexts& t) {
             // The limits are given with the automatic range switched off. They join at a colon to
             // -1:-3, whose minimum lies above its maximum.
             t.automaticFitRange = false;
             t.fitMinimum = "-1";
             t.fitMaximum = "-3";
         },
         "--fit-range", "-1:-3"},
        {"fit range half given", Setting::FitRange,
         [](SettingTexts& t) {
             // With no maximum the joined value ends at its colon, "-1:", and is refused as a
             // range rather than read as open-ended.
             t.automaticFitRange = false;
             t.fitMinimum = "-1";
         },
         "--fit-range", "-1:"},
        {"straightness", Setting::Straightness, [](SettingTexts& t) { t.straightness = "100"; },
         "--straightness", "100"},
        {"even window", Setting::ProfileWindow, [](SettingTexts& t) { t.profileWindow = "4"; },
         "--profile-window", "4"},
        {"depletion method", Setting::DepletionMethod,
         [](SettingTexts& t) { t.depletionMethod = "kink"; }, "--depletion-method", "kink"},
        {"depletion ranges overlapping", Setting::DepletionRanges,
         [](SettingTexts& t) { t.depletionRanges = "5:40,30:200"; }, "--depletion-ranges",
         "5:40,30:200"},
        {"carrier", Setting::Carrier, [](SettingTexts& t) { t.carrier = "ions"; }, "--carrier",
         "ions"},
        {"mobility", Setting::Mobility, [](SettingTexts& t) { t.mobility = "-1"; }, "--mobility",
         "-1"},
        {"open without unit", Setting::Open, [](SettingTexts& t) { t.open = "0.35"; }, "--open",
         "0.35"},
        {"model", Setting::Model, [](SettingTexts& t) { t.model = "both"; }, "--model", "both"},
        {"frequency", Setting::Frequency, [](SettingTexts& t) { t.frequency = "0"; }, "--frequency",
         "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new sample, so that no fault carries over from the case before.
        SettingTexts texts = sample();
        c.set(texts);
        const SettingsReading reading = readSettingTexts(texts);
        // Must start empty, because parsed() writes its message only into an empty string.
        std::string expected;
        parsed({{c.option, c.value}}, &expected);
        // Were the command line to accept the value, the comparison below would ask for no message
        // at all and the case would prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_FALSE(reading.valid());
        // Going over all the settings also catches a message that turns up at a second control.
        // The cast relies on the enumerators running from 0 to kSettingCount - 1.
        for (std::size_t i = 0; i < kSettingCount; ++i) {
            const auto setting = static_cast<Setting>(i);
            EXPECT_EQ(reading.problem(setting), setting == c.setting ? expected : "")
                << optionOf(setting);
        }
    }
}

// Both required settings are left out at once, and each must carry its own message, although the
// command line reports one missing option at a time.
TEST(SettingTexts, TheSampleIsRequiredInTheCommandLinesWords) {
    SettingTexts texts;
    // An area of blanks counts as missing, not as a malformed number.
    texts.areaValue = "  ";
    const SettingsReading reading = readSettingTexts(texts);
    // With nothing set, the first thing missing is the permittivity, so this gives that setting's
    // expected message.
    analysis::AnalysisOptions none;
    EXPECT_EQ(reading.problem(Setting::Permittivity), analysis::missingAnalysisOption(none));
    // Once the permittivity has a text, the same call goes on to name the area, which gives the
    // second expected message.
    none.permittivityText = "11.9";
    EXPECT_EQ(reading.problem(Setting::Area), analysis::missingAnalysisOption(none));
    // A setting that is not required stays without a problem when nobody has touched it.
    EXPECT_EQ(reading.problem(Setting::Temperature), "");
    EXPECT_TRUE(readSettingTexts(sample()).valid());
}

// Options from a command line become texts that give the very same options: their arguments
// are the same, in the same order.
TEST(SettingTexts, TextsOfOptionsGiveTheOptionsBack) {
    // Every case begins with the permittivity and then the area, since the trace below is made
    // from the values of the first two options.
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
        {{"--permittivity", "11.7"}, {"--area", "0.785mm2"}},
        {{"--permittivity", "12.9"},
         {"--area", "1e-3cm2"},
         {"--temperature", "77"},
         {"--device", "pn"}},
        {{"--permittivity", "11.9"},
         {"--area", "2500 um2"},
         {"--columns", "Vbias,Cp"},
         {"--capacitance-unit", "pF"},
         {"--where", "Freq=1e3"},
         {"--where", "Freq=1e4"},
         {"--group-by", "Temp"},
         {"--block", "2"},
         {"--skip-bad-lines", ""}},
        {{"--permittivity", "11.9"},
         {"--area", "7.85e-7m2"},
         {"--fit-range", "-3:-0.5"},
         {"--straightness", "2.5"},
         {"--profile-window", "7"},
         {"--columns", "3,5"}},
        {{"--permittivity", "11.9"}, {"--area", "1\u00B5m2"}},
        {{"--permittivity", "11.9"},
         {"--area", "25mm2"},
         {"--depletion-method", "log-log"},
         {"--depletion-ranges", "-60:-10,-200:-80"},
         {"--carrier", "electrons"},
         {"--mobility", "1400"},
         {"--open", "0.01pF"},
         {"--model", "series"},
         {"--frequency", "1e4"}},
        {{"--permittivity", "11.9"}, {"--area", "25mm2"}, {"--open", "open.csv"}},
        {{"--permittivity", "11.9"}, {"--area", "25mm2"}, {"--depletion-method", "inverse-square"}},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front().second + " " + arguments[1].second);
        const analysis::AnalysisOptions options = parsed(arguments);
        // The full round trip: options to texts, then texts to options again.
        const SettingsReading reading = readSettingTexts(settingTextsOf(options));
        EXPECT_TRUE(reading.valid());
        // The options are compared by the arguments they are written as, so a difference shows up
        // as a readable option in the failure.
        std::vector<std::string> expected = analysis::analysisArguments(options);
        // The micro sign comes back as the plain "u" of the same unit.
        for (std::string& argument : expected) {
            if (argument == "--area=1\u00B5m2")
                argument = "--area=1um2";
            // Splitting the area into number and unit drops the blank between them, so "2500 um2"
            // is joined again as "2500um2".
            if (argument == "--area=2500 um2")
                argument = "--area=2500um2";
        }
        EXPECT_EQ(analysis::analysisArguments(reading.options), expected);
    }
}

// The split must leave an exponent with the number: in "7.85e-7m2" the "e-7" belongs to the number
// and the unit starts at the "m". A text without a unit gives an empty unit, and an empty text
// gives two empty parts.
TEST(SettingTexts, AreasSplitIntoNumberAndUnit) {
    const struct {
        const char* text;
        const char* number;
        const char* unit;
    } cases[] = {
        {"0.785mm2", "0.785", "mm2"},
        {"1e-3cm2", "1e-3", "cm2"},
        {"7.85e-7m2", "7.85e-7", "m2"},
        {"2500 um2", "2500", "um2"},
        {"3\u00B5m2", "3", "um2"},
        {"12", "12", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitArea(c.text), (std::pair<std::string, std::string>{c.number, c.unit}));
    }
}

TEST(SettingTexts, TheReadingKeyChangesWithTheReadingOnly) {
    // The base already names columns V,C, so that the case V,Cp is a real change of columns.
    const analysis::AnalysisOptions base =
        parsed({{"--permittivity", "11.9"}, {"--area", "1mm2"}, {"--columns", "V,C"}});
    const std::string key = readingKey(base);
    const struct {
        const char* option;
        const char* value;
        // True where the option changes how the file is read, such as its columns, rows or
        // capacitance unit; false where it changes just the analysis of what was read.
        bool reading;
    } changes[] = {
        {"--permittivity", "12", false},    {"--area", "2mm2", false},
        {"--temperature", "77", false},     {"--fit-range", "-2:-1", false},
        {"--profile-window", "7", false},   {"--straightness", "3", false},
        {"--device", "pn", false},          {"--columns", "V,Cp", true},
        {"--capacitance-unit", "pF", true}, {"--where", "F=1", true},
        {"--group-by", "F", true},          {"--block", "1", true},
        {"--skip-bad-lines", "", true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.option);
        // A copy of the base for each case, so that a key differs because of this one option and
        // not an earlier one.
        analysis::AnalysisOptions changed = base;
        std::string problem;
        // A refused option could leave the key as it was and so pass for one that does not affect
        // the reading; the assertion rules that out.
        ASSERT_TRUE(analysis::applyAnalysisOption(c.option, c.value, changed, problem));
        EXPECT_EQ(readingKey(changed) != key, c.reading);
    }
}

// Quoting is done per argument: the one with a blank is put in single quotes as a whole, option
// name included, while the others stay bare.
TEST(SettingTexts, TheCommandQuotesWhatTheShellWouldSplit) {
    const analysis::AnalysisOptions options =
        parsed({{"--permittivity", "11.9"}, {"--area", "0.785mm2"}, {"--where", "Sample=D 7"}});
    EXPECT_EQ(analyzeCommandText(options, "data/cv.csv"),
              "junction-analyze --permittivity=11.9 --area=0.785mm2 '--where=Sample=D 7' "
              "data/cv.csv");
    // A single quote cannot stand inside single quotes in a shell, so the quoting is closed, an
    // escaped quote is written and the quoting is opened again: 'my run'\''s data.txt'.
    EXPECT_EQ(analyzeCommandText(options, "my run's data.txt"),
              "junction-analyze --permittivity=11.9 --area=0.785mm2 '--where=Sample=D 7' "
              "'my run'\\''s data.txt'");
    // A file name that looks like an option follows the end of the options.
    EXPECT_EQ(analyzeCommandText({}, "-5V.csv"), "junction-analyze -- -5V.csv");
}

}  // namespace
}  // namespace junction

namespace junction {
namespace {

// A message of the command line goes to the control of the option it is about.
TEST(SettingTexts, AMessageGoesToTheSettingItIsAbout) {
    const struct {
        const char* message;
        // Empty when the message belongs to no control. A hint such as "choose with --columns"
        // does not decide this alone: it ends a message of the columns and also one about a bad
        // value in the data. An option's name must match whole, so --columnsX is not --columns.
        std::optional<Setting> expected;
    } cases[] = {
        {"--columns Vbias,Cx: the header line 1 has no such column", Setting::Columns},
        {"--where Freq=7: no row has that value", Setting::Where},
        {"--group-by Temp: the header line 1 has no such column", Setting::GroupBy},
        {"--block 4: the file has 2 blocks", Setting::Block},
        {"no header line holds both \"Vbias\" and \"Cx\"", Setting::Columns},
        {"no data rows: no line has numbers in columns 1 and 2; choose with --columns",
         Setting::Columns},
        {"only 2 points in the fit range -0.5 V to -0.45 V", Setting::FitRange},
        // A fault of the data itself is no setting's, though its hint names one.
        {"column 2 (capacitance) is not a number: \"n/a\"; choose with --columns", std::nullopt},
        {"the file is empty", std::nullopt},
        {"--columnsX: no such option", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(settingOfMessage(c.message), c.expected);
    }
}

// Each setting has its Japanese name, which leads its messages.
TEST(SettingTexts, AMessageAtItsControlNamesTheControlInJapanese) {
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const auto setting = static_cast<Setting>(i);
        SCOPED_TRACE(std::string(optionOf(setting)));
        // Checked apart, because an empty label would still satisfy the test of the opening below,
        // as a pair of brackets with nothing in them.
        EXPECT_FALSE(settingLabel(setting).empty());
        // The message names an option that is no setting's, which shows that the label comes from
        // the setting passed in and not from the message.
        const std::string text = problemText(setting, "--x 1: refused");
        EXPECT_TRUE(text.starts_with("「" + std::string(settingLabel(setting)) + "」")) << text;
        // The command line's message is kept word for word at the end, after a colon and a blank.
        EXPECT_TRUE(text.ends_with(": --x 1: refused")) << text;
    }
}

}  // namespace
}  // namespace junction
