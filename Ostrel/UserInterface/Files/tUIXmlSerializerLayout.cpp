/*
 * Turns XML layout documents into control trees. File loads read the whole file through qUIXmlText
 * and parse it in place, while buffer loads parse a copy. mLoadScreen and mLoadControlTree check
 * for the UserInterface root, load one child element as the control, and then apply the root's
 * PropertyFile elements. mLoadControl builds a control recursively from its attributes, property
 * tags, child controls and text. A failure logs a line and returns null, and the partly built
 * control is deleted.
 */
#include "Files/FileSystem.h"
#include "UserInterface/Core/tUIContentControl.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIItemsControl.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Core/tUIPropertyReader.h"
#include "UserInterface/Core/tUIScreen.h"
#include "UserInterface/Files/tUIPropertyFile.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Files/tUIXmlSerializerText.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using qUIXmlText::mEqualsNoCase;
using qUIXmlText::mFromXml;
using qUIXmlText::mToUTF8;

namespace
{

// Decimal digits from the start of the text; 0 when it does not start with one.
long LeadingInteger(const char* text)
{
    // strtol also skips leading white space and reads a sign: "640px" gives 640 and "abc" gives 0.
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0;
}

// Elements with this tag are never taken as content; they are applied after the control tree is
// built.
const char* const kPropertyFileTag = "PropertyFile";

} // namespace

tUIScreen* tUIXmlSerializer::mLoadFromFile(const tString& path)
{
    tString resolved;
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    // A file that is too large is logged with its size; a missing file returns null without a log
    // line.
    const qUIXmlText::eRead read = qUIXmlText::mReadUIFile(path, resolved, data, size);
    if (read == qUIXmlText::kReadTooLarge)
        mLogTooLarge("Layout file", path, size);
    if (read != qUIXmlText::kRead)
        return nullptr;
    // Parsed where it was read: a large layout is held once as text.
    TiXmlDocument document;
    // data carries the kTextZeros trailing zeros that mParseInPlace needs, and it is freed before
    // the tree is built on every parse outcome.
    const qUIXmlText::eParse parsed = qUIXmlText::mParseInPlace(document, data, size);
    delete[] data;
    if (parsed == qUIXmlText::kParseTooDeep)
        mLogTooDeep(path);
    return parsed == qUIXmlText::kParsed ? mLoadScreen(document) : nullptr;
}

tUIScreen* tUIXmlSerializer::mLoadFromBuffer(unsigned char* data, unsigned long long length)
{
    TiXmlDocument document;
    // mParse copies at most length bytes and appends the zeros, so the caller's buffer need not be
    // terminated.
    const qUIXmlText::eParse parsed = qUIXmlText::mParse(document, data, length);
    if (parsed == qUIXmlText::kParseTooDeep)
        mLogTooDeep(tString());
    return parsed == qUIXmlText::kParsed ? mLoadScreen(document) : nullptr;
}

// Shared by file and buffer loads; an empty path marks a buffer and selects the message without a
// file name.
void tUIXmlSerializer::mLogTooDeep(const tString& path)
{
    // TinyXML's reader descends once per open element: deeper text is refused.
    if (path.mIsEmpty())
        mWriteToErrorLog("Layout nests deeper than %zu elements; not loaded.\n", kXmlNestingLimit);
    else
        mWriteToErrorLog("Layout nests deeper than %zu elements; not loaded: '%s'\n",
                         kXmlNestingLimit, mToUTF8(path).c_str());
}

tUIScreen* tUIXmlSerializer::mLoadScreen(TiXmlDocument& document)
{
    TiXmlElement* root = document.RootElement();
    // Unlike mLoadControlTree, a missing or wrong root writes no log line here.
    if (root == nullptr || !mEqualsNoCase(root->Value(), "UserInterface"))
        return nullptr;

    // The screen's theme and its own skins are one load: a theme file both
    // name is read once.
    const tThemeLoad load(*this);
    tUIScreen* screen = new tUIScreen;
    bool unknownAttribute = false;
    for (TiXmlAttribute* attribute = root->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        const char* name = attribute->Name();
        // Attributes are handled in document order. ScreenWidth and ScreenHeight each keep the
        // other dimension, so both orders set both values.
        if (mEqualsNoCase(name, "theme"))
            mLoadThemeFile(mFromXml(attribute->Value()), screen);
        else if (mEqualsNoCase(name, "ScreenWidth"))
            screen->mSetDesignSize(LeadingInteger(attribute->Value()), screen->mGetDesignHeight());
        else if (mEqualsNoCase(name, "ScreenHeight"))
            screen->mSetDesignSize(screen->mGetDesignWidth(), LeadingInteger(attribute->Value()));
        else
        {
            mWriteToErrorLog("Found unknown attribute '%s' in UserInterface tag.\n", name);
            // A screen is still returned, but its PropertyFile elements are not applied.
            unknownAttribute = true;
        }
    }

    // Each child other than skins and PropertyFile replaces the candidate, so only the last such
    // element becomes content and earlier ones are never loaded.
    TiXmlElement* candidate = nullptr;
    for (TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (mEqualsNoCase(child->Value(), "userinterface.skins"))
            mLoadSkinDefinitions(child, screen, false);
        else if (!mEqualsNoCase(child->Value(), kPropertyFileTag))
            candidate = child;
    }
    if (candidate != nullptr)
    {
        // A content control that fails to load leaves the screen without content; the screen is
        // still returned.
        if (tUIControl* content = mLoadControl(candidate, screen))
            screen->mSetContent(content);
    }
    if (!unknownAttribute)
        mLoadPropertyFiles(root, screen);
    // The result of mLoadPropertyFiles is not checked here.
    return screen;
}

tUIControl* tUIXmlSerializer::mLoadControlFromFile(const tString& path)
{
    tString resolved;
    unsigned char* data = nullptr;
    unsigned long long size = 0;
    const qUIXmlText::eRead read = qUIXmlText::mReadUIFile(path, resolved, data, size);
    // Unlike mLoadFromFile, this logs every read failure.
    if (read == qUIXmlText::kReadTooLarge)
    {
        mLogTooLarge("Layout file", path, size);
        return nullptr;
    }
    if (read != qUIXmlText::kRead)
    {
        // resolved may be empty when the UI path lookup found nothing.
        mWriteToErrorLog("unable to load xml file: '%s'", mToUTF8(resolved).c_str());
        return nullptr;
    }
    TiXmlDocument document;
    const qUIXmlText::eParse parsed = qUIXmlText::mParseInPlace(document, data, size);
    delete[] data;
    if (parsed == qUIXmlText::kParseTooDeep)
        mLogTooDeep(path);
    return parsed == qUIXmlText::kParsed ? mLoadControlTree(document) : nullptr;
}

tUIControl* tUIXmlSerializer::mLoadControlFromBuffer(unsigned char* data, unsigned long long length)
{
    TiXmlDocument document;
    const qUIXmlText::eParse parsed = qUIXmlText::mParse(document, data, length);
    if (parsed == qUIXmlText::kParseTooDeep)
        mLogTooDeep(tString());
    return parsed == qUIXmlText::kParsed ? mLoadControlTree(document) : nullptr;
}

tUIControl* tUIXmlSerializer::mLoadControlTree(TiXmlDocument& document)
{
    TiXmlElement* root = document.RootElement();
    if (root == nullptr || !mEqualsNoCase(root->Value(), "UserInterface"))
    {
        mWriteToErrorLog("no root UserInterface tag found");
        return nullptr;
    }
    TiXmlElement* element = root->FirstChildElement();
    // Only PropertyFile elements are skipped, so the first other child, whatever its tag, goes to
    // mLoadControl.
    while (element != nullptr && mEqualsNoCase(element->Value(), kPropertyFileTag))
        element = element->NextSiblingElement();
    if (element == nullptr)
    {
        mWriteToErrorLog("no UI control element found under UserInterface tag");
        return nullptr;
    }
    // With no screen, controls in this tree are added with a null screen.
    tUIControl* control = mLoadControl(element, nullptr);
    // A failed property file still returns the control, and the lines applied before the failure
    // stay applied.
    if (control != nullptr && !mLoadPropertyFiles(root, control))
        mWriteToErrorLog("Failed to load one or more property files");
    return control;
}

bool tUIXmlSerializer::mSaveToFile(const tString& /*path*/, tUIControl* /*root*/)
{
    return false;
}

tUIControl* tUIXmlSerializer::mLoadControl(TiXmlElement* element, tUIScreen* screen)
{
    if (element == nullptr)
        return nullptr;
    const char* tag = element->Value();
    const tString tagName = mFromXml(tag);
    // Value objects ("Font", "Image") have tags too, but are no controls.
    tUIControl* control = nullptr;
    // mIsControlTag excludes data-wrapper types. The created object must also be a tUIControl; an
    // object that is not one is deleted here.
    if (mIsControlTag(tagName))
    {
        tUIObject* object = tUIManager::mCreateObject(tagName);
        control = dynamic_cast<tUIControl*>(object);
        if (control == nullptr)
            delete object;
    }
    if (control == nullptr)
    {
        mWriteToErrorLog(
            "Cannot find a control that matches the '%s' tag. Make sure it has been registered.",
            tag);
        return nullptr;
    }
    // From here on, every early return deletes the control through owned.
    std::unique_ptr<tUIControl> owned(control);
    tUIMetaData* table = control->mGetMetaData();
    if (table == nullptr)
    {
        mWriteToErrorLog("Cannot find meta-data for the control \"%s\".", tag);
        return nullptr;
    }
    // Attributes are applied before the child elements are read.
    if (!mLoadProperties(control, element))
        return nullptr;

    const eUIObjectType type = table->mGetObjectType();
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        // A child named "Parent.Name", with the parent's own tag as its prefix, is a property tag.
        // It is tested before the leaf check, so leaf controls may still have property tags.
        if (mIsPropertyTag(element, child))
        {
            if (!mLoadPropertyTag(control, child))
                return nullptr;
            continue;
        }
        if (type == kObjectTypeLeaf)
        {
            mWriteToErrorLog("Control does not support child controls.");
            return nullptr;
        }
        // A child that fails to load has logged its own line and is skipped; the parent still
        // loads.
        tUIControl* loaded = mLoadControl(child, screen);
        if (loaded == nullptr)
            continue;
        // Items controls take children through mAddItem. Other controls use mAddControl, and a
        // child that mAddControl refuses is deleted here.
        auto* items = type == kObjectTypeItems ? dynamic_cast<tUIItemsControl*>(control) : nullptr;
        if (items != nullptr)
            items->mAddItem(loaded);
        else if (!control->mAddControl(loaded, screen))
            delete loaded;
    }

    // Only the first text node among the direct children is used, wherever it lies between the
    // child elements.
    const TiXmlText* text = nullptr;
    for (const TiXmlNode* node = element->FirstChild(); node != nullptr && text == nullptr;
         node = node->NextSibling())
        text = node->ToText();
    if (text != nullptr)
    {
        const tString value = mFromXml(text->Value());
        // Content types hand the text to the control, and leaves set it into their default
        // property. Text under any other type fails the control.
        if (type == kObjectTypeContent)
        {
            auto* content = dynamic_cast<tUIContentControl*>(control);
            if (content == nullptr || !content->mLoadUnhandledSerializeContent(value))
            {
                mWriteToErrorLog("%s control did not handle text content.\n", tag);
                return nullptr;
            }
        }
        else if (type == kObjectTypeLeaf)
        {
            tUIProperty* property = table->mGetDefaultProperty();
            if (property == nullptr)
            {
                mWriteToErrorLog("%s control does not have a default property.\n", tag);
                return nullptr;
            }
            // The result is ignored: an unreadable value leaves the property as it was, but its
            // source is still marked as layout.
            property->mSetFromString(control, value);
            property->mChangeValueSource(control, tUIProperty::kValueSourceLayout);
        }
        else
        {
            mWriteToErrorLog("Text legal only in content controls.\n");
            return nullptr;
        }
    }
    // Runs only after the attributes, property tags, children and text have all been applied.
    control->mFinishedLoading();
    return owned.release();
}

bool tUIXmlSerializer::mLoadProperties(tUIControl* control, TiXmlElement* element)
{
    if (control == nullptr || element == nullptr)
        return false;
    tUIMetaData* table = control->mGetMetaData();
    for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        const tString name = mFromXml(attribute->Name());
        const tString value = mFromXml(attribute->Value());
        tUIProperty* property = nullptr;
        // A name with exactly one dot, such as "Grid.Row", is attached. The part before the dot
        // must name a registered type, and that type's property must carry kPropertyAttached.
        if (mIsAttachedProperty(name))
        {
            const char* point = std::strchr(attribute->Name(), '.');
            const std::string owner(attribute->Name(), point);
            const char* ownName = point + 1;
            tUIMetaData* ownerTable = tUIManager::mGetMetaData(mFromXml(owner.c_str()));
            if (ownerTable == nullptr)
            {
                mWriteToErrorLog("No control called '%s' in control library.\n", owner.c_str());
                return false;
            }
            property = ownerTable->mGetPropertyByName(mFromXml(ownName));
            if (property == nullptr)
            {
                mWriteToErrorLog("%s control does not a property named '%s' .\n", owner.c_str(),
                                 ownName);
                return false;
            }
            if ((property->fFlags & kPropertyAttached) == 0)
            {
                mWriteToErrorLog("%s control does not have an attached property named '%s'.\n",
                                 owner.c_str(), ownName);
                return false;
            }
        }
        else
        {
            // A control without meta-data fails on its first ordinary attribute.
            property = table != nullptr ? table->mGetPropertyByName(name) : nullptr;
            if (property == nullptr)
            {
                mWriteToErrorLog("Control does not have a property called '%s'.\n",
                                 attribute->Name());
                // The first bad attribute fails the whole control, which mLoadControl then
                // deletes.
                return false;
            }
        }
        // A value the property cannot read leaves it as it was.
        property->mSetFromString(control, value);
        property->mChangeValueSource(control, tUIProperty::kValueSourceLayout);
    }
    return true;
}

bool tUIXmlSerializer::mLoadPropertyTag(tUIControl* control, TiXmlElement* element)
{
    if (control == nullptr || element == nullptr)
        return false;
    tUIMetaData* table = control->mGetMetaData();
    // With no meta-data, the property tag is ignored and counts as success.
    if (table == nullptr)
        return true;
    const char* point = std::strchr(element->Value(), '.');
    // mIsPropertyTag has already required the dot; the empty fallback name would find no property.
    const char* name = point != nullptr ? point + 1 : "";
    const tString propertyName = mFromXml(name);

    // A property tag has two forms: plain text inside the tag, or exactly one child element that
    // gives a typed value.
    TiXmlElement* valueElement = element->FirstChildElement();
    if (valueElement == nullptr)
    {
        const char* text = element->GetText();
        if (text == nullptr || *text == 0)
        {
            mWriteToErrorLog("No value for property '%s'!\n", name);
            return false;
        }
        tUIProperty* property = table->mGetPropertyByName(propertyName);
        if (property == nullptr)
        {
            mWriteToErrorLog("No property called '%s' found.\n", name);
            return false;
        }
        property->mSetFromString(control, mFromXml(text));
        property->mChangeValueSource(control, tUIProperty::kValueSourceLayout);
        return true;
    }
    if (valueElement->NextSiblingElement() != nullptr)
    {
        mWriteToErrorLog("Property cannot have more than one value.");
        return false;
    }
    tUIProperty* property = table->mGetPropertyByName(propertyName);
    if (property == nullptr)
    {
        mWriteToErrorLog("No property called '%s' found.\n", name);
        return false;
    }
    // The reader is owned here and freed on every return.
    const std::unique_ptr<tUIPropertyReader> reader(property->mCreateReader());
    if (reader == nullptr)
    {
        mWriteToErrorLog("Don't know how to read property tag '%s'.\n", element->Value());
        return false;
    }
    const tString valueTag = mFromXml(valueElement->Value());
    if (!reader->mIsTypeSupported(valueTag))
    {
        mWriteToErrorLog("'%s' property doesn't accept values of type '%s'.\n", name,
                         valueElement->Value());
        return false;
    }
    // A control value is built with a null screen.
    if (mIsControlTag(valueTag))
    {
        tUIControl* value = mLoadControl(valueElement, nullptr);
        if (value == nullptr)
            return false;
        // A reader that refuses the control leaves it to nobody.
        if (!reader->mSetValue(value))
        {
            delete value;
            return false;
        }
        reader->mSetProperty(control);
        return true;
    }
    // Otherwise the reader makes a value object for the tag and mClearProperties runs on it. The
    // value element's attributes are then set on it, and an unknown attribute or an unreadable
    // value fails the tag before the reader is applied.
    tUIObject* value = reader->mCreateObjectFromTag(valueTag);
    tUIMetaData* valueTable = value != nullptr ? value->mGetMetaData() : nullptr;
    if (valueTable == nullptr)
        return false;
    valueTable->mClearProperties(value->mGetId(), true);
    for (TiXmlAttribute* attribute = valueElement->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        tUIProperty* valueProperty = valueTable->mGetPropertyByName(mFromXml(attribute->Name()));
        if (valueProperty == nullptr)
        {
            mWriteToErrorLog("%s tag does not have property '%s'.", valueElement->Value(),
                             attribute->Name());
            return false;
        }
        if (!valueProperty->mSetFromString(value, mFromXml(attribute->Value())))
            return false;
    }
    reader->mSetProperty(control);
    return true;
}

bool tUIXmlSerializer::mLoadPropertyFiles(TiXmlElement* root, tUIControl* control)
{
    if (root == nullptr)
        return false;
    // PropertyFile elements are applied in document order. The first one that fails stops the
    // rest, and the earlier ones stay applied.
    for (TiXmlElement* element = root->FirstChildElement(kPropertyFileTag); element != nullptr;
         element = element->NextSiblingElement(kPropertyFileTag))
    {
        if (!mLoadPropertyFile(element, control))
            return false;
    }
    return true;
}

bool tUIXmlSerializer::mLoadPropertyFile(TiXmlElement* element, tUIControl* control)
{
    if (element == nullptr)
        return false;
    // A missing Property or File attribute becomes an empty string through mFromXml's null
    // handling.
    const tString property = mFromXml(element->Attribute("Property"));
    const tString file = mFromXml(element->Attribute("File"));
    tString resolved;
    // The UI path is resolved and then made native for tUIPropertyFile, which looks the file up
    // again through tIOUtils.
    tUIManager::mGetActualPath(file, resolved);
    tString native;
    FS_GetNativePath(resolved, native);
    tUIPropertyFile parser;
    if (parser.mParseFile(native, property, control))
        return true;
    // This method logs only size refusals; any other failure just returns false.
    if (parser.mGetRefusedSize() > 0)
        mLogTooLarge("Property file", file, parser.mGetRefusedSize());
    return false;
}

bool tUIXmlSerializer::mIsAttachedProperty(const tString& name)
{
    const std::string text = mToUTF8(name);
    const std::size_t first = text.find('.');
    // True only for exactly one dot: "Grid.Row" is attached, while "Row" and "a.b.c" are not.
    return first != std::string::npos && text.find('.', first + 1) == std::string::npos;
}

bool tUIXmlSerializer::mIsControlTag(const tString& tag)
{
    tUIMetaData* table = tUIManager::mGetMetaData(tag);
    // Any registered type except a data wrapper counts, including types whose objects are not
    // tUIControl; mLoadControl rejects those.
    return table != nullptr && table->mGetObjectType() != kObjectTypeDataWrapper;
}

bool tUIXmlSerializer::mIsPropertyTag(TiXmlElement* parent, TiXmlElement* child)
{
    if (parent == nullptr || child == nullptr)
        return false;
    const char* owner = parent->Value();
    const char* name = child->Value();
    const std::size_t ownerLength = std::strlen(owner);
    // For the parent "Button", the child "Button.Content" matches, while "ButtonX.Content",
    // "Button.A.B" and "Button" do not. The prefix comparison is case-sensitive.
    return std::strncmp(name, owner, ownerLength) == 0 && name[ownerLength] == '.' &&
           std::strchr(name + ownerLength + 1, '.') == nullptr;
}
