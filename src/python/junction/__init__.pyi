# Types of the junction package, for type checkers and editors.
import os
from collections.abc import Iterable, Iterator, Mapping, Sequence
from typing import IO, Any, Literal, Optional, Union

import numpy as np
import numpy.typing as npt

__version__: str
__all__: list[str]

_Path = Union[str, os.PathLike[str], os.PathLike[bytes]]
_Source = Union[_Path, IO[str], IO[bytes]]
_Number = Union[int, float, np.integer[Any], np.floating[Any], str]
_Column = Union[int, str]
# (V, C), or a wide table's (V, C1, C2, ...) or (V, ...): a group per capacitance column.
_Columns = Union[tuple[_Column, _Column], tuple[_Column, ...], tuple[_Column, "ellipsis"]]
# A sensor's rise and plateau, each (vmin, vmax) in volts.
_DepletionRanges = tuple[tuple[_Number, _Number], tuple[_Number, _Number]]
_Where = Mapping[_Column, Union[_Number, Sequence[_Number]]]
_Array = npt.NDArray[np.float64]
_GroupValue = Union[float, str]

class InputError(ValueError):
    message: str
    file: Optional[str]
    line: Optional[int]
    index: Optional[int]
    def __init__(self, message: str, file: Optional[str] = ..., line: Optional[int] = ..., *,
                 index: Optional[int] = ...) -> None: ...

class AnalysisWarning(UserWarning):
    message: str
    file: Optional[str]
    def __init__(self, message: str, file: Optional[str] = ...) -> None: ...

class SweepResult:
    kind: Literal["cv", "inverse"]
    voltage_V: _Array
    value: _Array
    plotted: _Array
    lines: list[str]
    math_errors: list[str]

class Fit:
    voltage_min_V: float
    voltage_max_V: float
    points: int
    voltages: int
    fit_range: str
    fit_range_rule: str
    slope_per_F2_V: float
    slope_sigma_per_F2_V: float
    intercept_V: float
    intercept_sigma_V: float
    donor_density_cm3: float
    donor_density_sigma_cm3: float
    built_in_potential_V: float
    inverse_square: Literal["falls", "rises"]
    thermal_voltage_V: float
    device: Literal["schottky", "pn"]
    thermal_term_V: float
    temperature_K: float
    relative_permittivity: float
    area_m2: float
    depth_min_um: float
    depth_max_um: float
    straightness_tolerance: float
    straightness: str
    slope_change: Optional[float]
    slope_change_sigma: Optional[float]
    points_standing_out: tuple[Mapping[str, Any], ...]
    density_spread: Optional[float]
    straight: bool
    segments: tuple[Mapping[str, Any], ...]
    r_squared: Optional[float]
    def __getattr__(self, name: str) -> Any: ...
    def to_dict(self) -> dict[str, Any]: ...

class Profile:
    voltage_V: _Array
    capacitance_F: _Array
    inverse_square_per_F2: _Array
    depth_um: _Array
    density_cm3: _Array
    @property
    def order(self) -> npt.NDArray[np.int64]: ...
    def rows(self) -> list[dict[str, Optional[float]]]: ...
    def to_frame(self) -> Any: ...
    def __len__(self) -> int: ...

class Table:
    voltage_V: _Array
    capacitance_F: _Array
    group: Optional[npt.NDArray[np.int64]]
    groups: tuple[_GroupValue, ...]
    group_column: Optional[str]
    input: Mapping[str, Any]
    warnings: tuple[str, ...]
    file: Optional[str]
    def to_frame(self) -> Any: ...
    def __len__(self) -> int: ...

class AnalysisResult:
    fit: Fit
    profile: Profile
    profile_window: int
    profile_window_at_ends: int
    profile_points_without_density: int
    unphysical: tuple[Mapping[str, Any], ...]
    warnings: tuple[str, ...]
    input: Optional[Mapping[str, Any]]
    skipped_lines: Optional[int]
    file: Optional[str]
    value: Optional[_GroupValue]
    rows: Optional[int]
    @property
    def unphysical_points(self) -> int: ...
    def to_dict(self) -> dict[str, Any]: ...

class GroupedResult(Mapping[_GroupValue, AnalysisResult]):
    group_column: str
    errors: Mapping[_GroupValue, InputError]
    input: Mapping[str, Any]
    warnings: tuple[str, ...]
    skipped_lines: int
    file: Optional[str]
    def __getitem__(self, value: _GroupValue) -> AnalysisResult: ...
    def __iter__(self) -> Iterator[_GroupValue]: ...
    def __len__(self) -> int: ...
    def to_dict(self) -> dict[str, Any]: ...
    def to_frame(self) -> Any: ...

def sweep(kind: Literal["cv", "inverse"], nd: str, er: str, vd: str, area: str, start: str,
          end: str, *, decimal_separator: str = ...) -> SweepResult: ...

def read_table(source: _Source, *, columns: Optional[_Columns] = ...,
               capacitance_unit: str = ..., where: Optional[_Where] = ...,
               group_by: Optional[_Column] = ..., block: Optional[int] = ...,
               skip_bad_lines: bool = ...) -> Table: ...

def analyze(voltage_V: npt.ArrayLike, capacitance_F: npt.ArrayLike, *, permittivity: _Number,
            area: Optional[str] = ..., area_m2: Optional[float] = ...,
            temperature_K: _Number = ..., device: Literal["schottky", "pn"] = ...,
            fit_range: Optional[Union[tuple[_Number, _Number], str]] = ...,
            straightness_percent: _Number = ..., profile_window: Union[int, str] = ...,
            depletion_method: Optional[Literal["inverse-square", "log-log"]] = ...,
            depletion_ranges: Optional[_DepletionRanges] = ...,
            carrier: Optional[Literal["holes", "electrons"]] = ...,
            mobility: Optional[_Number] = ..., open_capacitance: Optional[str] = ...,
            open_measurement: Optional[_Path] = ...,
            model: Optional[Literal["parallel", "series"]] = ...,
            frequency_Hz: Optional[_Number] = ...,
            nan_policy: Literal["propagate", "omit", "raise"] = ...) -> AnalysisResult: ...

def analyze_file(source: _Source, *, permittivity: _Number, area: Optional[str] = ...,
                 area_m2: Optional[float] = ...,
                 columns: Optional[_Columns] = ..., capacitance_unit: str = ...,
                 where: Optional[_Where] = ..., group_by: Optional[_Column] = ...,
                 block: Optional[int] = ..., skip_bad_lines: bool = ...,
                 temperature_K: _Number = ..., device: Literal["schottky", "pn"] = ...,
                 fit_range: Optional[Union[tuple[_Number, _Number], str]] = ...,
                 straightness_percent: _Number = ..., profile_window: Union[int, str] = ...,
                 depletion_method: Optional[Literal["inverse-square", "log-log"]] = ...,
                 depletion_ranges: Optional[_DepletionRanges] = ...,
                 carrier: Optional[Literal["holes", "electrons"]] = ...,
                 mobility: Optional[_Number] = ..., open_capacitance: Optional[str] = ...,
                 open_measurement: Optional[_Path] = ...,
                 model: Optional[Literal["parallel", "series"]] = ...,
                 frequency_Hz: Optional[_Number] = ...
                 ) -> Union[AnalysisResult, GroupedResult]: ...

class FilesResult:
    files: tuple[str, ...]
    results: tuple[Optional[Union[AnalysisResult, GroupedResult]], ...]
    errors: tuple[Optional[str], ...]
    warnings: tuple[str, ...]
    @property
    def failed(self) -> int: ...
    def rows(self) -> list[dict[str, Any]]: ...
    def to_frame(self) -> Any: ...
    def __len__(self) -> int: ...

def analyze_files(paths: Iterable[Union[str, os.PathLike[str]]], *, permittivity: _Number,
                  area: Optional[str] = ..., area_m2: Optional[float] = ...,
                  columns: Optional[_Columns] = ..., capacitance_unit: str = ...,
                  where: Optional[_Where] = ..., group_by: Optional[_Column] = ...,
                  block: Optional[int] = ..., skip_bad_lines: bool = ...,
                  temperature_K: _Number = ..., device: Literal["schottky", "pn"] = ...,
                  fit_range: Optional[Union[tuple[_Number, _Number], str]] = ...,
                  straightness_percent: _Number = ..., profile_window: Union[int, str] = ...,
                  depletion_method: Optional[Literal["inverse-square", "log-log"]] = ...,
                  depletion_ranges: Optional[_DepletionRanges] = ...,
                  carrier: Optional[Literal["holes", "electrons"]] = ...,
                  mobility: Optional[_Number] = ..., open_capacitance: Optional[str] = ...,
                  open_measurement: Optional[_Path] = ...,
                  model: Optional[Literal["parallel", "series"]] = ...,
                  frequency_Hz: Optional[_Number] = ...,
                  workers: Optional[int] = ...) -> FilesResult: ...
