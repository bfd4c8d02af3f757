// The developer tools the command line can choose instead of a normal start:
// "-qar" gathers the changed assets for packaging, "-ver" writes the checksums
// of the resource archives.

#include "Application/qMain.h"
#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Source/Spine/tMainGameLoop.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tPrefsManager.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace
{

tString Joined(const tString& folder, const char* relative)
{
    tString path;
    FS_JoinPaths(folder, tString(relative), path);
    return path;
}

// Runs the shell on the script with an argument vector (no command line for
// the shell to parse) and waits for it to end.
void RunScript(const tString& script)
{
    const std::string path = reinterpret_cast<const char*>(script.mUTF8Str());
    char shell[] = "/bin/sh";
    std::string argument = path;
    char* arguments[] = {shell, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, shell, nullptr, nullptr, arguments, environ) != 0)
        return;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// Stores the two checksums of the file under key and key + "1"; nothing when
// the file cannot be read whole.
void StoreChecksums(tPreferences* manifest, const tString& key, const tString& path)
{
    unsigned char* bytes = nullptr;
    unsigned long long size = 0;
    if (!tIOUtils::mReadInEntireFile(path, bytes, size) || size > 0xFFFFFFFFull)
    {
        delete[] bytes;
        return;
    }
    const auto length = static_cast<unsigned long>(size);
    manifest->mSetPrefsInt64s(key,
                              static_cast<long long>(tIOUtils::mCalculateAdler(bytes, length)));
    manifest->mSetPrefsInt64s(key + "1",
                              static_cast<long long>(tIOUtils::mCalculateCRC(bytes, length)));
    delete[] bytes;
}

} // namespace

bool tMainGameLoop::mCheckCommandLine()
{
    if (gAppCommandLineArgs.size() < 2)
        return false;
    const tString& mode = gAppCommandLineArgs[1];
    if (tString::mStrCmp(mode, "-qar") == 0)
    {
        mRunAssetPackaging();
        return true;
    }
    if (tString::mStrCmp(mode, "-ver") == 0)
    {
        mWriteChecksumManifest();
        return true;
    }
    return false;
}

void tMainGameLoop::mRunAssetPackaging()
{
    const tString folder = mGetApplicationFolder();
    std::vector<tString> endings{tString(".xls")};
    // The copier compares the prefixes with full paths.
    std::vector<tString> prefixes;
    for (const char* prefix : {"Assets/Old/", "Assets/Movies/", "Assets/UI/", "Assets/Temp/"})
        prefixes.push_back(Joined(folder, prefix));
    tIOUtils::mFindAndCopyChangedFiles(
        Joined(folder, "Assets"), Joined(folder, "ShippedAssets/Assets"),
        Joined(folder, "Temp/Assets"), &endings, &prefixes, true, true);
    tIOUtils::mFindAndCopyChangedFiles(Joined(folder, "Data"), Joined(folder, "ShippedAssets/Data"),
                                       Joined(folder, "Temp/Data"), nullptr, nullptr, true, true);
    const tString script = Joined(folder, "ArchiveAssetsHelper.sh");
    if (tIOUtils::mFileExists(script))
        RunScript(script);
}

void tMainGameLoop::mWriteChecksumManifest()
{
    const tString folder = mGetApplicationFolder();
    tPreferences* manifest = gPreferencesManager.mGetPrefs(Joined(folder, "Resources/ver.kvd"));
    manifest->mSetSaveOnExit(true);
    // Keyed by the paths the archives are registered by.
    for (const tString& archive : mFindResourceArchives(folder))
    {
        tString path;
        FS_JoinPaths(folder, archive, path);
        StoreChecksums(manifest, archive, path);
    }
    const tString program = Joined(folder, "kvd.exe");
    if (tIOUtils::mFileExists(program))
        StoreChecksums(manifest, tString("kvd.exe"), program);
}
