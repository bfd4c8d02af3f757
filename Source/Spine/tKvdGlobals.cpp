/*
 * Holds the application's process-wide state in one statically built object: the user data folder,
 * the server address lists, the lazily made databases and the library, the cart and wish list, the
 * publisher table and the UI theme. Free globals sit beside it for the dialog layouts, the
 * connection-error slot and the window surface. Addresses flow from the settings through
 * mLoadIPAddresses into one list per server; mPickIPAddress makes one current and mFormURL turns
 * it into a request URL. mLoadPublisherList runs on a worker, fetches the publisher XML through
 * such a URL and fills the table through mParsePublisherList, keeping fPublisherLoading set
 * meanwhile so the destructor waits for it. Three locks split the shared state: fAddressMutex for
 * the current addresses, fPublisherMutex for the table and its flag, and the database lock for the
 * database map.
 */
#include "Source/Spine/tKvdGlobals.h"

#include "Application/qMain.h"
#include "Application/tDropTarget.h"
#include "BasicEngine/qdelete.h"
#include "Files/FileSystem.h"
#include "Files/tIOUtils.h"
#include "Graphics/OpenGL/tOpenGLGraphicsInterface.h"
#include "Graphics/tLinuxSurfaceImplementation.h"
#include "Graphics/tSurfaceManager.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "IOInterface/Web/tIOCurlWebFile.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGraphicsInterface.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tUIShell.h"
#include "Source/Store/tKVDAccount.h"
#include "StringsAndText/qXmlNesting.h"
#include "SystemInterface/Settings/tPreferences.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "SystemInterface/tScopedLock.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUITheme.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Modals/tMessageDialog.h"
#include "UserInterface/Modals/tModalManager.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Constructed in this order, before main.
tKvdGlobals gKvdGlobals;
tString gMessageDialogLayoutFile("res://UIXML/ModalDialog.xml");
tString gErrorDialogLayoutFile("res://UIXML/ErrorDialog.xml");
// Fallbacks for when the settings, or the '|' list they hold, give no address for a server.
tString kDefaultUsrWebSvr("users.store.invalid");
tString kDefaultAsmDelSvr("assets.store.invalid");
// Guards the three slot globals below; gSetErrorConnectionMsg and gGetErrorConnectionMsg copy all
// three under it, so a reader never sees a code from one failure with text from another.
tMutex gConnErrorMutex;
tString gConnErrorShortMsg;
tString gConnErrorLongMsg;
uint32_t gConnErrorCode = 0;

// Starting window size until something else sets it.
int32_t gScreenWidth = 1024;
int32_t gScreenHeight = 768;

namespace
{

// Size of both address tables, one slot per eKVDServers value.
constexpr int kServerCount = 2;

// Anything but the asset delivery server maps to slot 0, so a bad value reads the user web
// server's entry instead of indexing past the table.
int ServerIndex(tKvdGlobals::eKVDServers server)
{
    return server == tKvdGlobals::kAssetDeliveryServer ? 1 : 0;
}

bool StartsWithNoCase(const tString& text, const char* prefix)
{
    // The prefix is compared as given while only the text is lower-cased, so callers must pass a
    // lower-case prefix.
    const long length = static_cast<long>(std::strlen(prefix));
    if (text.mStrLen() < length)
        return false;
    tString start = text.mSubStr(0, static_cast<unsigned long>(length));
    start.mAllAsciiLower();
    return tString::mStrCmp(start, prefix) == 0;
}

tString TrimmedItem(const tString& item)
{
    // Walks both ends inward past whitespace; "  x " gives first 2 and last 2, hence "x". An
    // all-blank item ends with last one below first, so the length passed is 0 and the result is
    // empty.
    long first = 0;
    long last = item.mStrLen() - 1;
    while (first <= last && tString::mIsWhitespace(item.mGetCharAt(first)))
        ++first;
    while (last >= first && tString::mIsWhitespace(item.mGetCharAt(last)))
        --last;
    return item.mSubStr(static_cast<unsigned long>(first),
                        static_cast<unsigned long>(last - first + 1));
}

tString ElementText(const TiXmlElement* element)
{
    tString text;
    // A null element or an element without text gives an empty string.
    const char* utf8 = element != nullptr ? element->GetText() : nullptr;
    if (utf8 != nullptr)
        text.mSetString(reinterpret_cast<const unsigned char*>(utf8),
                        static_cast<long>(std::strlen(utf8)));
    gUndoMakeStringXMLCompliant(text);
    return text;
}

// The first child of the UI screen, the parent of application-wide dialogs.
tUIControl* DialogParent()
{
    tUIScreen* screen = tUIManager::mGetScreen();
    // Null when there is no screen or it has no controls; callers then show nothing.
    return screen != nullptr && screen->mGetControlCount() > 0 ? screen->mGetControlAt(0) : nullptr;
}

} // namespace

// gKvdGlobals is defined before the strings and mutex that follow it in this file, and objects in
// one file are built in order, so the constructor must not read those globals.
tKvdGlobals::tKvdGlobals()
    : fServerAddresses(kServerCount), fCurrentAddresses(kServerCount), fVersionText("0.5.3")
{
    // The folder is made first so later startup code can query mUserDataFolderWasMade.
    mMakeUserDataFolder();
    fUITheme = new tUITheme;
    fAccount = new tKVDMainAccount;
    fPublisherMutex = new tMutex;
    gInterruptWindowClose = true;
}

tKvdGlobals::~tKvdGlobals()
{
    // Waits, polling every 0.1 s, until a running publisher loader clears its flag, because that
    // loader locks fPublisherMutex and writes this object.
    for (;;)
    {
        fPublisherMutex->mLock();
        const bool loading = fPublisherLoading;
        fPublisherMutex->mUnlock();
        if (!loading)
            break;
        usleep(100000);
    }
    // Deleted only after the wait above, once no loader can still lock it.
    delete fPublisherMutex;
    fPublisherMutex = nullptr;
    delete fAccount;
    fAccount = nullptr;
    // This also calls mUpdateCheckoutLabel, which returns at once when the UI manager is gone.
    mRemoveAllTitlesFromCart();
    mRemoveAllTitlesFromWishlist();
    delete fUITheme;
    fUITheme = nullptr;
    mClearLibrary();
}

bool tKvdGlobals::mMakeUserDataFolder()
{
    tString preferences;
    FS_GetSystemDir(kFSUserPreferencesDir, preferences);
    FS_GetNeutralPath(preferences, preferences);
    FS_JoinPaths(preferences, tString("PageVale"), fUserDataFolder);
    fUserDataFolder.mAppendString(tString(FS_GetNeutralPathSeparator()));
    fUserDataFolderMade = tIOUtils::mMakeSureDirectoriesExist(fUserDataFolder);
    return fUserDataFolderMade;
}

// Server addresses

void tKvdGlobals::mLoadIPAddresses()
{
    // The settings name the whole lists.
    for (std::vector<tString>& addresses : fServerAddresses)
        addresses.clear();
    // Each server's setting is a '|' list that replaces the whole list, which is why both lists
    // are cleared first; without settings the defaults are used.
    tPreferences* settings = gSettings;
    const tString users =
        settings != nullptr ? settings->mGetPrefsString(tString("KvdUsrWebSvr"), kDefaultUsrWebSvr)
                            : kDefaultUsrWebSvr;
    mLoadIPAddresses(kUserWebServer, users, kDefaultUsrWebSvr);
    const tString assets =
        settings != nullptr ? settings->mGetPrefsString(tString("KvdAsmDelSvr"), kDefaultAsmDelSvr)
                            : kDefaultAsmDelSvr;
    mLoadIPAddresses(kAssetDeliveryServer, assets, kDefaultAsmDelSvr);
    // A fresh random pick for each server after every reload.
    mPickIPAddress(kUserWebServer);
    mPickIPAddress(kAssetDeliveryServer);
}

void tKvdGlobals::mLoadIPAddresses(eKVDServers server, const tString& list,
                                   const tString& defaultAddress)
{
    // Unlike ServerIndex, an out-of-range value here adds nothing.
    if (server < 0 || server >= kServerCount)
        return;
    std::vector<tString>& addresses = fServerAddresses[server];
    tString rest = list;
    // Splits on '|': " a | b |" gives " a ", " b " and "", trimmed to "a" and "b", with the empty
    // item dropped.
    while (!rest.mIsEmpty())
    {
        tString item;
        const long bar = rest.mFindPosition('|');
        if (bar < 0)
        {
            item = rest;
            rest = tString();
        }
        else
        {
            item = rest.mSubStr(0, static_cast<unsigned long>(bar));
            rest = rest.mSubStr(static_cast<unsigned long>(bar + 1));
        }
        item = TrimmedItem(item);
        if (!item.mIsEmpty())
            addresses.push_back(item);
    }
    // A list left empty, for example by "||", falls back to the default, so every loaded list has
    // at least one entry when the default is non-empty.
    if (addresses.empty() && !defaultAddress.mIsEmpty())
        addresses.push_back(defaultAddress);
}

tString tKvdGlobals::mPickIPAddress(eKVDServers server)
{
    tScopedLock lock(fAddressMutex);
    if (server < 0 || server >= kServerCount)
        return fCurrentAddresses[0];
    const std::vector<tString>& addresses = fServerAddresses[server];
    if (!addresses.empty())
    {
        // Scales rand() into a fraction below 1 as long as RAND_MAX is under 2^31; with 3
        // addresses and r = 0.5, the index is 1. The clamp below keeps the index inside the list
        // in any case.
        const double r = static_cast<double>(rand()) / 2147483648.0;
        size_t index = static_cast<size_t>(static_cast<double>(addresses.size()) * r);
        if (index >= addresses.size())
            index = addresses.size() - 1;
        fCurrentAddresses[server] = addresses[index];
    }
    return fCurrentAddresses[server];
}

tString tKvdGlobals::mGetLastIPAddress(eKVDServers server)
{
    tScopedLock lock(fAddressMutex);
    // Reads the last pick without choosing again, so repeated requests go to the same server.
    return fCurrentAddresses[ServerIndex(server)];
}

tString tKvdGlobals::mGetNextIPAddress(eKVDServers server)
{
    tScopedLock lock(fAddressMutex);
    if (server < 0 || server >= kServerCount)
        return fCurrentAddresses[0];
    const std::vector<tString>& addresses = fServerAddresses[server];
    if (!addresses.empty())
        fCurrentAddresses[server] = addresses.front();
    else
        fCurrentAddresses[server] =
            server == kUserWebServer ? kDefaultUsrWebSvr : kDefaultAsmDelSvr;
    return fCurrentAddresses[server];
}

void tKvdGlobals::mFormURL(eKVDServers server, const tString& path, tString& url)
{
    // Uses the current pick, so mPickIPAddress or mLoadIPAddresses must have run first or the
    // address is empty.
    const tString address = mGetLastIPAddress(server);
    // Requests carry the account's name and password: a bare address is
    // reached over TLS, and only an address that names its scheme keeps it.
    if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://"))
        url = tString();
    else
        url = tString("https://");
    url.mAppendString(address);
    if (path.mIsEmpty() || path.mGetCharAt(0) != '/')
        url.mAppendString("/");
    url.mAppendString(path);
}

const std::vector<tString>& tKvdGlobals::mGetIPAddressList(eKVDServers server) const
{
    return fServerAddresses[ServerIndex(server)];
}

// Connection-error slot

void gSetErrorConnectionMsg(unsigned long code, const tString& shortMsg, const tString& longMsg)
{
    tScopedLock lock(gConnErrorMutex);
    gConnErrorCode = static_cast<uint32_t>(code);
    gConnErrorShortMsg = shortMsg;
    gConnErrorLongMsg = longMsg;
}

void gGetErrorConnectionMsg(unsigned long& code, tString& shortMsg, tString& longMsg)
{
    tScopedLock lock(gConnErrorMutex);
    code = gConnErrorCode;
    shortMsg = gConnErrorShortMsg;
    longMsg = gConnErrorLongMsg;
}

// Databases, library and account

tKVDDatabaseInterface* tKvdGlobals::mGetDatabase(tKVDDatabaseInterface::eDatabaseType type)
{
    tScopedLock lock(tKVDDatabaseInterface::mGetDatabaseLock());
    // operator[] inserts a null entry for a new type, and the reference then stores the new
    // interface back into the map.
    tKVDDatabaseInterface*& database = fDatabases[type];
    if (database == nullptr)
        database = new tKVDDatabaseInterface(type);
    return database;
}

void tKvdGlobals::mCreateLibrary()
{
    tString location;
    // A stored location takes priority; otherwise documents/PageVale is chosen and saved back, so
    // later runs use the same folder even if the documents folder moves.
    if (gUserPrefs != nullptr)
        location = gUserPrefs->mGetPrefsString(tString("LibraryContentLocation"), tString());
    if (location.mIsEmpty())
    {
        tString documents;
        FS_GetSystemDir(kFSUserDocumentsDir, documents);
        FS_GetNeutralPath(documents, documents);
        // Without a documents folder the catalogue has no folder on disk.
        if (!documents.mIsEmpty())
            FS_JoinPaths(documents, tString("PageVale"), location);
        if (gUserPrefs != nullptr && !location.mIsEmpty())
            gUserPrefs->mSetPrefsString(tString("LibraryContentLocation"), location);
    }
    // Any earlier library is replaced, not kept alongside the new one.
    delete fLibrary;
    fLibrary = new tComicBookLibrary(location);
    fLibrary->mLoadLibrary();
    fLibrary->mVerifyLocalCopies();
    fLibrary->mLoadSupportedFiles();
}

const tString& tKvdGlobals::mGetPathToLibraryContents() const
{
    static const tString kNoLibrary;
    // Returns an empty string when there is no library, never a dangling reference.
    return fLibrary != nullptr ? fLibrary->mGetContentsFolder() : kNoLibrary;
}

void tKvdGlobals::mClearLibrary()
{
    delete fLibrary;
    fLibrary = nullptr;
    // The library is deleted before the lock is taken, and the lock is held only while the
    // database map is emptied.
    tScopedLock lock(tKVDDatabaseInterface::mGetDatabaseLock());
    for (auto& entry : fDatabases)
        delete entry.second;
    fDatabases.clear();
}

// Cart and wish list

namespace
{
tKvdGlobals::tTitleList::iterator FindByBookID(tKvdGlobals::tTitleList& list, const tString& id)
{
    // An empty id never matches, so titles without a book id are added again on every call and
    // cannot be found for removal.
    if (id.mIsEmpty())
        return list.end();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it != nullptr &&
            tString::mStrCmp((*it)->mGetData(tTitleData::BOOK_PAGEVALE_ID), id) == 0)
            return it;
    return list.end();
}
} // namespace

tKvdGlobals::tTitleList::iterator tKvdGlobals::mGetCartTitleByKVDBookID(const tString& id)
{
    return FindByBookID(fCart, id);
}

tKvdGlobals::tTitleList::iterator tKvdGlobals::mGetWishlistTitleByKVDBookID(const tString& id)
{
    return FindByBookID(fWishlist, id);
}

bool tKvdGlobals::mAddTitleToCart(tTitleData* title)
{
    if (title == nullptr)
        return false;
    // A duplicate id is refused, so each non-empty id appears at most once.
    if (mGetCartTitleByKVDBookID(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) != fCart.end())
        return false;
    // The cart holds and deletes its own copy; the caller keeps its title.
    auto* copy = new tTitleData;
    copy->mCopyTitleData(title);
    copy->mLoadCoverImage(false);
    fCart.push_back(copy);
    mUpdateCheckoutLabel();
    return true;
}

bool tKvdGlobals::mRemoveTitleFromCart(tTitleData* title)
{
    if (title == nullptr)
        return false;
    auto found = mGetCartTitleByKVDBookID(title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
    if (found == fCart.end())
        return false;
    delete *found;
    fCart.erase(found);
    mUpdateCheckoutLabel();
    return true;
}

void tKvdGlobals::mRemoveAllTitlesFromCart()
{
    for (tTitleData* title : fCart)
        delete title;
    fCart.clear();
    mUpdateCheckoutLabel();
}

bool tKvdGlobals::mAddTitleToWishlist(tTitleData* title)
{
    if (title == nullptr)
        return false;
    if (mGetWishlistTitleByKVDBookID(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)) !=
        fWishlist.end())
        return false;
    // Marks the caller's title as well as the copy, so the title shown on screen reflects the wish
    // list; a refused duplicate leaves the flag alone.
    title->mSetIsInWishlist(true);
    auto* copy = new tTitleData;
    copy->mCopyTitleData(title);
    copy->mSetIsInWishlist(true);
    fWishlist.push_back(copy);
    return true;
}

bool tKvdGlobals::mRemoveTitleFromWishlist(tTitleData* title)
{
    if (title == nullptr)
        return false;
    auto found = mGetWishlistTitleByKVDBookID(title->mGetData(tTitleData::BOOK_PAGEVALE_ID));
    if (found == fWishlist.end())
        return false;
    // Clears the caller's flag only when a match was found and removed.
    title->mSetIsInWishlist(false);
    delete *found;
    fWishlist.erase(found);
    return true;
}

void tKvdGlobals::mRemoveAllTitlesFromWishlist()
{
    for (tTitleData* title : fWishlist)
        delete title;
    fWishlist.clear();
}

void tKvdGlobals::mUpdateCheckoutLabel()
{
    // Runs during shutdown and before the UI exists, so a missing manager or label is not an
    // error.
    if (tUIManager::mGetUIManager() == nullptr)
        return;
    auto* label =
        dynamic_cast<tLabel*>(tUIManager::mFindControlByName("ShoppingCart_NumItemsLabel"));
    if (label == nullptr)
        return;
    tString& text = label->mGetTextDirectly();
    text = tString();
    // The label shows the cart's item count, for example "3" after three adds.
    text.mAppendInt32s(static_cast<int32_t>(fCart.size()), 1, tString());
    label->mUpdateFromTextCache();
    // The parent is flashed only when it is a button.
    if (auto* button = dynamic_cast<tButton*>(label->mGetParent()))
        button->mFlash();
}

// Publisher list

void* tKvdGlobals::mLoadPublisherList(void* target)
{
    // Thread entry signature; a null argument means the global object.
    tKvdGlobals& globals = target != nullptr ? *static_cast<tKvdGlobals*>(target) : gKvdGlobals;
    {
        tScopedLock lock(*globals.fPublisherMutex);
        // Set before the network read so the destructor waits from this point on.
        globals.fPublisherLoading = true;
    }
    tString url;
    globals.mFormURL(kUserWebServer, tString("/kvd/GetInfo.cgi?command=PUBLIST&version=2"), url);
    tIOCurlWebFile stream(url);
    if (stream.mOpenForRead())
    {
        // The whole reply, however long.
        std::vector<char> reply;
        // Reads 4 KB chunks until a read returns 0; the whole reply is kept.
        char chunk[4096];
        for (;;)
        {
            const unsigned long long got = stream.mRead(chunk, sizeof(chunk));
            if (got == 0)
                break;
            reply.insert(reply.end(), chunk, chunk + got);
        }
        stream.mClose();
        // A terminating zero makes the buffer a C string for the parser.
        reply.push_back('\0');
        globals.mParsePublisherList(reply.data());
    }
    // Cleared on every path, including a failed open, so the destructor's wait always ends.
    tScopedLock lock(*globals.fPublisherMutex);
    globals.fPublisherLoading = false;
    return nullptr;
}

bool tKvdGlobals::mParsePublisherList(const char* xml)
{
    // Empty or rejected input counts as success; the table is left unchanged.
    if (xml == nullptr)
        return true;
    const size_t length = std::strlen(xml);
    if (!qXmlNestingWithin(xml, length, kXmlStepsUTF8))
        return true;
    // The reader steps over a whole UTF-8 sequence by its lead byte: zeros
    // behind the text keep a cut-off sequence inside the copy.
    std::vector<char> text(xml, xml + length);
    text.resize(length + 4, '\0');

    TiXmlDocument document;
    document.Parse(text.data(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* resultSet = document.FirstChildElement("resultset");
    TiXmlElement* row = resultSet != nullptr ? resultSet->FirstChildElement("row") : nullptr;

    // Held for the whole loop so mGetPublisherCode never sees a half-filled table.
    tScopedLock lock(*fPublisherMutex);
    for (; row != nullptr; row = row->NextSiblingElement())
    {
        const TiXmlElement* first = row->FirstChildElement();
        const TiXmlElement* second = first != nullptr ? first->NextSiblingElement() : nullptr;
        // A row without its two fields names nothing.
        if (second == nullptr)
            continue;
        tString name;
        tString code;
        // The field whose text is 3 characters long is the code and the other is the name, in
        // either order; if both are 3 long the second becomes the code and the name stays empty.
        for (const TiXmlElement* field : {first, second})
        {
            const tString value = ElementText(field);
            if (value.mStrLen() == 3)
                code = value;
            else
                name = value;
        }
        // A later row with the same name overwrites the earlier code.
        fPublishers[name] = code;
    }
    return true;
}

const tString& tKvdGlobals::mGetPublisherCode(const tString& name)
{
    tScopedLock lock(*fPublisherMutex);
    auto found = fPublishers.find(name);
    // An unknown name hands back the caller's own string as the code.
    return found != fPublishers.end() ? found->second : name;
}

// Theme and dialogs

void tKvdGlobals::mCreateUITheme()
{
    delete fUITheme;
    fUITheme = new tUITheme;
}

void tKvdGlobals::mLoadUITheme(const tString& file)
{
    if (fUITheme == nullptr)
        return;
    tUIXmlSerializer serializer;
    serializer.mLoadThemeFromFile(file, *fUITheme);
    gPrintLayoutLog(serializer);
}

void tKvdGlobals::mReplaceUITheme(tUITheme* theme)
{
    // Guards against deleting the theme that is about to be kept.
    if (theme == fUITheme)
        return;
    delete fUITheme;
    fUITheme = theme;
}

void tKvdGlobals::mClearUITheme()
{
    delete fUITheme;
    fUITheme = nullptr;
}

void tKvdGlobals::mShowInformationalDialogBox(const tString& text)
{
    tUIControl* parent = DialogParent();
    if (gModalManager == nullptr || parent == nullptr)
        return;
    tString ok;
    // If the string table has no entry, the key itself is the button text.
    if (!gStringManager.mGetString(ok, tString("Dialog_OKButton")))
        ok = tString("Dialog_OKButton");
    const tString none;
    // Only the OK button has text; the empty string fills the other two button slots.
    gModalManager->mAddToQueue(new tMessageDialog(
        parent, gMessageDialogLayoutFile, text, &none, &ok, &none, nullptr, nullptr, nullptr,
        nullptr, tString("Button0"), tString("Button1"), tString("Button2")));
}

// Surface and graphics

void gInitializeSurface(unsigned long, unsigned long, unsigned long width, unsigned long height)
{
    // The old graphics and surface manager are deleted before the new ones are made.
    delete gGraphics;
    gGraphics = nullptr;
    delete gSurfaceManager;
    gSurfaceManager = nullptr;

    auto* surface = new tLinuxSurfaceImplementation;
    surface->mInitializeSurface(static_cast<long>(width), static_cast<long>(height), 32);
    surface->mSetFullScreenState(false);
    surface->mResizeSurface(static_cast<long>(width), static_cast<long>(height));
    // The StartApplicationMode preference turns the window into a borderless, topmost one.
    const bool borderless = gUserPrefs != nullptr &&
                            gUserPrefs->mGetPrefsITruth(tString("StartApplicationMode"), false);
    surface->mSetBorderlessTopmostState(borderless);

    gSurfaceManager = new tSurfaceManager;
    gSurfaceManager->mSetSurfacePlatformImplementation(surface);
    tDropTarget::mRegisterDraggedType(kDraggedFilenames, tUIShell::mHandleFilenamesDrop, surface);
    gGraphics = new tKvdGraphicsInterface;
    gGraphics->mSetClearColorBufferColor(0, 0, 0);
}

void gPrintLayoutLog(const tUIXmlSerializer& serializer)
{
    for (const tString& line : serializer.mGetErrorLog())
    {
        const unsigned char* text = line.mUTF8Str();
        const std::string printed = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        // A newline is added only when the line lacks one, so each entry ends on its own line.
        std::fprintf(stderr, "%s%s", printed.c_str(),
                     !printed.empty() && printed.back() == '\n' ? "" : "\n");
    }
}

// XML sibling search

TiXmlElement* GetSiblingElementWith(TiXmlElement* element, const tString& name, bool exact)
{
    for (; element != nullptr; element = element->NextSiblingElement())
    {
        const char* value = element->Value();
        tString elementName;
        // An element with no name gets an empty name, so only an empty search name matches it.
        if (value != nullptr)
            elementName.mSetString(reinterpret_cast<const unsigned char*>(value),
                                   static_cast<long>(std::strlen(value)));
        if (!exact)
            elementName.mAllAsciiLower();
        if (tString::mStrCmp(elementName, name) == 0)
            return element;
    }
    return nullptr;
}
