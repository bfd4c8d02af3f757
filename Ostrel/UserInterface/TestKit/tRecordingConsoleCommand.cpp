/*
 * Records each run's arguments as UTF-8 strings in fRuns, in call order, and always answers with
 * the reply fixed at construction.
 */
#include "UserInterface/TestKit/tRecordingConsoleCommand.h"

tRecordingConsoleCommand::tRecordingConsoleCommand(const tString& name, const tString& reply)
    : tConsoleCommand(name, tString()), fReply(reply)
{
}

tString tRecordingConsoleCommand::mExecute(const std::vector<tString>& arguments)
{
    std::vector<std::string> run;
    for (const tString& argument : arguments)
        run.emplace_back(reinterpret_cast<const char*>(argument.mUTF8Str()));
    fRuns.push_back(run);
    return fReply;
}
