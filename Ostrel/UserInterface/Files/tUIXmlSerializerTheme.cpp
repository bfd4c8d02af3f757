/*
 * Reads theme XML, whose root must be a Theme element matched case-insensitively, into tUITheme
 * skin tables from a file, a caller's buffer or a screen's element tree. Every load path ends in
 * the tUITheme overload of mLoadSkinDefinitions. That overload turns each Skin child into a
 * tUISkin of tSkinProperty values checked against the type's metadata. It also follows ThemeFile
 * children through mIncludeThemeFile into the same theme. The serializer's fThemeFilesRead and
 * fThemePathsRead sets, the fThemeFilesCapped flag and the fThemeDepth counter are shared across
 * one load; they keep included files from being read twice, cap the number of files and stop
 * nesting at kMaxThemeDepth. Results are booleans, and the reasons go to the serializer's error
 * log.
 */
#include "UserInterface/Core/tSkinProperty.h"
#include "UserInterface/Core/tSkinValue.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyReader.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Core/tUISkin.h"
#include "UserInterface/Core/tUITheme.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Files/tUIXmlSerializerText.h"

#include <memory>
#include <string>

using qUIXmlText::mEqualsNoCase;
using qUIXmlText::mFromXml;
using qUIXmlText::mToUTF8;

namespace
{

bool IsThemeRoot(const TiXmlElement* root)
{
    // A document with no element at all has a null root and is refused here; because the tag match
    // ignores case, theme and THEME pass as well.
    return root != nullptr && mEqualsNoCase(root->Value(), "Theme");
}

} // namespace

// Records a file as read for this load and reports whether it was newly recorded. The resolved
// path is stored in folded form, so two spellings that fold alike count as one file. The caller's
// unresolved text is kept as UTF-8 too, so mIncludeThemeFile can skip a repeat before resolving
// it. A refusal records nothing.
bool tUIXmlSerializer::mClaimThemeFile(const tString& path, const tString& resolved)
{
    std::string folded = qUIXmlText::mFoldedPath(resolved);
    if (fThemeFilesRead.count(folded) != 0)
        return false;
    // Once kMaxThemeFiles distinct files are recorded, every further one is refused.
    if (fThemeFilesRead.size() >= kMaxThemeFiles)
    {
        // After the flag is set, later refusals stay silent, so a theme with many extra includes
        // writes a single log line.
        if (!fThemeFilesCapped)
            mWriteToErrorLog("Theme files past the first %lu of one load are skipped: '%s'\n",
                             kMaxThemeFiles, mToUTF8(path).c_str());
        fThemeFilesCapped = true;
        return false;
    }
    fThemeFilesRead.insert(std::move(folded));
    fThemePathsRead.insert(mToUTF8(path));
    return true;
}

// The size printed is the one mReadUIFile reported, and the limit is
// tIOUtils::kMaxDocumentFileSize.
void tUIXmlSerializer::mLogTooLarge(const char* kind, const tString& path, unsigned long long size)
{
    mWriteToErrorLog("%s '%s' is %llu bytes, more than the %llu allowed; not read.\n", kind,
                     mToUTF8(path).c_str(), size, tIOUtils::kMaxDocumentFileSize);
}

// Loads a theme file as a new theme for the screen: read, parse, check the root, then call
// mLoadSkinDefinitions with newTheme set. The screen's theme changes only when every skin in the
// file loaded cleanly.
bool tUIXmlSerializer::mLoadThemeFile(const tString& path, tUIScreen* screen)
{
    const tThemeLoad load(*this);
    tString resolved;
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    const qUIXmlText::eRead read = qUIXmlText::mReadUIFile(path, resolved, data, size);
    if (read == qUIXmlText::kReadTooLarge)
    {
        mLogTooLarge("Theme file", path, size);
        return false;
    }
    if (read != qUIXmlText::kRead)
    {
        mWriteToErrorLog("Could not open theme file '%s'\n", mToUTF8(path).c_str());
        return false;
    }
    TiXmlDocument document;
    const qUIXmlText::eParse parsed = qUIXmlText::mParseInPlace(document, data, size);
    // The buffer is released as soon as parsing ends and before its result is checked, so none of
    // the returns below has it left to free.
    delete[] data;
    if (parsed != qUIXmlText::kParsed)
    {
        mWriteToErrorLog("This theme file had a parsing error: '%s'\n", mToUTF8(path).c_str());
        return false;
    }
    TiXmlElement* root = document.RootElement();
    if (!IsThemeRoot(root))
    {
        mWriteToErrorLog("Theme files must have <Theme> root tag.\n");
        return false;
    }
    // The file is recorded only once it has proved to be a theme, and the return value is ignored.
    // A top-level file is loaded even if it was already recorded or the cap is reached; recording
    // it only lets its own includes that lead back to it be passed over.
    mClaimThemeFile(path, resolved);
    return mLoadSkinDefinitions(root, screen, true);
}

// Adds the skins of a theme file to an existing theme. Unlike mLoadThemeFile, this records the
// file before parsing, so it stays recorded even when its text fails to parse.
bool tUIXmlSerializer::mLoadThemeFromFile(const tString& path, tUITheme& theme)
{
    const tThemeLoad load(*this);
    tString resolved;
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    const qUIXmlText::eRead read = qUIXmlText::mReadUIFile(path, resolved, data, size);
    if (read == qUIXmlText::kReadTooLarge)
    {
        mLogTooLarge("Theme file", path, size);
        return false;
    }
    if (read != qUIXmlText::kRead)
    {
        mWriteToErrorLog("unable to load xml file: '%s'", mToUTF8(resolved).c_str());
        return false;
    }
    mClaimThemeFile(path, resolved);
    TiXmlDocument document;
    // A parse failure short-circuits past mLoadThemeDocument, and the buffer is freed after both
    // steps whatever their outcome.
    const bool loaded = qUIXmlText::mParseInPlace(document, data, size) == qUIXmlText::kParsed &&
                        mLoadThemeDocument(document, theme);
    delete[] data;
    return loaded;
}

// The buffer stays the caller's to free: mParse is used instead of mParseInPlace, and no file is
// recorded, so only this text's includes count toward the cap.
bool tUIXmlSerializer::mLoadThemeFromBuffer(unsigned char* data, unsigned long long length,
                                            tUITheme& theme)
{
    const tThemeLoad load(*this);
    TiXmlDocument document;
    return qUIXmlText::mParse(document, data, length) == qUIXmlText::kParsed &&
           mLoadThemeDocument(document, theme);
}

// Shared by the file, buffer and include paths: it checks the root and then merges the children
// into the given theme, so skins from several documents can end up in one tUITheme.
bool tUIXmlSerializer::mLoadThemeDocument(TiXmlDocument& document, tUITheme& theme)
{
    TiXmlElement* root = document.RootElement();
    if (!IsThemeRoot(root))
    {
        mWriteToErrorLog("Theme files must have <Theme> root tag.\n");
        return false;
    }
    return mLoadSkinDefinitions(root, theme);
}

// With newTheme false, the skins merge into the screen's default theme. With it true, they go into
// a fresh theme that the unique_ptr discards when any element was reported bad or no UI manager
// exists. Only a fully clean load is handed to the manager and set on the screen.
bool tUIXmlSerializer::mLoadSkinDefinitions(TiXmlElement* element, tUIScreen* screen, bool newTheme)
{
    if (element == nullptr || screen == nullptr)
        return false;
    const tThemeLoad load(*this);
    if (!newTheme)
        return mLoadSkinDefinitions(element, screen->mGetDefaultTheme());
    auto theme = std::make_unique<tUITheme>();
    if (!mLoadSkinDefinitions(element, *theme))
        return false;
    // Only the UI manager's resource list can free the theme later.
    if (tUIManager::mGetUIManager() == nullptr)
        return false;
    tUITheme* loaded = theme.release();
    tUIManager::mTrackResource(loaded);
    screen->mSetTheme(loaded);
    return true;
}

// Walks the direct children of a theme root. A bad element sets the result to false but the walk
// goes on, so everything valid is still added. A skin whose type attribute is missing or names no
// known metadata is passed over without making the result false.
bool tUIXmlSerializer::mLoadSkinDefinitions(TiXmlElement* element, tUITheme& theme)
{
    if (element == nullptr)
        return false;
    const tThemeLoad load(*this);
    // Theme documents read inside this one count one level deeper.
    ++fThemeDepth;
    bool result = true;
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        const char* kind = child->Value();
        if (mEqualsNoCase(kind, "themefile"))
        {
            const tString path = mFromXml(child->GetText());
            // An included file's result replaces what was reported so far.
            const eInclude included = mIncludeThemeFile(path, theme);
            // For example, a bad Skin followed by a loaded include leaves true, while a failed
            // include followed by good skins leaves false.
            if (included != kIncludePassedOver)
                result = included == kIncludeLoaded;
            continue;
        }
        if (!mEqualsNoCase(kind, "skin"))
        {
            mWriteToErrorLog("Theme file contains invalid elements: %s.\n", kind);
            result = false;
            continue;
        }

        const char* type = nullptr;
        const char* name = nullptr;
        for (TiXmlAttribute* attribute = child->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next())
        {
            const char* attributeName = attribute->Name();
            // Only the first type and the first name count. A repeated one, or any other
            // attribute, makes the result false without a log line, and the skin is still built.
            if (mEqualsNoCase(attributeName, "type") && type == nullptr)
                type = attribute->Value();
            else if (mEqualsNoCase(attributeName, "name") && name == nullptr)
                name = attribute->Value();
            else
                result = false;
        }
        // The metadata table both validates the skin's type and supplies the property list each
        // entry is looked up in.
        tUIMetaData* table = type != nullptr ? tUIManager::mGetMetaData(mFromXml(type)) : nullptr;
        if (table == nullptr)
            continue;
        const tString typeName = mFromXml(type);
        auto skin = name != nullptr ? std::make_unique<tUISkin>(typeName, mFromXml(name))
                                    : std::make_unique<tUISkin>(typeName);

        // Each entry holds either one value element, read as a tSkinValue, or plain text; when
        // both appear, the element wins and the text is ignored.
        for (TiXmlElement* entry = child->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement())
        {
            const char* entryName = entry->Value();
            const tString propertyName = mFromXml(entryName);
            tUIProperty* property = table->mGetPropertyByName(propertyName);
            if (property == nullptr)
            {
                mWriteToErrorLog(
                    "Skin property tag '%s' does not correspond to any known property of '%s'.\n",
                    entryName, type);
                result = false;
                continue;
            }
            if (entry->FirstAttribute() != nullptr)
            {
                mWriteToErrorLog("Skin property tag '%s' cannot contain attributes.\n", entryName);
                result = false;
                continue;
            }
            TiXmlElement* valueElement = entry->FirstChildElement();
            if (valueElement != nullptr)
            {
                // Extra value elements are reported, but the first one is still read, so the
                // property is set while the result turns false.
                if (valueElement->NextSiblingElement() != nullptr)
                {
                    mWriteToErrorLog("Skin property tag '%s' can have only one value.\n",
                                     entryName);
                    result = false;
                }
                // The reader only checks which value tags the property accepts, and it is freed
                // when this block ends.
                const std::unique_ptr<tUIPropertyReader> reader(property->mCreateReader());
                if (reader == nullptr)
                {
                    mWriteToErrorLog("Don't know how to read property tag '%s'.\n", entryName);
                    result = false;
                    continue;
                }
                const tString valueTag = mFromXml(valueElement->Value());
                if (!reader->mIsTypeSupported(valueTag))
                {
                    mWriteToErrorLog("Property data '%s' is not compatible with property '%s'.\n",
                                     valueElement->Value(), entryName);
                    result = false;
                    continue;
                }
                // Only the value element's attributes are kept, each as a name/value pair under
                // the value's tag, and its own children are not read: for example, a Color element
                // with R and G attributes becomes a value tagged Color holding R and G.
                auto* value = new tSkinValue(valueTag);
                for (TiXmlAttribute* attribute = valueElement->FirstAttribute();
                     attribute != nullptr; attribute = attribute->Next())
                    value->mAddProperty(new tSkinProperty(mFromXml(attribute->Name()),
                                                          mFromXml(attribute->Value())));
                skin->mAddProperty(new tSkinProperty(propertyName, value));
                continue;
            }
            const char* text = entry->GetText();
            // A missing or empty text is refused, so an entry written with nothing between its
            // tags adds no property.
            if (text == nullptr || *text == 0)
            {
                mWriteToErrorLog("Skin property tag '%s' must have a value!\n", entryName);
                result = false;
                continue;
            }
            skin->mAddProperty(new tSkinProperty(propertyName, mFromXml(text)));
        }
        // A second skin of the same type and name is refused: the first stays.
        if (theme.mAddSkin(skin.get()))
            skin.release();
    }
    // Reached on every path because the loop body never returns early; an early return would leave
    // fThemeDepth raised and cut later includes short.
    --fThemeDepth;
    return result;
}

// Reads one ThemeFile into the theme being built. kIncludePassedOver leaves the caller's result
// untouched, kIncludeLoaded makes it true and kIncludeFailed makes it false.
tUIXmlSerializer::eInclude tUIXmlSerializer::mIncludeThemeFile(const tString& path, tUITheme& theme)
{
    // A file this load has read already adds nothing new: so a theme that
    // includes itself, round a cycle or through many paths ends, each file once.
    // The same text again is known before it is resolved.
    if (fThemePathsRead.count(mToUTF8(path)) != 0)
        return kIncludePassedOver;
    tString resolved;
    // The folded resolved path catches the same file reached through different text that resolves
    // to it.
    tUIManager::mGetActualPath(path, resolved);
    if (fThemeFilesRead.count(qUIXmlText::mFoldedPath(resolved)) != 0)
        return kIncludePassedOver;
    // fThemeDepth counts active skin walks. The top document's includes are seen at depth 1 and
    // their own includes at 2, so nesting ends once the count reaches kMaxThemeDepth.
    if (fThemeDepth >= kMaxThemeDepth)
    {
        mWriteToErrorLog("Theme file include skipped (depth above 16): '%s'\n",
                         mToUTF8(path).c_str());
        return kIncludeFailed;
    }
    // Recording before reading means an include chain that leads back here while this file loads
    // is passed over. After the checks above, a refusal here can come only from the per-load cap.
    if (!mClaimThemeFile(path, resolved))
        return kIncludeFailed;
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    const qUIXmlText::eRead read = qUIXmlText::mReadUIFile(path, resolved, data, size);
    // An oversized file stays recorded, so later includes of it are passed over instead of being
    // logged again.
    if (read == qUIXmlText::kReadTooLarge)
    {
        mLogTooLarge("Theme file", path, size);
        return kIncludeFailed;
    }
    if (read != qUIXmlText::kRead)
    {
        // Not read after all: it does not count against the load's share.
        fThemeFilesRead.erase(qUIXmlText::mFoldedPath(resolved));
        fThemePathsRead.erase(mToUTF8(path));
        return kIncludePassedOver;
    }
    // Parse errors and a wrong root also leave the file recorded, so it is not retried later in
    // the same load.
    TiXmlDocument document;
    const bool loaded = qUIXmlText::mParseInPlace(document, data, size) == qUIXmlText::kParsed &&
                        mLoadThemeDocument(document, theme);
    delete[] data;
    return loaded ? kIncludeLoaded : kIncludeFailed;
}
