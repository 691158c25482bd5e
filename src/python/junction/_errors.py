"""The error that the junction package raises for input it cannot use."""


class InputError(ValueError):
    """Input that Junction's numeric core refuses, with the message Junction shows for it.

    Raised by junction.sweep for a field text that is not a number (an empty field included),
    a number beyond the range of a double, a sweep of more than 100,000 voltages or one that
    cannot end, and an arithmetic fault that ends a sweep (a division by zero, an invalid
    operation, an overflow).  The message is the text of the Junction window's error box, which
    junction-sweep prints on stderr; the messages are Japanese, as the window's are.

    InputError is a ValueError, so ``except ValueError`` catches it too.

    Attributes:
        message -- the error box's text (str).
        file    -- the name of the file the input was read from, or None when the input did
                   not come from a file (as for junction.sweep).
        line    -- the 1-based number of the line of that file at fault, or None.

    str() of the error is the message, preceded by "FILE:LINE: " where a file is known.
    """

    def __init__(self, message, file=None, line=None):
        super().__init__(message)
        self.message = message
        self.file = file
        self.line = line

    def __str__(self):
        where = [str(part) for part in (self.file, self.line) if part is not None]
        if not where:
            return self.message
        return ":".join(where) + ": " + self.message
