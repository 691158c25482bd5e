#pragma once

#include "junction/junction_parameters.h"

namespace junction::testing {

// The worked example: Nd 1e16, E 11.9, Vd 0.8, area 1, from -6 to 0 V.
inline FieldTexts workedExample() {
    return {"1e16", "11.9", "0.8", "1", "-6", "0"};
}

// The texts with one field changed.
inline FieldTexts withField(Field field, const char* text, FieldTexts texts = workedExample()) {
    texts[field] = text;
    return texts;
}

// Diffusion potential 0.5 and end voltage 2: the square roots at 1 and 2 V are of negative
// numbers.
inline FieldTexts beyondDiffusionPotential() {
    return withField(kDiffusionPotential, "0.5", withField(kEnd, "2"));
}

// The longest sweep the window accepts: 100,000 voltages from -99999 to 0.
inline FieldTexts sweepAtTheBound() {
    return withField(kStart, "-99999");
}

// The example written with "," as the decimal separator, from -5.5 to -4.5 V.
inline FieldTexts commaSeparatedExample() {
    return {"1e16", "11,9", "0,8", "1", "-5,5", "-4,5"};
}

// The worked example's result lines, joined by line breaks.
inline constexpr const char* kWorkedCapacitanceLines =
    "-6 => 1.11405091894401E-13\n-5 => 1.2062727046282E-13\n-4 => 1.32598581723184E-13\n"
    "-3 => 1.49027940333348E-13\n-2 => 1.73612296511509E-13\n-1 => 2.16532577225691E-13\n"
    "0 => 3.24798865838537E-13";
inline constexpr const char* kWorkedInverseSquareLines =
    "-6 => 8.05730711340567E25\n-5 => 6.87240900849307E25\n-4 => 5.68751090358047E25\n"
    "-3 => 4.50261279866788E25\n-2 => 3.31771469375528E25\n-1 => 2.13281658884268E25\n"
    "0 => 9.47918483930079E24";

}  // namespace junction::testing
