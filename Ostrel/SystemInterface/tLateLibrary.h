#pragma once

#include <string>

// A shared library opened when first asked for instead of at the program's
// start, for libraries that most runs never call (each one linked in costs
// every start its loading and its symbols). Opened once and kept until the
// process ends.
class tLateLibrary
{
public:
    explicit tLateLibrary(const char* soname);
    tLateLibrary(const tLateLibrary&) = delete;
    tLateLibrary& operator=(const tLateLibrary&) = delete;

    bool mIsOpen() const { return fHandle != nullptr; }
    // Why the library could not be opened; empty when it was.
    const char* mGetError() const { return fError.c_str(); }

    // The function of the name in the library or in what it needs; false,
    // leaving it null, when there is none.
    template <class tFunction>
    bool mFind(const char* name, tFunction*& function) const
    {
        function = reinterpret_cast<tFunction*>(mFindSymbol(name));
        return function != nullptr;
    }

private:
    void* mFindSymbol(const char* name) const;

    void* fHandle = nullptr;
    std::string fError;
};

// A table of a late library's functions. With list an X-macro of call(name)
// entries naming functions whose declarations are in scope,
// OSTREL_LATE_CALLS(tCalls, "libname.so.N", list) makes the struct tCalls: a
// pointer of each function's own type, named as the function; fReady, true
// when the library opened and every function was found; fLibrary; and
// tCalls::mGet(), the one table, made at its first call.
// clang-format off
#define OSTREL_LATE_CALL_MEMBER(name) decltype(&::name) name = nullptr;
#define OSTREL_LATE_CALL_FIND(name) fReady = fLibrary->mFind(#name, name) && fReady;
#define OSTREL_LATE_CALLS(tCalls, soname, list)                                                    \
    struct tCalls                                                                                  \
    {                                                                                              \
        list(OSTREL_LATE_CALL_MEMBER)                                                              \
        const tLateLibrary* fLibrary = nullptr;                                                    \
        bool fReady = false;                                                                       \
        tCalls()                                                                                   \
        {                                                                                          \
            static const tLateLibrary library(soname);                                             \
            fLibrary = &library;                                                                   \
            fReady = library.mIsOpen();                                                            \
            list(OSTREL_LATE_CALL_FIND)                                                            \
        }                                                                                          \
        static const tCalls& mGet()                                                                \
        {                                                                                          \
            static const tCalls calls;                                                             \
            return calls;                                                                          \
        }                                                                                          \
    }
// clang-format on
