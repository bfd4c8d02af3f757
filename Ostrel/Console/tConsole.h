#pragma once

#include "Console/tConsoleCommand.h"
#include "StringsAndText/tString.h"

#include <map>
#include <vector>

// A small command interpreter: runs one line at a time, a command name and its
// arguments separated by single spaces, and answers the command's text. The
// console owns its commands.
class tConsole
{
public:
    tConsole();
    virtual ~tConsole();

    tConsole(const tConsole&) = delete;
    tConsole& operator=(const tConsole&) = delete;

    // Takes the command over. False for null or a name already registered; the
    // caller then keeps the command.
    bool mAddCommand(tConsoleCommand* command);
    tConsoleCommand* mFindCommand(const tString& name) const;
    const std::map<tString, tConsoleCommand*>& mGetCommands() const { return fCommands; }

    // The name is the text before the first space; the rest splits at each
    // space into arguments, and an empty piece (two spaces in a row) ends them.
    // False when the name is empty.
    static bool mLineToCommand(const tString& line, tString& name, std::vector<tString>& arguments);
    tString mRunCommand(const tString& name, const std::vector<tString>& arguments);
    tString mRun(const tString& line);

private:
    std::map<tString, tConsoleCommand*> fCommands;
};
