"""junction.read_table, junction.analyze and junction.analyze_file: measured C-V data read and
analysed by the same code as junction-analyze, with its results as numpy arrays and dicts."""

import collections.abc
import copy
import json
import warnings

import numpy as np

from . import _junction, _options, _source
from ._errors import AnalysisWarning, InputError

# The settings of the reader, which points from memory do not have.
_READER_SETTINGS = ("columns", "capacitance_unit", "skip_bad_lines", "where", "group_by", "block")
_PROFILE_COLUMNS = (
    "voltage_V", "capacitance_F", "inverse_square_per_F2", "depth_um", "density_cm3"
)


def _warn(texts, file, stacklevel):
    for text in texts:
        warnings.warn(AnalysisWarning(text, file), stacklevel=stacklevel + 1)


# The counts among the fit's members; every other number is a double.
_COUNTS = frozenset(("points", "voltages", "line"))


def _fit_members(text):
    """The fit's JSON object with its doubles as float (the writer prints an integral double
    without a fraction, which json.loads would make an int) and its counts as int."""
    return json.loads(
        text,
        parse_int=float,
        object_pairs_hook=lambda pairs: {k: int(v) if k in _COUNTS else v for k, v in pairs},
    )


class Fit:
    """The Mott-Schottky fit of one curve: the members of junction-analyze's JSON "fit" object
    as attributes, with the same names and the same values, bit for bit: floats, the counts
    (points, voltages) ints, None where the JSON has null (a spread without segments).

    Attributes (units in the names):
        voltage_min_V, voltage_max_V  -- the fit range: its lowest and highest voltage.
        points         -- usable points in the fit range; voltages: distinct voltages there.
        fit_range      -- how the range was chosen: "given", "all points", "widest straight
                          run" or "no straight run".
        slope_per_F2_V, slope_sigma_per_F2_V -- d(1/C^2)/dV of the line and its standard error.
        intercept_V, intercept_sigma_V       -- V_i, where the line meets 1/C^2 = 0.
        donor_density_cm3, donor_density_sigma_cm3 -- N = 2 / (q eps0 ER A^2 |slope|).
        built_in_potential_V -- V_bi = V_i + kT/q where 1/C^2 falls with V, -V_i + kT/q where
                                it rises (2kT/q for a p-n junction); inverse_square: "falls" or
                                "rises"; thermal_voltage_V, thermal_term_V, device, temperature_K.
        relative_permittivity, area_m2 -- the sample.
        depth_min_um, depth_max_um     -- the depletion depth over the fit range.
        fit_range_rule -- the rule that chose an automatic range, in a few words.
        straightness_tolerance, straightness, slope_change, slope_change_sigma, straight --
                          the straightness test: the verdict ("straight", "bent", "too noisy
                          to tell", "a point stands out" or "not tested"), the change of the
                          slope of 1/C^2 from end to end and its standard error, and whether
                          the verdict is "straight".
        points_standing_out -- a list of dicts (line, voltage_V, capacitance_F, scatter_ratio,
                          in_fit_range) of the points far off the others' scatter.
        density_spread, segments -- for information: the range cut into segments (a list of
                          dicts: voltage_min_V, voltage_max_V, points, donor_density_cm3,
                          donor_density_sigma_cm3, within) and the spread max/min of their
                          densities.
        r_squared      -- of the line.

    to_dict() gives them as a dict, equal to the JSON's.
    """

    def __init__(self, members):
        self.__dict__.update(members)

    def to_dict(self):
        """The members as a new dict, equal (==) to junction-analyze's JSON "fit" object."""
        return copy.deepcopy(self.__dict__)

    def __repr__(self):
        shown = ("fit_range", "voltage_min_V", "voltage_max_V", "points", "donor_density_cm3",
                 "built_in_potential_V", "straight")
        return "Fit({})".format(
            ", ".join("{}={!r}".format(key, self.__dict__.get(key)) for key in shown)
        )


class Profile:
    """The points of one curve sorted by voltage, and the doping profile N(W) at each.

    Attributes, numpy arrays of one length, read-only (copy one, np.array(a), to change it):
        voltage_V             -- float64, ascending (points at one voltage in input order).
        capacitance_F         -- float64, as read (in farads), unphysical ones included.
        inverse_square_per_F2 -- float64, 1/C^2; NaN where the capacitance is unphysical.
        depth_um              -- float64, the depletion depth eps0 ER A / C; NaN there too.
        density_cm3           -- float64, N(W) from the least-squares slope of 1/C^2 over the
                                 profile window around the point; NaN where there is none (an
                                 unphysical point, a slope of zero or of the fit's other sign).
        order                 -- int64, the index of each point among the input's points:
                                 voltage_V == input_voltage[order].  For analyze() the caller's
                                 points, for analyze_file() the rows of the table in file order
                                 (as read_table gives them); np.arange(n) when they were sorted.

    NaN stands where junction-analyze's JSON and CSV have null and nan.
    """

    __slots__ = _PROFILE_COLUMNS + ("_order",)

    def __init__(self, parts):
        for name in _PROFILE_COLUMNS:
            setattr(self, name, parts[name])
        self._order = parts["order"]

    @property
    def order(self):
        """int64 array: the index of each point among the input's points."""
        if self._order is None:
            # Made on demand: the input was in order, and a million indices cost milliseconds.
            order = np.arange(len(self.voltage_V), dtype=np.int64)
            order.flags.writeable = False
            self._order = order
        return self._order

    def __len__(self):
        return len(self.voltage_V)

    def __repr__(self):
        return "Profile(points={})".format(len(self))


def _input(account, file):
    """The account of the input: the JSON "input" object, and what --inspect shows."""
    inspection = json.loads(account["inspection"])
    blocks = inspection["blocks"]
    for block, used_rows in zip(blocks, account["used_rows"]):
        block["used_rows"] = used_rows
    return {
        "file": file,
        "rows": account["rows"],
        "blocks": blocks,
        "metadata_lines": inspection["metadata_lines"],
        "unphysical_points": len(account["unphysical"]),
        "rows_left_out_by_where": account["rows_left_out_by_where"],
        "lines": inspection["lines"],
        "metadata": inspection["metadata"],
        "skipped_lines": inspection["skipped_lines"],
        "columns": inspection["columns"],
        "unphysical": [
            {"row": row, "line": line, "problem": problem}
            for row, line, problem in account["unphysical"]
        ],
        "warnings": inspection["warnings"],
    }


class Table:
    """The rows of a measured table as junction.read_table read them.

    Attributes:
        voltage_V      -- numpy float64 array: the voltage of each row, in volts, in file
                          order (rows of the blocks used, the rows where= kept).
        capacitance_F  -- numpy float64 array: its capacitance in farads (converted from
                          capacitance_unit), as read: unphysical values (zero, negative,
                          infinite, NaN) included; input["unphysical"] lists them.
        group          -- with group_by: numpy int64 array, the index of each row's group in
                          groups; else None.
        groups         -- with group_by: the values of the group column (float when the column
                          holds numbers, ascending; else str, in order of appearance); else [].
        group_column   -- the group column's name (its header name, or "column N"), or None.
        input          -- dict: the account of every line, as junction-analyze's JSON "input"
                          (file, rows, blocks, metadata_lines, unphysical_points,
                          rows_left_out_by_where, lines) with what --inspect shows besides
                          (metadata line ranges, skipped_lines, each block's separator, header,
                          units and held voltages, the values of the other columns), the
                          unphysical rows ({"row", "line", "problem"}) and warnings.
        warnings       -- list of str: the reader's warnings (also issued as AnalysisWarning).
        file           -- the file's name as given, or None for a file object without one.

    The arrays are the table's own (writable); len(table) is the number of rows.
    """

    __slots__ = ("voltage_V", "capacitance_F", "group", "groups", "group_column", "input",
                 "warnings", "file")

    def __len__(self):
        return len(self.voltage_V)

    def __repr__(self):
        return "Table(file={!r}, rows={}, blocks={}, groups={})".format(
            self.file, len(self), len(self.input["blocks"]), len(self.groups)
        )


class AnalysisResult:
    """The analysis of one curve: from junction.analyze, junction.analyze_file, or one group of
    a GroupedResult.

    Attributes:
        fit        -- Fit: the members of the JSON "fit" object as attributes.
        profile    -- Profile: the points sorted by voltage with 1/C^2, depth and density as
                      read-only numpy arrays, and the order that sorted them.
        profile_window -- the voltages in each derivative of the profile.
        profile_window_at_ends -- the voltages in the derivatives at the first and the last
                      voltage: the windows are truncated there, one-sided, never below 3.
        profile_points_without_density -- usable points whose slope gives no density.
        unphysical -- list of dicts {"index", "line", "problem"}: the points without 1/C^2,
                      their index in the profile's arrays, their line in the file (the point's
                      1-based number for analyze()) and what is wrong; unphysical_points is
                      their number.
        warnings   -- list of str: for analyze_file, every warning of the reading and the
                      analysis; else the analysis's own (also issued as AnalysisWarning).
        input      -- analyze_file: dict, the account of the input as Table.input; else None.
        skipped_lines -- analyze_file: lines skipped with skip_bad_lines; else None.
        file       -- analyze_file: the file's name as given (None for a file object without
                      one); else None.
        value, rows -- for one group of a GroupedResult: the group's value and its rows;
                      else None.

    to_dict() gives it as junction-analyze --format json would write it.
    """

    __slots__ = ("fit", "profile", "profile_window", "profile_window_at_ends",
                 "profile_points_without_density",
                 "unphysical", "warnings", "input", "skipped_lines", "file", "value", "rows",
                 "_report", "_group")

    def __init__(self, report, group, parts, warnings, input=None, skipped_lines=None,
                 file=None, value=None, rows=None):
        self.fit = Fit(_fit_members(parts["fit"]))
        self.profile = Profile(parts)
        self.profile_window = parts["profile_window"]
        self.profile_window_at_ends = parts["profile_window_at_ends"]
        self.profile_points_without_density = parts["profile_points_without_density"]
        self.unphysical = [
            {"index": index, "line": line, "problem": problem}
            for index, line, problem in parts["unphysical"]
        ]
        self.warnings = warnings
        self.input = input
        self.skipped_lines = skipped_lines
        self.file = file
        self.value = value
        self.rows = rows
        self._report = report
        self._group = group

    @property
    def unphysical_points(self):
        """The number of points without 1/C^2."""
        return len(self.unphysical)

    def to_dict(self):
        """The result as junction-analyze --format json writes it, written by the same JSON
        writer and read by json.loads: key for key and bit for bit, None for null.

        From analyze_file (without group_by): the whole report, fit, skipped_lines,
        profile_window, profile_window_at_ends, profile_points_without_density,
        unphysical_points, input, settings, warnings and profile (input["file"] is None for a
        file object without a name).  For one group of a GroupedResult: its entry in the
        report's "groups" (value, rows, fit, the counts, profile).  From analyze(): the
        report's members that do not describe a file: fit, the counts, settings (of the
        analysis), warnings and profile.  The profile is a list of one dict per point: for a
        million points this takes a while and much memory.
        """
        members = _report_dict(self._report, self.file)
        if self._group is not None:
            return members["groups"][self._group]
        if self.input is None:
            del members["skipped_lines"], members["input"]
            for key in _READER_SETTINGS:
                members["settings"].pop(key, None)
        return members

    def __repr__(self):
        fit = self.fit
        where = "" if self.file is None else "file={!r}, ".format(self.file)
        group = "" if self.rows is None else "value={!r}, ".format(self.value)
        return (
            "AnalysisResult({}{}points={}, donor_density_cm3={!r}, built_in_potential_V={!r})"
        ).format(where, group, len(self.profile), fit.donor_density_cm3,
                 fit.built_in_potential_V)


class GroupedResult(collections.abc.Mapping):
    """The analyses of junction.analyze_file with group_by: a read-only dict from each value of
    the group column (float when the column holds numbers, ascending; else str, in order of
    appearance) to the AnalysisResult of its rows.

    Attributes:
        group_column  -- the group column's name (its header name, or "column N").
        errors        -- dict: for each group that could not be analysed (too few points ...),
                         its InputError; such a group is not among the results, and a warning
                         says so.
        input         -- dict: the account of the input, as Table.input.
        warnings      -- list of str: every warning, each group's prefixed with "COLUMN=VALUE: ".
        skipped_lines -- lines skipped with skip_bad_lines.
        file          -- the file's name as given, or None for a file object without one.

    to_dict() gives the whole report as junction-analyze --format json writes it, with the
    groups in its "groups" list.
    """

    def __init__(self, report, group_column, results, errors, input, warnings, skipped_lines,
                 file):
        self._report = report
        self._results = results
        self.group_column = group_column
        self.errors = errors
        self.input = input
        self.warnings = warnings
        self.skipped_lines = skipped_lines
        self.file = file

    def __getitem__(self, value):
        return self._results[value]

    def __iter__(self):
        return iter(self._results)

    def __len__(self):
        return len(self._results)

    def to_dict(self):
        """The report as junction-analyze --format json writes it, read by json.loads: key for
        key and bit for bit, None for null (input["file"] is None for a file object without a
        name)."""
        return _report_dict(self._report, self.file)

    def __repr__(self):
        return "GroupedResult(file={!r}, group_column={!r}, groups={!r}, errors={!r})".format(
            self.file, self.group_column, list(self._results), list(self.errors)
        )


def _report_dict(report, file):
    members = json.loads(report.json())
    if file is None:
        members["input"]["file"] = None
    return members


def _points(name, values):
    """A 1-D float64 array of the caller's numbers, copied only where it must be converted."""
    if isinstance(values, (str, bytes, dict)):
        raise TypeError("{} must be a sequence of numbers, not {}".format(
            name, type(values).__name__))
    try:
        array = np.asarray(values)
    except ValueError as error:
        raise ValueError("{} must be a 1-D sequence of numbers: {}".format(name, error)) from None
    if array.dtype.kind not in "iuf":
        raise TypeError("{} must hold numbers (int or float), not {}".format(
            name, "values of dtype " + str(array.dtype)))
    if array.ndim == 0:
        raise TypeError("{} must be a sequence of numbers, not a single number".format(name))
    if array.ndim != 1:
        raise ValueError("{} must be 1-D, not of shape {}".format(name, array.shape))
    return np.ascontiguousarray(array, dtype=np.float64)


def read_table(source, *, columns=None, capacitance_unit="F", where=None, group_by=None,
               block=None, skip_bad_lines=False):
    """Read the rows of a measured C-V table as junction-analyze reads them, and account for
    every other line.

    source is the path of the file (str or os.PathLike), or a file object whose read() gives
    str or bytes: a file opened by open(), io.StringIO(text) for text in memory,
    io.BytesIO(data), sys.stdin.  The options are junction-analyze's reader options:

        columns          -- the voltage and capacitance columns: (1, 2) by 1-based number (the
                            default), ("Vbias", "Cp") by the names in a header line, or the
                            command line's text "Vbias,Cp".
        capacitance_unit -- unit of the capacitance column: "F" (the default), "mF", "uF",
                            "nF", "pF" or "fF"; the arrays are in farads.
        where            -- {column: value}: only the rows with that value in that column (a
                            column by number or header name; numbers compare to 6 significant
                            digits, so 1e3 matches "1.00000E+03"); a list or tuple of values
                            means either value, several columns must all match.
        group_by         -- a column (number or name) whose values name the rows' groups: a
                            C-V per frequency, per temperature.
        block            -- use only the block of rows with this 1-based number.
        skip_bad_lines   -- skip lines of a block that cannot be read, and count them, instead
                            of raising InputError at the first.

    Returns a Table: voltage_V and capacitance_F as numpy float64 arrays in file order, the
    groups, and input, the account of every line.  A warning (a column of a few repeating
    values read as one curve) is issued as AnalysisWarning and kept in Table.warnings.

    Raises:
        TypeError   -- an argument of the wrong type.
        ValueError  -- an option value junction-analyze refuses, with its message (for
                       example "--capacitance-unit is one of F, mF, uF, nF, pF or fF").
        InputError  -- a table that cannot be read: empty, without data rows, a bad line
                       (with its line), a column name no header holds, a block or where that
                       selects nothing.
        OSError     -- the file cannot be opened or read.

    Reading runs without holding the global interpreter lock.
    """
    options = _options.compiled(
        _options.reading_options(columns, capacitance_unit, where, group_by, block,
                                 skip_bad_lines)
    )
    with _source.opened(source) as (text, file):
        read = _junction.read(text, options, file)
    read = read.arrays(_source.name_bytes(file))
    table = Table()
    table.voltage_V = read["voltage_V"]
    table.capacitance_F = read["capacitance_F"]
    table.group = read["group"]
    table.groups = read["groups"]
    table.group_column = read["group_column"]
    table.input = _input(read, file)
    table.warnings = read["warnings"]
    table.file = file
    _warn(table.warnings, file, stacklevel=2)
    return table


def analyze(voltage_V, capacitance_F, *, permittivity, area=None, area_m2=None,
            temperature_K=300, device="schottky", fit_range=None, straightness_percent=10,
            profile_window=5):
    """Fit the Mott-Schottky line to C-V points in memory and compute the doping profile, as
    junction-analyze does for a file.

    voltage_V and capacitance_F are the points' voltages (V) and capacitances (F): any
    sequences of numbers of one length (lists, numpy arrays of any int or float dtype, pandas
    Series), in any order.  A capacitance that is zero, negative, infinite or NaN leaves its
    point out of the fit and the profile.  The keyword arguments are junction-analyze's:

        permittivity  -- relative permittivity ER of the semiconductor (11.9 for silicon).
        area          -- contact area as a str with its unit, as on the command line:
                         "0.785mm2", "1e-3cm2", "7.85e-7m2", "2500um2" ...
        area_m2       -- or the contact area as a positive number of square metres; exactly
                         one of area and area_m2 is required.
        temperature_K -- temperature of the thermal term kT/q (default 300).
        device        -- "schottky" (kT/q, the default) or "pn" (2kT/q, a one-sided abrupt
                         p-n junction).
        fit_range     -- (VMIN, VMAX) in volts, or the text "VMIN:VMAX": fit the points with
                         VMIN <= V <= VMAX; None (the default) chooses the widest straight run.
        straightness_percent -- the largest change of the slope of 1/C^2 from end to end that
                         still counts as straight, with two standard errors to spare
                         (default 10).
        profile_window -- voltages in each least-squares derivative of the profile: odd, at
                         least 3 (default 5); truncated at the ends of the voltage range.

    Numbers may also be given as the command line's text ("11.9").  Returns an AnalysisResult
    (fit, profile with the order that sorted the points, warnings).  The numbers are those
    junction-analyze computes from a file of the same points, bit for bit.

    Raises:
        TypeError   -- an argument of the wrong type: points that are not numbers, a scalar,
                       neither or both of area and area_m2.
        ValueError  -- points of other lengths or not 1-D, an option value junction-analyze
                       refuses (with its message, as "--area: ..." for an area without unit).
        InputError  -- points that cannot be analysed (a voltage that is NaN or infinite,
                       fewer than 3 usable points in the fit range, all at one voltage); its
                       line is the 1-based number of the point at fault.

    The analysis runs without holding the global interpreter lock.
    """
    options = _options.compiled(
        _options.analysis_options("analyze", permittivity, area, area_m2, temperature_K,
                                  device, fit_range, straightness_percent, profile_window)
    )
    voltage = _points("voltage_V", voltage_V)
    capacitance = _points("capacitance_F", capacitance_F)
    if len(voltage) != len(capacitance):
        raise ValueError(
            "voltage_V and capacitance_F differ in length: {} and {} points".format(
                len(voltage), len(capacitance))
        )
    report = _junction.analyze_points(voltage, capacitance, options)
    parts = report.groups()[0]["analysis"]
    result = AnalysisResult(report, None, parts, parts["warnings"])
    _warn(result.warnings, None, stacklevel=2)
    return result


def analyze_file(source, *, permittivity, area=None, area_m2=None, columns=None,
                 capacitance_unit="F", where=None, group_by=None, block=None,
                 skip_bad_lines=False, temperature_K=300, device="schottky", fit_range=None,
                 straightness_percent=10, profile_window=5):
    """Read a measured C-V table and analyse it: junction-analyze in one call.

    source is a path or a file object, and columns, capacitance_unit, where, group_by, block
    and skip_bad_lines are the reader's options, as for read_table; permittivity, area or
    area_m2, temperature_K, device, fit_range, straightness_percent and profile_window are the
    analysis's, as for analyze.

    Returns an AnalysisResult (fit, profile, input, warnings, to_dict()), or with group_by a
    GroupedResult: a dict from each value of the group column to the AnalysisResult of its rows,
    with input, warnings, errors and to_dict().  to_dict() equals json.loads of what
    junction-analyze --format json prints with the same options, bit for bit.  Warnings (no
    straight run, several sweeps read as one curve, a group that cannot be analysed) are issued
    as AnalysisWarning and kept in the result's warnings.

    Raises TypeError, ValueError and InputError as read_table and analyze do; InputError names
    the file and the line, as junction-analyze does on stderr.

    Example (examples/schottky_cv.txt of Junction's sources):
        result = junction.analyze_file("schottky_cv.txt", permittivity=11.7,
                                       area="0.785mm2", columns=("Vbias", "Cp"),
                                       capacitance_unit="pF")
        result.fit.donor_density_cm3     # 2.00086e+15 (cm^-3)
        result.profile.density_cm3       # N(W) at each point, a numpy array

    Reading and analysis run without holding the global interpreter lock.
    """
    options = _options.compiled(
        _options.reading_options(columns, capacitance_unit, where, group_by, block,
                                 skip_bad_lines)
        + _options.analysis_options("analyze_file", permittivity, area, area_m2, temperature_K,
                                    device, fit_range, straightness_percent, profile_window)
    )
    with _source.opened(source) as (text, file):
        table = _junction.read(text, options, file)
    # The text is let go before the analysis grows.
    report = _junction.analyze_table(table, options, _source.name_bytes(file), file)
    del table
    account = report.account()
    input = _input(account, file)
    report_warnings = report.warnings()
    groups = report.groups()
    if not report.grouped():
        group = groups[0]
        result = AnalysisResult(report, None, group["analysis"], report_warnings, input=input,
                                skipped_lines=account["skipped_lines"], file=file)
    else:
        results = {}
        errors = {}
        for index, group in enumerate(groups):
            if group["analysis"] is None:
                line, message = group["error"]
                errors[group["value"]] = InputError(message, file, line)
                continue
            parts = group["analysis"]
            results[group["value"]] = AnalysisResult(
                report, index, parts, parts["warnings"], file=file, value=group["value"],
                rows=group["rows"])
        result = GroupedResult(report, account["group_column"], results, errors, input,
                               report_warnings, account["skipped_lines"], file)
    _warn(report_warnings, file, stacklevel=2)
    return result
