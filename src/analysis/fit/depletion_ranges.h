#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace junction::analysis {

// Voltages as the file writes them, minimum below maximum.
struct BiasRange {
    double minimum_V = 0;
    double maximum_V = 0;
};

// The two ranges the full depletion voltage is taken from: the rise of 1/C^2 and its plateau.
struct DepletionRanges {
    BiasRange rise;
    BiasRange plateau;
};

// The text of --depletion-ranges: each range written as --fit-range writes one, VMIN:VMAX,
// the rise first, a comma between them: "5:40,60:200", or "-40:-5,-200:-60" for reverse bias
// at negative volts. On bad text, nothing, with problem set to one line saying what is wrong.
std::optional<DepletionRanges> parseDepletionRanges(std::string_view text, std::string& problem);

// The same checks and messages for ranges given as numbers (from Python): a range's text in a
// message is its numbers written back.
std::optional<DepletionRanges> depletionRangesOf(BiasRange rise, BiasRange plateau,
                                                 std::string& problem);

// One range's numbers checked as one range of --depletion-ranges written as text (its role:
// "rise" or "plateau"); nullopt where text held no number.
std::optional<BiasRange> checkedRange(std::optional<double> minimum, std::optional<double> maximum,
                                      std::string_view text, std::string_view role,
                                      std::string& problem);

// "5:40,60:200", the ranges written back (shortest round-trip numbers).
std::string depletionRangesText(const DepletionRanges& ranges);

}  // namespace junction::analysis
