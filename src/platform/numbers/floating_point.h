#pragma once

#include <cfenv>
#include <cmath>
#include <string>

namespace junction {

// The run time's floating-point set-up and its square root with the math-error report: the
// ground the numeric model stands on, used by the number conversions, the sweeps and start-up.

// Where the math-error report goes.
class MathErrorReport {
public:
    virtual void reportMathError(const std::string& text) = 0;

protected:
    ~MathErrorReport() = default;
};

enum class MathErrorKind { Domain = 1, Singularity, Overflow, Underflow, TotalLoss, PartialLoss };

// "%s: %s error" from the function name and the kind's word.
std::string mathErrorText(const char* function, MathErrorKind kind);

// The quiet NaN that the square root of a negative number yields.
double domainErrorResult();

// Shows the math-error box for a negative argument and gives the result that follows it.
long double reportDomainError(MathErrorReport& report);

// The exact square root of w rounded to extended precision; +0 and -0 give themselves. A negative
// w reports "sqrt: DOMAIN error" first and then yields domainErrorResult(). Inline: it sits in
// the sweeps' inner loop.
inline long double squareRoot(double w, MathErrorReport& report) {
    if (std::signbit(w) && w != 0 && !std::isnan(w))
        return reportDomainError(report);
    return std::sqrt(static_cast<long double>(w));
}

// Clears the floating-point status flags (x87 and SSE) without touching the control settings;
// much cheaper than feclearexcept, which reloads the whole environment.
void clearFloatingPointStatus();

// Loads the floating-point setting the model rests on: extended precision, round to nearest,
// every fault masked, and clears the status flags. Safe to call at any time.
void ensureFloatingPointModel();

// The model's setting for the lifetime of the scope, in a thread whose own setting belongs to
// someone else (a Python interpreter and its numpy): the thread gets back its whole environment,
// control settings and status flags alike, when the scope ends.
class FloatingPointModelScope {
public:
    FloatingPointModelScope();
    ~FloatingPointModelScope();
    FloatingPointModelScope(const FloatingPointModelScope&) = delete;
    FloatingPointModelScope& operator=(const FloatingPointModelScope&) = delete;

private:
    std::fenv_t saved_;
};

}  // namespace junction
