"""The one table of options holds junction-analyze's --help, its man page, its shell completion
and the package's keywords to the same options; a sensor's keywords on points in memory and an
open measurement's file give junction-analyze's results."""

import ast
import gzip
import json
import os
import pathlib
import re
import warnings

import pytest

import junction
from junction import _junction

from test_analysis import FIXTURES, assert_same, cli_json

TABLE = _junction.option_table()
OPTIONS = {row["name"] for row in TABLE}
SOURCE = pathlib.Path(__file__).resolve().parent.parent.parent
# The keywords of the analysis functions that are not options: the input and how to run.
NOT_OPTIONS = {"source", "paths", "voltage_V", "capacitance_F", "nan_policy", "workers"}


def help_options(junction_analyze):
    printed = junction_analyze("--help")
    assert printed.returncode == 0
    return set(re.findall(r"^ {2}(--[a-z][a-z-]*)", printed.stdout, re.M))


def completion():
    """The completion's list of options, and each option's case with the words it offers."""
    text = (SOURCE / "data" / "completion" / "junction-analyze").read_text()
    offered = set()
    for words in re.findall(r"compgen -W '([^']*)'", text):
        if words.split()[0].startswith("--"):
            offered |= set(words.split())
    cases = {}
    for branch in re.finditer(r"^ +((?:--[a-z-]+(?: \| \\?\n? *)?)+)\)\n(.*?);;", text,
                              re.M | re.S):
        words = re.search(r"compgen -W '([^']*)'", branch.group(2))
        for name in re.findall(r"--[a-z][a-z-]*", branch.group(1)):
            cases[name] = set(words.group(1).split()) if words else None
    return offered, cases


def test_help_completion_and_man_page_list_the_tables_options(junction_analyze):
    assert help_options(junction_analyze) == OPTIONS
    offered, cases = completion()
    assert offered == OPTIONS
    for row in TABLE:
        if row["kind"] == "choice":
            assert cases.get(row["name"]) == set(row["choices"]), row["name"]
        elif row["argument"]:
            assert row["name"] in cases, row["name"]
    page = pathlib.Path(os.environ["JUNCTION_ANALYZE_MAN_PAGE"])
    if not page.is_file():
        pytest.skip("the man page is not built (help2man)")
    text = gzip.decompress(page.read_bytes()).decode("utf-8")
    listed = re.findall(r"^\.TP\n\\fB(\\-\\-(?:[a-z]|\\-)+)", text, re.M)
    assert {name.replace("\\-", "-") for name in listed} == OPTIONS


def test_every_keyword_is_in_the_type_hints_and_no_other():
    stub = ast.parse((pathlib.Path(junction.__file__).parent / "__init__.pyi").read_text())
    hinted = set()
    for node in stub.body:
        if isinstance(node, ast.FunctionDef) and node.name in (
                "read_table", "analyze", "analyze_file", "analyze_files"):
            hinted |= {a.arg for a in node.args.args + node.args.kwonlyargs}
    keywords = {k for row in TABLE for k in (row["keyword"], row["other_keyword"]) if k}
    assert hinted - NOT_OPTIONS == keywords
    analysis = {row["name"] for row in TABLE if row["analysis"]}
    assert {row["name"] for row in TABLE if row["keyword"]} == analysis


SENSOR_CASES = [
    ("lgad.csv", dict(depletion_method="inverse-square"),
     ["--depletion-method", "inverse-square"]),
    ("pin_plateau.csv", dict(depletion_method="log-log", carrier="electrons", mobility=1400,
                             open_capacitance="0.01pF"),
     ["--depletion-method", "log-log", "--carrier", "electrons", "--mobility", "1400",
      "--open", "0.01pF"]),
    ("pin_plateau.csv", dict(depletion_ranges=((-60, -10), (-200, -80))),
     ["--depletion-ranges", "-60:-10,-200:-80"]),
    ("pin_plateau.csv", dict(model="parallel", frequency_Hz=1e4),
     ["--model", "parallel", "--frequency", "10000"]),
]


# Points in memory: the same fit and depletion voltages as junction-analyze's of their file.
@pytest.mark.parametrize("name, given, args", SENSOR_CASES)
def test_sensor_keywords_on_points_in_memory(junction_analyze, name, given, args):
    expected, _, _ = cli_json(junction_analyze, FIXTURES / name, args)
    table = junction.read_table(FIXTURES / name)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                                  area="0.785mm2", **given)
    assert_same(result.to_dict()["fit"], expected["fit"])


@pytest.fixture
def open_file(tmp_path):
    """An open measurement of 0.05 pF at every voltage of pin_plateau.csv."""
    lines = (FIXTURES / "pin_plateau.csv").read_text().splitlines()
    path = tmp_path / "open.csv"
    path.write_text("V,C\n" + "".join(line.split(",")[0] + ",5e-14\n" for line in lines[1:]))
    return path


def test_an_open_measurement_from_a_file(junction_analyze, open_file):
    path = FIXTURES / "pin_plateau.csv"
    expected, _, _ = cli_json(junction_analyze, path, ["--open", str(open_file)])
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = junction.analyze_file(path, permittivity=11.9, area="0.785mm2",
                                       open_measurement=open_file)
        table = junction.read_table(path)
        points = junction.analyze(table.voltage_V, table.capacitance_F, permittivity=11.9,
                                  area="0.785mm2", open_measurement=str(open_file))
    assert_same(result.to_dict(), expected)
    assert_same(points.to_dict()["fit"], expected["fit"])


@pytest.mark.parametrize(
    "given, error, message",
    [
        (dict(open_measurement="no-such-open.csv"), junction.InputError,
         "open_measurement no-such-open.csv: cannot open"),
        (dict(open_measurement=FIXTURES / "open_missing_voltage.csv"), junction.InputError,
         "open_measurement " + str(FIXTURES / "open_missing_voltage.csv") + ": the open "
         "measurement has no point at -100 V"),
        (dict(open_measurement=3), TypeError, "open_measurement takes the path of a file"),
        (dict(open_measurement="open.csv", open_capacitance="1pF"), TypeError,
         "give the open measurement as open_capacitance"),
        (dict(mobility=float("nan")), ValueError, "mobility takes a positive number"),
        (dict(depletion_ranges=((-5, 5), (-200, -80))), ValueError,
         "depletion_ranges: a range crosses 0 V"),
    ],
)
def test_open_measurement_and_values_refused_by_name(given, error, message):
    with pytest.raises(error) as raised:
        junction.analyze_file(FIXTURES / "pin_plateau.csv", permittivity=11.9, area="0.785mm2",
                              **given)
    assert getattr(raised.value, "message", str(raised.value)).startswith(message), str(
        raised.value)


# Values go to the core as values: a float's nearest double, not a text read back.
def test_numbers_and_ranges_as_values(junction_analyze):
    path = FIXTURES / "pin_plateau.csv"
    expected, _, _ = cli_json(junction_analyze, path, ["--fit-range", "-60:-10.5",
                                                       "--temperature", "293.15"])
    result = junction.analyze_file(path, permittivity=11.9, area_m2=0.785e-6,
                                   fit_range=(-60, -10.5), temperature_K=293.15)
    assert_same(result.to_dict()["fit"], expected["fit"])
    assert json.loads(json.dumps(result.to_dict()["settings"]["fit_range"])) == [-60.0, -10.5]


def straight_lines(tmp_path):
    """Two files of 1/C^2 = 1e24 (intercept - V) at 21 voltages, and an open measurement of
    0.01 pF at each of those voltages."""
    voltages = [-5 + 0.25 * i for i in range(21)]
    paths = []
    for intercept in (0.8, 0.5):
        path = tmp_path / "line_{}.csv".format(intercept)
        path.write_text("V,C\n" + "".join(
            "{!r},{!r}\n".format(v, 1e-12 / (intercept - v) ** 0.5) for v in voltages))
        paths.append(str(path))
    open_path = tmp_path / "open.csv"
    open_path.write_text("V,C\n" + "".join("{!r},1e-14\n".format(v) for v in voltages))
    return paths, open_path


def test_analyze_files_takes_the_open_measurement_as_analyze_file_does(tmp_path):
    paths, open_path = straight_lines(tmp_path)
    lot = junction.analyze_files(paths, permittivity=11.9, area="0.785mm2",
                                 open_measurement=open_path, workers=2)
    assert lot.errors == (None, None)
    for path, result in zip(paths, lot.results):
        alone = junction.analyze_file(path, permittivity=11.9, area="0.785mm2",
                                      open_measurement=open_path)
        assert_same(result.to_dict(), alone.to_dict())


@pytest.mark.parametrize("open_text, message", [
    (None, "open_measurement {}: cannot open"),
    ("V,C\n-5.0,1e-14\n-4.75,1e-14\n-5.0,2e-14\n",
     "{}:4: the open measurement holds two capacitances at -5 V"),
])
def test_analyze_files_raises_a_bad_open_measurement_once(tmp_path, open_text, message):
    paths, _ = straight_lines(tmp_path)
    open_path = tmp_path / "bad_open.csv"
    if open_text is not None:
        open_path.write_text(open_text)
    with pytest.raises(junction.InputError) as raised:
        junction.analyze_files(paths, permittivity=11.9, area="0.785mm2",
                               open_measurement=open_path, workers=2)
    assert str(raised.value).startswith(message.format(open_path)), str(raised.value)


def test_a_groups_open_fault_names_the_open_as_ungrouped(tmp_path):
    # Group 350's capacitances are below the open of 0.1 pF; group 300's are above it.
    rows = ["V,C,T"]
    for i in range(21):
        v = -5 + 0.25 * i
        rows.append("{!r},{!r},300".format(v, 1e-12 / (0.8 - v) ** 0.5))
        rows.append("{!r},{!r},350".format(v, 1e-14 / (0.8 - v) ** 0.5))
    path = tmp_path / "groups.csv"
    path.write_text("\n".join(rows) + "\n")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = junction.analyze_file(path, permittivity=11.9, area="0.785mm2", group_by="T",
                                       open_capacitance="0.1pF")
    assert set(result.errors) == {350}
    message = result.errors[350].message
    assert message.startswith("open_capacitance 1e-13 F: at "), message
    assert any("open_capacitance 1e-13 F: at " in text for text in result.warnings), \
        result.warnings
