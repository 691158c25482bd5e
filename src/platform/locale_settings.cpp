/*
 * Turns a locale into UTF-8 separators; only the decimal one is checked, the thousands one passes
 * unchanged, even when empty.
 */
#include "platform/locale_settings.h"

#include "platform/numbers/decimal_separator.h"

namespace junction {

NumberSeparators numberSeparatorsOf(const QLocale& locale) {
    NumberSeparators separators;
    separators.decimal = chooseDecimalSeparator(locale.decimalPoint().toStdString());
    separators.thousands = locale.groupSeparator().toStdString();
    return separators;
}

}  // namespace junction
