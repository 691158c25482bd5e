"""Results that hold their own data and cannot be changed: attributes fixed at creation,
containers frozen (dicts read-only, lists as tuples, arrays read-only), equality by value and
pickling by value."""

import collections.abc

import numpy as np


class FrozenDict(collections.abc.Mapping):
    """A read-only dict: equal to any mapping of the same items, picklable."""

    __slots__ = ("_items",)

    def __init__(self, items=()):
        object.__setattr__(self, "_items", dict(items))

    def __getitem__(self, key):
        return self._items[key]

    def __iter__(self):
        return iter(self._items)

    def __len__(self):
        return len(self._items)

    def __setattr__(self, name, value):
        raise AttributeError("a result's dict cannot be changed")

    def __reduce__(self):
        return (FrozenDict, (self._items,))

    def __repr__(self):
        return repr(self._items)


def freeze(value):
    """dicts as FrozenDict and lists as tuples, all the way down."""
    if isinstance(value, dict):
        return FrozenDict((key, freeze(item)) for key, item in value.items())
    if isinstance(value, list):
        return tuple(freeze(item) for item in value)
    return value


def thaw(value):
    """The plain dicts and lists of a frozen value, new ones the caller may change."""
    if isinstance(value, collections.abc.Mapping):
        return {key: thaw(item) for key, item in value.items()}
    if isinstance(value, tuple):
        return [thaw(item) for item in value]
    return value


def read_only(array):
    """The array itself, made read-only (a copy that pickling made comes back writable)."""
    if array is not None and array.flags.writeable:
        array.flags.writeable = False
    return array


def _same(a, b):
    if isinstance(a, np.ndarray) or isinstance(b, np.ndarray):
        return (isinstance(a, np.ndarray) and isinstance(b, np.ndarray) and a.dtype == b.dtype
                and a.shape == b.shape
                and bool(np.array_equal(a, b, equal_nan=a.dtype.kind == "f")))
    return a == b


class Frozen:
    """Attributes given once, at creation: assigning or deleting one raises AttributeError.
    Instances are equal when they are of one class and their attributes are equal (arrays by
    dtype, shape and values, NaN equal to NaN); they pickle by value."""

    __slots__ = ()

    def _set(self, **values):
        for name, value in values.items():
            object.__setattr__(self, name, value)

    def __setattr__(self, name, value):
        raise AttributeError("{}.{} cannot be changed: results are read-only".format(
            type(self).__name__, name))

    def __delattr__(self, name):
        raise AttributeError("{}.{} cannot be deleted: results are read-only".format(
            type(self).__name__, name))

    def _state(self):
        return {name: getattr(self, name) for name in self._fields()}

    @classmethod
    def _fields(cls):
        return [name for klass in reversed(cls.__mro__)
                for name in getattr(klass, "__slots__", ())]

    def __eq__(self, other):
        if type(self) is not type(other):
            return NotImplemented
        mine, theirs = self._state(), other._state()
        return all(_same(mine[name], theirs[name]) for name in mine)

    def __ne__(self, other):
        equal = self.__eq__(other)
        return equal if equal is NotImplemented else not equal

    __hash__ = None

    def __reduce__(self):
        return (_restore, (type(self), self._state()))


def _restore(cls, state):
    instance = cls.__new__(cls)
    for name, value in state.items():
        if isinstance(value, np.ndarray):
            value = read_only(value)
        object.__setattr__(instance, name, value)
    return instance
