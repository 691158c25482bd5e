"""A measured table read from a path or a file object by the core's reader."""

import os

from . import _junction


def _type_name(value):
    return type(value).__name__


def name_bytes(name):
    """How the core names the input in its messages and JSON: the path's own bytes."""
    if name is None:
        return b""
    try:
        return os.fsencode(name)
    except UnicodeEncodeError:
        return name.encode("utf-8", "replace")


def _text_bytes(text):
    try:
        return text.encode("utf-8", "surrogateescape")
    except UnicodeEncodeError:
        return text.encode("utf-8", "replace")


def content(source):
    """(path, content, file): the path (bytes) to read, or else the content a file object's
    read() gave (bytes); and the name of the file as the caller gave it, for messages (None for
    a file object without a name)."""
    if isinstance(source, (bytes, bytearray, memoryview)):
        raise TypeError(
            "source is a path (str or os.PathLike) or a file object, not {}; the content of "
            "a table goes in as io.BytesIO(content) or io.StringIO(text)".format(
                _type_name(source)
            )
        )
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        return os.fsencode(path), None, os.fsdecode(path)
    read_method = getattr(source, "read", None)
    if not callable(read_method):
        raise TypeError(
            "source is a path (str or os.PathLike) or a file object, not " + _type_name(source)
        )
    content = read_method()
    if isinstance(content, str):
        content = _text_bytes(content)
    elif isinstance(content, bytearray):
        content = bytes(content)
    elif not isinstance(content, bytes):
        raise TypeError(
            "the file object's read() gave {}, not str or bytes".format(_type_name(content))
        )
    name = getattr(source, "name", None)
    return None, content, name if isinstance(name, str) else None


def read(source, options):
    """(table, file): the table the core read, and the name of the file as the caller gave it,
    for messages (None for a file object without a name).

    A path is read by the core, whole into memory before the table is parsed, as
    junction-analyze reads it: a file cut short or rewritten meanwhile is read as it was at
    some moment, never a crash."""
    path, text, file = content(source)
    if path is not None:
        return _junction.read_file(path, options, file), file
    return _junction.read(text, options, file), file

