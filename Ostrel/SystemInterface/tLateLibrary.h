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
