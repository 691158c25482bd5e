/*
 * Computes the two voltage sweeps. Both start with prepare(), then step the voltage by 1 and form
 * the radicand, its root and the capacitance, sending each chart point and then its result line to
 * the output. Intermediates are extended, and narrow() rounds them at fixed places, so moving a
 * rounding can change the printed digits.
 */
#include "junction/sweeps.h"

#include <cmath>

#include "junction/numeric_model.h"
#include "junction/sweep_bound.h"
#include "platform/numbers/floating_point.h"

namespace junction {

namespace {

constexpr double kPicofaradScale = 1e12;
constexpr long double kInverseSquareScale = 0.1L;

struct SweepSetup {
    double diffusionPotential;
    double startVoltage;
    double endVoltage;
    double k;
    double s;
};

// Read the fields, check the bound, clear the chart, then narrow the end voltage and form K and
// S: an end voltage beyond the double range fails only after the chart has been cleared.
SweepSetup prepare(const FieldTexts& texts, std::string_view separator, SweepOutput& out) {
    const JunctionParameters p = readJunctionParameters(texts, separator);
    const double endIfRepresentable = static_cast<double>(p.endVoltageParsed);
    // An end that becomes infinite as a double skips the bound check, so that narrow() below
    // reports it as an overflow.
    if (std::isfinite(endIfRepresentable)) {
        checkSweepBound(p.startVoltage, endIfRepresentable);
    }
    out.clearPoints();
    SweepSetup setup{};
    setup.diffusionPotential = p.diffusionPotential;
    setup.startVoltage = p.startVoltage;
    setup.endVoltage = narrow(p.endVoltageParsed);
    setup.k = chargeProduct(p.permittivity, p.donorDensity);
    setup.s = areaFactor(p.contactArea);
    return setup;
}

double nextVoltage(double v) {
    return narrow(static_cast<long double>(v) + 1.0L);
}

// w = K / ((Vd - v) * 2), the quotient rounded to double.
double radicand(const SweepSetup& setup, double v) {
    // With Vd 0.7 and v -1, d is 3.4. At v equal to Vd it is 0 and divide throws; above Vd it is
    // negative.
    const long double d = (static_cast<long double>(setup.diffusionPotential) - v) * 2.0L;
    return narrow(divide(setup.k, d));
}

}  // namespace

void runCapacitanceSweep(const FieldTexts& texts, std::string_view separator, SweepOutput& out) {
    const SweepSetup setup = prepare(texts, separator, out);
    for (double v = setup.startVoltage; lessOrEqual(v, setup.endVoltage); v = nextVoltage(v)) {
        const long double r = squareRoot(radicand(setup, v), out);
        // Skips a voltage whose root is zero or negative, with neither point nor line; a NaN
        // throws instead.
        if (!greaterThan(r, 0.0L))
            continue;
        // With K 1.688e-8, d 3.4 and S 1e-9, r is about 7.046e-5, c 7.046e-14 and y 0.07046.
        const double c = narrow(r * setup.s);
        const double y = narrow(kPicofaradScale * static_cast<long double>(c));
        out.addPoint(v, y);
        out.appendResultLine(v, c);
    }
}

void runInverseSquareSweep(const FieldTexts& texts, std::string_view separator, SweepOutput& out) {
    const SweepSetup setup = prepare(texts, separator, out);
    for (double v = setup.startVoltage; lessOrEqual(v, setup.endVoltage); v = nextVoltage(v)) {
        const long double r = squareRoot(radicand(setup, v), out);
        const double c = narrow(r * setup.s);
        const long double square = static_cast<long double>(c) * c;
        // Nothing is skipped in this sweep: a c of 0 makes divide throw. The extended square keeps
        // a tiny c apart from that case: 1e-200 gives 1e400, which narrow() reports as an
        // overflow.
        const double y = narrow(divide(1.0L, square));
        const double plotted = narrow(kInverseSquareScale * y);
        out.addPoint(v, plotted);
        out.appendResultLine(v, y);
    }
}

void runSweep(SweepKind kind, const FieldTexts& texts, std::string_view separator,
              SweepOutput& out) {
    if (kind == SweepKind::Capacitance) {
        runCapacitanceSweep(texts, separator, out);
    } else {
        runInverseSquareSweep(texts, separator, out);
    }
}

}  // namespace junction
