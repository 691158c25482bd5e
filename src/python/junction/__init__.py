"""Capacitance-voltage (C-V) sweeps of semiconductor junctions with Junction's numeric core.

Junction is a calculator of the C-V characteristic of a semiconductor junction: the window
program junction(1) and the command-line program junction-sweep(1).  This package runs the same
numeric core inside Python, so that a script or notebook gets exactly the numbers and result
lines that the window logs, as numpy arrays and lists of str.

It has one function, sweep, which returns a SweepResult and raises InputError for input the
window would refuse.  __version__ is the version of Junction it belongs to.

EXAMPLE
    >>> import junction
    >>> result = junction.sweep("cv", "1e16", "11.9", "0.8", "1", "-6", "0")
    >>> result.voltage_V          # volts
    array([-6., -5., -4., -3., -2., -1.,  0.])
    >>> print(result.value[-1])   # C in farads at 0 V
    3.247988658385371e-13
    >>> result.lines[-1]          # as the window's log shows it
    '0 => 3.24798865838537E-13'

UNITS
    Names of results carry their unit where they have one (voltage_V: volts).  The inputs are
    the texts of the window's fields and have their units:
        nd          donor density, cm^-3
        er          relative permittivity, no unit
        vd          diffusion potential, V
        area        contact area, in units of 1e-9 m^2 (1 stands for 1000 um^2)
        start, end  voltages, V
    value is C in farads (F) for kind "cv" and 1/C^2 in F^-2 for kind "inverse"; plotted is
    what the window's chart shows: C in picofarads for "cv", 0.1 x 1/C^2 for "inverse".

ERRORS
    An argument of the wrong type raises TypeError, an unknown kind ValueError.  Input that
    the window refuses with an error box (a text that is not a number, an empty field, a
    number beyond the double range, more than 100,000 voltages, an arithmetic fault that ends
    the sweep) raises InputError with that box's text.  The square root of a negative number
    shows the window's math-error box: in an "inverse" sweep the sweep goes on, the value is
    NaN and SweepResult.math_errors counts it; in a "cv" sweep the NaN ends the sweep with
    InputError, as the window's error box follows its math-error box there.

FLOATING POINT
    The sweeps run under Junction's numeric model (x87 extended precision, rounding to
    nearest, no traps).  Each call sets it up for itself and gives the calling thread its own
    floating-point setting back, so numpy and the rest of the process are unaffected.

SEE ALSO
    junction(1), junction-sweep(1)
"""

from . import _junction
from ._errors import InputError
from ._sweep import SweepResult, sweep

__version__ = _junction.__version__

__all__ = ["InputError", "SweepResult", "sweep"]
