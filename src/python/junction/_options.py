"""Keyword arguments of the analysis functions as the analysis's options.

Each argument becomes the option's value for the core's one table of options: a float in its
shortest round-trip form (the number read back is the same double), a column name in quotes
(a name whatever it holds), so that the core applies exactly the values given. A wrong value
raises ValueError with the core's message, which the caller puts in Python's words.
"""

import numbers
import re

from . import _junction

try:
    from numpy import bool_ as _numpy_bool
except ImportError:  # pragma: no cover - numpy comes with the package
    _numpy_bool = bool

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


def _fit_range_text(fit_range):
    if isinstance(fit_range, str):
        return fit_range
    if not isinstance(fit_range, (tuple, list)) or len(fit_range) != 2:
        raise TypeError(
            "fit_range takes (VMIN, VMAX) in volts or the text 'VMIN:VMAX', not {!r}".format(
                fit_range
            )
        )
    return ":".join(number_text("fit_range", limit) for limit in fit_range)


def reading_options(columns, capacitance_unit, where, group_by, block, skip_bad_lines):
    """The reader's options, in the order of junction-analyze's help."""
    options = []
    if columns is not None:
        options.append(("--columns", _columns_text(columns)))
    options.append(("--capacitance-unit", _text("capacitance_unit", capacitance_unit)))
    if where is not None:
        options.extend(_where_options(where))
    if group_by is not None:
        options.append(("--group-by", _column_text("group_by", group_by)))
    if block is not None:
        options.append(("--block", _count_text("block", block)))
    if not _is_bool(skip_bad_lines):
        raise TypeError("skip_bad_lines must be True or False, not " + _type_name(skip_bad_lines))
    if skip_bad_lines:
        options.append(("--skip-bad-lines", ""))
    return options


def analysis_options(
    caller,
    permittivity,
    area,
    area_m2,
    temperature_K,
    device,
    fit_range,
    straightness_percent,
    profile_window,
):
    """The sample's and the analysis's options; exactly one of area and area_m2."""
    if (area is None) == (area_m2 is None):
        raise TypeError(
            "{}() takes the contact area as area (a str with its unit, '0.785mm2') or as "
            "area_m2 (a number of square metres): exactly one of them, not {}".format(
                caller, "both" if area is not None else "neither"
            )
        )
    if area is not None:
        area_text = _text("area", area)
    else:
        if _is_bool(area_m2) or not isinstance(area_m2, numbers.Real):
            raise TypeError("area_m2 must be a number, not " + _type_name(area_m2))
        if not 0 < float(area_m2) < float("inf"):
            raise ValueError("area_m2 must be a positive number of square metres, not {!r}".format(
                area_m2
            ))
        area_text = number_text("area_m2", area_m2) + "m2"
    options = [
        ("--permittivity", number_text("permittivity", permittivity)),
        ("--area", area_text),
        ("--temperature", number_text("temperature_K", temperature_K)),
        ("--device", _text("device", device)),
    ]
    if fit_range is not None:
        options.append(("--fit-range", _fit_range_text(fit_range)))
    options.append(("--straightness", number_text("straightness_percent", straightness_percent)))
    options.append(("--profile-window", _count_text("profile_window", profile_window)))
    return options


def _range_text(name, limits):
    if not isinstance(limits, (tuple, list)) or len(limits) != 2:
        raise TypeError("{} takes two ranges ((vmin, vmax), (vmin, vmax)) in volts, not {!r}"
                        .format(name, limits))
    return "{}:{}".format(number_text(name, limits[0]), number_text(name, limits[1]))


def sensor_options(depletion_method=None, depletion_ranges=None, carrier=None, mobility=None,
                   open_capacitance=None, model=None, frequency_Hz=None):
    """A sensor's options: the depletion voltages, the open capacitance, the capacitance model;
    each left out when None."""
    options = []
    if depletion_method is not None:
        options.append(("--depletion-method", _text("depletion_method", depletion_method)))
    if depletion_ranges is not None:
        if not isinstance(depletion_ranges, (tuple, list)) or len(depletion_ranges) != 2:
            raise TypeError(
                "depletion_ranges takes (rise, plateau), each (vmin, vmax) in volts, not {!r}"
                .format(depletion_ranges))
        options.append(("--depletion-ranges", ",".join(
            _range_text("depletion_ranges", limits) for limits in depletion_ranges)))
    if carrier is not None:
        options.append(("--carrier", _text("carrier", carrier)))
    if mobility is not None:
        options.append(("--mobility", number_text("mobility", mobility)))
    if open_capacitance is not None:
        text = _text("open_capacitance", open_capacitance).strip()
        # The core would take any other text for the name of an open measurement's file.
        if not re.match(r"[+-]?\.?[0-9]", text):
            raise ValueError("open_capacitance takes a capacitance with its unit, as in "
                             "'0.35pF', not {!r}".format(open_capacitance))
        options.append(("--open", text))
    if model is not None:
        options.append(("--model", _text("model", model)))
    if frequency_Hz is not None:
        options.append(("--frequency", number_text("frequency_Hz", frequency_Hz)))
    return options


def _utf8(text):
    # A lone surrogate cannot be written as UTF-8: it stands as "?", and the message quotes it so.
    return text.encode("utf-8", "replace")


def compiled(options):
    """The options applied by the core: ValueError with the command line's message if wrong."""
    return _junction.Options([(_utf8(name), _utf8(value)) for name, value in options])
