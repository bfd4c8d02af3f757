#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Files/tUISerializer.h"

#include <string>
#include <unordered_set>
#include <vector>

class TiXmlDocument;
class TiXmlElement;
class tUIControl;
class tUIScreen;
class tUITheme;

// Builds control trees from XML layout files and fills themes from theme
// files. Nothing is fatal: each problem is one line of the error log and the
// operation that met it reports failure (null or false). Paths are UI paths.
//
// Sources by concern: tUIXmlSerializerLog.cpp (the error log),
// tUIXmlSerializerLayout.cpp (layouts, controls, properties, property files),
// tUIXmlSerializerTheme.cpp (themes and skins).
class tUIXmlSerializer final : public tUISerializer
{
public:
    // The longest log line in bytes; longer lines are cut on a character boundary.
    static constexpr unsigned long kMaxLogLineBytes = 1023;
    // Theme files nest at most this deep through "themefile".
    static constexpr unsigned long kMaxThemeDepth = 16;
    // One load (a theme, or a screen with its themes) reads at most this many
    // theme files, each at most once.
    static constexpr unsigned long kMaxThemeFiles = 256;
    // The error log keeps this many of its latest lines.
    static constexpr unsigned long kMaxLogLines = 1000;

    tUIXmlSerializer() = default;
    tUIXmlSerializer(const tUIXmlSerializer&) = delete;
    tUIXmlSerializer& operator=(const tUIXmlSerializer&) = delete;
    ~tUIXmlSerializer() = default;

    // Whole screens; the caller owns what is returned.
    tUIScreen* mLoadFromFile(const tString& path) override;
    // NUL-terminated text, or length bytes of it, whichever ends first.
    tUIScreen* mLoadFromBuffer(unsigned char* data, unsigned long long length);
    // One control tree without a screen (panels, list items, dialog bodies).
    tUIControl* mLoadControlFromFile(const tString& path);
    tUIControl* mLoadControlFromBuffer(unsigned char* data, unsigned long long length);
    // Writing layouts is not supported.
    bool mSaveToFile(const tString& path, tUIControl* root) override;

    // Into a new theme that becomes the screen's and the UI manager's to free.
    bool mLoadThemeFile(const tString& path, tUIScreen* screen);
    bool mLoadThemeFromFile(const tString& path, tUITheme& theme);
    bool mLoadThemeFromBuffer(unsigned char* data, unsigned long long length, tUITheme& theme);
    bool mLoadSkinDefinitions(TiXmlElement* element, tUITheme& theme);
    // newTheme: a new theme for the screen; else the screen's own default theme.
    bool mLoadSkinDefinitions(TiXmlElement* element, tUIScreen* screen, bool newTheme);

    tUIControl* mLoadControl(TiXmlElement* element, tUIScreen* screen);
    bool mLoadProperties(tUIControl* control, TiXmlElement* element);
    bool mLoadPropertyTag(tUIControl* control, TiXmlElement* element);
    bool mLoadPropertyFiles(TiXmlElement* root, tUIControl* control);
    bool mLoadPropertyFile(TiXmlElement* element, tUIControl* control);

    static bool mIsAttachedProperty(const tString& name);
    static bool mIsControlTag(const tString& tag);
    static bool mIsPropertyTag(TiXmlElement* parent, TiXmlElement* child);

    // printf rules; names go in as UTF-8 with "%s".
    void mWriteToErrorLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const std::vector<tString>& mGetErrorLog() const { return fErrorLog; }
    // Lines the log let go of, the oldest first, to keep within kMaxLogLines.
    unsigned long mGetDroppedLogLineCount() const { return fDroppedLogLines; }
    void mClearErrorLog()
    {
        fErrorLog.clear();
        fDroppedLogLines = 0;
    }

private:
    // One load of themes: the outermost of nested loads keeps the record of the
    // theme files read, from its start to its end.
    class tThemeLoad
    {
    public:
        explicit tThemeLoad(tUIXmlSerializer& serializer) : fSerializer(serializer)
        {
            if (fSerializer.fThemeLoads++ == 0)
                mForget();
        }
        ~tThemeLoad()
        {
            if (--fSerializer.fThemeLoads == 0)
                mForget();
        }
        tThemeLoad(const tThemeLoad&) = delete;
        tThemeLoad& operator=(const tThemeLoad&) = delete;

    private:
        void mForget()
        {
            fSerializer.fThemeFilesRead.clear();
            fSerializer.fThemePathsRead.clear();
            fSerializer.fThemeFilesCapped = false;
        }

        tUIXmlSerializer& fSerializer;
    };
    enum eInclude
    {
        kIncludePassedOver, // unreadable, or read already in this load
        kIncludeFailed,
        kIncludeLoaded,
    };
    // A "themefile" element's file, loaded into the theme unless this load has
    // read it already, read its share of files, or it would be one level too deep.
    eInclude mIncludeThemeFile(const tString& path, tUITheme& theme);
    // True when this load may read the theme file (and now counts it as read).
    bool mClaimThemeFile(const tString& path, const tString& resolved);

    tUIScreen* mLoadScreen(TiXmlDocument& document);
    tUIControl* mLoadControlTree(TiXmlDocument& document);
    bool mLoadThemeDocument(TiXmlDocument& document, tUITheme& theme);
    void mLogTooLarge(const char* kind, const tString& path, unsigned long long size);
    void mLogTooDeep(const tString& path);

    std::vector<tString> fErrorLog;
    unsigned long fDroppedLogLines = 0;
    // While a load runs: how many loads are open (the outermost owns the record),
    // how many theme documents are open, and the theme files it has read.
    unsigned long fThemeLoads = 0;
    unsigned long fThemeDepth = 0;
    std::unordered_set<std::string> fThemeFilesRead; // folded resolved paths
    std::unordered_set<std::string> fThemePathsRead; // the texts that named them
    bool fThemeFilesCapped = false;
};
