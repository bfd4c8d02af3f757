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

#include <algorithm>
#include <memory>
#include <string>

using qUIXmlText::mEqualsNoCase;
using qUIXmlText::mFromXml;
using qUIXmlText::mToUTF8;

namespace
{

bool IsThemeRoot(const TiXmlElement* root)
{
    return root != nullptr && mEqualsNoCase(root->Value(), "Theme");
}

// Keeps the resolved path on the chain of files being read while it lives.
class tChainEntry
{
public:
    tChainEntry(std::vector<tString>& chain, const tString& path) : fChain(chain)
    {
        fChain.push_back(path);
    }
    ~tChainEntry() { fChain.pop_back(); }
    tChainEntry(const tChainEntry&) = delete;
    tChainEntry& operator=(const tChainEntry&) = delete;

private:
    std::vector<tString>& fChain;
};

} // namespace

bool tUIXmlSerializer::mLoadThemeFile(const tString& path, tUIScreen* screen)
{
    tString resolved;
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    if (!qUIXmlText::mReadUIFile(path, resolved, data, size))
    {
        mWriteToErrorLog("Could not open theme file '%s'\n", mToUTF8(path).c_str());
        return false;
    }
    TiXmlDocument document;
    const bool parsed = qUIXmlText::mParse(document, data, size);
    delete[] data;
    if (!parsed)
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
    const tChainEntry entry(fThemeChain, resolved);
    return mLoadSkinDefinitions(root, screen, true);
}

bool tUIXmlSerializer::mLoadThemeFromFile(const tString& path, tUITheme& theme)
{
    tString resolved;
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    if (!qUIXmlText::mReadUIFile(path, resolved, data, size))
    {
        mWriteToErrorLog("unable to load xml file: '%s'", mToUTF8(resolved).c_str());
        return false;
    }
    const tChainEntry entry(fThemeChain, resolved);
    const bool loaded = mLoadThemeFromBuffer(data, size, theme);
    delete[] data;
    return loaded;
}

bool tUIXmlSerializer::mLoadThemeFromBuffer(unsigned char* data, unsigned long long length,
                                            tUITheme& theme)
{
    TiXmlDocument document;
    if (!qUIXmlText::mParse(document, data, length))
        return false;
    TiXmlElement* root = document.RootElement();
    if (!IsThemeRoot(root))
    {
        mWriteToErrorLog("Theme files must have <Theme> root tag.\n");
        return false;
    }
    return mLoadSkinDefinitions(root, theme);
}

bool tUIXmlSerializer::mLoadSkinDefinitions(TiXmlElement* element, tUIScreen* screen, bool newTheme)
{
    if (element == nullptr || screen == nullptr)
        return false;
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

bool tUIXmlSerializer::mLoadSkinDefinitions(TiXmlElement* element, tUITheme& theme)
{
    if (element == nullptr)
        return false;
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
            if (included != kIncludeUnread)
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
            if (mEqualsNoCase(attributeName, "type") && type == nullptr)
                type = attribute->Value();
            else if (mEqualsNoCase(attributeName, "name") && name == nullptr)
                name = attribute->Value();
            else
                result = false;
        }
        tUIMetaData* table = type != nullptr ? tUIManager::mGetMetaData(mFromXml(type)) : nullptr;
        if (table == nullptr)
            continue;
        const tString typeName = mFromXml(type);
        auto skin = name != nullptr ? std::make_unique<tUISkin>(typeName, mFromXml(name))
                                    : std::make_unique<tUISkin>(typeName);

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
                if (valueElement->NextSiblingElement() != nullptr)
                {
                    mWriteToErrorLog("Skin property tag '%s' can have only one value.\n",
                                     entryName);
                    result = false;
                }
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
                auto* value = new tSkinValue(valueTag);
                for (TiXmlAttribute* attribute = valueElement->FirstAttribute();
                     attribute != nullptr; attribute = attribute->Next())
                    value->mAddProperty(new tSkinProperty(mFromXml(attribute->Name()),
                                                          mFromXml(attribute->Value())));
                skin->mAddProperty(new tSkinProperty(propertyName, value));
                continue;
            }
            const char* text = entry->GetText();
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
    --fThemeDepth;
    return result;
}

tUIXmlSerializer::eInclude tUIXmlSerializer::mIncludeThemeFile(const tString& path, tUITheme& theme)
{
    tString resolved;
    tUIManager::mGetActualPath(path, resolved);
    // A theme that includes itself, directly or round a cycle, would never end.
    const bool onChain =
        std::any_of(fThemeChain.begin(), fThemeChain.end(),
                    [&](const tString& entry) { return tString::mStrCmp(entry, resolved) == 0; });
    if (onChain || fThemeDepth >= kMaxThemeDepth)
    {
        mWriteToErrorLog("Theme file include skipped (cycle or depth above 16): '%s'\n",
                         mToUTF8(path).c_str());
        return kIncludeFailed;
    }
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    if (!qUIXmlText::mReadUIFile(path, resolved, data, size))
        return kIncludeUnread;
    const tChainEntry entry(fThemeChain, resolved);
    const bool loaded = mLoadThemeFromBuffer(data, size, theme);
    delete[] data;
    return loaded ? kIncludeLoaded : kIncludeFailed;
}
