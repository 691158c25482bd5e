#include "platform/chart/scientific_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace junction {
namespace {

// Characters, not bytes: "×10¹⁵" is five.
int characters(std::string_view text) {
    int count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character counts once,
    // at its lead byte. "×10¹⁵" takes nine bytes but counts as five.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Labels as a 12-pixel sans face draws them: 7 pixels a character across, 14 high.
const LabelExtent kAcross = [](std::string_view label) { return 7.0 * characters(label); };
const LabelExtent kUpward = [](std::string_view) { return 14.0; };
const TickSpacing kAcrossSpacing{49, 14};
const TickSpacing kUpwardSpacing{31, 7};

// One axis to put ticks on. The length is in pixels, the same unit as the label extents.
struct Case {
    const char* name;
    AxisRange range;
    double length;
    bool across;  // a horizontal axis, else a vertical one
    bool logarithmic;
};

// Picks the label measure and spacing by direction and the tick function by scale. Linear axes get
// a label scale of 1, so labels are in the range's own unit.
AxisTicks ticksOf(const Case& c) {
    const LabelExtent& extent = c.across ? kAcross : kUpward;
    const TickSpacing spacing = c.across ? kAcrossSpacing : kUpwardSpacing;
    return c.logarithmic ? logarithmicTicks(c.range, c.length, extent, spacing)
                         : linearTicks(c.range, c.length, 1, extent, spacing);
}

// Distance in pixels from the low end of the axis, worked out here so that the spacing check does
// not lean on the code under test. On 700 pixels from 1e10 to 1e23 a decade is 700 / 13, about 54
// pixels.
double pixelOf(const Case& c, double value) {
    return c.logarithmic ? (std::log10(value) - std::log10(c.range.min)) /
                               (std::log10(c.range.max) - std::log10(c.range.min)) * c.length
                         : (value - c.range.min) / (c.range.max - c.range.min) * c.length;
}

// Every axis from femtofarads to densities of 1e23, narrow and wide, positive and negative,
// linear and in decades: 4 to 8 ticks on the range, short labels that do not touch.
TEST(ScientificTicks, FourToEightShortLabelsThatStandApart) {
    const Case cases[] = {
        {"femto, wide", {0, 1e-15}, 600, true, false},
        {"femto offset, narrow", {1e-15, 3e-15}, 160, true, false},
        {"depth 1.6-38 um, narrow", {1.6, 38}, 160, true, false},
        {"depth 1.6-38 um, wide", {1.6, 38}, 900, true, false},
        {"irradiated sensor -500-0 V, narrow", {-500, 0}, 170, true, false},
        {"irradiated sensor -500-0 V, wide", {-525, 25}, 900, true, false},
        {"reverse bias -10.5-0.5 V", {-10.5, 0.5}, 300, true, false},
        {"negative only", {-3e-12, -1e-12}, 400, true, false},
        {"tiny span about one", {0.999, 1.001}, 400, true, false},
        {"capacitance 140,000 pF", {120000, 141000}, 300, true, false},
        {"1/C^2 to 6e20, short", {-3e19, 6.3e20}, 110, false, false},
        {"1/C^2 to 6e20, tall", {-3e19, 6.3e20}, 700, false, false},
        {"densities near 1e23", {2e22, 1e23}, 200, false, false},
        {"whole double span", {-1e300, 1e300}, 300, false, false},
        {"decades 1e14-1e16", {8e13, 1.2e16}, 300, false, true},
        {"decades 1e10-1e23, short", {1e10, 1e23}, 150, false, true},
        {"decades 1e10-1e23, tall", {1e10, 1e23}, 700, false, true},
        {"less than a decade", {1.7e15, 6.5e15}, 300, false, true},
        {"femto decades", {1e-15, 1e-12}, 250, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisTicks ticks = ticksOf(c);
        // These are assertions because the loop below indexes labels by the position of their
        // value. A failure leaves the whole test, so later cases do not run.
        ASSERT_GE(ticks.values.size(), 4u);
        ASSERT_LE(ticks.values.size(), 8u);
        ASSERT_EQ(ticks.labels.size(), ticks.values.size());
        std::set<std::string> distinct;
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            SCOPED_TRACE(ticks.labels[i]);
            // No tolerance here: a tick that rounding pushes just past an end of the range fails.
            EXPECT_GE(ticks.values[i], c.range.min);
            EXPECT_LE(ticks.values[i], c.range.max);
            EXPECT_LE(characters(ticks.labels[i]), 7);
            distinct.insert(ticks.labels[i]);
            if (i > 0) {
                // Also checks the order: values that do not ascend give a pitch of zero or less,
                // which fails below.
                const double pitch = pixelOf(c, ticks.values[i]) - pixelOf(c, ticks.values[i - 1]);
                // Labels are taken as centred on their ticks, so two neighbours side by side need
                // half of each width: "-500" and "-400" are 28 pixels each and need more than 28
                // between ticks. Up a vertical axis only the height of 14 counts.
                const double room =
                    c.across ? (kAcross(ticks.labels[i]) + kAcross(ticks.labels[i - 1])) / 2
                             : kUpward(ticks.labels[i]);
                EXPECT_GT(pitch, room);
            }
        }
        // Equal labels mean too few decimals. Between 0.999 and 1.001, for instance, two decimals
        // would make each tick read 1.00.
        EXPECT_EQ(distinct.size(), ticks.labels.size());
    }
}

std::vector<std::string> labelsOf(const AxisTicks& ticks) {
    return ticks.labels;
}

// What the labels read, and the factor written once at the axis end.
TEST(ScientificTicks, LabelsAndCommonFactor) {
    using S = std::vector<std::string>;
    const struct {
        const char* name;
        // Its own name stays empty, as the outer name labels the case.
        Case axis;
        // Multiplies values for display only: 100000 with 1e-3 reads "100", while the range stays
        // in the unscaled unit.
        double scale;
        S labels;
        // A label times ten to this power gives the scaled value: "0.25" with 16 is 2.5e15, and
        // "4" with -3 is 0.004. It is 0 on logarithmic axes, whose labels carry their own powers.
        int exponent;
    } cases[] = {
        {"volts",
         {"", {-525, 25}, 500, true, false},
         1,
         S{"-500", "-400", "-300", "-200", "-100", "0"},
         0},
        {"1/C^2 with a factor",
         {"", {-3e19, 6.3e20}, 300, false, false},
         1,
         S{"0", "1", "2", "3", "4", "5", "6"},
         20},
        {"quarter steps",
         {"", {0, 1e16}, 150, false, false},
         1,
         S{"0.00", "0.25", "0.50", "0.75", "1.00"},
         16},
        {"pF shown in nF",
         {"", {95000, 141000}, 300, false, false},
         1e-3,
         S{"100", "110", "120", "130", "140"},
         0},
        {"small numbers", {"", {0, 0.004}, 300, true, false}, 1, S{"0", "1", "2", "3", "4"}, -3},
        {"a factor, two decimals",
         {"", {6.2e15, 6.27e15}, 300, false, false},
         1,
         S{"6.20", "6.21", "6.22", "6.23", "6.24", "6.25", "6.26", "6.27"},
         15},
        {"decades",
         {"", {8e13, 1.2e17}, 300, false, true},
         1,
         S{"10¹⁴", "10¹⁵", "10¹⁶", "10¹⁷"},
         0},
        {"one and a half decades",
         {"", {8e13, 3e15}, 300, false, true},
         1,
         S{"10¹⁴", "2×10¹⁴", "5×10¹⁴", "10¹⁵", "2×10¹⁵"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LabelExtent& extent = c.axis.across ? kAcross : kUpward;
        const TickSpacing spacing = c.axis.across ? kAcrossSpacing : kUpwardSpacing;
        // logarithmicTicks takes no display scale, so the scale of a case matters on linear axes
        // only.
        const AxisTicks ticks =
            c.axis.logarithmic ? logarithmicTicks(c.axis.range, c.axis.length, extent, spacing)
                               : linearTicks(c.axis.range, c.axis.length, c.scale, extent, spacing);
        EXPECT_EQ(labelsOf(ticks), c.labels);
        EXPECT_EQ(ticks.exponent, c.exponent);
    }
}

TEST(ScientificTicks, DegenerateRanges) {
    // Reversed ends, a NaN end or an axis without length give no ticks at all.
    EXPECT_TRUE(linearTicks({1, 0}, 300, 1, kAcross).values.empty());
    EXPECT_TRUE(linearTicks({0, NAN}, 300, 1, kAcross).values.empty());
    EXPECT_TRUE(linearTicks({0, 1}, 0, 1, kAcross).values.empty());
    // A range of a single value is valid and gets one tick, at that value.
    EXPECT_EQ(linearTicks({5, 5}, 300, 1, kAcross).values, std::vector<double>{5});
    EXPECT_EQ(linearTicks({0, 0}, 300, 1e-12, kAcross).labels, std::vector<std::string>{"0"});
    // The display scale applies to a lone tick too: 2.5e5 times 1e-3 reads "250".
    EXPECT_EQ(linearTicks({2.5e5, 2.5e5}, 300, 1e-3, kAcross).labels,
              std::vector<std::string>{"250"});
    // A lower end of zero or less has no logarithm; -1 stands for that here.
    EXPECT_TRUE(logarithmicTicks({-1, 10}, 300, kUpward).values.empty());
}

TEST(ScientificTicks, SuperscriptsAndPrefixes) {
    EXPECT_EQ(powerOfTenText(16), "10¹⁶");
    EXPECT_EQ(powerOfTenText(-3), "10⁻³");
    EXPECT_EQ(powerOfTenText(0), "10⁰");
    // The exponent is the multiple of three at or below the magnitude: 2.8e-10 becomes 280 p, and
    // 1e-6 already belongs to µ. Below femto the prefix stays at f, as 1e-20 shows, and zero gets
    // none.
    const struct {
        double magnitude;
        int exponent;
        std::string symbol;
    } prefixes[] = {{140e-9, -9, "n"}, {2.8e-10, -12, "p"}, {1e-6, -6, "µ"}, {999e-15, -15, "f"},
                    {1e-20, -15, "f"}, {5, 0, ""},          {0, 0, ""}};
    for (const auto& p : prefixes) {
        SCOPED_TRACE(p.magnitude);
        EXPECT_EQ(siPrefixFor(p.magnitude).exponent, p.exponent);
        EXPECT_EQ(siPrefixFor(p.magnitude).symbol, p.symbol);
    }
}

TEST(ScientificTicks, MarginsOfFivePercent) {
    EXPECT_EQ(paddedRange({0, 100}, 0.05, AxisScale::Linear), (AxisRange{-5, 105}));
    // A single value has no width to take five percent of, yet the result must not be empty; here
    // it widens by 1 each way, and so does zero below.
    EXPECT_EQ(paddedRange({-10, -10}, 0.05, AxisScale::Linear), (AxisRange{-11, -9}));
    EXPECT_EQ(paddedRange({0, 0}, 0.05, AxisScale::Linear), (AxisRange{-1, 1}));
    // The margin is taken in decades: five percent of two decades is 0.1, so the exponents 14 and
    // 16 become 13.9 and 16.1.
    const AxisRange decades = paddedRange({1e14, 1e16}, 0.05, AxisScale::Logarithmic);
    EXPECT_NEAR(std::log10(decades.min), 13.9, 1e-12);
    EXPECT_NEAR(std::log10(decades.max), 16.1, 1e-12);
    // The width, 3.4e308, is itself beyond the largest double of about 1.8e308, so a plain max
    // minus min would be infinite and spoil both ends.
    const AxisRange huge = paddedRange({-1.7e308, 1.7e308}, 0.05, AxisScale::Linear);
    EXPECT_TRUE(std::isfinite(huge.min) && std::isfinite(huge.max));
}

}  // namespace
}  // namespace junction
