#pragma once

#include "StringsAndText/tString.h"
#include "UserInterface/Files/tUISerializer.h"

#include <vector>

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
    void mClearErrorLog() { fErrorLog.clear(); }

private:
    enum eInclude
    {
        kIncludeUnread, // the file could not be read: passed over
        kIncludeFailed,
        kIncludeLoaded,
    };
    // A "themefile" element's file, loaded into the theme unless it is already
    // being read or would be one level too deep.
    eInclude mIncludeThemeFile(const tString& path, tUITheme& theme);

    std::vector<tString> fErrorLog;
    // While a load runs: the resolved paths of the theme files being read,
    // outermost first, and how many theme documents are open.
    std::vector<tString> fThemeChain;
    unsigned long fThemeDepth = 0;
};
