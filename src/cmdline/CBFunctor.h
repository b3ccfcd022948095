// Callback functors: a plain function, or a member function with its bound object.
#pragma once

#include <cstddef>
#include <cstring>

// Callback functors: a plain function, or a member function with its bound object, kept by value in
// registries and handler tables.

namespace cbfunctor_detail {
class Probe;
typedef void (Probe::*ProbeMember)();
} // namespace cbfunctor_detail

class CBFunctorBase {
public:
    typedef void (*PlainFunction)();
    // Eight bytes hold a member-function pointer on the 32-bit target; wider platforms get the room.
    enum : size_t {
        MEM_FUNC_SIZE = sizeof(cbfunctor_detail::ProbeMember) > 8 ? sizeof(cbfunctor_detail::ProbeMember) : 8
    };

    CBFunctorBase() : callee(nullptr) { memset(store, 0, sizeof store); }
    CBFunctorBase(const void* c, PlainFunction f, const void* memFuncBytes, size_t memFuncSize)
        : callee(const_cast<void*>(c)) {
        memset(store, 0, sizeof store);
        if (callee) {
            memcpy(store, memFuncBytes, memFuncSize < sizeof store ? memFuncSize : sizeof store);
        } else {
            memcpy(store, &f, sizeof f);
        }
    }

    void* getCallee() const { return callee; }
    const unsigned char* getMemFunc() const { return store; }
    PlainFunction getFunction() const {
        PlainFunction f;
        memcpy(&f, store, sizeof f);
        return f;
    }

private:
    void* callee;
    unsigned char store[MEM_FUNC_SIZE];
};

bool operator==(const CBFunctorBase& a, const CBFunctorBase& b);
bool operator!=(const CBFunctorBase& a, const CBFunctorBase& b);
bool operator<(const CBFunctorBase& a, const CBFunctorBase& b);

template <class P1, class RT> class CBFunctor1wRet : public CBFunctorBase {
public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1);

    CBFunctor1wRet() : thunk(nullptr) {}
    RT operator()(P1 p1) const { return thunk(*this, p1); }

protected:
    CBFunctor1wRet(Thunk t, const void* c, PlainFunction f, const void* mf, size_t mfSize)
        : CBFunctorBase(c, f, mf, mfSize), thunk(t) {}

private:
    Thunk thunk;
};

template <class P1, class P2, class RT> class CBFunctor2wRet : public CBFunctorBase {
public:
    typedef RT (*Thunk)(const CBFunctorBase&, P1, P2);

    CBFunctor2wRet() : thunk(nullptr) {}
    RT operator()(P1 p1, P2 p2) const { return thunk(*this, p1, p2); }

protected:
    CBFunctor2wRet(Thunk t, const void* c, PlainFunction f, const void* mf, size_t mfSize)
        : CBFunctorBase(c, f, mf, mfSize), thunk(t) {}

private:
    Thunk thunk;
};

template <class P1, class RT, class Func> class CBFunctionTranslator1wRet : public CBFunctor1wRet<P1, RT> {
public:
    explicit CBFunctionTranslator1wRet(Func f)
        : CBFunctor1wRet<P1, RT>(thunk, nullptr, reinterpret_cast<CBFunctorBase::PlainFunction>(f), nullptr,
                                 0) {}
    static RT thunk(const CBFunctorBase& ftor, P1 p1) {
        return (reinterpret_cast<Func>(ftor.getFunction()))(p1);
    }
};

template <class P1, class P2, class RT, class Func>
class CBFunctionTranslator2wRet : public CBFunctor2wRet<P1, P2, RT> {
public:
    explicit CBFunctionTranslator2wRet(Func f)
        : CBFunctor2wRet<P1, P2, RT>(thunk, nullptr, reinterpret_cast<CBFunctorBase::PlainFunction>(f),
                                     nullptr, 0) {}
    static RT thunk(const CBFunctorBase& ftor, P1 p1, P2 p2) {
        return (reinterpret_cast<Func>(ftor.getFunction()))(p1, p2);
    }
};

template <class P1, class RT, class Callee, class MemFunc>
class CBMemberTranslator1wRet : public CBFunctor1wRet<P1, RT> {
public:
    static_assert(sizeof(MemFunc) <= CBFunctorBase::MEM_FUNC_SIZE, "member pointer too wide");
    CBMemberTranslator1wRet(Callee& c, const MemFunc& m)
        : CBFunctor1wRet<P1, RT>(thunk, &c, nullptr, &m, sizeof(MemFunc)) {}
    static RT thunk(const CBFunctorBase& ftor, P1 p1) {
        Callee* callee = static_cast<Callee*>(ftor.getCallee());
        MemFunc m;
        memcpy(&m, ftor.getMemFunc(), sizeof m);
        return (callee->*m)(p1);
    }
};

template <class P1, class P2, class RT, class Callee, class MemFunc>
class CBMemberTranslator2wRet : public CBFunctor2wRet<P1, P2, RT> {
public:
    static_assert(sizeof(MemFunc) <= CBFunctorBase::MEM_FUNC_SIZE, "member pointer too wide");
    CBMemberTranslator2wRet(Callee& c, const MemFunc& m)
        : CBFunctor2wRet<P1, P2, RT>(thunk, &c, nullptr, &m, sizeof(MemFunc)) {}
    static RT thunk(const CBFunctorBase& ftor, P1 p1, P2 p2) {
        Callee* callee = static_cast<Callee*>(ftor.getCallee());
        MemFunc m;
        memcpy(&m, ftor.getMemFunc(), sizeof m);
        return (callee->*m)(p1, p2);
    }
};

// makeFunctor: the first argument only selects the functor type.
template <class P1, class RT, class TRT, class TP>
inline CBFunctionTranslator1wRet<P1, RT, TRT (*)(TP)> makeFunctor(CBFunctor1wRet<P1, RT>*, TRT (*f)(TP)) {
    return CBFunctionTranslator1wRet<P1, RT, TRT (*)(TP)>(f);
}

template <class P1, class P2, class RT, class TRT, class TP1, class TP2>
inline CBFunctionTranslator2wRet<P1, P2, RT, TRT (*)(TP1, TP2)> makeFunctor(CBFunctor2wRet<P1, P2, RT>*,
                                                                            TRT (*f)(TP1, TP2)) {
    return CBFunctionTranslator2wRet<P1, P2, RT, TRT (*)(TP1, TP2)>(f);
}

template <class P1, class RT, class Callee, class TRT, class CallType, class TP>
inline CBMemberTranslator1wRet<P1, RT, Callee, TRT (CallType::*)(TP)>
makeFunctor(CBFunctor1wRet<P1, RT>*, Callee& c, TRT (CallType::*const& f)(TP)) {
    typedef TRT (CallType::*MemFunc)(TP);
    return CBMemberTranslator1wRet<P1, RT, Callee, MemFunc>(c, f);
}

template <class P1, class P2, class RT, class Callee, class TRT, class CallType, class TP1, class TP2>
inline CBMemberTranslator2wRet<P1, P2, RT, Callee, TRT (CallType::*)(TP1, TP2)>
makeFunctor(CBFunctor2wRet<P1, P2, RT>*, Callee& c, TRT (CallType::*const& f)(TP1, TP2)) {
    typedef TRT (CallType::*MemFunc)(TP1, TP2);
    return CBMemberTranslator2wRet<P1, P2, RT, Callee, MemFunc>(c, f);
}
