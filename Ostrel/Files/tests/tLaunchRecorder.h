#pragma once

// Points gLaunchURL at a script of a temporary folder that records what it is
// handed (its argument count, then each argument, a line each), for as long as
// the recorder lives; the opener the launcher had is put back afterwards.

#include "Files/tIOUtils.h"
#include "tFilesTestSupport.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>

class tLaunchRecorder
{
public:
    tLaunchRecorder()
        : fRecord(fFolder.mPathOf("args.txt")), fScript(fFolder.mPathOf("opener.sh")),
          fSaved(gLaunchURLProgram)
    {
        fFolder.mWriteFile("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + fRecord +
                                            ".part' && mv '" + fRecord + ".part' '" + fRecord +
                                            "'\n");
        ::chmod(fScript.c_str(), 0755);
        gLaunchURLProgram = fScript.c_str();
    }
    ~tLaunchRecorder() { gLaunchURLProgram = fSaved; }

    tLaunchRecorder(const tLaunchRecorder&) = delete;
    tLaunchRecorder& operator=(const tLaunchRecorder&) = delete;

    // What the opener was handed, once it has run (empty when it never does).
    std::string mHandedOver()
    {
        for (int i = 0; i < 500 && !std::filesystem::exists(fRecord); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const tStreamBytes bytes = tTestTempFolder::mReadPath(fRecord);
        std::filesystem::remove(fRecord);
        return std::string(bytes.begin(), bytes.end());
    }
    // Whether the opener has left a record yet.
    bool mHasRecord() const { return std::filesystem::exists(fRecord); }

    tTestTempFolder& mFolder() { return fFolder; }
    const std::string& mRecordPath() const { return fRecord; }

private:
    tTestTempFolder fFolder;
    std::string fRecord;
    std::string fScript;
    const char* fSaved;
};
