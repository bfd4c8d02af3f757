/*
 * Saves each variable's earlier value before mSet or mUnset changes it, and on destruction
 * restores the saved values in reverse order, so a name changed twice ends with the value it had
 * before the first change. Copying is deleted so the changes are restored only once.
 */
#pragma once

// Environment variables set or removed for one test and put back as they were
// when the object goes.

#include <cstdlib>
#include <string>
#include <vector>

class tScopedEnvironment
{
public:
    tScopedEnvironment() = default;
    ~tScopedEnvironment()
    {
        for (auto it = fSaved.rbegin(); it != fSaved.rend(); ++it)
        {
            if (it->fWasSet)
                ::setenv(it->fName.c_str(), it->fValue.c_str(), 1);
            else
                ::unsetenv(it->fName.c_str());
        }
    }

    tScopedEnvironment(const tScopedEnvironment&) = delete;
    tScopedEnvironment& operator=(const tScopedEnvironment&) = delete;

    void mSet(const char* name, const std::string& value)
    {
        mSave(name);
        ::setenv(name, value.c_str(), 1);
    }
    void mUnset(const char* name)
    {
        mSave(name);
        ::unsetenv(name);
    }

private:
    struct tSaved
    {
        std::string fName;
        std::string fValue;
        bool fWasSet;
    };

    void mSave(const char* name)
    {
        const char* value = std::getenv(name);
        // A variable that was unset is saved with an empty value and fWasSet false, so restoring
        // removes it rather than setting it to an empty string.
        fSaved.push_back({name, value != nullptr ? value : "", value != nullptr});
    }

    std::vector<tSaved> fSaved;
};
