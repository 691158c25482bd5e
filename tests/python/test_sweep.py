import ctypes
import ctypes.util
import doctest
import pickle

import numpy as np
import pytest

import junction

WORKED_EXAMPLE = ("1e16", "11.9", "0.8", "1", "-6", "0")
CV = ("cv",) + WORKED_EXAMPLE


def csv_columns(text):
    """The voltage, value and plotted columns of junction-sweep --csv as float64 arrays."""
    rows = [line.split(",") for line in text.splitlines()]
    return [np.array([float(row[i]) for row in rows], dtype=np.float64) for i in range(3)]


# Sweeps that end normally: lines and math errors as junction-sweep prints them, numbers as its
# --csv writes them (shortest round-trip text, so the comparison is exact).
@pytest.mark.parametrize(
    "args",
    [
        pytest.param(("cv",) + WORKED_EXAMPLE, id="worked example, C-V"),
        pytest.param(("inverse",) + WORKED_EXAMPLE, id="worked example, 1/C^2"),
        pytest.param(("inverse", "1e16", "11.9", "-2.5", "1", "-6", "0"), id="negative radicand"),
        pytest.param(("cv", "0", "11.9", "0.8", "1", "-6", "0"), id="no point has C above 0"),
        pytest.param(("inverse", "1e16", "11.9", "0.8", "1", "1 ", "0"), id="start above end"),
        pytest.param(("cv", "3e17", " 11.9", "0.55", "0.785", "-20.5", "0.3"), id="fractional"),
    ],
)
def test_sweep_gives_what_junction_sweep_prints(junction_sweep, args):
    result = junction.sweep(*args)

    printed = junction_sweep(*args)
    assert printed.returncode == 0, printed.stderr
    assert result.lines == printed.stdout.splitlines()
    assert result.math_errors == printed.stderr.splitlines()

    voltage, value, plotted = csv_columns(junction_sweep("--csv", *args).stdout)
    for name, got, expected in [
        ("voltage_V", result.voltage_V, voltage),
        ("value", result.value, value),
        ("plotted", result.plotted, plotted),
    ]:
        assert got.dtype == np.float64 and got.ndim == 1, name
        np.testing.assert_array_equal(got, expected, err_msg=name)


def test_worked_example_in_numbers():
    result = junction.sweep("cv", *WORKED_EXAMPLE)
    np.testing.assert_array_equal(result.voltage_V, np.arange(-6.0, 1.0))
    assert result.lines[-1] == "0 => 3.24798865838537E-13"
    assert result.value[-1] == pytest.approx(3.24798865838537e-13, rel=1e-14)
    assert result.plotted[-1] == pytest.approx(3.24798865838537e-13 * 1e12, rel=1e-14)
    assert result.math_errors == []
    assert repr(result) == "SweepResult(kind='cv', points=7, math_errors=0)"

    inverse = junction.sweep("inverse", *WORKED_EXAMPLE)
    # The chart's tenth is taken in extended precision, so it may differ from 0.1 * value by one
    # unit in the last place.
    np.testing.assert_allclose(inverse.plotted, 0.1 * inverse.value, rtol=2.3e-16)
    np.testing.assert_allclose(inverse.value, 1 / result.value**2, rtol=1e-14)


def test_nan_values_where_the_square_root_failed():
    result = junction.sweep("inverse", "1e16", "11.9", "-2.5", "1", "-6", "0")
    np.testing.assert_array_equal(np.isnan(result.value), [False] * 4 + [True] * 3)
    assert result.math_errors == ["sqrt: DOMAIN error"] * 3


def test_keywords_and_decimal_separator():
    by_keyword = junction.sweep(
        kind="cv", nd="1e16", er="11.9", vd="0.8", area="1", start="-6.5", end="0"
    )
    assert by_keyword.lines == junction.sweep("cv", "1e16", "11.9", "0.8", "1", "-6.5", "0").lines

    comma = junction.sweep(
        "cv", "1e16", "11,9", "0,8", "1", "-6,5", "0", decimal_separator=","
    )
    assert comma.lines == [line.replace(".", ",") for line in by_keyword.lines]
    np.testing.assert_array_equal(comma.value, by_keyword.value)


# Input the window refuses with an error box: InputError with the box's text, which is what
# junction-sweep prints last on stderr before it exits with status 1.
@pytest.mark.parametrize(
    "args",
    [
        pytest.param(("cv", "abc") + WORKED_EXAMPLE[1:], id="not a number"),
        pytest.param(("cv", "1e16", "") + WORKED_EXAMPLE[2:], id="empty field"),
        pytest.param(("inverse", "1e16", "11.9", "0.8", "1", "  ", "0"), id="only blanks"),
        pytest.param(("inverse", "1e16", "11.9", "0.8", "1", "1,5", "0"), id="a comma for '.'"),
        pytest.param(("cv", "1e999") + WORKED_EXAMPLE[1:], id="beyond the double range"),
        pytest.param(("inverse",) + WORKED_EXAMPLE[:4] + ("-100000", "0"), id="100,001 voltages"),
        pytest.param(("cv",) + WORKED_EXAMPLE[:4] + ("1e300", "1e301"), id="a sweep without end"),
        pytest.param(("cv", "1e16", "11.9", "0", "1", "-6", "0"), id="division by zero"),
        pytest.param(("cv", "1e16", "11.9", "-2.5", "1", "-6", "0"), id="invalid operation"),
    ],
)
def test_input_errors_carry_the_error_box_text(junction_sweep, args):
    printed = junction_sweep(*args)
    assert printed.returncode == 1, printed.stdout
    box_text = printed.stderr.splitlines()[-1]

    with pytest.raises(junction.InputError) as raised:
        junction.sweep(*args)
    error = raised.value
    assert isinstance(error, ValueError)
    assert error.message == box_text
    assert str(error) == box_text
    assert error.file is None and error.line is None


# A lone surrogate cannot be written as UTF-8: it stands as "?" in the text the core reads.
@pytest.mark.parametrize("text, quoted", [("１", "１"), ("1\ud800", "1?"), ("\x00", "\x00")])
def test_the_error_quotes_the_field_text(text, quoted):
    with pytest.raises(junction.InputError) as raised:
        junction.sweep("cv", "1e16", "11.9", "0.8", text, "-6", "0")
    assert raised.value.message == "'" + quoted + "' は浮動小数点数ではありません."


@pytest.mark.parametrize(
    "args, keywords, error",
    [
        pytest.param(("cv", 1e16) + WORKED_EXAMPLE[1:], {}, TypeError, id="a float field"),
        pytest.param(("cv", b"1e16") + WORKED_EXAMPLE[1:], {}, TypeError, id="a bytes field"),
        pytest.param(("cv",) + WORKED_EXAMPLE[:5] + (None,), {}, TypeError, id="None as end"),
        pytest.param((0,) + WORKED_EXAMPLE, {}, TypeError, id="a number as kind"),
        pytest.param(("CV",) + WORKED_EXAMPLE, {}, ValueError, id="unknown kind"),
        pytest.param(("cv",) + WORKED_EXAMPLE[:5], {}, TypeError, id="a field missing"),
        pytest.param(CV, {"decimal_separator": ""}, ValueError, id="no separator"),
        pytest.param(CV, {"decimal_separator": ".."}, ValueError, id="two characters"),
        pytest.param(CV, {"decimal_separator": "\ud800"}, ValueError, id="a lone surrogate"),
        pytest.param(CV, {"decimal_separator": 46}, TypeError, id="a number as separator"),
        pytest.param(CV, {"separator": ","}, TypeError, id="unknown keyword"),
    ],
)
def test_wrong_arguments(args, keywords, error):
    with pytest.raises(error) as raised:
        junction.sweep(*args, **keywords)
    assert not isinstance(raised.value, junction.InputError)


def test_input_error_names_file_and_line_and_survives_pickling():
    error = junction.InputError("column 2 (capacitance) is zero", file="data.csv", line=17)
    assert str(error) == "data.csv:17: column 2 (capacitance) is zero"
    assert str(junction.InputError("x", file="data.csv")) == "data.csv: x"

    copy = pickle.loads(pickle.dumps(error))
    assert type(copy) is junction.InputError
    assert (copy.message, copy.file, copy.line) == (error.message, "data.csv", 17)
    assert str(copy) == str(error)


def test_the_callers_rounding_mode_is_left_as_it_was():
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    fe_upward = 0x800  # x86's FE_UPWARD
    expected = junction.sweep("inverse", *WORKED_EXAMPLE).value
    previous = libm.fegetround()
    assert libm.fesetround(fe_upward) == 0
    try:
        value = junction.sweep("inverse", *WORKED_EXAMPLE).value
        after = libm.fegetround()
    finally:
        libm.fesetround(previous)
    np.testing.assert_array_equal(value, expected)  # the sweep ran under its own model
    assert after == fe_upward  # and gave the caller's setting back


def test_version_is_the_programs(junction_sweep):
    assert junction_sweep("--version").stdout == "junction-sweep " + junction.__version__ + "\n"


def test_documented_examples_hold():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    tests = [test for module in (junction, junction._sweep) for test in finder.find(module)]
    assert sum(len(test.examples) for test in tests) >= 7
    for test in tests:
        test.globs["junction"] = junction
        runner.run(test)
    assert runner.summarize(verbose=False).failed == 0
