"""The core's messages in a Python user's words: where junction-analyze's messages name a
command-line option ("choose --fit-range", "--where Freq=VALUE"), a message from Python names
the keyword argument instead ("choose fit_range=(vmin, vmax)", 'where={"Freq": value}').

The core writes one message for every front end; this module only changes how an option is
named, never what the message says.
"""

import re

from . import _options

# Each command-line option and the keyword that gives it in Python, from the table of options.
KEYWORDS = _options.KEYWORDS

# A column as the command line writes it: in double quotes ("" for a quote), or bare.
_QUOTED = r'"(?:[^"]|"")*"'


def literal(value):
    """A value as Python source shows it, a str in double quotes."""
    if isinstance(value, str):
        return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
    if isinstance(value, (tuple, list)):
        inner = ", ".join(literal(item) for item in value)
        return "(" + inner + ("," if len(value) == 1 else "") + ")"
    if isinstance(value, dict):
        return "{" + ", ".join(
            "{}: {}".format(literal(k), literal(v)) for k, v in value.items()) + "}"
    return repr(value)


def _column(word):
    """A column of the command line's text as Python gives it: a number as an int, a name as
    a str."""
    word = word.strip()
    if len(word) >= 2 and word[0] == '"' and word[-1] == '"':
        return word[1:-1].replace('""', '"')
    return int(word) if word.isdigit() else word


def _column_literal(match):
    return literal(_column(match.group("column")))


def _where_value(given, match):
    """The value the caller's where gave the column of the message."""
    where = given.get("where") or {}
    column = _column(match.group("column"))
    for key, value in where.items():
        if key == column or (isinstance(key, int) and str(key) == str(column)):
            return literal(value)
    return "..."


def _given(given, keyword, fallback):
    value = given.get(keyword)
    return fallback if value is None else literal(value)


# Messages that quote an option with its value, each rewritten as a call's keyword: (pattern,
# replacement). The value comes from what the caller gave, where the message repeats it.
def _rules(given):
    return [
        # Values the command line refuses.
        (r"^--fit-range takes VMIN:VMAX in volts with VMIN below VMAX, as in -3:-1$",
         lambda m: "fit_range takes (vmin, vmax) in volts with vmin below vmax, as in (-3, -1)"),
        (r"^--columns takes the voltage column, then the capacitance column: numbers \(1,2\) "
         r"or names \(Vanode,Cp\); for one group per column of a wide table, several \(1,2-8\) "
         r"or all the others \(V,\*\)$",
         lambda m: 'columns takes the voltage column, then the capacitance column: numbers '
                   '(1, 2) or names ("Vanode", "Cp"); for one group per column of a wide table, '
                   'several (1, 2, 3) or all the others ("V", ...)'),
        (r"^--columns names ", lambda m: "columns names "),
        (r"^--group-by and several capacitance columns in --columns both make the groups: give "
         r"one of them$",
         lambda m: "group_by and several capacitance columns in columns both make the groups: "
                   "give one of them"),
        (r"^--where takes COLUMN=VALUE, the column by number or header name, as in Freq=1e3$",
         lambda m: 'where takes {column: value}, the column by number or header name, as in '
                   '{"Freq": 1e3}'),
        (r"^--columns: a quoted name ends at its closing quote and then at a comma, as in "
         r'V,"Cp \[F, 1kHz\]"$',
         lambda m: 'columns takes a tuple of two columns, as in ("V", "Cp [F, 1kHz]")'),
        # The analysis's advice.
        (r"choose --fit-range$", lambda m: "choose fit_range=(vmin, vmax)"),
        (r"\(--capacitance-unit (?P<unit>\w+)\)",
         lambda m: "(capacitance_unit={})".format(literal(m.group("unit")))),
        # The reader's faults and advice, naming a column.
        (r"^--columns (?:{q}|[^\"]*?),(?:{q}|[^\"]*?): ".format(q=_QUOTED),
         lambda m: "columns={}: ".format(_given(given, "columns", "..."))),
        # A wide table's column.
        (r"^--columns (?P<column>{q}|[^,]*?): ".format(q=_QUOTED),
         lambda m: "columns={}: column {}: ".format(_given(given, "columns", "..."),
                                                   _column_literal(m))),
        (r"^--where (?P<column>{q}|.*?): ".format(q=_QUOTED),
         lambda m: "where={{{}: {}}}: ".format(_column_literal(m), _where_value(given, m))),
        (r"^--group-by (?P<column>{q}|.*?): ".format(q=_QUOTED),
         lambda m: "group_by={}: ".format(_column_literal(m))),
        (r"^--block (?P<block>\d+): ", lambda m: "block={}: ".format(m.group("block"))),
        (r"^no row matches --where .*?(?=; |$)",
         lambda m: "no row matches where={}".format(_given(given, "where", "..."))),
        (r"choose one with --where (?P<column>{q}|.+?)=VALUE or analyse each with --group-by "
         r"(?:{q}|.+)$".format(q=_QUOTED),
         lambda m: "choose one with where={{{c}: value}} or analyse each with group_by={c}".format(
             c=_column_literal(m))),
        (r"choose one with --block N$", lambda m: "choose one with block=n"),
    ]


_ANY_OPTION = re.compile(r"--[a-z][a-z-]*")


def _keyword(match, given):
    option = match.group(0)
    keyword = KEYWORDS.get(option)
    # The open measurement given as a file is named by the keyword that gave it.
    if option == "--open" and given.get("open_measurement") is not None:
        keyword = "open_measurement"
    if keyword is None:
        return option
    # The open is always named with its value ("--open 1e-10 F: ..."), wherever a grouped
    # message puts it: never advice to give it.
    if option == "--open":
        return keyword
    # An option at the head of its message names what it is about ("area: no unit"); anywhere
    # else it is advice to give it ("check capacitance_unit= and area=").
    if match.start() == 0 and match.string[match.end():match.end() + 1] in (":", " "):
        return keyword
    return keyword + "="


def python_words(text, given=None):
    """The message with each command-line option named as its keyword argument; given holds
    the keyword arguments of the call, to repeat them as the caller wrote them."""
    if "--" not in text:
        return text
    for pattern, replacement in _rules(given or {}):
        text = re.sub(pattern, replacement, text)
    return _ANY_OPTION.sub(lambda match: _keyword(match, given or {}), text)
