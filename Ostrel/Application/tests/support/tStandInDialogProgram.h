#pragma once

// A stand-in dialog program ("zenity" unless named otherwise) in a temporary
// folder put first on the search path for as long as the object lives. Run n
// (counting from 1) records its arguments, a line each, in "args<n>"; waits
// while "hold<n>" exists; ignores SIGTERM, with what it starts, when
// "stubborn<n>" exists; then prints "answer<n>" and exits with "status<n>"
// (1 when unset: cancelled).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class tStandInDialogProgram
{
public:
    explicit tStandInDialogProgram(const std::string& name = "zenity")
    {
        char pattern[] = "/tmp/ostrel-dialogs-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            fDir = pattern;
        const char* path = getenv("PATH");
        fOldPath = path != nullptr ? path : "";
        mInstall(name);
        setenv("PATH", (fDir + ":" + fOldPath).c_str(), 1);
    }
    ~tStandInDialogProgram()
    {
        setenv("PATH", fOldPath.c_str(), 1);
        if (!fDir.empty())
        {
            const std::string command = "rm -rf '" + fDir + "'";
            EXPECT_EQ(system(command.c_str()), 0);
        }
    }
    tStandInDialogProgram(const tStandInDialogProgram&) = delete;
    tStandInDialogProgram& operator=(const tStandInDialogProgram&) = delete;

    void mInstall(const std::string& name) const
    {
        const std::string file = fDir + "/" + name;
        std::ofstream script(file);
        script
            << "#!/bin/sh\n"
            << "PATH=/usr/bin:/bin\n"
            << "d='" << fDir << "'\n"
            << "n=$(cat \"$d/count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$d/count\"\n"
            << "[ -f \"$d/stubborn$n\" ] && trap '' TERM\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args$n.part\"\n"
            << "mv \"$d/args$n.part\" \"$d/args$n\"\n"
            << "while [ -f \"$d/hold$n\" ]; do sleep 0.01; done\n"
            << "[ -f \"$d/answer$n\" ] && cat \"$d/answer$n\"\n"
            << "exit $(cat \"$d/status$n\" 2>/dev/null || echo 1)\n";
        script.close();
        chmod(file.c_str(), 0755);
    }
    void mRemove(const std::string& name) const { unlink((fDir + "/" + name).c_str()); }

    void mAnswer(int n, const std::string& output, int status = 0) const
    {
        std::ofstream(mFile("answer", n)) << output;
        std::ofstream(mFile("status", n)) << status;
    }
    void mHold(int n) const { std::ofstream(mFile("hold", n)).close(); }
    void mRelease(int n) const { unlink(mFile("hold", n).c_str()); }
    void mMakeStubborn(int n) const { std::ofstream(mFile("stubborn", n)).close(); }

    bool mHasStarted(int n) const { return access(mFile("args", n).c_str(), F_OK) == 0; }
    // Whether run n has started within ten seconds.
    bool mWaitUntilStarted(int n) const
    {
        for (int i = 0; i < 2000 && !mHasStarted(n); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return mHasStarted(n);
    }
    std::string mArgs(int n) const
    {
        std::ifstream in(mFile("args", n));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // How many times the program has run.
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
    std::string mFile(const char* kind, int n) const
    {
        return fDir + "/" + kind + std::to_string(n);
    }

    std::string fDir;
    std::string fOldPath;
};
