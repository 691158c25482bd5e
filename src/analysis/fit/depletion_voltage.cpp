/*
 * Finds the voltages where a capacitance-voltage curve bends, at a gain layer and at full
 * depletion, and derives thickness, doping and resistivity from the plateau. sensorDepletion has
 * the usable reverse-bias points sorted by |V|; automaticKinks cuts them into runs by least
 * squares in 1/C^2; kinkBetween fits a line to each of two runs, judges from the slopes whether
 * the bend is real, and takes the crossing as the voltage. Ranges given by hand replace the
 * automatic cut for full depletion. The helpers index into one BiasPoints and rely on its
 * ascending order. An empty reason marks a kink as found.
 */
#include "analysis/fit/depletion_voltage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "analysis/fit/line_intersection.h"
#include "analysis/fit/physical_constants.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

// Stands for a value not determined. Comparisons with it are false, so tests written as !(a > b)
// treat it as a failure.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// In log-log the rise is a power law only well above the built-in potential: its line starts
// at this fraction of the rise's highest |V|.
constexpr double kLogLogRiseFrom = 0.3;

// Each of the two lines of a kink needs this many points to be told from a curve.
constexpr std::size_t kLinePoints = 5;
// The splits of the three-line search are tried at most on this many places each way; a
// longer curve is searched on a grid and the best cut refined around it.
constexpr std::size_t kSplitGrid = 400;

// The reverse-bias points by ascending |V|.
struct BiasPoints {
    // The three vectors run in parallel, one index per point. Runs are index ranges into them, so
    // they must not be reordered or trimmed one by one.
    std::vector<double> magnitude_V;
    std::vector<double> capacitance_F;
    // The voltage with the file's sign, kept because given ranges are matched, and fitted ranges
    // reported, in the file's own terms.
    std::vector<double> fileVoltage_V;
};

// Least-squares sums over runs of points, to judge a cut in O(1): x and y scaled to about one
// so that the differences of the sums keep their digits.
class RunSums {
public:
    // Builds prefix sums: sums_[i] covers the first i points, so a run's sums are one difference.
    // Needs at least one point; automaticKinks calls it only with 2 * kLinePoints or more. x is
    // sorted by then, so its largest magnitude sits at an end, while y has to be scanned.
    RunSums(std::span<const double> x, std::span<const double> y) {
        const double xScale = std::max(std::fabs(x.front()), std::fabs(x.back()));
        double yScale = 0;
        for (const double v : y)
            yScale = std::max(yScale, std::fabs(v));
        // Without scaling, 1/C^2 is huge (C = 1e-11 F gives 1e22) and its squares larger still. A
        // scale of zero becomes 1 so that the division holds.
        const long double sx = xScale > 0 ? xScale : 1;
        const long double sy = yScale > 0 ? yScale : 1;
        sums_.resize(x.size() + 1);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double u = x[i] / sx;
            const long double w = y[i] / sy;
            const Sums& p = sums_[i];
            sums_[i + 1] = {p.x + u, p.y + w, p.xx + u * u, p.xy + u * w, p.yy + w * w};
        }
    }

    // The squared residuals about the line through points [first, end); infinite where all
    // of them share one x.
    long double residualSquares(std::size_t first, std::size_t end) const {
        // The residuals are in scaled units: they compare with others from the same RunSums, not
        // with those of another curve.
        const Sums& a = sums_[first];
        const Sums& b = sums_[end];
        const long double n = static_cast<long double>(end - first);
        const long double x = b.x - a.x, y = b.y - a.y;
        const long double sxx = (b.xx - a.xx) - x * x / n;
        const long double sxy = (b.xy - a.xy) - x * y / n;
        const long double syy = (b.yy - a.yy) - y * y / n;
        // Written as a negation so that a NaN, as an empty run gives, also ends as infinity and
        // such a cut is never chosen.
        if (!(sxx > 0))
            return std::numeric_limits<long double>::infinity();
        // For points almost exactly on a line, rounding can take the difference slightly below
        // zero, which would favour the cut unduly.
        return std::max(0.0L, syy - sxy * sxy / sxx);
    }

private:
    struct Sums {
        long double x = 0, y = 0, xx = 0, xy = 0, yy = 0;
    };
    std::vector<Sums> sums_;
};

// Point index ranges [first, end).
struct Run {
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - first; }
};

// The cuts where a voltage ends: points at one voltage stay on one side.
std::vector<std::size_t> cutPlaces(std::span<const double> x) {
    std::vector<std::size_t> places;
    // k is the first index of the far run, and both sides keep kLinePoints points: 12 points at
    // distinct voltages allow cuts at 5, 6 and 7. With fewer than 10 points the list is empty.
    for (std::size_t k = kLinePoints; k + kLinePoints <= x.size(); ++k) {
        if (x[k] != x[k - 1])
            places.push_back(k);
    }
    return places;
}

// The one cut that leaves the least squared residuals about two lines.
std::optional<std::size_t> bestCut(const RunSums& sums, std::span<const std::size_t> places,
                                   std::size_t n) {
    std::optional<std::size_t> best;
    long double least = std::numeric_limits<long double>::infinity();
    for (const std::size_t k : places) {
        const long double total = sums.residualSquares(0, k) + sums.residualSquares(k, n);
        // The strict comparison keeps the lower cut on a tie, and leaves best empty when every
        // total is infinite.
        if (total < least) {
            least = total;
            best = k;
        }
    }
    return best;
}

// The two cuts that leave the least squared residuals about three lines.
std::optional<std::pair<std::size_t, std::size_t>> bestTwoCuts(const RunSums& sums,
                                                               std::span<const std::size_t> places,
                                                               std::size_t n) {
    // The runs are [0, a), [a, b) and [b, n): a cut index belongs to the run after it.
    const auto total = [&](std::size_t a, std::size_t b) {
        return sums.residualSquares(0, a) + sums.residualSquares(a, b) + sums.residualSquares(b, n);
    };
    // The stride is the number of places over kSplitGrid, rounded up: 400 places give 1 and a full
    // search, 1000 places give 1399 / 400 = 3 and 334 grid places.
    const std::size_t stride =
        std::max<std::size_t>(1, (places.size() + kSplitGrid - 1) / kSplitGrid);
    std::optional<std::pair<std::size_t, std::size_t>> best;
    long double least = std::numeric_limits<long double>::infinity();
    const auto consider = [&](std::size_t a, std::size_t b) {
        // cutPlaces secures the points of the outer runs; this secures those of the middle one.
        // Three lines thus need 15 points or more.
        if (b < a + kLinePoints)
            return;
        const long double t = total(a, b);
        if (t < least) {
            least = t;
            best = {a, b};
        }
    };
    for (std::size_t i = 0; i < places.size(); i += stride) {
        for (std::size_t j = i; j < places.size(); j += stride)
            consider(places[i], places[j]);
    }
    // With a stride of 1 every pair of places has been tried, so there is nothing to refine.
    if (!best || stride == 1)
        return best;
    // Around the best cuts of the grid, each cut in turn at every place between its neighbours.
    const auto near = [&](std::size_t cut) {
        // The cut came from places, so the search hits it exactly. The window reaches one stride
        // to each side, clipped to the list; with at = 2 and stride = 3 it starts at 0.
        const auto at = std::lower_bound(places.begin(), places.end(), cut) - places.begin();
        const std::size_t from = static_cast<std::size_t>(at) >= stride ? at - stride : 0;
        const std::size_t to = std::min(places.size(), static_cast<std::size_t>(at) + stride + 1);
        return std::pair{from, to};
    };
    const auto [a0, a1] = near(best->first);
    // The second cut is held while the first moves, because consider may replace best during the
    // loop. The least total carries over from the grid, so refining can only lower it.
    const std::size_t second = best->second;
    for (std::size_t i = a0; i < a1; ++i)
        consider(places[i], second);
    const std::size_t first = best->first;
    const auto [b0, b1] = near(best->second);
    for (std::size_t j = b0; j < b1; ++j)
        consider(first, places[j]);
    return best;
}

// The evidence for a kink between a flat and a steep line.
enum class KinkVerdict { Claimed, SteepNotSteep, NotFlat, TooNoisy };

struct KinkEvidence {
    KinkVerdict verdict = KinkVerdict::TooNoisy;
    double ratio = kNaN;
    double ratioSigma = kNaN;
};

// direction: +1 where the steep line rises (1/C^2), -1 where it falls (log C).
KinkEvidence judgeKink(const CentredLine& flat, const CentredLine& steep, double direction,
                       double fraction) {
    // The kink rests on the ratio of the flat slope to the steep one, which needs no units and so
    // serves 1/C^2 and log C alike.
    KinkEvidence evidence;
    const long double bs = steep.slope;
    evidence.ratio = static_cast<double>(flat.slope / bs);
    // Error propagation for a quotient: the flat slope's error and the ratio times the steep
    // slope's error add in squares, over the steep slope.
    evidence.ratioSigma =
        static_cast<double>(std::sqrt(static_cast<long double>(flat.slopeSigma) * flat.slopeSigma +
                                      static_cast<long double>(evidence.ratio) * evidence.ratio *
                                          steep.slopeSigma * steep.slopeSigma) /
                            std::fabs(bs));
    // This comes first because a ratio to a slope that may be zero says nothing. The steep slope
    // must have the expected sign and exceed twice its uncertainty.
    if (!(direction * steep.slope > 2 * steep.slopeSigma)) {
        evidence.verdict = KinkVerdict::SteepNotSteep;
    } else if (std::fabs(evidence.ratio) + 2 * evidence.ratioSigma <= fraction) {
        evidence.verdict = KinkVerdict::Claimed;
    } else if (std::fabs(evidence.ratio) - 2 * evidence.ratioSigma > fraction) {
        evidence.verdict = KinkVerdict::NotFlat;
    } else {
        evidence.verdict = KinkVerdict::TooNoisy;
    }
    return evidence;
}

enum class KinkKind { GainLayer, FullDepletion };

// The same verdict reads differently by kind, since the flat part lies after the steep one for
// full depletion and before it for a gain layer.
std::string reasonOf(KinkVerdict verdict, KinkKind kind) {
    switch (verdict) {
        case KinkVerdict::SteepNotSteep:
            return kind == KinkKind::FullDepletion
                       ? "no knee: 1/C^2 does not rise clearly before the flattest part"
                       : "no gain layer: C does not fall clearly after the flattest part";
        case KinkVerdict::NotFlat:
            return kind == KinkKind::FullDepletion
                       ? "no plateau: C keeps falling with the bias"
                       : "no gain layer: C falls from the lowest bias on";
        case KinkVerdict::TooNoisy:
            // automaticKinks looks for a reason starting with "too noisy", so a new wording has to
            // be changed there as well.
            return "too noisy to tell";
        case KinkVerdict::Claimed:
            break;
    }
    return {};
}

// The points of a run as lines are fitted to them in the method's terms; log-log leaves out
// 0 V.
struct LinePoints {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> fileVoltage;
};

// rise asks for the log-log cut at kLogLogRiseFrom; it has no effect on the 1/C^2 method.
LinePoints linePoints(const BiasPoints& points, Run run, DepletionMethod method, bool rise) {
    LinePoints line;
    // The run is sorted, so its last point has the highest |V|: a rise that ends at 40 V is fitted
    // in log-log from 0.3 * 40 = 12 V on.
    const double from =
        rise && run.size() ? kLogLogRiseFrom * points.magnitude_V[run.end - 1] : 0.0;
    for (std::size_t i = run.first; i < run.end; ++i) {
        const double v = points.magnitude_V[i];
        const double c = points.capacitance_F[i];
        if (method == DepletionMethod::LogLog) {
            // The logarithm needs v > 0. The capacitance needs no such test, as reverseBiasPoints
            // kept positive values alone.
            if (!(v > 0) || v < from)
                continue;
            line.x.push_back(std::log(v));
            line.y.push_back(std::log(c));
        } else {
            const long double cl = c;
            line.x.push_back(v);
            line.y.push_back(static_cast<double>(1.0L / (cl * cl)));
        }
        line.fileVoltage.push_back(points.fileVoltage_V[i]);
    }
    return line;
}

bool fittable(const LinePoints& line) {
    // Two points fit a line exactly and leave no scatter to judge its slope by, hence three. x is
    // sorted, so differing ends mean at least two voltages.
    return line.x.size() >= 3 && line.x.front() != line.x.back();
}

BiasRange rangeOf(const LinePoints& line) {
    // At negative bias the file's voltages fall as |V| rises, so the first and last points cannot
    // serve as minimum and maximum. The line must hold a point.
    const auto [low, high] = std::minmax_element(line.fileVoltage.begin(), line.fileVoltage.end());
    return {*low, *high};
}

// The kink between the lines over two runs, near (lower |V|) and far; the flat line is the far
// one for full depletion and the near one for a gain layer.
DepletionKink kinkBetween(const BiasPoints& points, Run near, Run far, DepletionMethod method,
                          KinkKind kind, bool negative, double fraction) {
    // The crossing is filled in even when the evidence fails, with reason set: givenKink may still
    // use it, and sensorDepletion blanks it otherwise.
    DepletionKink kink;
    kink.voltage_V = kNaN;
    kink.sigma_V = kNaN;
    const bool farFlat = kind == KinkKind::FullDepletion;
    const LinePoints a = linePoints(points, near, method, farFlat);
    const LinePoints b = linePoints(points, far, method, false);
    // Counts and ranges are those of the points fitted, after the log-log cut, so they can be
    // smaller than the run.
    kink.nearPoints = a.x.size();
    kink.farPoints = b.x.size();
    if (!a.x.empty())
        kink.nearRange = rangeOf(a);
    if (!b.x.empty())
        kink.farRange = rangeOf(b);
    if (!fittable(a) || !fittable(b)) {
        kink.reason = "too few points: a line needs 3 at two voltages or more";
        return kink;
    }
    const CentredLine nearLine = fitCentredLine(a.x, a.y);
    const CentredLine farLine = fitCentredLine(b.x, b.y);
    kink.nearLine = nearLine;
    kink.farLine = farLine;
    kink.logLog = method == DepletionMethod::LogLog;
    const double direction = method == DepletionMethod::LogLog ? -1 : 1;
    // The flat line goes first: the far one for full depletion, the near one for a gain layer.
    const KinkEvidence evidence =
        judgeKink(farFlat ? farLine : nearLine, farFlat ? nearLine : farLine, direction, fraction);
    kink.flatSlopeRatio = evidence.ratio;
    kink.flatSlopeRatioSigma = evidence.ratioSigma;
    const LineCrossing crossing = crossingOf(nearLine, farLine);
    if (evidence.verdict != KinkVerdict::Claimed) {
        kink.reason = reasonOf(evidence.verdict, kind);
    } else if (!crossing.found || crossing.x < a.x.front() || crossing.x > b.x.back()) {
        kink.reason = "no knee: the two lines cross outside the measured voltages";
    }
    if (crossing.found) {
        const bool logLog = method == DepletionMethod::LogLog;
        long double sigma = crossing.sigma;
        if (logLog && farFlat) {
            // A rise that is no exact power law moves the crossing with the part of it fitted:
            // the shift from the upper half of the rise alone counts into the uncertainty.
            const std::size_t half = a.x.size() / 2;
            // The upper half must be fittable by itself: 10 points leave indices 5 to 9, while 4
            // points leave two and the shift is skipped.
            if (a.x.size() - half >= 3 && a.x[half] != a.x.back()) {
                const std::span<const double> ux = std::span(a.x).subspan(half);
                const std::span<const double> uy = std::span(a.y).subspan(half);
                const LineCrossing upper = crossingOf(fitCentredLine(ux, uy), farLine);
                if (upper.found) {
                    const long double shift = static_cast<long double>(upper.x) - crossing.x;
                    // Added in squares: a sigma of 0.04 and a shift of 0.03 give 0.05.
                    sigma = std::sqrt(sigma * sigma + shift * shift);
                }
            }
        }
        const double magnitude = logLog ? std::exp(crossing.x) : crossing.x;
        kink.voltage_V = negative ? -magnitude : magnitude;
        // In log-log the uncertainty is one of ln V, that is, a relative one: 0.05 at 50 V makes
        // 2.5 V.
        kink.sigma_V = static_cast<double>(logLog ? magnitude * sigma : sigma);
    }
    kink.found = kink.reason.empty();
    return kink;
}

// Decides which sign is reverse bias, drops unusable points and sorts the rest by |V|.
// capacitance_F must have a value for each voltage.
BiasPoints reverseBiasPoints(std::span<const double> voltage_V,
                             std::span<const double> capacitance_F, bool& negative,
                             std::vector<std::string>& warnings) {
    double mostPositive = 0;
    double mostNegative = 0;
    for (const double v : voltage_V) {
        if (std::isfinite(v)) {
            mostPositive = std::max(mostPositive, v);
            mostNegative = std::max(mostNegative, -v);
        }
    }
    // The side on which the sweep reaches further is taken as reverse bias: +5 V to -200 V is
    // negative. A tie, or 0 V alone, counts as positive.
    negative = mostNegative > mostPositive;
    std::vector<std::size_t> kept;
    std::size_t forward = 0;
    double forwardMin = 0, forwardMax = 0;
    for (std::size_t i = 0; i < voltage_V.size(); ++i) {
        const double v = voltage_V[i];
        const double c = capacitance_F[i];
        // These rows are dropped without a warning and before the forward count, so the count in
        // the message covers usable points only.
        if (!std::isfinite(v) || !(c > 0) || !std::isfinite(c))
            continue;
        // A point at 0 V is on neither side and is kept.
        if (negative ? v > 0 : v < 0) {
            forwardMin = forward ? std::min(forwardMin, v) : v;
            forwardMax = forward ? std::max(forwardMax, v) : v;
            ++forward;
            continue;
        }
        kept.push_back(i);
    }
    if (forward) {
        warnings.push_back(std::to_string(forward) + (forward == 1 ? " point" : " points") +
                           " on the side of forward bias (" + roundTripText(forwardMin) + " V to " +
                           roundTripText(forwardMax) + " V) left out of the depletion voltages");
    }
    // The sort is stable, so points at one |V|, as from a sweep up and back, stay in file order.
    std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
        return std::fabs(voltage_V[a]) < std::fabs(voltage_V[b]);
    });
    BiasPoints points;
    for (const std::size_t i : kept) {
        points.magnitude_V.push_back(std::fabs(voltage_V[i]));
        points.capacitance_F.push_back(capacitance_F[i]);
        points.fileVoltage_V.push_back(voltage_V[i]);
    }
    return points;
}

// The points whose voltage, as the file writes it, lies in the range.
Run runWithin(const BiasPoints& points, const BiasRange& range) {
    // Sorted by |V|: the points in a range of one sign are consecutive.
    Run run{points.magnitude_V.size(), points.magnitude_V.size()};
    // Both ends are inclusive. The size of the list as run.first means that no point has matched
    // yet.
    for (std::size_t i = 0; i < points.fileVoltage_V.size(); ++i) {
        const double v = points.fileVoltage_V[i];
        if (v >= range.minimum_V && v <= range.maximum_V) {
            if (run.first == points.magnitude_V.size())
                run.first = i;
            run.end = i + 1;
        }
    }
    // An empty run becomes {0, 0}, so size() is 0 and callers can test it before they index.
    if (run.first == points.magnitude_V.size())
        run = {0, 0};
    return run;
}

DepletionKink notFound(std::string reason) {
    DepletionKink kink;
    kink.voltage_V = kNaN;
    kink.sigma_V = kNaN;
    kink.reason = std::move(reason);
    return kink;
}

std::string rangeText(const BiasRange& range) {
    return roundTripText(range.minimum_V) + " V to " + roundTripText(range.maximum_V) + " V";
}

// Full depletion between ranges given by hand: the value is given whatever the evidence, which
// is then a warning.
DepletionKink givenKink(const BiasPoints& points, const DepletionRanges& ranges,
                        const DepletionSettings& settings, bool negative,
                        std::vector<std::string>& warnings) {
    // A range on the other side of 0 V than the bias matches no points beyond 0 V, as forward-bias
    // points were removed before.
    const Run rise = runWithin(points, ranges.rise);
    const Run plateau = runWithin(points, ranges.plateau);
    DepletionKink kink = kinkBetween(points, rise, plateau, settings.method,
                                     KinkKind::FullDepletion, negative, settings.flatSlopeFraction);
    kink.rangesGiven = true;
    // Lines that meet far off, or never, (two parts of one line) give no voltage at all.
    const double lowest = rise.size() ? points.magnitude_V[rise.first] : 0;
    const double highest = plateau.size() ? points.magnitude_V[plateau.end - 1] : 0;
    // voltage_V carries the file's sign, while the limits are magnitudes. A NaN, left when no
    // crossing was found, fails the negated test below and is refused as well.
    const double magnitude = std::fabs(kink.voltage_V);
    if (kink.nearPoints >= 3 && kink.farPoints >= 3 &&
        !(magnitude >= lowest && magnitude <= highest)) {
        kink.found = false;
        kink.voltage_V = kNaN;
        kink.sigma_V = kNaN;
        kink.reason = "the lines over the given ranges (rise " + rangeText(ranges.rise) +
                      ", plateau " + rangeText(ranges.plateau) +
                      ") do not cross within the measured voltages";
        return kink;
    }
    // The counts are of points fitted, so a rise may hold enough measured points and still fall
    // short after the log-log cut.
    if (kink.nearPoints < 3 || kink.farPoints < 3) {
        kink.found = false;
        kink.reason = "the given ranges (rise " + rangeText(ranges.rise) + ", plateau " +
                      rangeText(ranges.plateau) + ") hold " + std::to_string(kink.nearPoints) +
                      " and " + std::to_string(kink.farPoints) +
                      " usable points; each line needs 3 at two voltages or more";
        return kink;
    }
    // Here the lines cross between the given ranges' outer points, so the missing evidence becomes
    // a warning. The reason has to be copied before it is cleared, as an empty one goes with
    // found.
    if (!kink.found) {
        warnings.push_back("full depletion from the given ranges, though " + kink.reason);
        kink.found = true;
        kink.reason.clear();
    }
    return kink;
}

struct Kinks {
    DepletionKink gainLayer;
    DepletionKink fullDepletion;
};

// The gain layer's kink and full depletion from the data alone. Three lines (gain layer, rise,
// plateau) where the first is flat by the evidence; otherwise two lines, whose kink is a
// plateau or a gain layer by which side is flat.
Kinks automaticKinks(const BiasPoints& points, const DepletionSettings& settings, bool negative) {
    const std::size_t n = points.magnitude_V.size();
    if (n < 2 * kLinePoints) {
        const std::string reason = "too few points: " + std::to_string(n) +
                                   " at reverse bias, two lines need " +
                                   std::to_string(2 * kLinePoints);
        return {notFound(reason), notFound(reason)};
    }
    // Cuts are searched in 1/C^2 whatever the method is; settings.method decides only how the
    // full-depletion lines are then fitted.
    std::vector<double> inverseSquare(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long double c = points.capacitance_F[i];
        inverseSquare[i] = static_cast<double>(1.0L / (c * c));
    }
    const RunSums sums(points.magnitude_V, inverseSquare);
    const std::vector<std::size_t> places = cutPlaces(points.magnitude_V);
    const double fraction = settings.flatSlopeFraction;
    const DepletionMethod square = DepletionMethod::InverseSquare;

    // Three lines nearly always fit better than two, so the smaller residual proves nothing; the
    // split is kept only if its first kink passes as a gain layer.
    if (const auto cuts = bestTwoCuts(sums, places, n)) {
        const Run low{0, cuts->first}, rise{cuts->first, cuts->second}, plateau{cuts->second, n};
        DepletionKink gain =
            kinkBetween(points, low, rise, square, KinkKind::GainLayer, negative, fraction);
        if (gain.found) {
            return {std::move(gain), kinkBetween(points, rise, plateau, settings.method,
                                                 KinkKind::FullDepletion, negative, fraction)};
        }
    }
    // Reached with no gain layer from three runs, including curves too short for them. The cut is
    // searched afresh, as the best single cut need be neither of the two.
    const std::optional<std::size_t> cut = bestCut(sums, places, n);
    if (!cut) {
        const std::string reason =
            "too few voltages for two lines of " + std::to_string(kLinePoints) + " points";
        return {notFound(reason), notFound(reason)};
    }
    const Run near{0, *cut}, far{*cut, n};
    // The same two runs are judged both ways, once with the near line as the flat one and once
    // with the far line.
    DepletionKink gain =
        kinkBetween(points, near, far, square, KinkKind::GainLayer, negative, fraction);
    DepletionKink full = kinkBetween(points, near, far, settings.method, KinkKind::FullDepletion,
                                     negative, fraction);
    // One kink cannot be both. When the near run is the flat one, the far run is the steep fall of
    // C and no plateau.
    if (gain.found) {
        full = notFound("no plateau: C keeps falling past the gain layer");
    } else if (full.found || full.reason.starts_with("too noisy")) {
        gain = notFound("no gain layer: no flat foot before a steep drop of C");
    }
    return {std::move(gain), std::move(full)};
}

// Needs full depletion found and at least two plateau points, since the spread divides by count -
// 1; sensorDepletion checks both. Results go straight into result.
void plateauQuantities(const BiasPoints& points, const Sample& sample, SensorDepletion& result) {
    const DepletionKink& full = result.fullDepletion;
    const BiasRange& plateau = full.farRange;
    long double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.fileVoltage_V.size(); ++i) {
        const double v = points.fileVoltage_V[i];
        // farRange is in the file's signed volts, minimum first, so the same test serves both
        // signs of bias.
        if (v >= plateau.minimum_V && v <= plateau.maximum_V) {
            sum += points.capacitance_F[i];
            ++count;
        }
    }
    const long double mean = sum / count;
    long double squares = 0;
    for (std::size_t i = 0; i < points.fileVoltage_V.size(); ++i) {
        const double v = points.fileVoltage_V[i];
        if (v >= plateau.minimum_V && v <= plateau.maximum_V) {
            const long double d = points.capacitance_F[i] - mean;
            squares += d * d;
        }
    }
    // The standard error of the mean: the sample variance over the count, under the root.
    const long double meanSigma = std::sqrt(squares / (count - 1) / count);
    const long double eps = kVacuumPermittivity_F_per_m * sample.relativePermittivity;
    // A parallel plate, d = eps A / C: for a relative permittivity of 11.7, 1 cm^2 and 40 pF this
    // gives about 2.59e-4 m, or 259 um. The area and permittivity are taken as exact, so d has the
    // relative error of C.
    const long double thickness_m = eps * sample.area_m2 / mean;
    const long double thicknessSigma_m = thickness_m * meanSigma / mean;
    result.plateauCapacitance_F = static_cast<double>(mean);
    result.plateauCapacitanceSigma_F = static_cast<double>(meanSigma);
    result.thickness_um = static_cast<double>(thickness_m * kMicrometresPerMetre);
    result.thicknessSigma_um = static_cast<double>(thicknessSigma_m * kMicrometresPerMetre);

    const DepletionKink& gain = result.gainLayer;
    // Without a gain layer nothing is subtracted, and the whole voltage depletes the bulk.
    const long double gainVoltage = gain.found ? std::fabs(gain.voltage_V) : 0.0L;
    const long double gainSigma = gain.found ? gain.sigma_V : 0.0L;
    const long double bulkVoltage = std::fabs(full.voltage_V) - gainVoltage;
    const long double bulkSigma =
        std::sqrt(static_cast<long double>(full.sigma_V) * full.sigma_V + gainSigma * gainSigma);
    // Leaves the doping and resistivity at the NaN set by sensorDepletion; the capacitance and
    // thickness above stay valid.
    if (!(bulkVoltage > 0)) {
        result.warnings.push_back(
            "full depletion lies at or below the gain layer's voltage: no "
            "effective doping of the bulk");
        return;
    }
    // From V = q N d^2 / (2 eps) solved for N: 100 V over 259 um at a relative permittivity of
    // 11.7 give about 1.9e18 per m^3, or 1.9e12 per cm^3.
    const long double density_m3 =
        2 * eps * bulkVoltage / (kElementaryCharge_C * thickness_m * thickness_m);
    // The thickness enters squared, so its relative error counts twice, hence the 4: 3 % on the
    // voltage and 2 % on the thickness give sqrt(0.0009 + 0.0016) = 5 %.
    const long double relative =
        std::sqrt(bulkSigma * bulkSigma / (bulkVoltage * bulkVoltage) +
                  4 * thicknessSigma_m * thicknessSigma_m / (thickness_m * thickness_m));
    const long double density_cm3 = density_m3 / kPerCubicMetrePerPerCubicCentimetre;
    result.effectiveDoping_cm3 = static_cast<double>(density_cm3);
    result.effectiveDopingSigma_cm3 = static_cast<double>(density_cm3 * relative);
    result.resistivity_kOhm_cm =
        resistivity_kOhm_cm(result.effectiveDoping_cm3, result.mobility_cm2_per_Vs);
    // Resistivity goes as 1 / N at a fixed mobility, so it has the same relative error as the
    // doping; the mobility's own error is not included.
    result.resistivitySigma_kOhm_cm = result.resistivity_kOhm_cm * static_cast<double>(relative);
}

}  // namespace

// Names match exactly, case included. depletionMethodName returns the same words, so the two must
// change together.
std::optional<DepletionMethod> depletionMethodNamed(std::string_view name) {
    if (name == "inverse-square")
        return DepletionMethod::InverseSquare;
    if (name == "log-log")
        return DepletionMethod::LogLog;
    return std::nullopt;
}

std::string_view depletionMethodName(DepletionMethod method) {
    return method == DepletionMethod::LogLog ? "log-log" : "inverse-square";
}

std::optional<Carrier> carrierNamed(std::string_view name) {
    if (name == "electrons")
        return Carrier::Electrons;
    if (name == "holes")
        return Carrier::Holes;
    return std::nullopt;
}

std::string_view carrierName(Carrier carrier) {
    return carrier == Carrier::Electrons ? "electrons" : "holes";
}

double defaultMobility_cm2_per_Vs(Carrier carrier) {
    return carrier == Carrier::Electrons ? 1350 : 480;
}

// For 1e12 per cm^3 and 1350 cm^2/(V s) the conductivity is about 2.16e-4 S/cm, which gives 4620
// ohm cm or 4.62 kOhm cm; the 1000 turns ohm into kOhm. The density must not be zero.
double resistivity_kOhm_cm(double density_cm3, double mobility_cm2_per_Vs) {
    // q (C) mu (cm^2/(V s)) N (cm^-3) is a conductivity in S/cm.
    return static_cast<double>(
        1 / (kElementaryCharge_C * mobility_cm2_per_Vs * static_cast<long double>(density_cm3)) /
        1000);
}

SensorDepletion sensorDepletion(std::span<const double> voltage_V,
                                std::span<const double> capacitance_F, const Sample& sample,
                                const DepletionSettings& settings) {
    SensorDepletion result;
    result.method = settings.method;
    result.carrier = settings.carrier;
    result.mobility_cm2_per_Vs =
        settings.mobility_cm2_per_Vs.value_or(defaultMobility_cm2_per_Vs(settings.carrier));
    // Set before any work, so that a curve without a usable plateau, or an early return in
    // plateauQuantities, leaves NaN and not a zero that looks measured.
    for (double* value :
         {&result.plateauCapacitance_F, &result.plateauCapacitanceSigma_F, &result.thickness_um,
          &result.thicknessSigma_um, &result.effectiveDoping_cm3, &result.effectiveDopingSigma_cm3,
          &result.resistivity_kOhm_cm, &result.resistivitySigma_kOhm_cm})
        *value = kNaN;

    const BiasPoints points =
        reverseBiasPoints(voltage_V, capacitance_F, result.negativeBias, result.warnings);
    // Runs even when ranges are given, because the gain layer is always taken from the data; only
    // its full-depletion kink is then dropped.
    Kinks kinks = automaticKinks(points, settings, result.negativeBias);
    result.gainLayer = std::move(kinks.gainLayer);
    result.fullDepletion = settings.ranges ? givenKink(points, *settings.ranges, settings,
                                                       result.negativeBias, result.warnings)
                                           : std::move(kinks.fullDepletion);
    // The points are sorted by |V|, so if any lies at 0 V the first one does.
    if (settings.method == DepletionMethod::LogLog && !points.magnitude_V.empty() &&
        points.magnitude_V.front() == 0)
        result.warnings.push_back("log-log: the points at 0 V are left out of its lines");
    // A voltage is given only where it was found.
    for (DepletionKink* kink : {&result.gainLayer, &result.fullDepletion}) {
        if (!kink->found) {
            kink->voltage_V = kNaN;
            kink->sigma_V = kNaN;
        }
    }
    // This must follow the loop above and the choice of kink: the plateau quantities read the
    // final voltages and the far range of full depletion.
    if (result.fullDepletion.found && result.fullDepletion.farPoints >= 2)
        plateauQuantities(points, sample, result);
    return result;
}

}  // namespace junction::analysis
