/*
 * Checks the depletion voltages, thickness and doping found from C-V points against sensors whose
 * answers are known by formula. A synthetic sensor yields points, sensorDepletion looks for the
 * kinks in them, and the expected voltage is the bias at which the same sensor is depleted to a
 * given depth. The other tests cover data that show no full depletion, ranges given by hand,
 * points under forward bias, and the resistivity. Voltages keep the sign of the data throughout,
 * so the formula's positive values are multiplied by the sign of the sweep.
 */
#include "analysis/fit/depletion_voltage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/fit/physical_constants.h"
#include "analysis/synthetic_cv.h"

namespace junction::analysis {
namespace {

using testing::SensorPoints;
using testing::syntheticBiasAtDepth_V;
using testing::SyntheticSensor;
using testing::syntheticSensorPoints;

// A 300 um p-i-n diode of 25 mm^2 on a 1e12 cm^-3 bulk: full depletion near 67 V.
SyntheticSensor pinDiode() {
    // Equal shallow and deep doping leaves no step, so there is no gain layer to find. q N d^2 / 2
    // eps is about 68.4 V for these numbers, before the built-in potential is taken off.
    SyntheticSensor sensor;
    sensor.junction.sample = {11.9, 25e-6};
    sensor.junction.builtInPotential_V = 0.7;
    sensor.junction.shallow_cm3 = 1e12;
    sensor.junction.deep_cm3 = 1e12;
    sensor.thickness_um = 300;
    return sensor;
}

// A 50 um LGAD of 1.3 mm x 1.3 mm: a 2 um gain layer of 1e16 cm^-3 over the bulk.
SyntheticSensor lgad(double bulk_cm3) {
    // The gain layer takes about 30 V to deplete, and the bulk behind it about 19 V more at 1e13
    // cm^-3 but only 1.9 V at 1e12, so the two kinks draw together as bulk_cm3 falls.
    SyntheticSensor sensor;
    sensor.junction.sample = {11.9, 1.69e-6};
    sensor.junction.builtInPotential_V = 0.9;
    sensor.junction.shallow_cm3 = 1e16;
    sensor.junction.stepDepth_um = 2;
    sensor.junction.deep_cm3 = bulk_cm3;
    sensor.thickness_um = 50;
    return sensor;
}

// The depletion edge reaches the back of the sensor at this bias. The result is positive; callers
// apply the sign of the sweep.
double fullDepletion_V(const SyntheticSensor& sensor) {
    return syntheticBiasAtDepth_V(sensor.junction, sensor.thickness_um);
}

double gainLayer_V(const SyntheticSensor& sensor) {
    return syntheticBiasAtDepth_V(sensor.junction, sensor.junction.stepDepth_um);
}

// Recovered within the stated uncertainty: three standard errors, or the last bits where the
// points lie exactly on the lines; the uncertainty itself must say something.
void expectWithin(const DepletionKink& kink, double expected_V, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(kink.found) << kink.reason;
    // Without this bound a large sigma would make the next check pass for nearly any voltage. For
    // 67 V it holds sigma below about 1.3 V.
    EXPECT_LT(kink.sigma_V, 0.02 * std::fabs(expected_V));
    EXPECT_NEAR(kink.voltage_V, expected_V, 3 * kink.sigma_V + 1e-9 * std::fabs(expected_V))
        << "sigma " << kink.sigma_V;
}

TEST(SensorDepletion, RecoversTheFormulasDepletionVoltagesWithinTheirUncertainty) {
    // The lighter the bulk, the closer V_fd lies to V_gl, so the LGAD cases go from 201 points
    // over 100 V to 501 over 50 V: the short slope between the kinks still needs enough points for
    // a line.
    struct Case {
        const char* name;
        SyntheticSensor sensor;
        double most_V;
        std::size_t count;
        double sign;
        double noise;
        DepletionMethod method;
        bool gainLayer;
    } const cases[] = {
        {"p-i-n, positive bias", pinDiode(), 150, 151, 1, 0, DepletionMethod::InverseSquare, false},
        {"p-i-n, negative bias", pinDiode(), 150, 151, -1, 0, DepletionMethod::InverseSquare,
         false},
        {"p-i-n, noisy", pinDiode(), 150, 151, -1, 1e-3, DepletionMethod::InverseSquare, false},
        {"p-i-n, log-log", pinDiode(), 150, 151, 1, 0, DepletionMethod::LogLog, false},
        {"p-i-n, log-log, noisy", pinDiode(), 150, 151, -1, 1e-3, DepletionMethod::LogLog, false},
        {"LGAD on 1e13", lgad(1e13), 100, 201, -1, 0, DepletionMethod::InverseSquare, true},
        {"LGAD on 1e13, noisy", lgad(1e13), 100, 201, -1, 1e-3, DepletionMethod::InverseSquare,
         true},
        {"LGAD on 3e12, positive bias", lgad(3e12), 60, 301, 1, 0, DepletionMethod::InverseSquare,
         true},
        {"LGAD on 1e12, noisy", lgad(1e12), 50, 501, 1, 1e-3, DepletionMethod::InverseSquare, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SensorPoints points =
            syntheticSensorPoints(c.sensor, c.most_V, c.count, c.sign, c.noise, 7);
        DepletionSettings settings;
        settings.method = c.method;
        const SensorDepletion depletion = sensorDepletion(points.voltage_V, points.capacitance_F,
                                                          c.sensor.junction.sample, settings);
        EXPECT_EQ(depletion.negativeBias, c.sign < 0);
        expectWithin(depletion.fullDepletion, c.sign * fullDepletion_V(c.sensor), "V_fd");
        if (c.gainLayer) {
            expectWithin(depletion.gainLayer, c.sign * gainLayer_V(c.sensor), "V_gl");
        } else {
            // A diode of uniform doping must not be given a gain layer, not even from noise, and
            // the reason has to say so.
            EXPECT_FALSE(depletion.gainLayer.found);
            EXPECT_TRUE(depletion.gainLayer.reason.starts_with("no gain layer"))
                << depletion.gainLayer.reason;
        }
        // The plateau gives the thickness; the bulk's doping comes from V_fd - V_gl, which for
        // an abrupt gain layer is q N_bulk (d^2 - d_gl^2) / 2 eps, and for the p-i-n diode
        // from V_fd, short of the built-in potential less kT/q.
        const double d = c.sensor.thickness_um;
        // The small relative term keeps the check meaningful without noise, where sigma shrinks
        // towards zero and rounding alone would fail it.
        EXPECT_NEAR(depletion.thickness_um, d, 3 * depletion.thicknessSigma_um + 1e-9 * d);
        const double bulk = c.sensor.junction.deep_cm3;
        const double step = c.sensor.junction.stepDepth_um;
        const double thermal = static_cast<double>(kBoltzmann_J_per_K * 300 / kElementaryCharge_C);
        // With a gain layer the difference V_fd - V_gl is divided by q d^2 / 2 eps, which leaves N
        // (1 - d_gl^2 / d^2): for 2 um in 50 um a factor of 0.9984. For the p-i-n diode the
        // missing 0.67 V or so of built-in potential lowers the result by about 1 %. The measured
        // V_fd is used there, so its own error does not count twice.
        const double expected = c.gainLayer ? bulk * (1 - step * step / (d * d))
                                            : bulk * std::fabs(depletion.fullDepletion.voltage_V) /
                                                  (std::fabs(depletion.fullDepletion.voltage_V) +
                                                   c.sensor.junction.builtInPotential_V - thermal);
        EXPECT_NEAR(depletion.effectiveDoping_cm3, expected,
                    3 * depletion.effectiveDopingSigma_cm3 + 1e-8 * expected);
    }
}

TEST(SensorDepletion, ClaimsNoPlateauTheDataDoNotShow) {
    // The sweeps to 50 V and 40 V end before full depletion, near 67 V for the diode and 48 V for
    // the LGAD; the latter does pass its gain layer, whose kink must not be taken for full
    // depletion. The last case starts at 100 V, beyond the knee, and so has a plateau but no rise.
    struct Case {
        const char* name;
        SyntheticSensor sensor;
        double most_V;
        std::size_t count;
        double noise;
        double from_V;  // points below left out
        const char* reason;
    } const cases[] = {
        {"p-i-n short of full depletion", pinDiode(), 50, 51, 0, 0, "no plateau"},
        {"the same, noisy", pinDiode(), 50, 51, 1e-3, 0, "no plateau"},
        {"LGAD short of full depletion", lgad(1e13), 40, 201, 0, 0, "no plateau"},
        {"p-i-n, plateau lost in noise", pinDiode(), 150, 16, 0.05, 0, "too noisy to tell"},
        {"plateau only", pinDiode(), 200, 41, 1e-3, 100, "no knee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorPoints points = syntheticSensorPoints(c.sensor, c.most_V, c.count, 1, c.noise, 11);
        // Voltage and capacitance are copied together so that the two columns stay paired. The
        // sweep is positive here, which lets the voltage be compared without its size being taken.
        if (c.from_V > 0) {
            SensorPoints past;
            for (std::size_t i = 0; i < points.voltage_V.size(); ++i) {
                if (points.voltage_V[i] >= c.from_V) {
                    past.voltage_V.push_back(points.voltage_V[i]);
                    past.capacitance_F.push_back(points.capacitance_F[i]);
                }
            }
            points = past;
        }
        const SensorDepletion depletion =
            sensorDepletion(points.voltage_V, points.capacitance_F, c.sensor.junction.sample, {});
        EXPECT_FALSE(depletion.fullDepletion.found);
        EXPECT_TRUE(depletion.fullDepletion.reason.starts_with(c.reason))
            << depletion.fullDepletion.reason;
        // Without a depletion voltage the doping is NaN, not zero, so it cannot pass for a result.
        EXPECT_TRUE(std::isnan(depletion.effectiveDoping_cm3));
    }
}

TEST(SensorDepletion, RangesGivenByHandInTheFilesVoltages) {
    const SyntheticSensor sensor = pinDiode();
    // The knee is near 67 V. A plateau range of 50 V to 90 V straddles it, so a voltage is still
    // found but with a warning; ranges of 10 V to 30 V and 40 V to 60 V both lie on the rise,
    // where two lines along the same slope give no crossing to use.
    struct Case {
        const char* name;
        double sign;
        DepletionRanges ranges;
        bool found;
        const char* note;  // the start of the warning or of the reason; empty: none
    } const cases[] = {
        {"positive", 1, {{10, 50}, {80, 150}}, true, ""},
        {"negative", -1, {{-50, -10}, {-150, -80}}, true, ""},
        {"plateau across the knee",
         1,
         {{10, 30}, {50, 90}},
         true,
         "full depletion from the given ranges, though no plateau"},
        {"both on one line",
         -1,
         {{-30, -10}, {-60, -40}},
         false,
         "the lines over the given ranges (rise -30 V to -10 V, plateau -60 V to -40 V) do not "
         "cross within the measured voltages"},
        {"too few points", 1, {{10, 11}, {80, 150}}, false, "the given ranges (rise 10 V to 11 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SensorPoints points = syntheticSensorPoints(sensor, 150, 151, c.sign);
        DepletionSettings settings;
        settings.ranges = c.ranges;
        const SensorDepletion depletion = sensorDepletion(points.voltage_V, points.capacitance_F,
                                                          sensor.junction.sample, settings);
        const DepletionKink& kink = depletion.fullDepletion;
        // Set even when no voltage is found, so a failure can still be traced to the ranges given.
        EXPECT_TRUE(kink.rangesGiven);
        EXPECT_EQ(kink.found, c.found) << kink.reason;
        if (c.found && *c.note == '\0') {
            expectWithin(kink, c.sign * fullDepletion_V(sensor), "V_fd");
            // The near range is the rise and the far range the plateau, in the signed voltages of
            // the input: for the negative sweep this is -50 V, the end farther from 0 V.
            EXPECT_EQ(kink.nearRange.minimum_V, c.ranges.rise.minimum_V);
            EXPECT_EQ(kink.farRange.maximum_V, c.ranges.plateau.maximum_V);
            EXPECT_TRUE(depletion.warnings.empty());
        } else if (c.found) {
            // The voltage itself is not checked in this case, since a line fitted across the knee
            // is bent away from the true plateau.
            ASSERT_EQ(depletion.warnings.size(), 1u);
            EXPECT_TRUE(depletion.warnings[0].starts_with(c.note)) << depletion.warnings[0];
        } else {
            EXPECT_TRUE(kink.reason.starts_with(c.note)) << kink.reason;
        }
    }
}

// Forward-bias points are named and left out; the side with the larger |V| is reverse bias.
TEST(SensorDepletion, LeavesOutForwardBiasWithAWarning) {
    const SyntheticSensor sensor = pinDiode();
    SensorPoints points = syntheticSensorPoints(sensor, 150, 151, -1);
    // The 1 nF is far above the 8.8 pF or so of the depleted diode, so these points would stand
    // out if they entered a fit. They come after the sweep, so the side is not decided by the last
    // points.
    for (const double v : {0.5, 1.0}) {
        points.voltage_V.push_back(v);
        points.capacitance_F.push_back(1e-9);
    }
    const SensorDepletion depletion =
        sensorDepletion(points.voltage_V, points.capacitance_F, sensor.junction.sample, {});
    EXPECT_TRUE(depletion.negativeBias);
    ASSERT_EQ(depletion.warnings.size(), 1u);
    EXPECT_EQ(depletion.warnings[0],
              "2 points on the side of forward bias (0.5 V to 1 V) left out of the depletion "
              "voltages");
    expectWithin(depletion.fullDepletion, -fullDepletion_V(sensor), "V_fd");
}

// The expected values have three digits, and 13.0 may be off by 0.4 % from rounding, hence the
// bound of 0.5 %. Resistivity goes as 1 / N: thirty times the doping takes 13.0 down to about
// 0.434.
TEST(SensorDepletion, ResistivityFromDopingAndMobility) {
    struct Case {
        double density_cm3;
        Carrier carrier;
        double kOhm_cm;  // 1 / (q mu N), worked by hand
    } const cases[] = {
        {1e12, Carrier::Holes, 13.0},
        {1e12, Carrier::Electrons, 4.62},
        {3e13, Carrier::Holes, 0.434},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(resistivity_kOhm_cm(c.density_cm3, defaultMobility_cm2_per_Vs(c.carrier)),
                    c.kOhm_cm, 0.005 * c.kOhm_cm);
    }
}

}  // namespace
}  // namespace junction::analysis
