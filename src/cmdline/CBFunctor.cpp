// Comparison and ordering of callback functors.
#include "cmdline/CBFunctor.h"

#include <cstdint>

namespace {
uintptr_t functionBits(const CBFunctorBase& f) {
    return reinterpret_cast<uintptr_t>(f.getFunction());
}
} // namespace

bool operator==(const CBFunctorBase& a, const CBFunctorBase& b) {
    if (!a.getCallee()) {
        return !b.getCallee() && a.getFunction() == b.getFunction();
    }
    return a.getCallee() == b.getCallee() &&
           memcmp(a.getMemFunc(), b.getMemFunc(), CBFunctorBase::MEM_FUNC_SIZE) == 0;
}

bool operator!=(const CBFunctorBase& a, const CBFunctorBase& b) {
    return !(a == b);
}

bool operator<(const CBFunctorBase& a, const CBFunctorBase& b) {
    if (!a.getCallee()) {
        if (b.getCallee())
            return true;
        return functionBits(a) < functionBits(b);
    }
    if (!b.getCallee())
        return false;
    if (a.getCallee() == b.getCallee()) {
        return memcmp(a.getMemFunc(), b.getMemFunc(), CBFunctorBase::MEM_FUNC_SIZE) < 0;
    }
    return reinterpret_cast<uintptr_t>(a.getCallee()) < reinterpret_cast<uintptr_t>(b.getCallee());
}
