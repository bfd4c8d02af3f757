/*
 * Keeps commands in a map keyed by name, splits a line into a name and arguments, and runs the
 * named command, answering its text or an error message. Registered commands are deleted when the
 * console is destroyed.
 */
#include "Console/tConsole.h"

#include "BasicEngine/qdelete.h"

tConsole::tConsole() = default;

tConsole::~tConsole()
{
    for (auto& entry : fCommands)
        qdelete(entry.second);
}

bool tConsole::mAddCommand(tConsoleCommand* command)
{
    if (command == nullptr)
        return false;
    // For a duplicate name, emplace leaves the map unchanged and returns false.
    return fCommands.emplace(command->mGetName(), command).second;
}

tConsoleCommand* tConsole::mFindCommand(const tString& name) const
{
    const auto found = fCommands.find(name);
    return found != fCommands.end() ? found->second : nullptr;
}

// For example, "add 1 2" gives the name "add" and the arguments "1" and "2". "go  a" gives "go"
// and no arguments, because the piece after the first space is empty. A trailing space adds
// nothing.
bool tConsole::mLineToCommand(const tString& line, tString& name, std::vector<tString>& arguments)
{
    arguments.clear();
    const unsigned long length = line.mStrLen();
    unsigned long end = 0;
    while (end < length && line.mGetCharAt(end) != ' ')
        ++end;
    name = tString(line, 0, end);
    // A line that starts with a space has an empty name and is rejected, but name has already been
    // set to the empty string.
    if (end == 0)
        return false;

    unsigned long start = end + 1;
    while (start < length)
    {
        end = start;
        while (end < length && line.mGetCharAt(end) != ' ')
            ++end;
        if (end == start)
            break;
        arguments.emplace_back(line, start, end - start);
        start = end + 1;
    }
    return true;
}

tString tConsole::mRunCommand(const tString& name, const std::vector<tString>& arguments)
{
    if (tConsoleCommand* command = mFindCommand(name))
        return command->mExecute(arguments);
    return name + ": command not found";
}

tString tConsole::mRun(const tString& line)
{
    if (line.mStrLen() == 0)
        return tString();
    tString name;
    std::vector<tString> arguments;
    if (!mLineToCommand(line, name, arguments))
        return tString("Could not parse line", kStringEncodingChar);
    return mRunCommand(name, arguments);
}
