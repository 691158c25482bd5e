#pragma once

#include <string>
#include <string_view>

namespace junction {

// The charts' value label format "#,##0.###": rounded half away from zero to three decimals,
// thousands grouped, at most three fraction digits without trailing zeros, and "0" without a
// sign for anything that rounds to zero. Magnitudes of 1e18 or more and NaN are written as
// number text instead.
std::string formatValueLabel(double value, std::string_view decimalSeparator,
                             std::string_view thousandsSeparator);

}  // namespace junction
