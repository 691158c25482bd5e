#pragma once

namespace junction::analysis {

// Exact SI values (q and k are exact by definition since 2019; ε0 is the CODATA 2018 value).
// The window's sweeps keep their own rounded constants.
inline constexpr long double kElementaryCharge_C = 1.602176634e-19L;
inline constexpr long double kBoltzmann_J_per_K = 1.380649e-23L;
inline constexpr long double kVacuumPermittivity_F_per_m = 8.8541878128e-12L;

inline constexpr long double kPerCubicMetrePerPerCubicCentimetre = 1e6L;
inline constexpr long double kMicrometresPerMetre = 1e6L;

}  // namespace junction::analysis
