#pragma once

#include "Source/Database/tKVDDatabaseInterface.h"
#include "StringsAndText/tString.h"
#include "SystemInterface/tMutex.h"

#include <cstdint>
#include <map>
#include <vector>

class TiXmlElement;
class tComicBookLibrary;
class tKVDMainAccount;
class tTitleData;
class tUITheme;
class tUIXmlSerializer;

// The application's process-wide state, reached through gKvdGlobals. Built
// before main by a static initialiser.
class tKvdGlobals
{
public:
    enum eKVDServers : int
    {
        kUserWebServer = 0,
        kAssetDeliveryServer = 1,
    };

    using tTitleList = std::vector<tTitleData*>;

    tKvdGlobals();
    ~tKvdGlobals();
    tKvdGlobals(const tKvdGlobals&) = delete;
    tKvdGlobals& operator=(const tKvdGlobals&) = delete;

    // The application's folder inside the user's preferences folder, ending
    // with the path separator: per-book user data and the reading history.
    const tString& mGetUserDataFolder() const { return fUserDataFolder; }
    // Builds the folder from the preferences folder and creates it with its
    // parents. Runs at construction, before any alert can show: the start-up
    // reports a failure.
    bool mMakeUserDataFolder();
    bool mUserDataFolderWasMade() const { return fUserDataFolderMade; }

    // Server addresses and request URLs. Any server value but the asset
    // delivery server means the user web server. The first fills both lists
    // from the settings, the second adds a '|'-separated list to one.
    void mLoadIPAddresses();
    void mLoadIPAddresses(eKVDServers server, const tString& list, const tString& defaultAddress);
    tString mPickIPAddress(eKVDServers server);
    tString mGetLastIPAddress(eKVDServers server);
    tString mGetNextIPAddress(eKVDServers server);
    void mFormURL(eKVDServers server, const tString& path, tString& url);
    const std::vector<tString>& mGetIPAddressList(eKVDServers server) const;

    // Databases, library and account. The interface of a kind is made at its
    // first request and kept until mClearLibrary; the database lock guards the
    // map, since the library's import worker asks for the library's.
    tKVDDatabaseInterface* mGetDatabase(tKVDDatabaseInterface::eDatabaseType type);
    void mCreateLibrary();
    const tString& mGetPathToLibraryContents() const;
    tComicBookLibrary* mGetLibrary() const { return fLibrary; }
    void mClearLibrary();
    // The main account, made with the globals and kept for the whole run: the
    // store's workers read its user name and password.
    tKVDMainAccount* mGetAccount() const { return fAccount; }

    // Cart and wish list: copies of titles, one per non-empty book id.
    tTitleList::iterator mGetCartTitleByKVDBookID(const tString& id);
    tTitleList::iterator mGetWishlistTitleByKVDBookID(const tString& id);
    tTitleList& mGetCart() { return fCart; }
    tTitleList& mGetWishlist() { return fWishlist; }
    bool mAddTitleToCart(tTitleData* title);
    bool mRemoveTitleFromCart(tTitleData* title);
    void mRemoveAllTitlesFromCart();
    bool mAddTitleToWishlist(tTitleData* title);
    bool mRemoveTitleFromWishlist(tTitleData* title);
    void mRemoveAllTitlesFromWishlist();
    void mUpdateCheckoutLabel();

    // Publisher list: name to code; a name not listed is its own code. The
    // loader runs on a worker thread and fills the globals it is given (null:
    // gKvdGlobals).
    static void* mLoadPublisherList(void* globals);
    bool mParsePublisherList(const char* xml);
    const tString& mGetPublisherCode(const tString& name);

    // Theme, layout and dialogs.
    void mCreateUITheme();
    void mLoadUITheme(const tString& file);
    void mClearUITheme();
    tUITheme* mGetUITheme() const { return fUITheme; }
    // A theme loaded elsewhere takes the place of the one held (deleted).
    void mReplaceUITheme(tUITheme* theme);
    // Counts the live skin switches: a control tree dressed before the last
    // one is dressed again when it next comes on show.
    uint32_t mGetSkinGeneration() const { return fSkinGeneration; }
    void mNoteSkinSwitched() { ++fSkinGeneration; }
    void mSetUIThemeName(const tString& name) { fUIThemeName = name; }
    const tString& mGetUIThemeName() const { return fUIThemeName; }
    void mSetMacLayout(bool mac) { fMacLayout = mac; }
    bool mIsMacLayout() const { return fMacLayout; }
    void mSetDefaultSkinName(const tString& name) { fDefaultSkinName = name; }
    const tString& mGetDefaultSkinName() const { return fDefaultSkinName; }
    const tString& mGetVersionText() const { return fVersionText; }
    void mShowInformationalDialogBox(const tString& text);

    // One-shot requests the shell leaves for the screens.
    bool fGoToWishlist = false;
    bool fShowCheckoutAfterLogin = false;
    bool fGoToDownloads = false;
    bool fReaderStartModePending = true;

private:
    std::vector<std::vector<tString>> fServerAddresses;
    // Read from worker threads while the log-in thread may move on.
    std::vector<tString> fCurrentAddresses;
    tMutex fAddressMutex;
    std::map<tString, tString> fPublishers;
    tMutex* fPublisherMutex = nullptr;
    bool fPublisherLoading = false;
    tString fUserDataFolder;
    bool fUserDataFolderMade = false;
    tKVDMainAccount* fAccount = nullptr;
    tString fUIThemeName;
    tUITheme* fUITheme = nullptr;
    uint32_t fSkinGeneration = 0;
    bool fMacLayout = false;
    tString fDefaultSkinName;
    tString fVersionText;
    tComicBookLibrary* fLibrary = nullptr;
    std::map<tKVDDatabaseInterface::eDatabaseType, tKVDDatabaseInterface*> fDatabases;
    tTitleList fCart;
    tTitleList fWishlist;
};

extern tKvdGlobals gKvdGlobals;

extern tString gMessageDialogLayoutFile;
extern tString gErrorDialogLayoutFile;
// Built-in service addresses. They never resolve, so nothing leaves the
// machine unless a setting names a service.
extern tString kDefaultUsrWebSvr;
extern tString kDefaultAsmDelSvr;

// The connection-error slot: worker threads leave the last web-service failure
// here, the main loop shows and clears it.
extern uint32_t gConnErrorCode;
extern tString gConnErrorShortMsg;
extern tString gConnErrorLongMsg;
extern tMutex gConnErrorMutex;
void gSetErrorConnectionMsg(unsigned long code, const tString& shortMsg, const tString& longMsg);
void gGetErrorConnectionMsg(unsigned long& code, tString& shortMsg, tString& longMsg);

// Window size in pixels.
extern int32_t gScreenWidth;
extern int32_t gScreenHeight;

// Replaces the surface manager and the graphics interface with ones for a
// window of the size; the position arguments are not used.
void gInitializeSurface(unsigned long x, unsigned long y, unsigned long width,
                        unsigned long height);

// The layout loader's error log, a line each, to standard error.
void gPrintLayoutLog(const tUIXmlSerializer& serializer);

// The first of element and its following siblings with the name; with exact
// false the element names are lower-cased first, so a lower-case name matches
// any case.
TiXmlElement* GetSiblingElementWith(TiXmlElement* element, const tString& name, bool exact);
