// Handing out a member that may not be set.
#pragma once

// *out = value when it is set; -1 (out untouched) when it is null.
template <typename T> int handOut(T* value, T** out) {
    if (value == nullptr) {
        return -1;
    }
    *out = value;
    return 0;
}
