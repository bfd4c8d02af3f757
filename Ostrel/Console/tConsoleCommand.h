#pragma once

#include "StringsAndText/tString.h"

#include <vector>

// One named command of the console. Each concrete command gives the body; the
// name, the documentation and the parameters document it for a help text.
class tConsoleCommand
{
public:
    class tParameter
    {
    public:
        tParameter(const tString& name, const tString& documentation);

        const tString& mGetName() const { return fName; }
        const tString& mGetDocumentation() const { return fDocumentation; }

    private:
        tString fName;
        tString fDocumentation;
    };

    tConsoleCommand(const tString& name, const tString& documentation);
    tConsoleCommand(const tString& name, const std::vector<tParameter>& parameters,
                    const tString& documentation);
    // A null array adds no parameters.
    tConsoleCommand(const tString& name, const tParameter* parameters, long count,
                    const tString& documentation);
    virtual ~tConsoleCommand();

    tConsoleCommand(const tConsoleCommand&) = delete;
    tConsoleCommand& operator=(const tConsoleCommand&) = delete;

    void mAddParam(const tString& name, const tString& documentation);

    const tString& mGetName() const { return fName; }
    const tString& mGetDocumentation() const { return fDocumentation; }

    // The command body; the result is the text the console shows.
    virtual tString mExecute(const std::vector<tString>& arguments) = 0;

    // Appends the help text: the name with its parameters, the documentation,
    // then one line per parameter, lines ended by "<br>".
    void mPrintDocumentation(tString& out) const;

private:
    tString fName;
    tString fDocumentation;
    std::vector<tParameter> fParameters;
};
