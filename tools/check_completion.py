#!/usr/bin/env python3
"""The shell completion of a program offers the options its --help lists, no other, and for an
option whose help names its values (--device schottky|pn, "holes (default) or electrons") those
values; an option that takes a value completes no option after it.

usage: check_completion.py PROGRAM COMPLETION_FILE"""

import re
import subprocess
import sys


def help_options(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    options = {}
    for line in text.splitlines():
        found = re.match(r"^ {2}(--[a-z][a-z-]*)(?: ([^ ]+))?(?: {2,}(.*))?$", line)
        if found:
            name, argument, words = found.groups()
            options[name] = (argument, words or "")
    return options


def completion_cases(text):
    """Each option's case branch in the completion: the words it completes, or None."""
    cases = {}
    for branch in re.finditer(r"^ +((?:--[a-z-]+(?: \| \\?\n? *)?)+)\)\n(.*?);;", text, re.M | re.S):
        names = re.findall(r"--[a-z][a-z-]*", branch.group(1))
        words = re.search(r"compgen -W '([^']*)'", branch.group(2))
        for name in names:
            cases[name] = words.group(1).split() if words else None
    return cases


def main(program, completion_path):
    options = help_options(program)
    text = open(completion_path, encoding="utf-8").read()
    # The options offered where a word starts with "-": the word list of options.
    offered = set()
    for words in re.findall(r"compgen -W '([^']*)'", text):
        if words.split() and words.split()[0].startswith("--"):
            offered |= set(words.split())
    cases = completion_cases(text)
    problems = []
    for name in sorted(set(options) - offered):
        problems.append("{} is in --help but not in the completion".format(name))
    for name in sorted(offered - set(options)):
        problems.append("{} is in the completion but not in --help".format(name))
    for name, (argument, _) in options.items():
        if argument and name not in cases:
            problems.append("{} takes {} but the completion goes on with options after it"
                            .format(name, argument))
        if argument and "|" in argument:
            wanted = set(argument.split("|"))
            if set(cases.get(name) or ()) != wanted:
                problems.append("{} completes to {} instead of {}".format(
                    name, sorted(cases.get(name) or ()), sorted(wanted)))
    for problem in problems:
        print("{}: {}".format(completion_path, problem), file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
