"""The error and the warning that the junction package raises for input it cannot use well."""


class InputError(ValueError):
    """Input that Junction refuses, with the message Junction shows for it.

    Raised by junction.sweep for a field text that is not a number (an empty field included),
    a number beyond the range of a double, a sweep of more than 100,000 voltages or one that
    cannot end, and an arithmetic fault that ends a sweep (a division by zero, an invalid
    operation, an overflow).  The message is the text of the Junction window's error box, which
    junction-sweep prints on stderr; the messages are Japanese, as the window's are.

    Raised by junction.read_table, junction.analyze_file and junction.analyze for data that
    cannot be analysed: an empty file, a file without data rows, a field that is not a number
    (unless skip_bad_lines), a column name no header holds, a block or a where that selects
    nothing, fewer than 3 usable points in the fit range, all points at one voltage, and with
    nan_policy="raise" a missing value.  The message is the one junction-analyze prints for
    it, with the options named as this package's keyword arguments (fit_range=, not
    --fit-range), and str() of the error is "FILE:LINE: MESSAGE", as that program's line on
    stderr: "data.csv:17: column 2 (capacitance) is not a number: "n/a"".

    InputError is a ValueError, so ``except ValueError`` catches it too.

    Attributes
    ----------
    message : str
        The message.
    file : str or None
        The name of the file the input was read from, as the caller gave it; None when the
        input did not come from a named file (junction.sweep, junction.analyze, a file object
        without a name).
    line : int or None
        The 1-based number of the line of that file at fault (for a fault of the data as a
        whole, the line where the data ended); None for junction.sweep and junction.analyze.
    index : int or None
        For junction.analyze, the 0-based index of the point at fault in the caller's arrays
        (for a fault of the points as a whole, the last point); else None.

    str() of the error is the message, preceded by "FILE:LINE: " where a file is known, by
    "line LINE: " or "index INDEX: " where only the line or the index is.  Errors are equal
    when their class, message, file, line and index are; they pickle with all of them.
    """

    def __init__(self, message, file=None, line=None, *, index=None):
        super().__init__(message)
        self.message = message
        self.file = file
        self.line = line
        self.index = index

    def __str__(self):
        if self.file is not None:
            where = [str(part) for part in (self.file, self.line) if part is not None]
            return ":".join(where) + ": " + self.message
        if self.line is not None:
            return "line {}: {}".format(self.line, self.message)
        if self.index is not None:
            return "index {}: {}".format(self.index, self.message)
        return self.message

    def __repr__(self):
        shown = [repr(self.message)]
        for name in ("file", "line", "index"):
            value = getattr(self, name)
            if value is not None:
                shown.append("{}={!r}".format(name, value))
        return "{}({})".format(type(self).__name__, ", ".join(shown))

    def _key(self):
        return (type(self), self.message, self.file, self.line, self.index)

    def __eq__(self, other):
        if not isinstance(other, InputError):
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self):
        return hash(self._key())

    def __reduce__(self):
        return (type(self), (self.message, self.file, self.line), {"index": self.index})


class AnalysisWarning(UserWarning):
    """A result that holds but needs a look, issued with warnings.warn.

    junction.read_table and junction.analyze_file warn when several sweeps are read as one
    curve (the voltage sweeps its range again, or a frequency is taken in turn at every
    voltage), which where= or group_by= take apart.  The analyses warn when no run of 1/C^2 is straight and the usable points on the
    reverse side of V_i were fitted instead (choose fit_range=), and, with group_by=, for each
    group that cannot be analysed.  The same texts are in the result's warnings list (and in
    to_dict()["warnings"]), as junction-analyze prints them on stderr after "FILE: warning: ".

    Attributes:
        message -- the warning's text (str).
        file    -- the file it concerns, or None.

    str() of the warning is "FILE: MESSAGE", or the message where no file is known.  The
    warnings module's filters choose what is shown:
    ``warnings.simplefilter("ignore", junction.AnalysisWarning)`` hides them,
    ``warnings.simplefilter("error", junction.AnalysisWarning)`` makes them exceptions.
    """

    def __init__(self, message, file=None):
        super().__init__(message)
        self.message = message
        self.file = file

    def __str__(self):
        return self.message if self.file is None else "{}: {}".format(self.file, self.message)
