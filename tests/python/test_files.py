import io
import math
import pickle
import warnings

import numpy as np
import pandas
import pytest

import junction

SAMPLE = ("--permittivity", "11.9", "--area", "0.785mm2")
NUMBERS = ("donor_density_cm3", "donor_density_sigma_cm3", "intercept_V", "built_in_V",
           "gain_layer_V", "gain_layer_sigma_V", "full_depletion_V", "full_depletion_sigma_V",
           "fit_min_V", "fit_max_V")


def straight_table(intercept):
    """1/C^2 = 1e24 (intercept - V) at 21 voltages: a line meeting zero at intercept."""
    rows = ["V,C"]
    for i in range(21):
        v = -5 + 0.25 * i
        rows.append("{!r},{!r}".format(v, 1e-12 / math.sqrt(intercept - v)))
    return "\n".join(rows) + "\n"


@pytest.fixture
def lot(tmp_path):
    """Files in an order that is not their names': two straight lines, one missing, one too
    short to fit, and one with groups where one group has too few rows."""
    files = {}
    for name, text in [("b.csv", straight_table(0.8)), ("a.csv", straight_table(0.5)),
                       ("short.csv", "V,C\n-1,1e-12\n-2,0.8e-12\n")]:
        files[name] = tmp_path / name
        files[name].write_text(text)
    grouped = ["V,C,T"] + [line + ",300" for line in straight_table(0.7).splitlines()[1:]]
    grouped += ["-1,1e-12,350", "-2,0.9e-12,350"]
    files["groups.csv"] = tmp_path / "groups.csv"
    files["groups.csv"].write_text("\n".join(grouped) + "\n")
    return [str(files["b.csv"]), str(tmp_path / "missing.csv"), str(files["short.csv"]),
            str(files["a.csv"])], str(files["groups.csv"])


def test_the_summary_is_junction_analyzes_csv(junction_analyze, lot):
    paths, _ = lot
    printed = junction_analyze(*SAMPLE, "--format", "csv", *paths)
    assert printed.returncode == 1
    expected = pandas.read_csv(io.StringIO(printed.stdout), keep_default_na=False,
                               na_values={name: ["nan"] for name in NUMBERS})
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = junction.analyze_files(paths, permittivity=11.9, area="0.785mm2", workers=2)
    frame = result.to_frame()
    assert list(frame["file"]) == paths == list(expected["file"])
    for name in NUMBERS:
        assert frame[name].dtype == np.float64
        np.testing.assert_array_equal(frame[name].to_numpy(), expected[name].to_numpy(),
                                      err_msg=name)
    for name in ("fit_points", "warnings"):
        assert list(frame[name]) == list(expected[name]), name
    for name in ("fit_range", "straightness"):
        assert list(frame[name]) == list(expected[name]), name
    assert [bool(e) for e in frame["error"]] == [bool(e) for e in expected["error"]]
    assert result.failed == 2
    assert result.results[1] is None and result.results[2] is None
    assert "missing.csv" in result.errors[1] or "No such file" in result.errors[1]
    assert "line 3" in result.errors[2] or ":3:" in result.errors[2]


def test_each_result_is_analyze_files_own(lot):
    paths, grouped = lot
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = junction.analyze_files([paths[0], grouped, paths[3]], permittivity=11.9,
                                        area="0.785mm2", group_by=None)
        alone = [junction.analyze_file(paths[0], permittivity=11.9, area="0.785mm2"),
                 junction.analyze_file(paths[3], permittivity=11.9, area="0.785mm2")]
        by_group = junction.analyze_files([grouped, grouped], permittivity=11.9,
                                          area="0.785mm2", group_by="T")
    assert result.results[0] == alone[0] and result.results[2] == alone[1]
    frame = by_group.to_frame()
    assert list(frame["file"]) == [grouped] * 4
    assert list(frame["group"]) == [300.0, 350.0, 300.0, 350.0]
    assert frame["error"][1] != "" and math.isnan(frame["donor_density_cm3"][1])
    assert by_group.failed == 0
    assert pickle.loads(pickle.dumps(result)) == result
    with pytest.raises(AttributeError):
        result.files = ()


def test_warnings_come_in_the_order_of_the_files(tmp_path):
    # Two points stand out from no straight run: each file warns, in its own name.
    noisy = "V,C\n" + "".join("{},{}\n".format(-v, 1e-12 * (1 + (v % 3) * 0.3))
                              for v in range(12))
    paths = [tmp_path / "first.csv", tmp_path / "second.csv"]
    for path in paths:
        path.write_text(noisy)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = junction.analyze_files(paths, permittivity=11.9, area="0.785mm2")
    files = [w.message.file for w in caught]
    assert files and files == sorted(files, key=lambda f: [str(p) for p in paths].index(f))
    assert all(w.category is junction.AnalysisWarning for w in caught)
    assert result.warnings and all(w.startswith(str(paths[0])) or w.startswith(str(paths[1]))
                                   for w in result.warnings)


@pytest.mark.parametrize("options, error", [
    ({"area": "0.785mm2"}, TypeError),
    ({"permittivity": 11.9, "area": "0.785mm2", "bogus": 1}, TypeError),
    ({"permittivity": 11.9, "area": "0.785mm2", "workers": 0}, ValueError),
    ({"permittivity": -1, "area": "0.785mm2"}, ValueError),
])
def test_wrong_options_are_refused(lot, options, error):
    paths, _ = lot
    with pytest.raises(error):
        junction.analyze_files(paths[:1], **options)
