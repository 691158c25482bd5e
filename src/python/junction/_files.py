"""junction.analyze_files: a lot of files analysed alike, as junction-analyze FILE FILE... does,
with a summary a row per file (per group) and each file's whole result beside it."""

import concurrent.futures
import math
import os

import numpy as np

from . import _analysis
from ._errors import InputError
from ._frozen import Frozen

# The summary's columns, as junction-analyze --format csv names them; numbers first.
_NUMBER_COLUMNS = (
    "donor_density_cm3", "donor_density_sigma_cm3", "intercept_V", "built_in_V",
    "gain_layer_V", "gain_layer_sigma_V", "full_depletion_V", "full_depletion_sigma_V",
    "fit_min_V", "fit_max_V",
)
# The fit's member behind each number.
_FIT_MEMBERS = (
    "donor_density_cm3", "donor_density_sigma_cm3", "intercept_V", "built_in_potential_V",
    "gain_layer_depletion_voltage_V", "gain_layer_depletion_voltage_sigma_V",
    "full_depletion_voltage_V", "full_depletion_voltage_sigma_V", "voltage_min_V",
    "voltage_max_V",
)


def _number(fit, name):
    value = fit.get(name)
    return math.nan if value is None else float(value)


def _row(file, group, result, error=None):
    """One summary row: a file, or one group of it."""
    row = {"file": file, "group": group}
    if result is None:
        row.update({name: math.nan for name in _NUMBER_COLUMNS})
        row.update(fit_points=0, fit_range="", straightness="", warnings=0, first_warning="",
                   error=error or "")
        return row
    fit = result.fit.to_dict()
    for column, member in zip(_NUMBER_COLUMNS, _FIT_MEMBERS):
        row[column] = _number(fit, member)
    row.update(fit_points=fit["points"], fit_range=fit["fit_range"],
               straightness=fit["straightness"], warnings=len(result.warnings),
               first_warning=result.warnings[0] if result.warnings else "", error="")
    return row


def _error_text(error):
    if isinstance(error, InputError):
        return str(error)
    # OSError: what the system says, without the class's own wording.
    return error.strerror or str(error)


class FilesResult(Frozen):
    """The analyses of junction.analyze_files, in the order the paths were given.

    Attributes:
        files    -- tuple of the paths as given (str).
        results  -- tuple, one per file: its AnalysisResult (or GroupedResult with group_by),
                    or None where the file could not be read or analysed.
        errors   -- tuple, one per file: None, or the message of the file's InputError or
                    OSError.
        warnings -- tuple of str: every file's warnings, each prefixed with "FILE: ".

    to_frame() gives the summary.  Like every result it cannot be changed, compares equal by
    value and pickles.
    """

    __slots__ = ("files", "results", "errors", "warnings")

    def __init__(self, files, results, errors):
        warnings = tuple("{}: {}".format(file, text)
                         for file, result in zip(files, results) if result is not None
                         for text in result.warnings)
        self._set(files=tuple(files), results=tuple(results), errors=tuple(errors),
                  warnings=warnings)

    @property
    def failed(self):
        """The number of files that could not be read or analysed."""
        return sum(error is not None for error in self.errors)

    def rows(self):
        """The summary as a list of dicts, a row per file, or per group with group_by."""
        rows = []
        for file, result, error in zip(self.files, self.results, self.errors):
            if result is None:
                rows.append(_row(file, None, None, error))
            elif isinstance(result, _analysis.GroupedResult):
                # In the report's order, the groups that failed among the others.
                for group in result._members["groups"]:
                    value = group["value"]
                    if value in result.errors:
                        rows.append(_row(file, value, None, str(result.errors[value])))
                    else:
                        rows.append(_row(file, value, result[value]))
            else:
                rows.append(_row(file, None, result))
        return rows

    def to_frame(self):
        """The summary: what junction-analyze --format csv prints for several files.

        Returns
        -------
        pandas.DataFrame
            A row per file, or per group of a file analysed with group_by (a group that
            could not be analysed with its error); columns file, group
            (None without group_by), the float64 columns donor_density_cm3,
            donor_density_sigma_cm3, intercept_V, built_in_V, gain_layer_V,
            gain_layer_sigma_V, full_depletion_V, full_depletion_sigma_V, fit_min_V and
            fit_max_V (NaN where there is none), then fit_points (int64), fit_range,
            straightness, warnings (int64: how many), first_warning and error ("" when the
            row was analysed).

        Raises
        ------
        ImportError
            pandas is not installed.
        """
        pandas = _analysis._pandas()
        rows = self.rows()
        columns = {"file": pandas.Series([row["file"] for row in rows], dtype=object),
                   "group": pandas.Series([row["group"] for row in rows], dtype=object)}
        for name in _NUMBER_COLUMNS:
            columns[name] = np.array([row[name] for row in rows], dtype=np.float64)
        for name in ("fit_points", "warnings"):
            columns[name] = np.array([row[name] for row in rows], dtype=np.int64)
        for name in ("fit_range", "straightness", "first_warning", "error"):
            columns[name] = pandas.Series([row[name] for row in rows], dtype=object)
        return pandas.DataFrame(columns)

    def __len__(self):
        return len(self.files)

    def __repr__(self):
        return "FilesResult(files={}, failed={})".format(len(self.files), self.failed)


def analyze_files(paths, *, permittivity, area=None, area_m2=None, columns=None,
                  capacitance_unit="F", where=None, group_by=None, block=None,
                  skip_bad_lines=False, temperature_K=300, device="schottky", fit_range=None,
                  straightness_percent=10, profile_window=5, depletion_method=None,
                  depletion_ranges=None, carrier=None, mobility=None, open_capacitance=None,
                  open_measurement=None, model=None, frequency_Hz=None, workers=None):
    """Analyse a lot of files alike: junction-analyze FILE FILE... in one call.

    Parameters
    ----------
    paths : iterable of str or os.PathLike
        The files, analysed in this order.
    permittivity, area, area_m2, columns, capacitance_unit, where, group_by, block, \
skip_bad_lines, temperature_K, device, fit_range, straightness_percent, profile_window
        As for analyze_file, the same for every file.
    depletion_method, depletion_ranges, carrier, mobility, open_capacitance, \
open_measurement, model, frequency_Hz
        A sensor's options, as for analyze_file.
    workers : int, optional
        Threads to read and analyse on (default: the processors this process may use). The
        analysis runs without the global interpreter lock, so threads run side by side.

    Returns
    -------
    FilesResult
        results and errors a file each, in the order given; to_frame() is the summary.  A file
        that cannot be read or analysed has None as its result and its message in errors;
        the others are analysed all the same.  Warnings are issued as AnalysisWarning, in the
        order of the files, after all are analysed.

    Raises
    ------
    TypeError, ValueError
        An option is wrong: raised as analyze_file raises it, instead of a result.
    InputError
        The open measurement's file (open_measurement) cannot be read or used: raised before
        any file is analysed.

    Examples
    --------
    >>> lot = junction.analyze_files(["a.csv", "b.csv"], permittivity=11.9,
    ...                              area="0.785mm2")  # doctest: +SKIP
    >>> lot.to_frame()[["file", "donor_density_cm3", "built_in_V"]]  # doctest: +SKIP
    """
    files = [os.fspath(path) for path in paths]
    for file in files:
        if not isinstance(file, str):
            raise TypeError("analyze_files takes paths as str or os.PathLike, not {}".format(
                type(file).__name__))
    if workers is None:
        workers = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") \
            else (os.cpu_count() or 1)
    if isinstance(workers, bool) or not isinstance(workers, int) or workers < 1:
        raise ValueError("workers must be a whole number from 1")
    arguments = dict(permittivity=permittivity, area=area, area_m2=area_m2, columns=columns,
                     capacitance_unit=capacitance_unit, where=where, group_by=group_by,
                     block=block, skip_bad_lines=skip_bad_lines, temperature_K=temperature_K,
                     device=device, fit_range=fit_range,
                     straightness_percent=straightness_percent, profile_window=profile_window,
                     depletion_method=depletion_method, depletion_ranges=depletion_ranges,
                     carrier=carrier, mobility=mobility, open_capacitance=open_capacitance,
                     open_measurement=open_measurement, model=model, frequency_Hz=frequency_Hz)

    # Once for every file, before any: a bad open measurement is raised, not repeated per file.
    options, given = _analysis._file_options(**arguments)

    def one(file):
        try:
            return _analysis._analyzed_with(file, options, given), None
        except (InputError, OSError) as error:
            return None, _error_text(error)

    if workers == 1 or len(files) < 2:
        outcomes = [one(file) for file in files]
    else:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            outcomes = list(pool.map(one, files))
    result = FilesResult(files, [r for r, _ in outcomes], [e for _, e in outcomes])
    for file, analysed in zip(files, result.results):
        if analysed is not None:
            _analysis._warn(analysed.warnings, file, stacklevel=2)
    return result
