import ctypes
import ctypes.util
import gc
import io
import json
import math
import os
import pathlib
import sys
import threading
import time
import warnings

import numpy as np
import pytest

import junction

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "fixtures"
EXAMPLE = pathlib.Path(__file__).resolve().parent.parent.parent / "examples" / "schottky_cv.txt"
SAMPLE = ("--permittivity", "11.9", "--area", "0.785mm2")
PROFILE = ("voltage_V", "capacitance_F", "inverse_square_per_F2", "depth_um", "density_cm3")


def column_keyword(value):
    """--columns as a Python user writes it: ints for numbers, ... for "*", a range spread."""
    for c in value.split(","):
        if c == "*":
            yield ...
        elif "-" in c and c.replace("-", "").isdigit():
            first, last = c.split("-")
            yield from range(int(first), int(last) + 1)
        else:
            yield int(c) if c.isdigit() else c


def keywords(args):
    """The keyword arguments of the Python functions for junction-analyze's options, in the
    forms a Python user writes: columns as a tuple, where as a dict, a column by number as an
    int. (The where value stays text: the JSON's settings show it as written.)"""
    given = {}
    for name, value in zip(args[::2], args[1::2]):
        if name == "--columns":
            given["columns"] = tuple(column_keyword(value))
        elif name == "--where":
            column, wanted = value.split("=")
            given.setdefault("where", {})[int(column) if column.isdigit() else column] = wanted
        elif name == "--group-by":
            given["group_by"] = int(value) if value.isdigit() else value
        elif name == "--block":
            given["block"] = int(value)
        elif name == "--fit-range":
            given["fit_range"] = tuple(float(limit) for limit in value.split(":"))
        elif name == "--profile-window":
            given["profile_window"] = int(value)
        elif name == "--permittivity":
            given["permittivity"] = float(value)
        elif name == "--area":
            given["area"] = value
        elif name == "--capacitance-unit":
            given["capacitance_unit"] = value
        else:
            raise AssertionError("no keyword for " + name)
    return given


def assert_same(got, expected, where="$"):
    """Key for key; numbers by value and sign (-0.0 is not 0.0), None where the JSON has null."""
    if isinstance(expected, dict):
        assert isinstance(got, dict), where
        assert list(got) == list(expected), where
        for key in expected:
            assert_same(got[key], expected[key], where + "." + key)
    elif isinstance(expected, list):
        assert isinstance(got, list) and len(got) == len(expected), where
        for i, (g, e) in enumerate(zip(got, expected)):
            assert_same(g, e, "{}[{}]".format(where, i))
    elif isinstance(expected, (int, float)) and not isinstance(expected, bool):
        assert isinstance(got, (int, float)) and not isinstance(got, bool), where
        assert got == expected and math.copysign(1, got) == math.copysign(1, expected), (
            where, got, expected)
    else:
        assert got == expected and type(got) is type(expected), (where, got, expected)


def assert_same_words(python, cli):
    """Messages from Python are the program's, but where the program names a command-line
    option: there Python names a keyword argument instead."""
    assert len(python) == len(cli), (python, cli)
    for ours, theirs in zip(python, cli):
        if "--" not in theirs:
            assert ours == theirs
        else:
            assert "--" not in ours and ours.startswith(theirs[:theirs.index("--")]), (
                ours, theirs)


def cli_json(junction_analyze, path, args):
    """junction-analyze --format json: its output read by json.loads, its stderr, and its
    output with every number read as a float (json.loads reads "-0" as the int 0)."""
    printed = junction_analyze("--format", "json", *SAMPLE, *args, str(path))
    assert printed.returncode == 0, printed.stderr
    return (json.loads(printed.stdout), printed.stderr,
            json.loads(printed.stdout, parse_int=float))


def assert_bits(array, entries, name):
    """A float64 array holds the JSON profile's column bit for bit, NaN for null."""
    expected = np.array([math.nan if e[name] is None else e[name] for e in entries])
    assert array.dtype == np.float64 and array.shape == expected.shape, name
    np.testing.assert_array_equal(np.isnan(array), np.isnan(expected), err_msg=name)
    numbers = ~np.isnan(expected)
    np.testing.assert_array_equal(array[numbers].view(np.int64),
                                  expected[numbers].view(np.int64), err_msg=name)


# Every shape of measured file, with the options fixture_files_test.cpp reads it with; the
# files that are not one straight line; and the files of several sweeps, read as one curve (a
# warning), with --where, and with --group-by.
CASES = [
    ("header_then_begin.txt", ["--columns", "Vbias,Cp"]),
    ("header_then_units.txt", ["--columns", "Vbias,Cp"]),
    ("header_then_blank.csv", ["--columns", "Vbias,Cp"]),
    ("trailing_tabs.txt", ["--columns", "Vbias,Cp"]),
    ("setup_lines_name_columns.csv", ["--columns", "Vanode,Cp"]),
    ("setup_lines_name_columns.csv", ["--columns", "2,3"]),
    ("numeric_settings.txt", []),
    ("comment_header.txt", ["--columns", "Nominal Voltage [V],Cp [F]"]),
    ("comment_header.txt", ["--columns", "1,5"]),
    ("interleaved_frequencies.csv", ["--columns", "V,Cp", "--where", "Freq=1e4"]),
    ("interleaved_frequencies.csv", ["--columns", "V,Cp"]),
    ("interleaved_frequencies.csv", ["--columns", "V,Cp", "--group-by", "Freq"]),
    ("appended_sweeps.txt", ["--columns", "Vbias,Cp", "--where", "Freq=100"]),
    ("appended_sweeps.txt", ["--columns", "Vbias,Cp", "--group-by", "Freq"]),
    ("repeated_record.csv", ["--columns", "Vbias,Cp"]),
    ("ramp_then_hold.csv", []),
    ("unphysical_points.csv", []),
    ("spreadsheet_quirks.csv", ["--columns", "Voltage (V),Capacitance (F)"]),
    ("reverse_bias_positive.csv", []),
    ("two_step.csv", []),
    ("plateau.csv", []),
    ("forward_bias.csv", []),
    ("pure_noise.csv", []),
    ("utf16_export.txt", ["--columns", "Vbias,Cp"]),
    ("old_mac_export.csv", []),
    ("cut_while_written.csv", []),
    ("temperature_header.csv", ["--capacitance-unit", "pF"]),
    ("temperature_names.csv", ["--columns", "1,6", "--capacitance-unit", "pF"]),
    ("repeated_record_crlf.csv", []),
    ("repeated_record_exponent.csv", ["--columns", "Vbias,Cp"]),
    ("settings_on_first_row.csv", []),
    ("comment_in_sweep.txt", ["--columns", "Vbias,Cp"]),
    ("quoted_names.csv", ["--columns", "1,3"]),
    ("duplicate_names.csv", ["--columns", "2,5"]),
    ("uncertainty_column.csv", []),
    ("up_and_down.csv", []),
    ("frequency_columns.csv", ["--columns", "V,*"]),
    ("pin_plateau.csv", []),
    ("pin_plateau_positive.csv", []),
    ("lgad.csv", []),
    ("pin_no_plateau.csv", []),
    ("open_missing_voltage.csv", []),
    ("series_dissipation.csv", ["--columns", "V,Cs"]),
    ("leaky_frequencies.csv", ["--columns", "V,Cp", "--group-by", "Freq"]),
]

# The fixtures that are not text tables, and what the refusal calls them.
REFUSED = {
    "spreadsheet.xlsx": "an Excel workbook (.xlsx)",
    "spreadsheet.ods": "an OpenDocument spreadsheet (.ods)",
    "spreadsheet.xls": "an Excel 97-2003 workbook (.xls)",
}


def test_every_fixture_file_is_compared():
    files = {path.name for path in FIXTURES.iterdir() if path.name != "make_fixtures.py"}
    assert files == {name for name, _ in CASES} | set(REFUSED)


@pytest.mark.parametrize("name", sorted(REFUSED))
def test_a_spreadsheet_is_refused_as_junction_analyze_refuses_it(junction_analyze, name):
    path = FIXTURES / name
    printed = junction_analyze(*SAMPLE, str(path))
    assert printed.returncode == 1 and printed.stdout == ""
    assert printed.stderr == "{}:1: this is {}, not a text table: save the sheet as CSV " \
        "(comma-separated values) and analyse that file\n".format(path, REFUSED[name])
    for read in (lambda: junction.analyze_file(path, permittivity=11.9, area="0.785mm2"),
                 lambda: junction.read_table(path),
                 lambda: junction.read_table(io.BytesIO(path.read_bytes()))):
        with pytest.raises(junction.InputError) as raised:
            read()
        assert raised.value.line == 1
        assert str(raised.value).endswith(printed.stderr.split(":1: ", 1)[1].strip())


@pytest.mark.parametrize("name, args", CASES, ids=[" ".join([n] + a) for n, a in CASES])
def test_analyze_file_gives_junction_analyzes_json(junction_analyze, name, args):
    path = FIXTURES / name
    expected, stderr, exact = cli_json(junction_analyze, path, args)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = junction.analyze_file(str(path), **keywords(SAMPLE + tuple(args)))

    assert_same(result.to_dict(), expected)
    assert_same_words(result.warnings, expected["warnings"])
    assert_same_words([str(w.message) for w in caught],
                      [line.replace(": warning: ", ": ", 1) for line in stderr.splitlines()])
    assert all(w.category is junction.AnalysisWarning for w in caught)
    for key, value in expected["input"].items():
        if key != "blocks":
            assert_same(result.input[key], value, key)
    for block, expected_block in zip(result.input["blocks"], expected["input"]["blocks"]):
        assert {k: block[k] for k in expected_block} == expected_block

    if "groups" in expected:
        assert isinstance(result, junction.GroupedResult)
        assert result.group_column == expected["group_column"]
        assert list(result) == [group["value"] for group in expected["groups"]]
        analyses = [result[group["value"]] for group in expected["groups"]]
        for analysis, group in zip(analyses, expected["groups"]):
            assert_same(analysis.to_dict(), group)
        entries = [(a, g["fit"], g["profile"]) for a, g in zip(analyses, exact["groups"])]
    else:
        assert isinstance(result, junction.AnalysisResult)
        entries = [(result, exact["fit"], exact["profile"])]
    for analysis, fit, profile in entries:
        assert_same(analysis.fit.to_dict(), fit)
        assert type(analysis.fit.donor_density_cm3) is float
        assert type(analysis.fit.points) is int
        for column in PROFILE:
            array = getattr(analysis.profile, column)
            assert_bits(array, profile, column)
            assert not array.flags.writeable
        assert analysis.profile.order.dtype == np.int64
        assert analysis.profile.order.shape == (len(profile),)


def test_the_worked_example_of_the_readme():
    result = junction.analyze_file(
        EXAMPLE, permittivity=11.7, area="0.785mm2", columns=("Vbias", "Cp"),
        capacitance_unit="pF",
    )
    assert "{:.6g}".format(result.fit.donor_density_cm3) == "2.00086e+15"
    assert "{:.6g}".format(result.fit.built_in_potential_V) == "0.620661"
    assert result.fit.fit_range == "all points" and result.fit.straight is True
    assert result.input["rows"] == 54 and result.input["metadata_lines"] == 7
    assert result.file == str(EXAMPLE)
    assert result.profile_window == 5 and result.profile_points_without_density == 0
    assert result.profile_window_at_ends == 3
    assert result.to_dict()["profile_window_at_ends"] == 3


# The arrays read_table gives, analysed from memory, give the file's analysis bit for bit; the
# order maps the sorted points back to the rows in file order.
@pytest.mark.parametrize(
    "name, columns",
    [
        ("spreadsheet_quirks.csv", ("Voltage (V)", "Capacitance (F)")),  # unsorted
        ("unphysical_points.csv", None),
        ("reverse_bias_positive.csv", None),
        ("ramp_then_hold.csv", None),
    ],
)
def test_analyze_on_read_table_arrays_equals_analyze_file(name, columns):
    table = junction.read_table(FIXTURES / name, columns=columns)
    from_file = junction.analyze_file(FIXTURES / name, columns=columns, permittivity=11.9,
                                      area="0.785mm2")
    from_memory = junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                                   area="0.785mm2")

    assert_same(from_memory.fit.to_dict(), from_file.fit.to_dict())
    for column in PROFILE + ("order",):
        np.testing.assert_array_equal(getattr(from_memory.profile, column),
                                      getattr(from_file.profile, column), err_msg=column)
    order = from_memory.profile.order
    assert sorted(order.tolist()) == list(range(len(table)))
    np.testing.assert_array_equal(from_memory.profile.voltage_V, table.voltage_V[order])
    np.testing.assert_array_equal(from_memory.profile.capacitance_F, table.capacitance_F[order])
    assert np.all(np.diff(from_memory.profile.voltage_V) >= 0)
    unsorted = bool(np.any(np.diff(table.voltage_V) < 0))
    assert unsorted == (name == "spreadsheet_quirks.csv")
    if not unsorted:
        np.testing.assert_array_equal(order, np.arange(len(table)))
    assert ([u["index"] for u in from_memory.unphysical]
            == [u["index"] for u in from_file.unphysical])
    assert from_memory.unphysical_points == from_file.to_dict()["unphysical_points"]


def test_analyze_sorts_any_order_and_order_maps_back():
    table = junction.read_table(FIXTURES / "two_step.csv")
    shuffle = np.random.default_rng(7).permutation(len(table))
    v, c = table.voltage_V[shuffle], table.capacitance_F[shuffle]
    result = junction.analyze(v, c, permittivity=11.9, area_m2=0.785e-6)
    sorted_result = junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                                     area_m2=0.785e-6)
    np.testing.assert_array_equal(result.profile.voltage_V, v[result.profile.order])
    np.testing.assert_array_equal(result.profile.capacitance_F, c[result.profile.order])
    np.testing.assert_array_equal(result.profile.density_cm3, sorted_result.profile.density_cm3)
    assert_same(result.fit.to_dict(), sorted_result.fit.to_dict())


def test_groups_index_the_tables_rows():
    path = FIXTURES / "interleaved_frequencies.csv"
    table = junction.read_table(path, columns=("V", "Cp"), group_by="Freq")
    result = junction.analyze_file(path, columns=("V", "Cp"), group_by="Freq", permittivity=11.9,
                                   area="0.785mm2")
    assert list(table.groups) == list(result) == [1e3, 1e4, 1e5]
    assert table.group_column == result.group_column == "Freq"
    assert table.group.dtype == np.int64 and table.group.shape == table.voltage_V.shape
    for index, value in enumerate(table.groups):
        order = result[value].profile.order
        assert np.all(table.group[order] == index)
        assert len(order) == np.count_nonzero(table.group == index) == result[value].rows
        np.testing.assert_array_equal(result[value].profile.voltage_V, table.voltage_V[order])


def test_a_group_that_cannot_be_analysed_is_an_error_of_its_own(junction_analyze, tmp_path):
    path = tmp_path / "two_frequencies.csv"
    rows = ["V,C,Freq"] + ["{},{},1000".format(-v, 1e-10 / math.sqrt(1 + v)) for v in range(6)]
    rows += ["-1,1e-10,2000", "-2,9e-11,2000"]
    path.write_text("\n".join(rows) + "\n")
    expected, _, _ = cli_json(junction_analyze, path, ["--group-by", "Freq"])

    with pytest.warns(junction.AnalysisWarning) as caught:
        result = junction.analyze_file(path, group_by="Freq", permittivity=11.9, area="0.785mm2")
    assert list(result) == [1000.0]
    error = result.errors[2000.0]
    assert isinstance(error, junction.InputError)
    failure = expected["groups"][1]["error"]
    assert (error.file, error.line, error.message) == (
        str(path), failure["line"], failure["message"])
    assert_same_words([str(w.message) for w in caught],
                      [str(path) + ": " + w for w in expected["warnings"]])
    assert_same(result.to_dict(), expected)


# Data that cannot be analysed: InputError whose str() is junction-analyze's line on stderr;
# read_table raises the same for a fault the reader finds.
# Where the program names an option (cli), Python names the keyword (python).
@pytest.mark.parametrize(
    "text, args, by_reader, cli, python",
    [
        pytest.param("", [], True, "", "", id="empty file"),
        pytest.param("Vbias\tCp\nV\tF\n", [], True, "with --columns", "with columns=",
                     id="no data rows"),
        pytest.param("V,C\n-2,1e-10\n-1,n/a\n0,2e-10\n", [], True, "with --columns",
                     "with columns=", id="bad line"),
        pytest.param("V,C\n-2,1e-10\n-1,1.1e-10\n0,1.2e-10\n", ["--columns", "Vbias,Cp"], True,
                     "", "", id="column name no header holds"),
        pytest.param("-2,1e-10,1\n-1,1.1e-10,1\n0,1.2e-10,1\n", ["--where", "3=2"], True,
                     "--where 3=2", 'where={3: "2"}', id="where selects nothing"),
        pytest.param("-2,1e-10\n-1,1.1e-10\n0,1.2e-10\n", ["--block", "2"], True,
                     "--block 2", "block=2", id="block that is not there"),
        pytest.param("-2,1e-10\n-1,1.2e-10\n", [], False, "", "", id="two points"),
        pytest.param("-2,1e-10\n-1,0\n0,1.4e-10\n-3,9e-11\n", ["--fit-range", "-1.5:0.5"], False,
                     "", "", id="an unphysical point leaves too few in the fit range"),
        pytest.param("-1,1e-10\n-1,1.1e-10\n-1,1.2e-10\n", [], False, "", "", id="one voltage"),
        pytest.param("V,Cp,G,Cp\n-2,1e-10,1,1\n-1,1.1e-10,1,1\n0,1.2e-10,1,1\n",
                     ["--columns", "V,Cp"], True, "--columns V,Cp", 'columns=("V", "Cp")',
                     id="a header naming a column twice"),
        pytest.param("V,C,Freq\n-2,1e-10,1e3\n-1,1.1e-10,\n0,1.2e-10,\n", ["--group-by", "Freq"],
                     True, "--group-by Freq", 'group_by="Freq"',
                     id="a group column empty in some rows"),
    ],
)
def test_bad_data_raises_input_error_with_the_programs_line(junction_analyze, tmp_path, text,
                                                            args, by_reader, cli, python):
    path = tmp_path / "data.csv"
    path.write_text(text)
    printed = junction_analyze(*SAMPLE, *args, str(path))
    assert printed.returncode == 1 and printed.stdout == ""
    assert cli in printed.stderr

    with pytest.raises(junction.InputError) as raised:
        junction.analyze_file(path, **keywords(SAMPLE + tuple(args)))
    error = raised.value
    assert str(error) == printed.stderr.strip().replace(cli, python)
    assert (error.file, str(error)) == (str(path), "{}:{}: {}".format(path, error.line,
                                                                      error.message))
    if by_reader:
        reading = {k: v for k, v in keywords(args).items() if k != "fit_range"}
        with pytest.raises(junction.InputError) as raised_by_reader:
            junction.read_table(path, **reading)
        assert str(raised_by_reader.value) == str(error)


@pytest.mark.parametrize(
    "voltage, capacitance, index, message",
    [
        ([-2, -1, math.nan, 0], [1e-10, 1.1e-10, 1.2e-10, 1.3e-10], 2, "the voltage"),
        ([-2, -1], [1e-10, 1.1e-10], 1, "only 2 points of data; a fit needs at least 3"),
        ([-2, -1, 0], [1e-10, -1.1e-10, 1.2e-10], 1, "the capacitance"),
        ([-1, -1, -1], [1e-10, 1.1e-10, 1.2e-10], 2, "all 3 points are at one voltage, -1 V"),
        ([], [], 0, "only 0 points of data; a fit needs at least 3"),
    ],
)
def test_points_that_cannot_be_analysed_name_the_point(voltage, capacitance, index, message):
    with pytest.raises(junction.InputError) as raised:
        junction.analyze(voltage, capacitance, permittivity=11.9, area="1mm2")
    error = raised.value
    assert (error.file, error.line, error.index) == (None, None, index)
    assert error.message.startswith(message), error.message
    assert str(error) == "index {}: {}".format(index, error.message)


# A value the command line refuses: ValueError with its message (after "junction-analyze: "),
# naming the keyword where the program names its option (its message's head).
@pytest.mark.parametrize(
    "given, args, head",
    [
        ({"area": "0.785"}, ["--area", "0.785"], "area"),
        ({"area": "0.785in2"}, ["--area", "0.785in2"], "area"),
        ({"area": "-1mm2"}, ["--area=-1mm2"], "area"),
        ({"capacitance_unit": "xF"}, ["--capacitance-unit", "xF"], "capacitance_unit"),
        ({"columns": (0, 2)}, ["--columns", "0,2"], "columns"),
        ({"columns": ("V", "V")}, ["--columns", "V,V"], "columns"),
        ({"group_by": 0}, ["--group-by", "0"], "group_by"),
        ({"block": 0}, ["--block", "0"], "block"),
        ({"permittivity": 0}, ["--permittivity", "0"], "permittivity"),
        ({"permittivity": math.inf}, ["--permittivity", "inf"], "permittivity"),
        ({"temperature_K": -1}, ["--temperature=-1"], "temperature_K"),
        ({"device": "npn"}, ["--device", "npn"], "device"),
        ({"straightness_percent": 100}, ["--straightness", "100"], "straightness_percent"),
        ({"profile_window": 4}, ["--profile-window", "4"], "profile_window"),
    ],
    ids=lambda x: str(x),
)
def test_option_values_are_refused_with_the_command_lines_message(junction_analyze, given, args,
                                                                  head):
    printed = junction_analyze(*SAMPLE, *args, str(EXAMPLE))
    assert printed.returncode == 2
    message = printed.stderr.splitlines()[0]
    assert message.startswith("junction-analyze: ")

    keywords_ = dict(permittivity=11.9, area="0.785mm2", **{"where": None})
    keywords_.update(given)
    with pytest.raises(ValueError) as raised:
        junction.analyze_file(EXAMPLE, **keywords_)
    assert not isinstance(raised.value, junction.InputError)
    message = message[len("junction-analyze: "):]
    option = args[0].split("=")[0]
    assert message.startswith(option)
    assert str(raised.value) == head + message[len(option):]


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda: junction.analyze("abc", [1, 2, 3], permittivity=11.9, area="1mm2"), TypeError),
        (lambda: junction.analyze([1, 2, 3], ["1", "2", "3"], permittivity=11.9, area="1mm2"),
         TypeError),
        (lambda: junction.analyze([1, 2, None], [1, 2, 3], permittivity=11.9, area="1mm2"),
         TypeError),
        (lambda: junction.analyze([True] * 3, [1, 2, 3], permittivity=11.9, area="1mm2"),
         TypeError),
        (lambda: junction.analyze([1j] * 3, [1, 2, 3], permittivity=11.9, area="1mm2"),
         TypeError),
        (lambda: junction.analyze(1.0, 2.0, permittivity=11.9, area="1mm2"), TypeError),
        (lambda: junction.analyze({1: 2}, [1], permittivity=11.9, area="1mm2"), TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2], permittivity=11.9, area="1mm2"),
         ValueError),
        (lambda: junction.analyze([[1, 2], [3, 4]], [[1, 2], [3, 4]], permittivity=11.9,
                                  area="1mm2"), ValueError),
        (lambda: junction.analyze([[1, 2], [3]], [1, 2], permittivity=11.9, area="1mm2"),
         ValueError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9), TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area="1mm2",
                                  area_m2=1e-6), TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], area="1mm2"), TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=None, area="1mm2"),
         TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=True, area="1mm2"),
         TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area=0.785),
         TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area_m2="1e-6"),
         TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area_m2=0),
         ValueError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area_m2=math.nan),
         ValueError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area="1mm2",
                                  profile_window=5.0), TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area="1mm2",
                                  fit_range=(1, 2, 3)), TypeError),
        (lambda: junction.analyze([1, 2, 3], [1, 2, 3], permittivity=11.9, area="1mm2",
                                  device=None), TypeError),
        (lambda: junction.read_table(123), TypeError),
        (lambda: junction.read_table(b"-1,1e-10\n"), TypeError),
        (lambda: junction.read_table(EXAMPLE, columns=5), TypeError),
        (lambda: junction.read_table(EXAMPLE, columns=(1.0, 2.0)), TypeError),
        (lambda: junction.read_table(EXAMPLE, where=[("Freq", 1)]), TypeError),
        (lambda: junction.read_table(EXAMPLE, where={"Freq": None}), TypeError),
        (lambda: junction.read_table(EXAMPLE, where={"Freq": []}), ValueError),
        (lambda: junction.read_table(EXAMPLE, columns='V,"Cp'), TypeError),
        (lambda: junction.read_table(EXAMPLE, columns="1,2"), TypeError),
        (lambda: junction.read_table(EXAMPLE, columns=(1, "Cp")), ValueError),
        (lambda: junction.read_table(EXAMPLE, skip_bad_lines="yes"), TypeError),
        (lambda: junction.read_table(EXAMPLE, capacitance_unit=None), TypeError),
        (lambda: junction.read_table(EXAMPLE, block=1.5), TypeError),
        (lambda: junction.read_table(io.StringIO("x"), columns=(1, 2), group_by=2.5), TypeError),
    ],
)
def test_wrong_arguments(call, error):
    with pytest.raises(error) as raised:
        call()
    assert not isinstance(raised.value, junction.InputError)


def test_a_missing_file_is_an_os_error(tmp_path):
    with pytest.raises(FileNotFoundError):
        junction.read_table(tmp_path / "missing.csv")
    with pytest.raises(IsADirectoryError):
        junction.analyze_file(tmp_path, permittivity=11.9, area="1mm2")


def test_paths_and_file_objects_read_alike():
    path = FIXTURES / "spreadsheet_quirks.csv"
    columns = ("Voltage (V)", "Capacitance (F)")
    data = path.read_bytes()
    with open(path, "rb") as binary, open(path, encoding="utf-8", newline="") as text:
        sources = {
            "str": (str(path), str(path)),
            "Path": (path, str(path)),
            "StringIO": (io.StringIO(data.decode("utf-8")), None),
            "BytesIO": (io.BytesIO(data), None),
            "binary file": (binary, str(path)),
            "text file": (text, str(path)),
        }
        reference = junction.analyze_file(path, columns=columns, permittivity=11.9,
                                          area="0.785mm2").to_dict()
        del reference["input"]["file"]
        for kind, (source, file) in sources.items():
            table = junction.read_table(source, columns=columns)
            if hasattr(source, "seek"):
                source.seek(0)
            result = junction.analyze_file(source, columns=columns, permittivity=11.9,
                                           area="0.785mm2")
            assert table.file == result.file == result.input["file"] == file, kind
            got = result.to_dict()
            assert got["input"].pop("file") == file, kind
            assert_same(got, reference, kind)
            for array in (table.voltage_V, table.capacitance_F):
                assert array.dtype == np.float64 and array.shape == (29,), kind
                assert not array.flags.writeable and array.flags.c_contiguous, kind
            np.testing.assert_array_equal(table.capacitance_F[result.profile.order],
                                          result.profile.capacitance_F)


def test_a_file_object_without_a_name_is_named_nowhere():
    with pytest.raises(junction.InputError) as raised:
        junction.read_table(io.StringIO("V,C\n-1,1e-10\n0,zero\n"))
    error = raised.value
    assert (error.file, error.line) == (None, 3)
    assert str(error) == "line 3: " + error.message


# Voltages and capacitances in any numeric form; the int forms are in mV and fF.
@pytest.mark.parametrize(
    "convert",
    [
        pytest.param(lambda a, scale: a.tolist(), id="list of float"),
        pytest.param(lambda a, scale: tuple(a.tolist()), id="tuple"),
        pytest.param(lambda a, scale: np.repeat(a, 2)[::2], id="strided float64"),
        pytest.param(lambda a, scale: a.astype(np.float32), id="float32"),
        pytest.param(lambda a, scale: np.round(a * scale).astype(np.int32), id="int32"),
        pytest.param(lambda a, scale: [int(x) for x in np.round(a * scale)], id="list of int"),
    ],
)
def test_any_numbers_go_in_as_their_float64_values(convert):
    table = junction.read_table(FIXTURES / "numeric_settings.txt")
    voltage = convert(table.voltage_V, 1e3)
    capacitance = convert(table.capacitance_F, 1e15)
    result = junction.analyze(voltage, capacitance, permittivity=11.9, area="0.785mm2")
    reference = junction.analyze(np.asarray(voltage, dtype=np.float64),
                                 np.asarray(capacitance, dtype=np.float64),
                                 permittivity=11.9, area="0.785mm2")
    assert_same(result.to_dict(), reference.to_dict())
    assert result.profile.voltage_V.dtype == np.float64
    assert result.fit.straight


def test_area_in_square_metres_and_options_as_text_are_the_same_analysis():
    table = junction.read_table(FIXTURES / "plateau.csv")
    by_text = junction.analyze(table.voltage_V, table.capacitance_F, permittivity="11.9",
                               area="7.85e-7m2", fit_range="-8:0", temperature_K="300",
                               straightness_percent="10", profile_window="5")
    by_number = junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                                 area_m2=7.85e-7, fit_range=(-8, 0))
    assert_same(by_number.to_dict(), by_text.to_dict())
    assert by_number.fit.fit_range == "given" and by_number.fit.area_m2 == 7.85e-7


def test_where_takes_numbers_text_and_lists_of_either():
    path = FIXTURES / "interleaved_frequencies.csv"
    by_text = junction.read_table(path, columns=("V", "Cp"), where={"Freq": "1.00000E+04"})
    by_number = junction.read_table(path, columns=("V", "Cp"), where={2: 1e4})
    np.testing.assert_array_equal(by_number.voltage_V, by_text.voltage_V)
    np.testing.assert_array_equal(by_number.capacitance_F, by_text.capacitance_F)
    assert by_number.input["rows_left_out_by_where"] == 52 and len(by_number) == 26

    either = junction.read_table(path, columns=("V", "Cp"), where={"Freq": [1e3, "1e5"]})
    grouped = junction.read_table(path, columns=("V", "Cp"), group_by="Freq")
    kept = grouped.group != grouped.groups.index(1e4)
    np.testing.assert_array_equal(either.voltage_V, grouped.voltage_V[kept])


def test_analyze_to_dict_is_the_reports_without_the_file(junction_analyze):
    path = FIXTURES / "unphysical_points.csv"
    expected, _, _ = cli_json(junction_analyze, path, ["--profile-window", "3"])
    table = junction.read_table(path)
    result = junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                              area="0.785mm2", profile_window=3)
    got = result.to_dict()
    del expected["input"], expected["skipped_lines"]
    for key in ("columns", "capacitance_unit", "skip_bad_lines", "where", "group_by", "block"):
        del expected["settings"][key]
    assert_same(got, expected)
    assert [u["line"] for u in result.unphysical] == [
        table.input["unphysical"][i]["row"] + 1 for i in range(3)]


def test_results_are_read_only_and_outlive_their_parents():
    result = junction.analyze_file(FIXTURES / "two_step.csv", permittivity=11.9,
                                   area="0.785mm2")
    density = result.profile.density_cm3
    expected = density.copy()
    with pytest.raises(ValueError):
        density[0] = 1.0
    with pytest.raises(ValueError):
        result.profile.order[0] = 1
    del result
    gc.collect()
    np.testing.assert_array_equal(density, expected)


def test_warnings_go_through_the_warnings_module(junction_analyze):
    noise = FIXTURES / "pure_noise.csv"
    printed = junction_analyze(*SAMPLE, str(noise))
    assert printed.returncode == 0
    with pytest.warns(junction.AnalysisWarning) as caught:
        result = junction.analyze_file(noise, permittivity=11.9, area="0.785mm2")
    assert_same_words([str(w.message) for w in caught],
                      [line.replace(": warning: ", ": ", 1) for line in printed.stderr.splitlines()])
    assert caught[0].message.message.startswith("fit range: no straight run")
    assert caught[0].message.file == str(noise)
    assert caught[0].filename == __file__  # the caller's line, not the package's
    assert caught[1].message.message.startswith("V_bi = 68.1 V is not a built-in potential")
    assert list(result.warnings) == [w.message.message for w in caught]
    assert_same_words(result.warnings, result.to_dict()["warnings"])

    table = junction.read_table(noise)
    with pytest.warns(junction.AnalysisWarning, match="no straight run") as from_points:
        junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                         area="0.785mm2")
    assert from_points[0].message.file is None

    interleaved = FIXTURES / "interleaved_frequencies.csv"
    with pytest.warns(junction.AnalysisWarning, match=r"\(Freq\) takes 3 values") as read:
        table = junction.read_table(interleaved, columns=("V", "Cp"))
    assert list(table.warnings) == [read[0].message.message]
    assert_same_words(table.warnings, table.input["warnings"])

    with warnings.catch_warnings():
        warnings.simplefilter("error", junction.AnalysisWarning)
        with pytest.raises(junction.AnalysisWarning):
            junction.analyze_file(interleaved, columns=("V", "Cp"), permittivity=11.9,
                                  area="0.785mm2")


def test_the_callers_rounding_mode_is_left_as_it_was():
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    fe_upward = 0x800  # x86's FE_UPWARD
    path = FIXTURES / "two_step.csv"
    expected = junction.analyze_file(path, permittivity=11.9, area="0.785mm2").to_dict()
    previous = libm.fegetround()
    assert libm.fesetround(fe_upward) == 0
    try:
        got = junction.analyze_file(path, permittivity=11.9, area="0.785mm2")
        after = libm.fegetround()
    finally:
        libm.fesetround(previous)
    assert_same(got.to_dict(), expected)  # the analysis ran under its own model
    assert after == fe_upward  # and gave the caller's setting back


def test_reading_and_analysis_let_other_threads_run(tmp_path):
    # Python never takes the lock from a thread within this switch interval: the main thread
    # runs while the worker is inside a call of analyze_file only if that call lets it go.
    path = tmp_path / "large.csv"
    voltage = np.linspace(-10, 0, 100000)
    capacitance = 1e-10 / np.sqrt(0.8 - voltage)
    path.write_text("".join("%.9g,%.9g\n" % row for row in zip(voltage.tolist(),
                                                               capacitance.tolist())))
    seen = []
    worker = threading.Thread(
        target=lambda: seen.append(junction.analyze_file(path, permittivity=11.9, area="1mm2")))
    interval = sys.getswitchinterval()
    sys.setswitchinterval(100)
    try:
        worker.start()
        inside = set()
        while worker.is_alive():
            frame = sys._current_frames().get(worker.ident)
            # analyze_file calls the core from its helper, which analyze_files shares.
            if frame is not None and frame.f_code in (junction.analyze_file.__code__,
                                                      junction._analysis._analyzed_with.__code__):
                inside.add(frame.f_lineno)
            time.sleep(0)
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    assert len(seen) == 1 and seen[0].fit.fit_range == "all points"
    assert inside, "the main thread never ran while analyze_file called the core"


def test_the_reader_accounts_for_every_line():
    table = junction.read_table(FIXTURES / "repeated_record.csv", columns=("Vbias", "Cp"))
    account = table.input
    assert len(table) == account["rows"] == 26
    assert [(b["first_line"], b["last_line"], b["used"], b["repeats_block"], b["used_rows"])
            for b in account["blocks"]] == [(3, 28, True, None, 26), (31, 56, False, 1, 0)]
    assert account["metadata_lines"] == 4
    assert account["lines"] == sum(b["rows"] for b in account["blocks"]) + 4
    assert account["blocks"][0]["names"][:2] == ("Vbias", "Cp")
    assert repr(table).startswith("Table(file=")

    skipped = junction.read_table(io.StringIO("V,C\n-2,1e-10\n-1,x\n0,1.2e-10\n"),
                                  skip_bad_lines=True)
    assert skipped.input["skipped_lines"] == 1 and len(skipped) == 2


def test_everything_public_is_documented():
    for name in junction.__all__:
        assert (getattr(junction, name).__doc__ or "").strip(), name
    for name in ("fit", "profile", "to_dict"):
        assert name in junction.AnalysisResult.__doc__, name
    for heading in ("FUNCTIONS AND CLASSES", "READING MEASURED FILES", "UNITS", "THE FIT"):
        assert "\n" + heading + "\n" in junction.__doc__, heading
    assert os.path.basename(junction.__file__) == "__init__.py"


# A wide table: each capacitance column a group, listed, spread from a range or taken with
# ...; the module and junction-analyze make the same groups.
@pytest.mark.parametrize(
    "name, columns, args",
    [
        ("frequency_columns.csv", ("V", ...), ["--columns", "V,*"]),
        ("temperature_header.csv", (1, *range(2, 7)), ["--columns", "1,2-6"]),
        ("temperature_names.csv", ("Bias/Temp", 2, 3), ["--columns", "Bias/Temp,2-3"]),
        ("temperature_names.csv", ("Bias/Temp", "10", "300"), ["--columns", "Bias/Temp,10,300"]),
    ],
)
def test_each_column_of_a_wide_table_is_a_group(junction_analyze, name, columns, args):
    path = FIXTURES / name
    unit = ["--capacitance-unit", "pF"] if name.startswith("temperature") else []
    expected, _, _ = cli_json(junction_analyze, path, args + unit)
    result = junction.analyze_file(path, columns=columns, permittivity=11.9, area="0.785mm2",
                                   **keywords(unit))
    assert isinstance(result, junction.GroupedResult)
    assert result.group_column == "column"
    assert list(result) == [group["value"] for group in expected["groups"]]
    assert_same(result.to_dict(), expected)
    with pytest.raises(ValueError, match=r"columns takes \.\.\. alone"):
        junction.read_table(path, columns=("V", ..., "C"))


# A str is a name, whatever it holds: a comma, a quote, digits beside another name; the
# module and junction-analyze choose the same columns.
@pytest.mark.parametrize(
    "name, columns, args",
    [
        ("quoted_names.csv", ("V", "Cp [F, 1kHz]"), ["--columns", 'V,"Cp [F, 1kHz]"']),
        ("temperature_names.csv", ("Bias/Temp", "300"), ["--columns", "Bias/Temp,300"]),
        ("temperature_names.csv", ("Bias/Temp", "300"), ["--columns", 'Bias/Temp,"300"']),
    ],
)
def test_columns_by_any_name(junction_analyze, name, columns, args):
    path = FIXTURES / name
    unit = "pF" if name.startswith("temperature") else "F"
    expected, _, _ = cli_json(junction_analyze, path, args + ["--capacitance-unit", unit])
    result = junction.analyze_file(path, columns=columns, capacitance_unit=unit,
                                   permittivity=11.9, area="0.785mm2")
    assert result.fit.to_dict()["donor_density_cm3"] == expected["fit"]["donor_density_cm3"]
    grouped = junction.read_table(FIXTURES / "quoted_names.csv", columns=("V", "Cp [F, 1kHz]"),
                                  group_by='G "parallel" [S]')
    assert grouped.groups == (3.1e-07,)


# A sensor's options from Python: the same depletion voltages, bulk and model as
# junction-analyze's, and refusals that name the keyword.
@pytest.mark.parametrize(
    "name, given, args",
    [
        ("lgad.csv", dict(depletion_method="inverse-square"),
         ["--depletion-method", "inverse-square"]),
        ("pin_plateau.csv", dict(depletion_method="log-log", carrier="electrons", mobility=1400,
                                 open_capacitance="0.01pF"),
         ["--depletion-method", "log-log", "--carrier", "electrons", "--mobility", "1400",
          "--open", "0.01pF"]),
        ("pin_plateau.csv", dict(depletion_ranges=((-60, -10), (-200, -80))),
         ["--depletion-ranges", "-60:-10,-200:-80"]),
        ("series_dissipation.csv", dict(columns=("V", "Cs"), model="parallel", frequency_Hz=1e4),
         ["--columns", "V,Cs", "--model", "parallel", "--frequency", "10000"]),
    ],
)
def test_sensor_keywords_give_junction_analyzes_results(junction_analyze, name, given, args):
    path = FIXTURES / name
    expected, _, _ = cli_json(junction_analyze, path, args)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = junction.analyze_file(path, permittivity=11.9, area="0.785mm2", **given)
    assert_same(result.to_dict(), expected)


@pytest.mark.parametrize(
    "given, message",
    [
        (dict(mobility=-1), "mobility takes a positive number of cm^2/(V s)"),
        (dict(model="both"), "model is parallel or series"),
        (dict(open_capacitance="./open.csv"), "open_capacitance takes a capacitance with its unit"),
        (dict(depletion_ranges=(-5, 0)), "depletion_ranges takes two ranges"),
    ],
)
def test_sensor_keywords_refused_by_name(given, message):
    with pytest.raises((ValueError, TypeError)) as raised:
        junction.analyze_file(FIXTURES / "pin_plateau.csv", permittivity=11.9, area="0.785mm2",
                              **given)
    assert str(raised.value).startswith(message), str(raised.value)
