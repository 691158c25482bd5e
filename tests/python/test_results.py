"""The package speaks Python: files read by the core's reader, results that are plain frozen
values, doubles that stay floats, missing values, messages naming keywords, type hints."""

import ast
import inspect
import io
import json
import os
import pathlib
import pickle
import subprocess
import sys
import textwrap
import warnings

import numpy as np
import pandas as pd
import pytest

import junction

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "fixtures"
SAMPLE = dict(permittivity=11.9, area="0.785mm2")


def curve(count=20, nd_shift=0.0):
    """A Schottky curve of count points from -count+1 V to 0 V: whole-number voltages."""
    voltage = np.arange(-count + 1, 1, dtype=np.float64)
    return voltage, 1e-10 / np.sqrt(0.8 + nd_shift - voltage)


# 1. A file cut short while it is read and analysed: a clean exception or a result, never a
# crash. In a child process, so that a bus error fails the test instead of ending pytest.
def test_a_file_truncated_during_analysis_never_crashes(tmp_path):
    path = tmp_path / "shrinking.csv"
    script = textwrap.dedent("""
        import random, sys, threading, time, warnings
        import junction
        path = sys.argv[1]
        rows = "".join("%d,%r\\n" % (-v, 1e-10 / (0.8 + v) ** 0.5) for v in range(200000))
        stop = threading.Event()
        def cut():
            while not stop.is_set():
                with open(path, "w") as f:
                    f.write(rows)
                # Cut while a reading is likely under way, then leave it cut for a moment.
                time.sleep(random.uniform(0, 0.03))
                with open(path, "r+") as f:
                    f.truncate(random.choice((0, 100, len(rows) // 2)))
                time.sleep(0.002)
        with open(path, "w") as f:
            f.write(rows)
        thread = threading.Thread(target=cut)
        thread.start()
        outcomes = set()
        warnings.simplefilter("ignore")
        try:
            # Long enough for many cuts, whatever each analysis takes.
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline:
                try:
                    junction.analyze_file(path, permittivity=11.9, area="1mm2")
                    outcomes.add("result")
                except junction.InputError:
                    outcomes.add("InputError")
        finally:
            stop.set()
            thread.join()
        print(sorted(outcomes))
    """)
    done = subprocess.run([sys.executable, "-c", script, str(path)], capture_output=True,
                          text=True, timeout=300, env=dict(os.environ))
    assert done.returncode == 0, (done.returncode, done.stderr[-2000:])
    assert done.stdout.strip() in ("['InputError']", "['InputError', 'result']", "['result']")


def test_the_package_maps_no_file():
    package = pathlib.Path(junction.__file__).parent
    for source in package.glob("*.py"):
        text = source.read_text()
        assert "mmap" not in text and "MAP_POPULATE" not in text, source.name


# 2. Results: frozen, equal by value, picklable, with to_frame().
def _results():
    voltage, capacitance = curve()
    grouped_file = FIXTURES / "interleaved_frequencies.csv"
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return {
            "analyze": junction.analyze(voltage, capacitance, **SAMPLE),
            "analyze_file": junction.analyze_file(FIXTURES / "two_step.csv", **SAMPLE),
            "grouped": junction.analyze_file(grouped_file, columns=("V", "Cp"),
                                             group_by="Freq", **SAMPLE),
            "table": junction.read_table(grouped_file, columns=("V", "Cp"), group_by="Freq"),
        }


RESULTS = _results()


@pytest.mark.parametrize("kind", sorted(RESULTS))
def test_results_pickle_and_compare_by_value(kind):
    result = RESULTS[kind]
    again = pickle.loads(pickle.dumps(result))
    assert again == result and not (again != result)
    assert again is not result
    if hasattr(result, "to_dict"):
        assert again.to_dict() == result.to_dict()
    arrays = [a for a in vars_of(again) if isinstance(a, np.ndarray)]
    assert arrays and all(not a.flags.writeable for a in arrays)


def vars_of(result):
    """Every array a result holds, its profile's too."""
    values = []
    for name in dir(result):
        if name.startswith("__"):
            continue
        value = getattr(result, name, None)
        values.append(value)
        if isinstance(value, junction.Profile):
            values.extend(getattr(value, n) for n in ("voltage_V", "density_cm3", "order"))
    if isinstance(result, junction.GroupedResult):
        for analysis in result.values():
            values.extend(vars_of(analysis))
    return values


def test_results_of_other_data_are_not_equal():
    voltage, capacitance = curve()
    one = junction.analyze(voltage, capacitance, **SAMPLE)
    assert one == junction.analyze(voltage, capacitance, **SAMPLE)
    assert one != junction.analyze(voltage, capacitance * 1.01, **SAMPLE)
    assert one != junction.analyze(voltage, capacitance, permittivity=11.7, area="0.785mm2")
    assert one.fit != junction.analyze(voltage, capacitance * 1.01, **SAMPLE).fit


@pytest.mark.parametrize(
    "kind, change",
    [
        ("analyze", lambda r: setattr(r.profile, "density_cm3", None)),
        ("analyze", lambda r: setattr(r, "fit", None)),
        ("analyze", lambda r: setattr(r.fit, "donor_density_cm3", 1.0)),
        ("analyze", lambda r: delattr(r, "warnings")),
        ("analyze_file", lambda r: r.input.__setitem__("rows", 0)),
        ("analyze_file", lambda r: r.fit.segments[0].__setitem__("points", 0)),
        ("analyze_file", lambda r: r.unphysical.append({})),
        ("grouped", lambda r: setattr(r, "errors", {})),
        ("grouped", lambda r: r.__setitem__(1e3, None)),
        ("table", lambda r: setattr(r, "voltage_V", None)),
        ("table", lambda r: r.capacitance_F.__setitem__(0, 1.0)),
    ],
)
def test_results_cannot_be_changed(kind, change):
    result = RESULTS[kind]
    before = pickle.dumps(result)
    with pytest.raises((AttributeError, TypeError, ValueError)):
        change(result)
    assert pickle.loads(before) == result


def test_profile_to_frame_holds_the_arrays_as_float64():
    result = RESULTS["analyze_file"]
    frame = result.profile.to_frame()
    assert isinstance(frame, pd.DataFrame)
    assert list(frame.columns) == ["voltage_V", "capacitance_F", "inverse_square_per_F2",
                                   "depth_um", "density_cm3"]
    assert all(dtype == np.float64 for dtype in frame.dtypes)
    for column in frame.columns:
        np.testing.assert_array_equal(frame[column].to_numpy(),
                                      getattr(result.profile, column))


def test_table_to_frame_has_the_rows_and_their_group():
    table = RESULTS["table"]
    frame = table.to_frame()
    assert list(frame.columns) == ["voltage_V", "capacitance_F", "Freq"]
    assert all(dtype == np.float64 for dtype in frame.dtypes)
    np.testing.assert_array_equal(frame["voltage_V"].to_numpy(), table.voltage_V)
    np.testing.assert_array_equal(frame["Freq"].to_numpy(),
                                  np.array(table.groups)[table.group])


def test_group_summary_to_frame_is_a_row_per_group():
    grouped = RESULTS["grouped"]
    frame = grouped.to_frame()
    assert frame.index.name == "Freq" and list(frame.index) == list(grouped)
    assert all(dtype == np.float64 for dtype in frame.dtypes)
    for name in ("donor_density_cm3", "built_in_potential_V", "r_squared", "voltage_min_V"):
        assert frame[name].tolist() == [getattr(grouped[v].fit, name) for v in grouped], name
    assert "points" not in frame.columns and "fit_range" not in frame.columns


# 3. Every double of the JSON reads as a float, counts as ints.
def test_json_doubles_read_as_floats_and_counts_as_ints(junction_analyze, tmp_path):
    voltage, capacitance = curve()
    path = tmp_path / "whole.csv"
    path.write_text("".join("{:g},{!r}\n".format(v, c) for v, c in zip(voltage, capacitance)))
    printed = junction_analyze("--format", "json", "--permittivity", "12", "--area", "1mm2",
                               "--temperature", "300", str(path))
    assert printed.returncode == 0, printed.stderr
    report = json.loads(printed.stdout)
    assert '"voltage_V": -19.0,' in printed.stdout
    assert report["fit"]["temperature_K"] == 300.0
    for key in ("temperature_K", "relative_permittivity", "voltage_min_V", "voltage_max_V"):
        assert type(report["fit"][key]) is float, key
    for key in ("points", "voltages"):
        assert type(report["fit"][key]) is int, key
    assert all(type(row["voltage_V"]) is float for row in report["profile"])
    assert type(report["settings"]["straightness_percent"]) is float
    assert type(report["settings"]["profile_window"]) is int
    result = junction.analyze_file(path, permittivity=12, area="1mm2")
    assert result.to_dict() == report
    assert type(result.fit.voltage_min_V) is float and type(result.fit.points) is int


# 4. Missing values: NaN, masked entries, pandas' NA.
def missing_forms():
    voltage, capacitance = curve()
    gap = np.zeros(len(voltage), dtype=bool)
    gap[[2, 7]] = True
    masked = np.ma.masked_array(capacitance, mask=gap)
    na = pd.Series(capacitance, dtype="Float64")
    na[gap] = pd.NA
    nan = capacitance.copy()
    nan[gap] = np.nan
    return voltage, gap, {"NaN": nan, "masked": masked, "pandas NA": na}


@pytest.mark.parametrize("form", ["NaN", "masked", "pandas NA"])
def test_missing_capacitances_propagate_as_nan_by_default(form):
    voltage, gap, forms = missing_forms()
    result = junction.analyze(voltage, forms[form], **SAMPLE)
    reference = junction.analyze(voltage, forms["NaN"], **SAMPLE)
    assert result == reference
    assert [u["line"] - 1 for u in result.unphysical] == np.flatnonzero(gap).tolist()


@pytest.mark.parametrize("form", ["NaN", "masked", "pandas NA"])
def test_omit_leaves_missing_points_out_and_says_how_many(form):
    voltage, gap, forms = missing_forms()
    with pytest.warns(junction.AnalysisWarning, match=r"2 of 20 points left out") as caught:
        result = junction.analyze(voltage[::-1], forms[form][::-1], nan_policy="omit",
                                  **SAMPLE)
    assert len(caught) == 1
    kept = ~gap[::-1]
    reference = junction.analyze(voltage[::-1][kept], np.asarray(forms["NaN"])[::-1][kept],
                                 **SAMPLE)
    assert result.fit == reference.fit
    np.testing.assert_array_equal(result.profile.density_cm3, reference.profile.density_cm3)
    assert result.unphysical == ()
    # The order indexes the caller's arrays, missing points included.
    np.testing.assert_array_equal(voltage[::-1][result.profile.order], result.profile.voltage_V)
    assert not set(result.profile.order.tolist()) & set(np.flatnonzero(gap[::-1]).tolist())


@pytest.mark.parametrize(
    "form, index, which",
    [("NaN", 2, "capacitance"), ("masked", 2, "capacitance"), ("pandas NA", 2, "capacitance"),
     ("voltage", 4, "voltage")],
)
def test_raise_names_the_first_missing_point_by_index(form, index, which):
    voltage, _, forms = missing_forms()
    capacitance = forms.get(form, forms["NaN"])
    if form == "voltage":
        voltage = np.ma.masked_array(voltage, mask=np.arange(len(voltage)) == 4)
        capacitance = curve()[1]
    with pytest.raises(junction.InputError) as raised:
        junction.analyze(voltage, capacitance, nan_policy="raise", **SAMPLE)
    error = raised.value
    assert (error.index, error.line, error.file) == (index, None, None)
    assert error.message.startswith("the {} is missing".format(which))
    assert str(error) == "index {}: {}".format(index, error.message)


def test_omit_maps_an_error_back_to_the_callers_index():
    voltage = np.array([np.nan, -3.0, np.inf, -1.0, 0.0])
    capacitance = np.array([1e-10, 1e-10, 1.1e-10, 1.2e-10, 1.3e-10])
    with pytest.warns(junction.AnalysisWarning, match="1 of 5 points left out"):
        with pytest.raises(junction.InputError) as raised:
            junction.analyze(voltage, capacitance, nan_policy="omit", **SAMPLE)
    assert raised.value.index == 2 and "the voltage" in raised.value.message


def test_an_unknown_nan_policy_is_refused():
    voltage, capacitance = curve()
    with pytest.raises(ValueError, match="nan_policy"):
        junction.analyze(voltage, capacitance, nan_policy="ignore", **SAMPLE)


# 5. Messages name keyword arguments; InputError carries what it needs.
@pytest.mark.parametrize(
    "text, given, expected",
    [
        ("V,C\n-2,1e-10\n-1,1.1e-10\n0,1.2e-10\n", dict(where={3: 2}),
         "data.csv:2: where={3: 2}: the rows have 2 columns"),
        ("V,C,F\n-2,1e-10,1\n-1,1.1e-10,1\n0,1.2e-10,1\n", dict(where={"F": 2}),
         'data.csv:4: no row matches where={"F": 2}; column 3 (F) holds 1'),
        ("-2,1e-10\n-1,1.1e-10\n0,1.2e-10\n", dict(block=2),
         "data.csv:3: block=2: the file has 1 block"),
        ("V,C,Freq\n-2,1e-10,1e3\n-1,1.1e-10,\n0,1.2e-10,\n", dict(group_by="Freq"),
         'data.csv:3: group_by="Freq": the column is empty in 2 of 3 rows (the first at line '
         '3); it cannot group them'),
        ("V,Cp,G,Cp\n-2,1e-10,1,1\n-1,1.1e-10,1,1\n0,1.2e-10,1,1\n", dict(columns=("V", "Cp")),
         'data.csv:1: columns=("V", "Cp"): the header line 1 names columns 2 and 4 "Cp"'),
        ("V,a,b\n-2,1e-10,1\n-1,1.1e-10,1\n0,1.2e-10,1\n", dict(columns=("V", "a", "c")),
         'data.csv:2: columns=("V", "a", "c"): column "c": the header line 1 has no such column; '
         "it names the columns 1 V, 2 a, 3 b"),
    ],
)
def test_input_errors_name_the_keyword(tmp_path, text, given, expected):
    path = tmp_path / "data.csv"
    path.write_text(text)
    with pytest.raises(junction.InputError) as raised:
        junction.analyze_file(str(path), **given, **SAMPLE)
    assert str(raised.value) == str(tmp_path) + os.sep + expected
    assert "--" not in str(raised.value)


@pytest.mark.parametrize(
    "given, expected",
    [
        (dict(area="0.785"), "area: "),
        (dict(capacitance_unit="xF"), "capacitance_unit is one of F, mF, uF, nF, pF or fF"),
        (dict(fit_range=(1, -1)), "fit_range takes (vmin, vmax) in volts with vmin below "
                                  "vmax, as in (-3, -1)"),
        (dict(columns=(1,)), 'columns takes the voltage column, then the capacitance column: '
                             'numbers (1, 2) or names ("Vanode", "Cp"); for one group per column '
                             'of a wide table, several (1, 2, 3) or all the others ("V", ...)'),
        (dict(columns=(1, 2, 2)), "columns names column 2 twice"),
        (dict(columns=(1, 2, 3), group_by="F"), "group_by and several capacitance columns"),
        (dict(where={"Freq": ""}), 'where takes {column: value}, the column by number or header '
                                  'name, as in {"Freq": 1e3}'),
        (dict(profile_window=4), "profile_window takes an odd number of points, at least 3"),
        (dict(straightness_percent=100), "straightness_percent takes a percentage above 0"),
        (dict(temperature_K=-1), "temperature_K takes a positive number of kelvins"),
    ],
    ids=str,
)
def test_refused_values_name_the_keyword(given, expected):
    keywords = dict(SAMPLE, **given)
    with pytest.raises(ValueError) as raised:
        junction.analyze_file(FIXTURES / "two_step.csv", **keywords)
    assert str(raised.value).startswith(expected), str(raised.value)
    assert "--" not in str(raised.value)


def test_warnings_name_the_keyword():
    with pytest.warns(junction.AnalysisWarning) as caught:
        result = junction.analyze_file(FIXTURES / "pure_noise.csv", **SAMPLE)
    assert result.warnings[0].endswith(": choose fit_range=(vmin, vmax)")
    assert [w.message.message for w in caught] == list(result.warnings)
    # to_dict() stays junction-analyze's JSON, in its words.
    assert result.to_dict()["warnings"][0].endswith(": choose --fit-range")
    with pytest.warns(junction.AnalysisWarning) as interleaved:
        junction.read_table(FIXTURES / "interleaved_frequencies.csv", columns=("V", "Cp"))
    assert str(interleaved[0].message).endswith(
        'choose one with where={"Freq": value} or analyse each with group_by="Freq"')


def test_input_error_repr_shows_file_line_and_index():
    assert repr(junction.InputError("bad", "a.csv", 3)) == "InputError('bad', file='a.csv', line=3)"
    assert repr(junction.InputError("bad", index=0)) == "InputError('bad', index=0)"
    error = junction.InputError("bad", "a.csv", 3)
    assert pickle.loads(pickle.dumps(error)) == error != junction.InputError("bad", "a.csv", 4)


@pytest.mark.parametrize(
    "header, columns, voltage_column",
    [
        ('"Cp [F, 1kHz]",V', ("V", "Cp [F, 1kHz]"), 1),  # a name with a comma
        ("400,300", ("300", "400"), 1),  # names of digits are names
        ("C,V", (2, 1), 1),  # numbers are numbers
        ('"Vb ""x""",C', ('Vb "x"', "C"), 0),  # a quote in a name
    ],
)
def test_columns_are_used_as_given(header, columns, voltage_column):
    voltage, capacitance = curve()
    rows = [(v, c) if voltage_column == 0 else (c, v) for v, c in zip(voltage, capacitance)]
    text = header + "\n" + "".join("{!r},{!r}\n".format(a, b) for a, b in rows)
    table = junction.read_table(io.StringIO(text), columns=columns)
    np.testing.assert_array_equal(table.voltage_V, voltage)
    np.testing.assert_array_equal(table.capacitance_F, capacitance)


def test_a_columns_string_is_refused_with_the_tuple_form():
    with pytest.raises(TypeError, match=r"columns takes a tuple \(V, C\)"):
        junction.read_table(FIXTURES / "two_step.csv", columns="1,2")


# 6. Type hints installed beside the package, and agreeing with it.
def test_the_package_has_type_hints_that_match_its_functions():
    package = pathlib.Path(junction.__file__).parent
    assert (package / "py.typed").is_file()
    stub = ast.parse((package / "__init__.pyi").read_text())
    functions = {node.name: node for node in stub.body if isinstance(node, ast.FunctionDef)}
    classes = {node.name for node in stub.body if isinstance(node, ast.ClassDef)}
    assert set(junction.__all__) == set(functions) | classes
    for name, node in functions.items():
        arguments = node.args
        stubbed = [a.arg for a in arguments.args] + [a.arg for a in arguments.kwonlyargs]
        actual = list(inspect.signature(getattr(junction, name)).parameters)
        assert stubbed == actual, name


@pytest.mark.parametrize("name", [
    "read_table", "analyze", "analyze_file", "analyze_files", "sweep"])
def test_public_functions_have_numpydoc_sections(name):
    doc = inspect.getdoc(getattr(junction, name))
    for heading in ("Parameters", "Returns", "Raises"):
        assert "\n{}\n{}\n".format(heading, "-" * len(heading)) in doc, (name, heading)
