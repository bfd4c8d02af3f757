/*
 * Holds a console command's name, documentation and parameter list, and writes its help as lines
 * separated by <br>.
 */
#include "Console/tConsoleCommand.h"

tConsoleCommand::tParameter::tParameter(const tString& name, const tString& documentation)
    : fName(name), fDocumentation(documentation)
{
}

tConsoleCommand::tConsoleCommand(const tString& name, const tString& documentation)
    : fName(name), fDocumentation(documentation)
{
}

tConsoleCommand::tConsoleCommand(const tString& name, const std::vector<tParameter>& parameters,
                                 const tString& documentation)
    : fName(name), fDocumentation(documentation), fParameters(parameters)
{
}

tConsoleCommand::tConsoleCommand(const tString& name, const tParameter* parameters, long count,
                                 const tString& documentation)
    : fName(name), fDocumentation(documentation)
{
    // A null array, or a count of zero or less, leaves the parameter list empty.
    if (parameters != nullptr && count > 0)
        fParameters.assign(parameters, parameters + count);
}

tConsoleCommand::~tConsoleCommand() = default;

void tConsoleCommand::mAddParam(const tString& name, const tString& documentation)
{
    fParameters.emplace_back(name, documentation);
}

// Appends to out. Example: a command "zoom" with documentation "Scales" and a parameter "level"
// documented "Factor" gives "zoom [level]<br>Scales<br>* level - Factor<br>". Without parameters,
// the first line reads "zoom (void)".
void tConsoleCommand::mPrintDocumentation(tString& out) const
{
    out.mAppendString(fName, -1);
    if (fParameters.empty())
        out.mAppendString(" (void)", -1);
    for (const tParameter& parameter : fParameters)
    {
        out.mAppendString(" [", -1);
        out.mAppendString(parameter.mGetName(), -1);
        out.mAppendString("]", -1);
    }
    out.mAppendString("<br>", -1);
    out.mAppendString(fDocumentation, -1);
    out.mAppendString("<br>", -1);
    for (const tParameter& parameter : fParameters)
    {
        out.mAppendString("* ", -1);
        out.mAppendString(parameter.mGetName(), -1);
        out.mAppendString(" - ", -1);
        out.mAppendString(parameter.mGetDocumentation(), -1);
        out.mAppendString("<br>", -1);
    }
}
