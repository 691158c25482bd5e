#pragma once

#include <string>

namespace junction {

// The shortest decimal text that reads back to the same double, "." as the decimal point and no
// grouping, whatever the locale: the form of the data files. NaN is written "nan", infinities
// "inf" and "-inf".
void appendRoundTripText(std::string& out, double x);
std::string roundTripText(double x);
// The same for a field a user reads and edits: a zero of either sign is "0" (a measured "-0.00"
// would otherwise show as "-0").
std::string fieldText(double x);

}  // namespace junction
