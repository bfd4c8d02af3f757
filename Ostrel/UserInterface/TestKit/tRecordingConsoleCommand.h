#pragma once

#include "Console/tConsoleCommand.h"

#include <string>
#include <vector>

// A console command that notes the arguments of every run and answers a
// fixed reply.
class tRecordingConsoleCommand : public tConsoleCommand
{
public:
    tRecordingConsoleCommand(const tString& name, const tString& reply);

    tString mExecute(const std::vector<tString>& arguments) override;

    // One entry a run, its arguments as UTF-8.
    std::vector<std::vector<std::string>> fRuns;
    tString fReply;
};
