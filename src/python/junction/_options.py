"""Keyword arguments of the analysis functions as the analysis's options.

The keywords, the options they give and their kinds come from the core's one table of options,
the table that also writes junction-analyze's --help and makes the analysis window's controls.
Values go to the core as values where they are numbers: a float for a number, an int for a
count, two floats for a range. A column goes as text the core reads as the command line's
(a name in quotes, a name whatever it holds), a choice as its name. A wrong value raises
ValueError with the core's message, which the caller puts in Python's words.
"""

import numbers
import os
import re

from . import _junction

try:
    from numpy import bool_ as _numpy_bool
except ImportError:  # pragma: no cover - numpy comes with the package
    _numpy_bool = bool

TABLE = tuple(_junction.option_table())
# Each keyword (area and area_m2 both) and its option's row of the table.
BY_KEYWORD = {
    keyword: row for row in TABLE for keyword in (row["keyword"], row["other_keyword"]) if keyword
}
# Each command-line option and the keyword that gives it in Python.
KEYWORDS = {row["name"]: row["keyword"] for row in TABLE if row["keyword"]}
# The reader's keywords, which points from memory do not have.
READER_KEYWORDS = tuple(row["keyword"] for row in TABLE
                        if row["keyword"] and row["section"] == "reading")

# The keywords whose functions give them a default other than None: None is no value for them.
ANALYSIS_REQUIRED = ("permittivity", "temperature_K", "device", "straightness_percent",
                     "profile_window")
READER_REQUIRED = ("capacitance_unit", "skip_bad_lines")

# A column number below 1 as the command line sees "0": refused with its message. (Written as
# "-1" it would be taken for a column's name.)
_NOT_A_COLUMN = "0"


def _type_name(value):
    return type(value).__name__


def _is_bool(value):
    return isinstance(value, (bool, _numpy_bool))


def number_text(name, value):
    """The option text of a number (int, float, numpy number) or of a str given as typed."""
    if isinstance(value, str):
        return value
    if _is_bool(value) or not isinstance(value, numbers.Real):
        raise TypeError("{} must be a number or a str, not {}".format(name, _type_name(value)))
    if isinstance(value, numbers.Integral):
        return str(int(value))
    return repr(float(value))


def _count_text(name, value):
    """The text of a whole number: an int, or a str as typed."""
    if isinstance(value, str):
        return value
    if _is_bool(value) or not isinstance(value, numbers.Integral):
        raise TypeError("{} must be an int, not {}".format(name, _type_name(value)))
    return str(int(value))


def _written_name(text):
    """A header name in double quotes ("" for a quote): the core takes it as a name, whatever
    it holds (digits, a comma, an "=", blanks at either end)."""
    return '"' + text.replace('"', '""') + '"'


def _column_text(name, value):
    """A column by 1-based number (int) or by header name (str)."""
    if isinstance(value, str):
        return _written_name(value)
    if _is_bool(value) or not isinstance(value, numbers.Integral):
        raise TypeError(
            "{} takes a column by number (int) or by name (str), not {}".format(
                name, _type_name(value)
            )
        )
    return str(int(value)) if value >= 1 else _NOT_A_COLUMN


def _text(name, value):
    if not isinstance(value, str):
        raise TypeError("{} must be a str, not {}".format(name, _type_name(value)))
    return value


def _columns_text(columns):
    if not isinstance(columns, (tuple, list)):
        raise TypeError(
            "columns takes a tuple (V, C) of two column numbers (int) or two names (str), "
            "(V, C1, C2, ...) or (V, ...) for a wide table, not " + _type_name(columns)
        )
    if len(columns) == 2 and columns[1] is Ellipsis:
        return _column_text("columns", columns[0]) + ",*"
    if len(columns) <= 2:
        texts = [_column_text("columns", column) for column in columns]
        # The reader takes both columns by number or both by header name.
        if len(texts) == 2 and isinstance(columns[0], str) != isinstance(columns[1], str):
            raise ValueError(
                "columns takes two column numbers or two names, not one of each: {!r}".format(
                    tuple(columns))
            )
        return ",".join(texts)
    # A wide table: each capacitance column a group.  Beside a voltage named, the reader takes
    # a bare number for a name, so a column by number goes as a range of one.
    texts = [_column_text("columns", columns[0])]
    for column in columns[1:]:
        if column is Ellipsis:
            raise ValueError("columns takes ... alone after the voltage column, as in ('V', ...)")
        text = _column_text("columns", column)
        if isinstance(columns[0], str) and not isinstance(column, str) and text.isdigit():
            text += "-" + text
        texts.append(text)
    return ",".join(texts)


def _where_options(where):
    if not isinstance(where, dict):
        raise TypeError(
            "where takes a dict {column: value or [values]}, not " + _type_name(where)
        )
    options = []
    for column, wanted in where.items():
        column_text = _column_text("where", column)
        values = list(wanted) if isinstance(wanted, (tuple, list)) else [wanted]
        if not values:
            raise ValueError("where: no value given for column {!r}".format(column))
        for value in values:
            options.append(("--where", column_text + "=" + number_text("where", value)))
    return options


def _number_setting(name, keyword, value):
    """A number as a float, or a str as typed; an int too large for a float goes as its text,
    refused as the command line refuses it."""
    if isinstance(value, str):
        return ("apply", name, value)
    number_text(keyword, value)
    try:
        return ("set_number", name, float(value))
    except OverflowError:
        return ("apply", name, str(int(value)))


def _count_setting(name, keyword, value):
    if isinstance(value, str):
        return ("apply", name, value)
    text = _count_text(keyword, value)
    if not -2**63 <= int(value) < 2**63:
        return ("apply", name, text)
    return ("set_count", name, int(value))


def _fit_range_setting(fit_range):
    if isinstance(fit_range, str):
        return ("apply", "--fit-range", fit_range)
    if not isinstance(fit_range, (tuple, list)) or len(fit_range) != 2:
        raise TypeError(
            "fit_range takes (VMIN, VMAX) in volts or the text 'VMIN:VMAX', not {!r}".format(
                fit_range
            )
        )
    if any(isinstance(limit, str) for limit in fit_range):
        return ("apply", "--fit-range",
                ":".join(number_text("fit_range", limit) for limit in fit_range))
    for limit in fit_range:
        number_text("fit_range", limit)
    return ("set_fit_range", float(fit_range[0]), float(fit_range[1]))


def _depletion_ranges_setting(ranges):
    if not isinstance(ranges, (tuple, list)) or len(ranges) != 2 or not all(
            isinstance(limits, (tuple, list)) and len(limits) == 2 for limits in ranges):
        raise TypeError(
            "depletion_ranges takes two ranges ((vmin, vmax), (vmin, vmax)) in volts, as "
            "(rise, plateau), not {!r}".format(ranges))
    limits = [limit for pair in ranges for limit in pair]
    texts = [number_text("depletion_ranges", limit) for limit in limits]
    if any(isinstance(limit, str) for limit in limits):
        return ("apply", "--depletion-ranges", "{}:{},{}:{}".format(*texts))
    return ("set_depletion_ranges", (float(limits[0]), float(limits[1])),
            (float(limits[2]), float(limits[3])))


def _open_setting(open_capacitance):
    text = _text("open_capacitance", open_capacitance).strip()
    # The core would take any other text for the name of an open measurement's file.
    if not re.match(r"[+-]?\.?[0-9]", text):
        raise ValueError("open_capacitance takes a capacitance with its unit, as in '0.35pF', "
                         "not {!r}; a file of an open measurement is open_measurement"
                         .format(open_capacitance))
    return ("apply", "--open", text)


def _open_measurement_setting(path):
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError("open_measurement takes the path of a file (str or os.PathLike), not "
                        + _type_name(path))
    return ("set_open_measurement", os.fsencode(path))


def _area_m2_setting(area_m2):
    if _is_bool(area_m2) or not isinstance(area_m2, numbers.Real):
        raise TypeError("area_m2 must be a number, not " + _type_name(area_m2))
    if not 0 < float(area_m2) < float("inf"):
        raise ValueError("area_m2 must be a positive number of square metres, not {!r}".format(
            area_m2
        ))
    return ("set_number", "--area", float(area_m2))


def _settings(keyword, value):
    """The core's calls that set one keyword's value: (method, arguments...) each."""
    row = BY_KEYWORD[keyword]
    name, kind = row["name"], row["kind"]
    if keyword == "area_m2":
        return [_area_m2_setting(value)]
    if keyword == "open_measurement":
        return [_open_measurement_setting(value)]
    if kind == "flag":
        if not _is_bool(value):
            raise TypeError("{} must be True or False, not {}".format(keyword, _type_name(value)))
        return [("apply", name, "")] if value else []
    if kind == "number":
        return [_number_setting(name, keyword, value)]
    if kind == "whole number":
        return [_count_setting(name, keyword, value)]
    if kind == "voltage range":
        return [_fit_range_setting(value)]
    if kind == "voltage ranges":
        return [_depletion_ranges_setting(value)]
    if kind == "columns":
        return [("apply", name, _columns_text(value))]
    if kind == "column":
        return [("apply", name, _column_text(keyword, value))]
    if kind == "condition":
        return [("apply", option, text) for option, text in _where_options(value)]
    if kind == "capacitance or file":
        return [_open_setting(value)]
    return [("apply", name, _text(keyword, value))]


def check_area(caller, area, area_m2):
    """Exactly one of area and area_m2."""
    if (area is None) == (area_m2 is None):
        raise TypeError(
            "{}() takes the contact area as area (a str with its unit, '0.785mm2') or as "
            "area_m2 (a number of square metres): exactly one of them, not {}".format(
                caller, "both" if area is not None else "neither"
            )
        )


def check_open(open_capacitance, open_measurement):
    if open_capacitance is not None and open_measurement is not None:
        raise TypeError("give the open measurement as open_capacitance (a capacitance) or as "
                        "open_measurement (a file), not both")


def _utf8(text):
    # A lone surrogate cannot be written as UTF-8: it stands as "?", and the message quotes it so.
    return text.encode("utf-8", "replace")


def compiled(given, required=()):
    """The options of the keywords given (a dict; None leaves a keyword out unless it is
    required), set by the core in the order of junction-analyze's help: ValueError with the
    command line's message if wrong."""
    calls = []
    for row in TABLE:
        for keyword in (row["keyword"], row["other_keyword"]):
            if keyword and (given.get(keyword) is not None or keyword in required):
                calls.extend(_settings(keyword, given.get(keyword)))
    unknown = set(given) - set(BY_KEYWORD)
    assert not unknown, unknown
    options = _junction.Options()
    for method, *arguments in calls:
        if method == "apply":
            name, text = arguments
            options.apply(_utf8(name), _utf8(text))
        else:
            getattr(options, method)(*arguments)
    return options


def read_open_measurement(options):
    """The open measurement's file read into the options: InputError with the line that says
    why not."""
    problem = options.read_open_measurement()
    if problem:
        from ._errors import InputError
        raise InputError(problem)
