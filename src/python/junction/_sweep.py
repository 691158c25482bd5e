"""junction.sweep: the two sweeps of the Junction window, and their result."""

from . import _junction

_KINDS = ("cv", "inverse")
_FIELDS = ("nd", "er", "vd", "area", "start", "end")


class SweepResult:
    """What one junction.sweep computed: one entry per point, in the order of the voltages.

    Attributes:
        kind       -- "cv" or "inverse", as passed to junction.sweep.
        voltage_V  -- numpy float64 array: the voltage of each point, in volts.
        value      -- numpy float64 array: the capacitance C in farads (F) for "cv", the value
                      1/C^2 in F^-2 for "inverse".
        plotted    -- numpy float64 array: the point's Y in the window's chart, C x 1e12
                      (C in picofarads) for "cv", 0.1 x 1/C^2 for "inverse".
        lines      -- list of str: the result lines as the window logs them and junction-sweep
                      prints them, "VOLTAGE => VALUE" (for example "-6 => 1.11405091894401E-13"),
                      written with the sweep's decimal separator.
        math_errors -- list of str: one "sqrt: DOMAIN error" for each voltage of an "inverse"
                      sweep whose square root had a negative argument (the window shows its
                      math-error box and goes on; the point's value is NaN).  Empty when there
                      was none, and always for "cv", where such a voltage ends the sweep with
                      InputError.

    A "cv" sweep has a point only where the capacitance is positive; an "inverse" sweep has
    one at every voltage, NaN where the square root failed.
    """

    __slots__ = ("kind", "voltage_V", "value", "plotted", "lines", "math_errors")

    def __init__(self, kind, voltage_V, value, plotted, lines, math_errors):
        self.kind = kind
        self.voltage_V = voltage_V
        self.value = value
        self.plotted = plotted
        self.lines = lines
        self.math_errors = math_errors

    def __repr__(self):
        return "SweepResult(kind={!r}, points={}, math_errors={})".format(
            self.kind, len(self.voltage_V), len(self.math_errors)
        )


def _utf8(text):
    # A lone surrogate cannot be typed into the window and is no digit: it becomes "?", so the
    # text still fails as a number and the error message can quote it.
    return text.encode("utf-8", "replace")


def sweep(kind, nd, er, vd, area, start, end, *, decimal_separator="."):
    """Sweep the voltage from start up to end in steps of 1 V, as the Junction window does.

    The capacitance follows C = S sqrt(K / (2 (Vd - V))) with K = E 8.854e-12 1.602e-19 Nd 1e6
    and S = 1e-9 area, computed with the same extended-precision arithmetic as the window and
    junction-sweep, so values and result lines are identical to theirs.

    Parameters
    ----------
    kind : {"cv", "inverse"}
        "cv" for the capacitance C at each voltage (the window's C-V button), "inverse" for
        1/C^2 (its 1/c^2-V button).
    nd, er, vd, area, start, end : str
        The texts of the window's six fields, each exactly as a user types it, as
        junction-sweep takes them on its command line (an empty str is an empty field, blanks
        are kept): nd the donor density Nd in cm^-3, er the relative permittivity E (no
        unit), vd the diffusion potential Vd in volts, area the contact area in units of
        1e-9 m^2 (1 stands for 1e-9 m^2 = 1000 um^2, whatever the window's label says), start
        the first voltage and end the upper bound of the voltages, in volts.
    decimal_separator : str, default "."
        The one character that the texts use as their decimal point, and the result lines
        too.

    Returns
    -------
    SweepResult
        voltage_V, value, plotted, lines and math_errors.

    Raises
    ------
    TypeError
        An argument is not a str.
    ValueError
        kind is neither "cv" nor "inverse", or decimal_separator is not one character.
    InputError
        (a ValueError) a field that is not a number or is empty, a number beyond the range of
        a double, more than 100,000 voltages, or an arithmetic fault that ends the sweep; its
        message is the error box's text.

    Examples
    --------
    >>> r = junction.sweep("cv", "1e16", "11.9", "0.8", "1", "-6", "0")
    >>> r.lines[0]
    '-6 => 1.11405091894401E-13'
    >>> r.voltage_V
    array([-6., -5., -4., -3., -2., -1.,  0.])

    Notes
    -----
    The sweep runs without holding the global interpreter lock, so other Python threads run
    meanwhile.
    """
    if not isinstance(kind, str):
        raise TypeError("kind must be a str ('cv' or 'inverse'), not " + type(kind).__name__)
    if kind not in _KINDS:
        raise ValueError("kind must be 'cv' or 'inverse', not {!r}".format(kind))
    texts = []
    for name, text in zip(_FIELDS, (nd, er, vd, area, start, end)):
        if not isinstance(text, str):
            raise TypeError(
                "{} must be the field's text as a str, not {}".format(name, type(text).__name__)
            )
        texts.append(_utf8(text))
    if not isinstance(decimal_separator, str):
        raise TypeError("decimal_separator must be a str, not " + type(decimal_separator).__name__)
    if (
        len(decimal_separator) != 1
        or decimal_separator == "\0"
        or "\ud800" <= decimal_separator <= "\udfff"
    ):
        raise ValueError(
            "decimal_separator must be one character, not {!r}".format(decimal_separator)
        )
    voltage_V, value, plotted, lines, math_errors = _junction.sweep(
        kind, tuple(texts), _utf8(decimal_separator)
    )
    return SweepResult(kind, voltage_V, value, plotted, lines, math_errors)
