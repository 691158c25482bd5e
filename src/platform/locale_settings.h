#pragma once

#include <QLocale>
#include <string>

namespace junction {

// The number separators of the user's regional settings.
struct NumberSeparators {
    // Shared by number parsing and number text: one character, else ".".
    std::string decimal = ".";
    // Used only by the charts' value labels.
    std::string thousands = ",";
};

NumberSeparators numberSeparatorsOf(const QLocale& locale);

}  // namespace junction
