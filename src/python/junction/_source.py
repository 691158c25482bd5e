"""The text of a measured table from a path or a file object, as the core reads it: bytes."""

import contextlib
import mmap
import os
import stat

# Mapped and faulted in at once, as junction-analyze maps its input: no copy, no page-by-page
# faults while the reader runs.
_POPULATE = getattr(mmap, "MAP_POPULATE", 0)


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


@contextlib.contextmanager
def opened(source):
    """Yields (text, file): the table's bytes as a buffer and the name of the file, as the
    caller gave it, for messages (None for a file object without a name)."""
    if isinstance(source, (bytes, bytearray, memoryview)):
        raise TypeError(
            "source is a path (str or os.PathLike) or a file object, not {}; the content of "
            "a table goes in as io.BytesIO(content) or io.StringIO(text)".format(
                _type_name(source)
            )
        )
    if isinstance(source, (str, os.PathLike)):
        path = os.fspath(source)
        file = os.fsdecode(path)
        with open(path, "rb") as stream:
            info = os.fstat(stream.fileno())
            if not (stat.S_ISREG(info.st_mode) and info.st_size > 0):
                # A pipe, a device, an empty file: read to its end.
                yield stream.read(), file
                return
            mapping = mmap.mmap(
                stream.fileno(), 0, flags=mmap.MAP_PRIVATE | _POPULATE, prot=mmap.PROT_READ
            )
            try:
                yield mapping, file
            finally:
                mapping.close()
        return
    read = getattr(source, "read", None)
    if not callable(read):
        raise TypeError(
            "source is a path (str or os.PathLike) or a file object, not " + _type_name(source)
        )
    content = read()
    if isinstance(content, str):
        content = _text_bytes(content)
    elif isinstance(content, bytearray):
        content = bytes(content)
    elif not isinstance(content, bytes):
        raise TypeError(
            "the file object's read() gave {}, not str or bytes".format(_type_name(content))
        )
    name = getattr(source, "name", None)
    yield content, name if isinstance(name, str) else None
