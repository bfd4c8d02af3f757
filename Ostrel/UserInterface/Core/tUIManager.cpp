/*
 * Covers the manager's lifetime, its singleton accessors and UI path resolution. The constructor
 * points the asset folder at "GameAssets" under the application root and sets the shared clip rect
 * to the whole screen. It becomes fInstance only if none exists yet, and the static getters read
 * through fInstance. The q-functions at the end are the platform shell's entry points and forward
 * to the static screen operations.
 */
#include "UserInterface/Core/tUIManager.h"

#include "Application/qUIManagerServices.h"
#include "Files/FileSystem.h"
#include "Files/tFindFile.h"
#include "Files/tIOUtils.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tUIScreen.h"

tUIManager* tUIManager::fInstance = nullptr;
// Shared by every manager; it is set to the full screen only when a manager is built with a
// graphics interface.
tUIRect tUIManager::fClipRect;

tUIManager::tUIManager(tUIGraphicsInterface* graphics, tConsole* console,
                       tSoundFileManager* soundFileManager)
    : fGraphics(graphics), fConsole(console), fSoundFileManager(soundFileManager)
{
    tString root;
    FS_GetAppRootDir(root);
    FS_JoinPaths(root, tString("GameAssets"), fAssetsPath);
    if (fGraphics != nullptr)
        fClipRect = tUIRect(0, 0, fGraphics->mScreenWidth(), fGraphics->mScreenHeight());
    // A second manager does not take over: the static operations keep reaching the first one.
    if (fInstance == nullptr)
        fInstance = this;
}

tUIManager::~tUIManager()
{
    // The screen goes while fInstance can still point here.
    mDeleteScreen();
    fSoundFileManager = nullptr;
    if (fInstance == this)
        fInstance = nullptr;
}

tUIGraphicsInterface* tUIManager::mGetGraphicsInterface()
{
    return fInstance != nullptr ? fInstance->fGraphics : nullptr;
}

tSoundFileManager* tUIManager::mGetSoundFileManager()
{
    return fInstance != nullptr ? fInstance->fSoundFileManager : nullptr;
}

void tUIManager::mSetAssetsPath(const tString& path)
{
    if (fInstance != nullptr)
        fInstance->fAssetsPath = path;
}

void tUIManager::mGetAssetsPath(tString& out)
{
    if (fInstance != nullptr)
        out = fInstance->fAssetsPath;
}

namespace
{

bool StartsWith(const tString& text, const char* prefix)
{
    const tString head(prefix);
    const long length = head.mStrLen();
    return text.mStrLen() >= length && tString::mStrCmp(text, head, length) == 0;
}

} // namespace

void tUIManager::mGetActualPath(const tString& pathIn, const tString& baseIn, tString& result)
{
    // Copies: the result may be either argument.
    const tString path(pathIn);
    const tString base(baseIn);
    if (path.mIsEmpty())
        return;
    // Goes through unsigned char, so a separator byte above 127 does not sign-extend.
    const unsigned short separator = static_cast<unsigned char>(FS_GetNeutralPathSeparator());
    if (path.mGetCharAt(0) == separator)
    {
        result = path;
        return;
    }

    tString rest;
    if (path.mStrLen() > 6 && StartsWith(path, "res://"))
    {
        rest = path.mSubStr(6);
        // Without a file index the archives are not searched for these.
        if (gFindFile != nullptr && tIOUtils::mGetFilePath(rest, result))
            return;
        result = tString();
        mGetAssetsPath(result);
    }
    else
    {
        if (tIOUtils::mGetFilePath(path, result))
            return;
        result = base;
        const long length = result.mStrLen();
        // The trailing separator is dropped so that each "../" cuts exactly one folder. For
        // example, base "/a/b/" with "../c" gives "/a/b", then "/a", then "/a/c".
        if (length > 0 && result.mGetCharAt(length - 1) == separator)
            result.mEndStrAt(length - 1);
        rest = path;
        if (rest.mStrLen() >= 3 && StartsWith(rest, "./"))
            rest.mBeginStrAt(2);
        while (rest.mStrLen() >= 4 && StartsWith(rest, "../"))
        {
            const long cut = result.mFindPositionReversed(separator);
            // With no separator left, result stays as it is, but "../" is still removed from rest.
            if (cut >= 0)
                result.mEndStrAt(cut);
            rest.mBeginStrAt(3);
        }
    }

    const long resultLength = result.mStrLen();
    const bool restStartsWithSeparator = !rest.mIsEmpty() && rest.mGetCharAt(0) == separator;
    const bool resultEndsWithSeparator =
        resultLength > 0 && result.mGetCharAt(resultLength - 1) == separator;
    // A separator is added only when neither side already supplies one.
    if (!restStartsWithSeparator && !resultEndsWithSeparator)
        result.mAppendString(tString(separator));
    result.mAppendString(rest);
}

void tUIManager::mGetActualPath(const tString& path, tString& result)
{
    tString root;
    FS_GetAppRootDir(root);
    mGetActualPath(path, root, result);
}

// What the platform shell asks of the UI when the drawing area changes.

void qUIManagerSetScreenSize(unsigned long width, unsigned long height)
{
    tUIManager::mSetScreenSize(width, height);
}

// Without a screen this returns false. Otherwise it reapplies the size to the current screen and
// invalidates its whole tree.
bool qUIManagerReshapeScreen(unsigned long width, unsigned long height)
{
    tUIScreen* screen = tUIManager::mGetScreen();
    if (!screen)
        return false;
    tUIManager::mSetScreen(screen, width, height);
    screen->mInvalidateEntireControlTree();
    return true;
}

void qUIManagerInvalidateFrame()
{
    tUIManager::mInvalidateFrame();
}
