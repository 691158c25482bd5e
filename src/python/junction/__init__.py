"""Capacitance-voltage (C-V) sweeps of semiconductor junctions and the analysis of measured C-V
data, with Junction's numeric core.

Junction is a calculator of the C-V characteristic of a semiconductor junction: the window
program junction(1) and the command-line programs junction-sweep(1) and junction-analyze(1).
This package runs the same code inside Python, so that a script or notebook gets exactly their
numbers, as numpy arrays, lists and dicts.

FUNCTIONS AND CLASSES
    sweep(kind, nd, er, vd, area, start, end)  -> SweepResult
        The window's sweeps: C or 1/C^2 at each voltage from start to end in steps of 1 V,
        with the result lines the window logs (junction-sweep).
    read_table(source, columns=..., capacitance_unit=..., where=..., group_by=..., ...)
        -> Table
        The rows of a measured table as numpy arrays in file order, and an account of every
        line (junction-analyze --inspect).
    analyze(voltage_V, capacitance_F, permittivity=..., area=... or area_m2=..., ...)
        -> AnalysisResult
        The Mott-Schottky fit and the doping profile of points in memory.
    analyze_file(source, permittivity=..., area=..., [reader options], ...)
        -> AnalysisResult, or GroupedResult with group_by
        Both in one call: what junction-analyze prints, with to_dict() equal to its JSON.
    analyze_files(paths, permittivity=..., area=..., [options of analyze_file])
        -> FilesResult
        A lot of files alike, on every processor: results and errors a file each, and
        to_frame() the summary junction-analyze FILE FILE... --format csv prints.
    InputError       input that cannot be used (a ValueError), naming the file and line.
    AnalysisWarning  a result that needs a look (a UserWarning), through the warnings module.
    __version__ is the version of Junction the package belongs to.

EXAMPLE
    >>> import junction
    >>> result = junction.sweep("cv", "1e16", "11.9", "0.8", "1", "-6", "0")
    >>> result.voltage_V          # volts
    array([-6., -5., -4., -3., -2., -1.,  0.])
    >>> print(result.value[-1])   # C in farads at 0 V
    3.247988658385371e-13
    >>> result.lines[-1]          # as the window's log shows it
    '0 => 3.24798865838537E-13'

    A computed curve analysed back (the window's area field 1 is 1e-9 m^2; N comes out 1.3e-4
    below nd, the ratio of the window's constants to the exact ones):

    >>> curve = junction.sweep("cv", "1e16", "11.9", "0.8", "1", "-20", "0")
    >>> back = junction.analyze(curve.voltage_V, curve.value, permittivity=11.9, area_m2=1e-9)
    >>> print("N {:.6g} cm^-3, V_i {:.6g} V".format(back.fit.donor_density_cm3,
    ...                                             back.fit.intercept_V))
    N 9.99869e+15 cm^-3, V_i 0.8 V
    >>> back.fit.fit_range, back.fit.straight
    ('all points', True)

    A measured file (examples/schottky_cv.txt in Junction's sources):

        result = junction.analyze_file("schottky_cv.txt", permittivity=11.7, area="0.785mm2",
                                       columns=("Vbias", "Cp"), capacitance_unit="pF")
        result.fit.donor_density_cm3      # 2.00086e+15
        result.fit.built_in_potential_V   # 0.620661...
        result.profile.depth_um, result.profile.density_cm3    # N(W), numpy arrays
        result.to_dict()                  # junction-analyze --format json, as a dict

READING MEASURED FILES
    The reader takes tables as instruments, lab scripts and spreadsheets write them, and
    accounts for every line it does not use (Table.input, AnalysisResult.input):
    - "#" starts a comment.  Fields are separated by tabs, semicolons, commas or blanks,
      whichever a line has first in that order; where the separator is not a comma, a decimal
      comma is a decimal point.  Numbers read the same in every locale.  CRLF, a UTF-8
      byte-order mark, padded and quoted fields and a missing last line end are fine.
    - A block is a run of rows, lines whose two chosen columns are numbers; the lines above it
      (a header, a units row, BEGIN, blank lines) are metadata.  Inside a block, a line of its
      shape with a number in only one of the two columns is a bad line: InputError naming the
      line, or skipped and counted with skip_bad_lines=True.  A line that is only a comment is
      metadata among the rows; any other line ends the block.  By number, a run of one or two
      rows among text lines is metadata (instrument settings), and a first line of numbers
      only with one field fewer than the rows under it is their header.
    - columns=(1, 2) (the default) picks the columns by number, columns=("Vbias", "Cp") by the
      names in a header line: a block belongs to the nearest header line above it holding
      both names, and a "#" comment line may be that header.  A str is always a name, however
      it reads ("300", "Cp [F, 1kHz]"); an int always a number.  A wide table holds one
      capacitance column per temperature or frequency: columns=(1, *range(2, 9)) or
      ("V", "C@1kHz", "C@10kHz") lists them and ("V", ...) takes every column but the voltage;
      each is analysed as a group named after its header (group_column "column"), its empty
      cells left out and counted in a warning.
    - A path is read whole into memory before its table is parsed: a file cut short or
      rewritten meanwhile gives a result or InputError, never a crash.
    - Several sweeps in one file: a block with the same values as an earlier one is used once;
      several blocks are analysed as one curve unless block=N picks one.  where={"Freq": 1e3}
      keeps the rows with that value (numbers compare to 6 significant digits), group_by="Freq"
      analyses each value on its own (a column empty in some rows is refused).  A voltage that
      sweeps its range again, or a column of a few values taken in turn at every voltage, read
      as one curve is a warning.
    - Rows held at one voltage are data; they count as one point in the profile and the
      straightness test.
    - A capacitance that is zero, negative, infinite, NaN or too small for 1/C^2 leaves its
      point out of the fit and the profile (its profile entry stays, NaN); it is an error only
      when fewer than 3 usable points are left in the fit range.
    - The area needs its unit (area="0.785mm2") or is given in square metres (area_m2=7.85e-7):
      an area off by a power of ten is the usual mistake in this analysis.

THE FIT
    The least-squares line of 1/C^2 against V; N = 2 / (q eps0 ER A^2 |slope|) with the exact
    SI constants (q = 1.602176634e-19 C, k = 1.380649e-23 J/K, eps0 = 8.8541878128e-12 F/m);
    V_i is where the line meets 1/C^2 = 0, V_bi = V_i + kT/q where 1/C^2 falls with V (reverse
    bias at negative V), -V_i + kT/q where it rises; 2kT/q with device="pn".  A range is
    straight when the parabola fitted to its 1/C^2 shows the slope changing from end to end by
    less than straightness_percent (10) % with two standard errors to spare, no fifth of it is
    off N by more than that and three errors, and no point stands out; bent when the change
    exceeds it by two errors; "too noisy to tell" otherwise.  Without fit_range the range is
    chosen: all points when they are straight, else the widest straight run that holds no
    bend the data show and is not saturated (1/C^2 changing by less than 10 % across it, N
    above 5 times the profile's median at lower |V|, V_i farther than its span); when none
    qualifies the usable points on the reverse side of V_i are fitted and an AnalysisWarning
    says so.  Results no junction can give (a depth below 1 nm or above 10 mm, N above 5e22
    cm^-3, V_bi outside 0 V to 5 V) and points that stand out are AnalysisWarnings too.  The
    profile: depth W = eps0 ER A / C and N(W) from the least-squares slope over profile_window
    (5) voltages, truncated at the ends of the voltage range (the first voltage takes itself
    and the (profile_window - 1) / 2 above it, never fewer than 3 voltages).

UNITS
    Names carry their units as junction-analyze's JSON keys do: voltage_V (volts),
    capacitance_F (farads), inverse_square_per_F2 (F^-2), slope_per_F2_V (F^-2 V^-1),
    depth_um (micrometres), density_cm3 and donor_density_cm3 (cm^-3), area_m2 (m^2),
    temperature_K (kelvins), straightness_percent (%).
    The sweep's inputs are the texts of the window's fields and have their units:
        nd          donor density, cm^-3
        er          relative permittivity, no unit
        vd          diffusion potential, V
        area        contact area, in units of 1e-9 m^2 (1 stands for 1000 um^2)
        start, end  voltages, V
    Its value is C in farads (F) for kind "cv" and 1/C^2 in F^-2 for kind "inverse"; plotted
    is what the window's chart shows: C in picofarads for "cv", 0.1 x 1/C^2 for "inverse".

RESULTS
    Results hold their own data and cannot be changed: assigning an attribute raises
    AttributeError, arrays are read-only, lists are tuples and dicts read-only.  They compare
    by value (==) and pickle.  Profile.to_frame(), Table.to_frame() and
    GroupedResult.to_frame() (a row per group) give pandas DataFrames with float64 columns;
    pandas is imported only then.

MISSING VALUES
    For analyze(), a masked entry of a numpy masked array and pandas' NA (nullable Float64)
    are missing values, as NaN is.  nan_policy="propagate" (the default) keeps what NaN does:
    a missing capacitance is an unphysical point, a missing voltage InputError;
    nan_policy="omit" leaves the points out with an AnalysisWarning counting them;
    nan_policy="raise" raises InputError at the first, with its index.

ERRORS AND WARNINGS
    An argument of the wrong type raises TypeError; a wrong value ValueError, with the
    analysis's message naming the keyword argument ("area: ...").  Input that the window
    refuses with an error box, and data that cannot be analysed, raise InputError: for the
    sweep with the error box's text; for measured data with junction-analyze's message, options
    named as keyword arguments ("choose fit_range=(vmin, vmax)" for "choose --fit-range"), the
    file and the line (for points in memory, index: the point's 0-based index).  A file that cannot be opened raises
    OSError.  The square root of a negative number shows the window's math-error box: in an
    "inverse" sweep the sweep goes on, the value is NaN and SweepResult.math_errors counts it;
    in a "cv" sweep the NaN ends the sweep with InputError, as the window's error box follows
    its math-error box there.  Warnings are AnalysisWarning, issued with warnings.warn and
    kept in the result's warnings; to_dict() keeps junction-analyze's JSON, its warnings in the
    program's words.

FLOATING POINT AND THREADS
    Sweeps and analyses run under Junction's numeric model (x87 extended precision, rounding to
    nearest, no traps).  Each call sets it up for itself and gives the calling thread its own
    floating-point setting back, so numpy and the rest of the process are unaffected.  They
    run without holding the global interpreter lock, so other Python threads run meanwhile.

SEE ALSO
    junction(1), junction-sweep(1), junction-analyze(1)
"""

from . import _junction
from ._analysis import (
    AnalysisResult,
    Fit,
    GroupedResult,
    Profile,
    Table,
    analyze,
    analyze_file,
    read_table,
)
from ._errors import AnalysisWarning, InputError
from ._files import FilesResult, analyze_files
from ._sweep import SweepResult, sweep

__version__ = _junction.__version__

__all__ = [
    "AnalysisResult",
    "AnalysisWarning",
    "FilesResult",
    "Fit",
    "GroupedResult",
    "InputError",
    "Profile",
    "SweepResult",
    "Table",
    "analyze",
    "analyze_file",
    "analyze_files",
    "read_table",
    "sweep",
]
