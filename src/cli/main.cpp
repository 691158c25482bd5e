/*
 * Takes the decimal separator from the user's locale, sets up floating point, then hands the
 * arguments to the sweep command and returns its result as the exit status.
 */
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/sweep_command.h"
#include "platform/numbers/decimal_separator.h"
#include "platform/numbers/floating_point.h"

int main(int argc, char** argv) {
    std::setlocale(LC_NUMERIC, "");
    // Stored before the next setlocale, which may overwrite what localeconv points to.
    const std::string separator =
        junction::chooseDecimalSeparator(std::localeconv()->decimal_point);
    // Our own number text does the formatting; the streams stay in the classic locale.
    std::setlocale(LC_NUMERIC, "C");
    junction::ensureFloatingPointModel();
    std::ios::sync_with_stdio(false);

    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return junction::runSweepCommand(args, separator, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << e.what() << '\n';
        return junction::kExitFailed;
    }
}
