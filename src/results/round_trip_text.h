#pragma once

#include <string>

namespace junction {

// The shortest decimal text that reads back to the same double, "." as the decimal point and no
// grouping, whatever the locale: the form of the data files. NaN is written "nan", infinities
// "inf" and "-inf".
void appendRoundTripText(std::string& out, double x);
std::string roundTripText(double x);

}  // namespace junction
