#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A stand-in dialog program, "zenity", first on the search path while the
// object lives: run n records its arguments in "args<n>", waits while the
// file "hold<n>" exists, prints the scripted answer n and exits with its
// status (1, as a cancel, when none is scripted). The folder goes, and the
// search path is restored, with the object.
class tStandInDialogProgram
{
public:
    tStandInDialogProgram()
    {
        char pattern[] = "/tmp/ostrel-dialogs-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
        {
            ADD_FAILURE() << "no folder for the stand-in dialog program";
            return;
        }
        fDir = pattern;
        const char* path = getenv("PATH");
        fOldPath = path != nullptr ? path : "";
        mInstall("zenity");
        setenv("PATH", (fDir + ":" + fOldPath).c_str(), 1);
    }
    ~tStandInDialogProgram()
    {
        setenv("PATH", fOldPath.c_str(), 1);
        if (!fDir.empty())
        {
            EXPECT_EQ(system(("rm -rf '" + fDir + "'").c_str()), 0);
        }
    }
    tStandInDialogProgram(const tStandInDialogProgram&) = delete;
    tStandInDialogProgram& operator=(const tStandInDialogProgram&) = delete;

    // The stand-in under another name (kdialog).
    void mInstall(const std::string& name) const
    {
        const std::string program = fDir + "/" + name;
        std::ofstream script(program);
        script
            << "#!/bin/sh\n"
            << "PATH=/usr/bin:/bin\n"
            << "d='" << fDir << "'\n"
            << "n=$(cat \"$d/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$d/count\"\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args$n.part\"\n"
            << "mv \"$d/args$n.part\" \"$d/args$n\"\n"
            << "while [ -f \"$d/hold$n\" ]; do sleep 0.01; done\n"
            << "[ -f \"$d/answer$n\" ] && cat \"$d/answer$n\"\n"
            << "exit $(cat \"$d/status$n\" 2>/dev/null || echo 1)\n";
        script.close();
        chmod(program.c_str(), 0755);
    }
    void mAnswer(int n, const std::string& output, int status = 0) const
    {
        std::ofstream(fDir + "/answer" + std::to_string(n)) << output;
        std::ofstream(fDir + "/status" + std::to_string(n)) << status;
    }
    // The arguments of run n, one a line; empty before it ran.
    std::string mArgs(int n) const
    {
        std::ifstream in(fDir + "/args" + std::to_string(n));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int mRuns() const
    {
        std::ifstream in(fDir + "/count");
        int runs = 0;
        in >> runs;
        return runs;
    }
    const std::string& mFolder() const { return fDir; }
    const std::string& mOldPath() const { return fOldPath; }

private:
    std::string fDir;
    std::string fOldPath;
};
