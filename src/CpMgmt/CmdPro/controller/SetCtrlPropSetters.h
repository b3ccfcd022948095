// How the property handlers hand a number to a facade setter: by value or through a pointer, cut to the
// setter's width.
#pragma once

#include "raid/Adapter.h"

template <class V> int callSetter(Adapter* adapter, int (Adapter::*setter)(const V*), u32 value) {
    V cut = static_cast<V>(value);
    return (adapter->*setter)(&cut);
}

template <class V> int callSetter(Adapter* adapter, int (Adapter::*setter)(V), u32 value) {
    return (adapter->*setter)(static_cast<V>(value));
}

typedef int (*PropertySetterCall)(Adapter* adapter, u32 value);

// A row's call of its facade setter.
#define PROPERTY_SETTER(setter)                                                                              \
    [](Adapter* adapter, u32 value) { return callSetter(adapter, &Adapter::setter, value); }
