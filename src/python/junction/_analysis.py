"""junction.read_table, junction.analyze and junction.analyze_file: measured C-V data read and
analysed by the same code as junction-analyze, with its results as read-only objects that hold
their own data (numpy arrays, tuples, read-only dicts)."""

import collections.abc
import contextlib
import re
import warnings

import numpy as np

from . import _junction, _messages, _options, _source
from ._errors import AnalysisWarning, InputError
from ._frozen import Frozen, FrozenDict, freeze, read_only, thaw

_PROFILE_COLUMNS = (
    "voltage_V", "capacitance_F", "inverse_square_per_F2", "depth_um", "density_cm3"
)
_NAN_POLICIES = ("propagate", "omit", "raise")


def _pandas():
    try:
        import pandas
    except ImportError:  # pragma: no cover - pandas is optional
        raise ImportError("to_frame() needs pandas (Debian: python3-pandas)") from None
    return pandas


def _warn(texts, file, stacklevel):
    for text in texts:
        warnings.warn(AnalysisWarning(text, file), stacklevel=stacklevel + 1)


@contextlib.contextmanager
def _in_python_words(given):
    """The core's refusals with the options named as keyword arguments."""
    try:
        yield
    except InputError as error:
        raise InputError(_messages.python_words(error.message, given), error.file, error.line,
                         index=error.index) from None
    except ValueError as error:
        if type(error) is not ValueError:
            raise
        raise ValueError(_messages.python_words(str(error), given)) from None


class Fit(Frozen):
    """The Mott-Schottky fit of one curve: the members of junction-analyze's JSON "fit" object
    as attributes, with the same names and the same values, bit for bit: floats, the counts
    (points, voltages) ints, None where the JSON has null (a spread without segments); lists
    are tuples and objects read-only dicts.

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
        points_standing_out -- read-only dicts (line, voltage_V, capacitance_F, scatter_ratio,
                          in_fit_range) of the points far off the others' scatter.
        density_spread, segments -- for information: the range cut into segments (read-only
                          dicts: voltage_min_V, voltage_max_V, points, donor_density_cm3,
                          donor_density_sigma_cm3, within) and the spread max/min of their
                          densities.
        r_squared      -- of the line.

    to_dict() gives them as a dict, equal to the JSON's.  A Fit cannot be changed, compares
    equal to a fit of the same members and pickles.
    """

    __slots__ = ("_members",)

    def __init__(self, members):
        self._set(_members=freeze(dict(members)))

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        try:
            return self._members[name]
        except KeyError:
            raise AttributeError("Fit has no member " + repr(name)) from None

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._members))

    def to_dict(self):
        """The fit's members.

        Returns
        -------
        dict
            A new dict, equal (==) to junction-analyze's JSON "fit" object.
        """
        return thaw(self._members)

    def __repr__(self):
        shown = ("fit_range", "voltage_min_V", "voltage_max_V", "points", "donor_density_cm3",
                 "built_in_potential_V", "straight")
        return "Fit({})".format(
            ", ".join("{}={!r}".format(key, self._members.get(key)) for key in shown)
        )


class Profile(Frozen):
    """The points of one curve sorted by voltage, and the doping profile N(W) at each.

    Attributes, read-only numpy arrays of one length (copy one, np.array(a), to change it):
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

    NaN stands where junction-analyze's JSON and CSV have null and nan.  to_frame() gives the
    five float64 columns as a pandas DataFrame.
    """

    __slots__ = _PROFILE_COLUMNS + ("_order",)

    def __init__(self, parts, order=None):
        self._set(**{name: read_only(parts[name]) for name in _PROFILE_COLUMNS})
        self._set(_order=read_only(order if order is not None else parts["order"]))

    @property
    def order(self):
        """int64 array: the index of each point among the input's points."""
        if self._order is None:
            # Made on demand: the input was in order, and a million indices cost milliseconds.
            self._set(_order=read_only(np.arange(len(self.voltage_V), dtype=np.int64)))
        return self._order

    def _state(self):
        state = super()._state()
        state["_order"] = self.order
        return state

    def rows(self):
        """The profile as junction-analyze's JSON "profile" list: a dict per point, None for
        NaN (and infinities, which JSON lacks)."""
        columns = []
        for name in _PROFILE_COLUMNS:
            array = getattr(self, name)
            values = array.tolist()
            for index in np.flatnonzero(~np.isfinite(array)).tolist():
                values[index] = None
            columns.append(values)
        return [dict(zip(_PROFILE_COLUMNS, row)) for row in zip(*columns)]

    def to_frame(self):
        """The profile as a table.

        Returns
        -------
        pandas.DataFrame
            One row per point in the profile's order, float64 columns voltage_V,
            capacitance_F, inverse_square_per_F2, depth_um and density_cm3 (NaN where there
            is no value); the index is 0 to n-1 (profile.order maps it to the input).

        Raises
        ------
        ImportError
            pandas is not installed.
        """
        pandas = _pandas()
        return pandas.DataFrame({name: np.array(getattr(self, name), dtype=np.float64)
                                 for name in _PROFILE_COLUMNS})

    def __len__(self):
        return len(self.voltage_V)

    def __repr__(self):
        return "Profile(points={})".format(len(self))


def _input(account, file):
    """The account of the input: the JSON "input" object, and what --inspect shows."""
    inspection = _junction.json_loads(account["inspection"])
    blocks = inspection["blocks"]
    for block, used_rows in zip(blocks, account["used_rows"]):
        block["used_rows"] = used_rows
    return freeze({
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
    })


class Table(Frozen):
    """The rows of a measured table as junction.read_table read them.

    Attributes:
        voltage_V      -- numpy float64 array: the voltage of each row, in volts, in file
                          order (rows of the blocks used, the rows where= kept).
        capacitance_F  -- numpy float64 array: its capacitance in farads (converted from
                          capacitance_unit), as read: unphysical values (zero, negative,
                          infinite, NaN) included; input["unphysical"] lists them.
        group          -- with group_by: numpy int64 array, the index of each row's group in
                          groups; else None.
        groups         -- with group_by: a tuple of the values of the group column (float when
                          the column holds numbers, ascending; else str, in order of
                          appearance); else ().
        group_column   -- the group column's name (its header name, or "column N"), or None.
        input          -- read-only dict: the account of every line, as junction-analyze's
                          JSON "input" (file, rows, blocks, metadata_lines, unphysical_points,
                          rows_left_out_by_where, lines) with what --inspect shows besides
                          (metadata line ranges, skipped_lines, each block's separator, header,
                          units and held voltages, the values of the other columns), the
                          unphysical rows ({"row", "line", "problem"}) and warnings.
        warnings       -- tuple of str: the reader's warnings (also issued as AnalysisWarning).
        file           -- the file's name as given, or None for a file object without one.

    The arrays are read-only (copy one, np.array(a), to change it); len(table) is the number
    of rows; to_frame() gives the rows as a pandas DataFrame.
    """

    __slots__ = ("voltage_V", "capacitance_F", "group", "groups", "group_column", "input",
                 "warnings", "file")

    def __init__(self, read, file, warnings):
        self._set(
            voltage_V=read_only(read["voltage_V"]),
            capacitance_F=read_only(read["capacitance_F"]),
            group=read_only(read["group"]),
            groups=tuple(read["groups"]),
            group_column=read["group_column"],
            input=_input(read, file),
            warnings=tuple(warnings),
            file=file,
        )

    def to_frame(self):
        """The rows as a table.

        Returns
        -------
        pandas.DataFrame
            One row per table row in file order: float64 columns voltage_V and capacitance_F
            and, with group_by, a column named after the group column holding each row's group
            value (float64 when the column holds numbers).

        Raises
        ------
        ImportError
            pandas is not installed.
        """
        pandas = _pandas()
        columns = {"voltage_V": np.array(self.voltage_V, dtype=np.float64),
                   "capacitance_F": np.array(self.capacitance_F, dtype=np.float64)}
        if self.group is not None:
            values = np.array(self.groups, dtype=np.float64 if all(
                isinstance(g, float) for g in self.groups) else object)
            columns[self.group_column] = values[self.group]
        return pandas.DataFrame(columns)

    def __len__(self):
        return len(self.voltage_V)

    def __repr__(self):
        return "Table(file={!r}, rows={}, blocks={}, groups={})".format(
            self.file, len(self), len(self.input["blocks"]), len(self.groups)
        )


class AnalysisResult(Frozen):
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
        unphysical -- tuple of read-only dicts {"index", "line", "problem"}: the points without
                      1/C^2, their index in the profile's arrays, their line in the file (for
                      analyze(), the 1-based number of the point in the caller's arrays) and
                      what is wrong; unphysical_points is their number.
        warnings   -- tuple of str: for analyze_file, every warning of the reading and the
                      analysis; else the analysis's own (also issued as AnalysisWarning), with
                      options named as keyword arguments.
        input      -- analyze_file: read-only dict, the account of the input as Table.input;
                      else None.
        skipped_lines -- analyze_file: lines skipped with skip_bad_lines; else None.
        file       -- analyze_file: the file's name as given (None for a file object without
                      one); else None.
        value, rows -- for one group of a GroupedResult: the group's value and its rows;
                      else None.

    A result holds its own data and cannot be changed: assigning an attribute raises
    AttributeError, its arrays are read-only.  Results compare equal (==) when all of the
    above are equal, and pickle.  to_dict() gives it as junction-analyze --format json would
    write it.
    """

    __slots__ = ("fit", "profile", "profile_window", "profile_window_at_ends",
                 "profile_points_without_density", "unphysical", "warnings", "input",
                 "skipped_lines", "file", "value", "rows", "_members")

    def __init__(self, members, parts, warnings, order=None, unphysical_lines=None, input=None,
                 skipped_lines=None, file=None, value=None, rows=None):
        lines = unphysical_lines or (lambda line: line)
        self._set(
            fit=Fit(members["fit"]),
            profile=Profile(parts, order),
            profile_window=parts["profile_window"],
            profile_window_at_ends=parts["profile_window_at_ends"],
            profile_points_without_density=parts["profile_points_without_density"],
            unphysical=tuple(
                FrozenDict({"index": index, "line": lines(line), "problem": problem})
                for index, line, problem in parts["unphysical"]
            ),
            warnings=tuple(warnings),
            input=input,
            skipped_lines=skipped_lines,
            file=file,
            value=value,
            rows=rows,
            # The JSON's members but the profile, which the arrays hold.
            _members=freeze(members),
        )

    @property
    def unphysical_points(self):
        """The number of points without 1/C^2."""
        return len(self.unphysical)

    def to_dict(self):
        """The result as junction-analyze --format json writes it.

        From analyze_file (without group_by): the whole report, fit, skipped_lines,
        profile_window, profile_window_at_ends, profile_points_without_density,
        unphysical_points, input, settings, warnings and profile (input["file"] is None for a
        file object without a name).  For one group of a GroupedResult: its entry in the
        report's "groups" (value, rows, fit, the counts, profile).  From analyze(): the
        report's members that do not describe a file: fit, the counts, settings (of the
        analysis), warnings and profile.  The profile is a list of one dict per point: for a
        million points this takes a while and much memory.

        Returns
        -------
        dict
            A new dict equal (==) to json.loads of junction-analyze's JSON, key for key and
            bit for bit, None for null; its warnings are the program's own text.
        """
        members = thaw(self._members)
        members["profile"] = self.profile.rows()
        return members

    def __repr__(self):
        fit = self.fit
        where = "" if self.file is None else "file={!r}, ".format(self.file)
        group = "" if self.rows is None else "value={!r}, ".format(self.value)
        return (
            "AnalysisResult({}{}points={}, donor_density_cm3={!r}, built_in_potential_V={!r})"
        ).format(where, group, len(self.profile), fit.donor_density_cm3,
                 fit.built_in_potential_V)


class GroupedResult(Frozen, collections.abc.Mapping):
    """The analyses of junction.analyze_file with group_by: a read-only dict from each value of
    the group column (float when the column holds numbers, ascending; else str, in order of
    appearance) to the AnalysisResult of its rows.

    Attributes:
        group_column  -- the group column's name (its header name, or "column N").
        errors        -- read-only dict: for each group that could not be analysed (too few
                         points ...), its InputError; such a group is not among the results,
                         and a warning says so.
        input         -- read-only dict: the account of the input, as Table.input.
        warnings      -- tuple of str: every warning, each group's prefixed with
                         "COLUMN=VALUE: ".
        skipped_lines -- lines skipped with skip_bad_lines.
        file          -- the file's name as given, or None for a file object without one.

    to_dict() gives the whole report as junction-analyze --format json writes it, with the
    groups in its "groups" list; to_frame() a summary of the fits, a row per group.  Like
    every result it cannot be changed, compares equal by value and pickles.
    """

    __slots__ = ("group_column", "errors", "input", "warnings", "skipped_lines", "file",
                 "_results", "_members")

    def __init__(self, members, group_column, results, errors, input, warnings, skipped_lines,
                 file):
        self._set(group_column=group_column, errors=FrozenDict(errors), input=input,
                  warnings=tuple(warnings), skipped_lines=skipped_lines, file=file,
                  _results=FrozenDict(results), _members=freeze(members))

    def __getitem__(self, value):
        return self._results[value]

    def __iter__(self):
        return iter(self._results)

    def __len__(self):
        return len(self._results)

    def to_dict(self):
        """The report as junction-analyze --format json writes it.

        Returns
        -------
        dict
            A new dict equal (==) to json.loads of the program's JSON, key for key and bit for
            bit, None for null (input["file"] is None for a file object without a name).
        """
        members = thaw(self._members)
        for group in members["groups"]:
            if "profile" in group:
                group["profile"] = self._results[group["value"]].profile.rows()
        return members

    def to_frame(self):
        """A summary of the groups' fits.

        Returns
        -------
        pandas.DataFrame
            One row per analysed group, indexed by the group's value (the index is named after
            the group column); a float64 column for each number of the fit that is a double
            (donor_density_cm3, donor_density_sigma_cm3, built_in_potential_V, intercept_V,
            slope_per_F2_V, voltage_min_V, voltage_max_V, r_squared ...), NaN where the JSON
            has null.  Groups that could not be analysed are in errors, not in the table.

        Raises
        ------
        ImportError
            pandas is not installed.
        """
        pandas = _pandas()
        fits = [self._results[value].fit.to_dict() for value in self._results]
        names = [name for name in (fits[0] if fits else {})
                 if all(fit[name] is None or type(fit[name]) is float for fit in fits)
                 and any(type(fit[name]) is float for fit in fits)]
        columns = {name: np.array([_nan_for_none(fit[name]) for fit in fits],
                                  dtype=np.float64) for name in names}
        index = pandas.Index(list(self._results), name=self.group_column)
        return pandas.DataFrame(columns, index=index)

    def __repr__(self):
        return "GroupedResult(file={!r}, group_column={!r}, groups={!r}, errors={!r})".format(
            self.file, self.group_column, list(self._results), list(self.errors)
        )


def _nan_for_none(value):
    return float("nan") if value is None else value


def _report_members(report, file):
    """The report's JSON, each profile [] (the result's arrays hold it)."""
    members = _junction.json_loads(report.json(with_profiles=False))
    if file is None and "input" in members:
        members["input"]["file"] = None
    return members


def _missing(values):
    """A 1-D float64 array of the caller's numbers (missing ones as NaN) and where values are
    missing: a masked array's mask, pandas' NA, NaN; copied only where it must be converted."""
    mask = None
    if isinstance(values, np.ma.MaskedArray):
        mask = np.ma.getmaskarray(values)
        values = values.filled(np.nan) if values.dtype.kind == "f" else values.astype(
            np.float64).filled(np.nan)
    elif hasattr(values, "isna") and hasattr(values, "to_numpy"):
        # A pandas Series or array, nullable dtypes (Float64, Int64) included.
        mask = np.asarray(values.isna(), dtype=bool)
        if mask.any() or values.dtype == object:
            values = values.to_numpy(dtype=np.float64, na_value=np.nan)
        else:
            values = values.to_numpy()
    return values, mask


def _points(name, values):
    """(float64 array, mask of missing values or None)."""
    if isinstance(values, (str, bytes, dict)):
        raise TypeError("{} must be a sequence of numbers, not {}".format(
            name, type(values).__name__))
    try:
        values, mask = _missing(values)
    except (TypeError, ValueError) as error:
        raise TypeError("{} must hold numbers: {}".format(name, error)) from None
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
    return np.ascontiguousarray(array, dtype=np.float64), mask


def _with_missing(voltage, capacitance, voltage_mask, capacitance_mask, nan_policy):
    """The points the analysis gets, and the caller's index of each (None: all, in order)."""
    if nan_policy not in _NAN_POLICIES:
        raise ValueError("nan_policy is one of {}, not {!r}".format(
            ", ".join(repr(p) for p in _NAN_POLICIES), nan_policy))
    if nan_policy == "propagate":
        return voltage, capacitance, None
    missing = np.isnan(voltage) | np.isnan(capacitance)
    for mask in (voltage_mask, capacitance_mask):
        if mask is not None:
            missing |= mask
    if not missing.any():
        return voltage, capacitance, None
    if nan_policy == "raise":
        index = int(np.flatnonzero(missing)[0])
        which = "voltage" if np.isnan(voltage[index]) or (
            voltage_mask is not None and voltage_mask[index]) else "capacitance"
        raise InputError(
            "the {} is missing (NaN, masked or NA); nan_policy=\"omit\" leaves such points "
            "out".format(which), index=index)
    kept = np.flatnonzero(~missing)
    warnings.warn(AnalysisWarning(
        "nan_policy=\"omit\": {} of {} points left out, their voltage or capacitance missing "
        "(NaN, masked or NA)".format(len(missing) - len(kept), len(missing))), stacklevel=3)
    return voltage[kept], capacitance[kept], kept


_POINT_LINE = re.compile(r"^line (\d+): ")


def read_table(source, *, columns=None, capacitance_unit="F", where=None, group_by=None,
               block=None, skip_bad_lines=False):
    """Read the rows of a measured C-V table as junction-analyze reads them, and account for
    every other line.

    Parameters
    ----------
    source : str, os.PathLike or file object
        The path of the file, or a file object whose read() gives str or bytes: a file opened
        by open(), io.StringIO(text) for text in memory, io.BytesIO(data), sys.stdin.  A path
        is read whole into memory by the core before its table is parsed, as junction-analyze
        reads it: a file that an instrument cuts short or rewrites meanwhile is read as it was
        at one moment.
    columns : tuple of int or str, optional
        The voltage and capacitance columns: (1, 2) by 1-based number (the default),
        ("Vbias", "Cp") by the names in a header line.  A str is always a name, whatever it
        holds ("300", "Cp [F, 1kHz]"); an int always a number.  A wide table, one capacitance
        column per temperature or frequency: (1, *range(2, 9)) or ("V", "C@1kHz", "C@10kHz")
        lists them, ("V", ...) takes every column but the voltage; each is a group named after
        its header.
    capacitance_unit : str, default "F"
        Unit of the capacitance column: "F", "mF", "uF", "nF", "pF" or "fF"; the arrays are
        in farads.
    where : dict, optional
        {column: value}: only the rows with that value in that column (a column by number or
        header name; numbers compare to 6 significant digits, so 1e3 matches "1.00000E+03");
        a list or tuple of values means either value, several columns must all match.
    group_by : int or str, optional
        A column (number or name) whose values name the rows' groups: a C-V per frequency,
        per temperature.
    block : int, optional
        Use only the block of rows with this 1-based number.
    skip_bad_lines : bool, default False
        Skip lines of a block that cannot be read, and count them, instead of raising
        InputError at the first.

    Returns
    -------
    Table
        voltage_V and capacitance_F as read-only numpy float64 arrays in file order, the
        groups, and input, the account of every line.  A warning (a column of a few repeating
        values read as one curve) is issued as AnalysisWarning and kept in Table.warnings.

    Raises
    ------
    TypeError
        An argument of the wrong type.
    ValueError
        An option value the analysis refuses, with its message naming the keyword (for
        example "capacitance_unit is one of F, mF, uF, nF, pF or fF").
    InputError
        A table that cannot be read: empty, without data rows, a bad line (with its line), a
        column name no header holds, a block or where that selects nothing.
    OSError
        The file cannot be opened or read.

    Notes
    -----
    Reading runs without holding the global interpreter lock.
    """
    given = dict(columns=columns, where=where, group_by=group_by, block=block)
    with _in_python_words(given):
        options = _options.compiled(dict(
            columns=columns, capacitance_unit=capacitance_unit, where=where, group_by=group_by,
            block=block, skip_bad_lines=skip_bad_lines), required=_options.READER_REQUIRED)
        read, file = _source.read(source, options)
    read = read.arrays(_source.name_bytes(file))
    texts = [_messages.python_words(text, given) for text in read["warnings"]]
    table = Table(read, file, texts)
    _warn(table.warnings, file, stacklevel=2)
    return table


def analyze(voltage_V, capacitance_F, *, permittivity, area=None, area_m2=None,
            temperature_K=300, device="schottky", fit_range=None, straightness_percent=10,
            profile_window=5, depletion_method=None, depletion_ranges=None, carrier=None,
            mobility=None, open_capacitance=None, open_measurement=None, model=None,
            frequency_Hz=None, nan_policy="propagate"):
    """Fit the Mott-Schottky line to C-V points in memory and compute the doping profile, as
    junction-analyze does for a file.

    Parameters
    ----------
    voltage_V, capacitance_F : array_like
        The points' voltages (V) and capacitances (F): sequences of numbers of one length
        (lists, numpy arrays of any int or float dtype, numpy masked arrays, pandas Series of
        float, int or nullable Float64/Int64 dtype), in any order.  A capacitance that is
        zero, negative or infinite leaves its point out of the fit and the profile.  A
        masked entry and pandas' NA are missing values, as NaN is (see nan_policy).
    permittivity : float
        Relative permittivity ER of the semiconductor (11.9 for silicon).
    area : str, optional
        Contact area with its unit: "0.785mm2", "1e-3cm2", "7.85e-7m2", "2500um2" ...
    area_m2 : float, optional
        Or the contact area as a positive number of square metres; exactly one of area and
        area_m2 is required.
    temperature_K : float, default 300
        Temperature of the thermal term kT/q.
    device : {"schottky", "pn"}, default "schottky"
        "schottky" (kT/q) or "pn" (2kT/q, a one-sided abrupt p-n junction).
    fit_range : tuple of two float, optional
        (vmin, vmax) in volts: fit the points with vmin <= V <= vmax; None (the default)
        chooses the widest straight run.
    straightness_percent : float, default 10
        The largest change of the slope of 1/C^2 from end to end that still counts as
        straight, with two standard errors to spare.
    profile_window : int, default 5
        Voltages in each least-squares derivative of the profile: odd, at least 3; truncated
        at the ends of the voltage range.
    depletion_method, depletion_ranges, carrier, mobility, open_capacitance, \
open_measurement, model, frequency_Hz
        A sensor's options, as for analyze_file: its full-depletion and gain-layer voltages
        from the points given.
    nan_policy : {"propagate", "omit", "raise"}, default "propagate"
        What a missing value (NaN, a masked entry, pandas' NA) does.  "propagate", the
        default, keeps the behaviour of plain NaN: a missing capacitance is an unphysical
        point (left out of the fit, its profile entry NaN), a missing voltage raises
        InputError.  "omit" leaves every point with a missing voltage or capacitance out
        before the analysis, with an AnalysisWarning that counts them; the profile's order,
        the unphysical points' lines and an InputError's index still refer to the caller's
        arrays.  "raise" raises InputError at the first missing value.

    Returns
    -------
    AnalysisResult
        fit, profile (with the order that sorted the points) and warnings.  The numbers are
        those junction-analyze computes from a file of the same points, bit for bit.

    Raises
    ------
    TypeError
        An argument of the wrong type: points that are not numbers, a scalar, neither or both
        of area and area_m2.
    ValueError
        Points of other lengths or not 1-D, an option value the analysis refuses (with its
        message naming the keyword, as "area: ..." for an area without unit).
    InputError
        Points that cannot be analysed (a voltage that is NaN or infinite, fewer than 3
        usable points in the fit range, all at one voltage); its index is the 0-based index
        of the point at fault in the caller's arrays.

    Notes
    -----
    Numbers may also be given as text ("11.9").  The analysis runs without holding the global
    interpreter lock.
    """
    given = dict(fit_range=fit_range, open_measurement=open_measurement)
    _options.check_area("analyze", area, area_m2)
    _options.check_open(open_capacitance, open_measurement)
    with _in_python_words(given):
        options = _options.compiled(dict(
            permittivity=permittivity, area=area, area_m2=area_m2, temperature_K=temperature_K,
            device=device, fit_range=fit_range, straightness_percent=straightness_percent,
            profile_window=profile_window, depletion_method=depletion_method,
            depletion_ranges=depletion_ranges, carrier=carrier, mobility=mobility,
            open_capacitance=open_capacitance, open_measurement=open_measurement, model=model,
            frequency_Hz=frequency_Hz), required=_options.ANALYSIS_REQUIRED)
        _options.read_open_measurement(options)
    voltage, voltage_mask = _points("voltage_V", voltage_V)
    capacitance, capacitance_mask = _points("capacitance_F", capacitance_F)
    if len(voltage) != len(capacitance):
        raise ValueError(
            "voltage_V and capacitance_F differ in length: {} and {} points".format(
                len(voltage), len(capacitance))
        )
    voltage, capacitance, kept = _with_missing(voltage, capacitance, voltage_mask,
                                               capacitance_mask, nan_policy)
    try:
        with _in_python_words(given):
            report = _junction.analyze_points(voltage, capacitance, options)
    except InputError as error:
        if kept is None or error.index is None:
            raise
        raise InputError(error.message, index=int(kept[error.index])) from None
    members = _report_members(report, None)
    del members["skipped_lines"], members["input"]
    for key in _options.READER_KEYWORDS:
        members["settings"].pop(key, None)
    parts = report.groups()[0]["analysis"]
    order = None
    line_of = None
    if kept is not None:
        order = kept[parts["order"]] if parts["order"] is not None else kept.copy()
        line_of = lambda line: int(kept[line - 1]) + 1  # noqa: E731
    texts = []
    for text in parts["warnings"]:
        text = _messages.python_words(text, given)
        # A point of the caller's arrays goes by its index.
        point = _POINT_LINE.match(text)
        if point:
            number = int(point.group(1)) - 1
            index = int(kept[number]) if kept is not None else number
            text = "index {}: {}".format(index, text[point.end():])
        texts.append(text)
    result = AnalysisResult(members, parts, texts, order=order, unphysical_lines=line_of)
    _warn(result.warnings, None, stacklevel=2)
    return result


def analyze_file(source, *, permittivity, area=None, area_m2=None, columns=None,
                 capacitance_unit="F", where=None, group_by=None, block=None,
                 skip_bad_lines=False, temperature_K=300, device="schottky", fit_range=None,
                 straightness_percent=10, profile_window=5, depletion_method=None,
                 depletion_ranges=None, carrier=None, mobility=None, open_capacitance=None,
                 open_measurement=None, model=None, frequency_Hz=None):
    """Read a measured C-V table and analyse it: junction-analyze in one call.

    Parameters
    ----------
    source : str, os.PathLike or file object
        As for read_table.
    permittivity, area, area_m2, temperature_K, device, fit_range, straightness_percent, \
profile_window
        The analysis's options, as for analyze.
    columns, capacitance_unit, where, group_by, block, skip_bad_lines
        The reader's options, as for read_table.
    depletion_method : {"inverse-square", "log-log"}, optional
        Find a sensor's full-depletion and gain-layer voltages (fit members
        full_depletion_voltage_V, gain_layer_depletion_voltage_V, their sigmas, ranges and
        reasons), the kink taken on 1/C^2 or on log C against log |V|.  Any of the sensor's
        keywords below asks for them too.
    depletion_ranges : ((vmin, vmax), (vmin, vmax)), optional
        The rise and the plateau in volts, chosen by hand rather than from the data.
    carrier : {"holes", "electrons"}, optional
        The bulk's carriers, for the resistivity (default holes).
    mobility : float, optional
        In cm^2/(V s) (default 480 for holes, 1350 for electrons, at 300 K).
    open_capacitance : str, optional
        The open measurement's capacitance with its unit ("0.35pF"): the fixture's
        capacitance without a sensor, taken from every point of the curve before the fit,
        the profile and the depletion voltages.
    open_measurement : str or os.PathLike, optional
        Or the file of an open measurement, read as the measured file is (its reader's
        options, one curve; with model, converted to that model from its own columns) and
        holding every voltage of the measured points: its capacitance at each voltage is taken
        from theirs.  One of open_capacitance and open_measurement.
    model : {"parallel", "series"}, optional
        The capacitance of that model, converted from the columns the file carries (Cp, Cs,
        D, G, Rs, X, Z, theta).
    frequency_Hz : float, optional
        The measurement frequency where no column gives it.

    Returns
    -------
    AnalysisResult or GroupedResult
        An AnalysisResult (fit, profile, input, warnings, to_dict()), or with group_by a
        GroupedResult: a read-only dict from each value of the group column to the
        AnalysisResult of its rows, with input, warnings, errors, to_dict() and to_frame().
        to_dict() equals json.loads of what junction-analyze --format json prints with the
        same options, bit for bit.  Warnings (no straight run, several sweeps read as one
        curve, a group that cannot be analysed) are issued as AnalysisWarning and kept in the
        result's warnings.

    Raises
    ------
    TypeError, ValueError, InputError, OSError
        As read_table and analyze raise them; InputError names the file and the line, as
        junction-analyze does on stderr.

    Examples
    --------
    examples/schottky_cv.txt of Junction's sources:

    >>> result = junction.analyze_file("schottky_cv.txt", permittivity=11.7,
    ...                                area="0.785mm2", columns=("Vbias", "Cp"),
    ...                                capacitance_unit="pF")  # doctest: +SKIP
    >>> result.fit.donor_density_cm3  # doctest: +SKIP
    2000857...e+15

    Notes
    -----
    Reading and analysis run without holding the global interpreter lock.
    """
    result = _analyzed_file(
        source, permittivity=permittivity, area=area, area_m2=area_m2, columns=columns,
        capacitance_unit=capacitance_unit, where=where, group_by=group_by, block=block,
        skip_bad_lines=skip_bad_lines, temperature_K=temperature_K, device=device,
        fit_range=fit_range, straightness_percent=straightness_percent,
        profile_window=profile_window, depletion_method=depletion_method,
        depletion_ranges=depletion_ranges, carrier=carrier, mobility=mobility,
        open_capacitance=open_capacitance, open_measurement=open_measurement, model=model,
        frequency_Hz=frequency_Hz)
    _warn(result.warnings, result.file, stacklevel=2)
    return result


def _analyzed_file(source, *, permittivity, area, area_m2, columns, capacitance_unit, where,
                   group_by, block, skip_bad_lines, temperature_K, device, fit_range,
                   straightness_percent, profile_window, depletion_method=None,
                   depletion_ranges=None, carrier=None, mobility=None, open_capacitance=None,
                   open_measurement=None, model=None, frequency_Hz=None):
    """analyze_file without issuing its warnings: the caller does, on its own thread."""
    options, given = _file_options(
        columns=columns, capacitance_unit=capacitance_unit, where=where, group_by=group_by,
        block=block, skip_bad_lines=skip_bad_lines, permittivity=permittivity, area=area,
        area_m2=area_m2, temperature_K=temperature_K, device=device, fit_range=fit_range,
        straightness_percent=straightness_percent, profile_window=profile_window,
        depletion_method=depletion_method, depletion_ranges=depletion_ranges, carrier=carrier,
        mobility=mobility, open_capacitance=open_capacitance,
        open_measurement=open_measurement, model=model, frequency_Hz=frequency_Hz)
    return _analyzed_with(source, options, given)


def _file_options(*, permittivity, area, area_m2, columns, capacitance_unit, where, group_by,
                  block, skip_bad_lines, temperature_K, device, fit_range, straightness_percent,
                  profile_window, depletion_method, depletion_ranges, carrier, mobility,
                  open_capacitance, open_measurement, model, frequency_Hz):
    """The core's options of analyze_file's keywords, with the open measurement read into them,
    and the keywords that messages repeat: TypeError, ValueError or InputError if wrong."""
    given = dict(columns=columns, where=where, group_by=group_by, block=block,
                 fit_range=fit_range, open_measurement=open_measurement)
    _options.check_area("analyze_file", area, area_m2)
    _options.check_open(open_capacitance, open_measurement)
    with _in_python_words(given):
        options = _options.compiled(dict(
            columns=columns, capacitance_unit=capacitance_unit, where=where, group_by=group_by,
            block=block, skip_bad_lines=skip_bad_lines, permittivity=permittivity, area=area,
            area_m2=area_m2, temperature_K=temperature_K, device=device, fit_range=fit_range,
            straightness_percent=straightness_percent, profile_window=profile_window,
            depletion_method=depletion_method, depletion_ranges=depletion_ranges,
            carrier=carrier, mobility=mobility, open_capacitance=open_capacitance,
            open_measurement=open_measurement, model=model, frequency_Hz=frequency_Hz),
            required=_options.ANALYSIS_REQUIRED + _options.READER_REQUIRED)
        # The open measurement first, so that its fault is named by its keyword.
        _options.read_open_measurement(options)
    return options, given


def _analyzed_with(source, options, given):
    """A file analysed with options from _file_options, its warnings not issued."""
    with _in_python_words(given):
        path, content, file = _source.content(source)
        name = _source.name_bytes(file)
        # The core reads (a path whole into memory) and analyses in one call.
        report = (_junction.analyze_file(path, options, name, file) if path is not None
                  else _junction.analyze(content, options, name, file))
    account = report.account()
    input = _input(account, file)
    members = _report_members(report, file)
    report_warnings = [_messages.python_words(text, given) for text in report.warnings()]
    groups = report.groups()
    if not report.grouped():
        result = AnalysisResult(members, groups[0]["analysis"], report_warnings, input=input,
                                skipped_lines=account["skipped_lines"], file=file)
    else:
        results = {}
        errors = {}
        for group, group_members in zip(groups, members["groups"]):
            if group["analysis"] is None:
                line, message = group["error"]
                errors[group["value"]] = InputError(_messages.python_words(message, given),
                                                    file, line)
                continue
            parts = group["analysis"]
            texts = [_messages.python_words(text, given) for text in parts["warnings"]]
            results[group["value"]] = AnalysisResult(
                group_members, parts, texts, file=file, value=group["value"],
                rows=group["rows"])
        result = GroupedResult(members, account["group_column"], results, errors, input,
                               report_warnings, account["skipped_lines"], file)
    return result
