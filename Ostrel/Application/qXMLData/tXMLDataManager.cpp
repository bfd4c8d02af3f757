/*
 * Keeps named TinyXML documents that the manager owns and offers typed reads of their attributes
 * and element texts, each falling back to a caller default when a value is missing. Loading goes
 * from file to buffer to parse: mAddDocFromFile reads the whole file, and mAddDocFromBuffer parses
 * through mCreateDocFromBuffer and only then replaces the document of that name, so a failed load
 * keeps the old one. Attribute reads without an element use the document's default element. All
 * text leaves through qTextOf, which picks UTF-8 or 8-bit decoding. mExactMatchAttributeMerge
 * copies attribute values from one document onto the same-named elements of another.
 */
#include "Application/qXMLData/tXMLDataManager.h"

#include "BasicEngine/qdelete.h"
#include "Files/tIOUtils.h"
#include "StringsAndText/gStrFunctions.h"
#include "StringsAndText/qXmlNesting.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tinyxml.h>

// The manager's private state. Documents are keyed by exact, case-sensitive name, and the map owns
// each one. The default document is always one of the mapped documents or null, because
// mReleaseDoc clears it before deleting.
struct tXMLDataManager_Data
{
    std::map<tString, tXMLDataDocument*> fDocuments;
    tXMLDataDocument* fDefaultDocument = nullptr;
};

namespace
{

// True and false words, checked pair by pair in this order by mGetTruth. Each word must match in
// full, so "ye" matches nothing.
const char* const kTruthWords[][2] = {
    {"y", "n"}, {"yes", "no"}, {"t", "f"}, {"true", "false"}, {"on", "off"}, {"1", "0"},
};

// Document bytes as text: UTF-8 when they are valid UTF-8, else 8-bit.
tString qTextOf(const char* bytes)
{
    tString text;
    if (bytes == nullptr)
        return text;
    const long length = static_cast<long>(std::strlen(bytes));
    const auto* utf8 = reinterpret_cast<const unsigned char*>(bytes);
    unsigned long used = 0;
    // Text that reads the same either way skips the UTF-8 scan.
    if (tString::mCharSameAsUTF8(utf8, length))
        text.mSetString(bytes, length);
    else if (tString::mUTF8StrLen(utf8, length, &used) >= 0 &&
             used == static_cast<unsigned long>(length))
        text.mSetString(utf8, length);
    else
        text.mSetString(bytes, length);
    return text;
}

bool qIsEmpty(const char* text)
{
    return text == nullptr || *text == 0;
}

// A number read from the text by read, or the default for a missing or empty text.
template <class T, class tRead>
T qNumber(const char* text, T defaultValue, tRead read)
{
    return qIsEmpty(text) ? defaultValue : read(qTextOf(text));
}

// Depth-first in document order from start: start, its descendants, then its
// following siblings and theirs. Without recursion, never above start's level.
TiXmlElement* qFindElement(const char* name, TiXmlElement* start)
{
    TiXmlElement* element = start;
    // depth counts how far below start the walk has gone; it stops the climb from leaving start's
    // level.
    int depth = 0;
    while (element != nullptr)
    {
        // Names compare byte for byte, so the match is case-sensitive.
        if (std::strcmp(name, element->Value()) == 0)
            return element;
        if (TiXmlElement* child = element->FirstChildElement())
        {
            element = child;
            ++depth;
            continue;
        }
        // With no child, take the next sibling, or climb to the parent and try its next sibling,
        // until one is found or the climb is back at depth 0. Starting from b in
        // <a><item/><b><item/></b></a><c/>, the walk goes down to b's item, climbs back to b,
        // finds no sibling at depth 0 and returns null, so c is never reached.
        for (;;)
        {
            if (TiXmlElement* sibling = element->NextSiblingElement())
            {
                element = sibling;
                break;
            }
            if (depth == 0)
                return nullptr;
            // The parent is an element here because depth above 0 means the walk came down from
            // it.
            element = element->Parent()->ToElement();
            --depth;
        }
    }
    return nullptr;
}

// Walks the source siblings and, while matched is still true, their children. matched is shared
// across all levels, so after the first miss no later element descends, though siblings at this
// and outer levels still copy their attributes.
void qMerge(TiXmlElement* source, TiXmlElement* targetFirst, bool& matched)
{
    for (TiXmlElement* element = source; element != nullptr;
         element = element->NextSiblingElement())
    {
        // The first element of that name anywhere in the target.
        TiXmlElement* target = qFindElement(element->Value(), targetFirst);
        if (target == nullptr)
        {
            matched = false;
        }
        else
        {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
                 attribute = attribute->Next())
            {
                // Only attributes the target already has are overwritten. Any other attribute is
                // not added and marks the merge unmatched.
                if (target->Attribute(attribute->Name()) != nullptr)
                    target->SetAttribute(attribute->Name(), attribute->Value());
                else
                    matched = false;
            }
        }
        // Once matched is false it stays false for the rest of the walk, so no further subtree is
        // entered.
        if (matched)
            qMerge(element->FirstChildElement(), targetFirst, matched);
    }
}

} // namespace

tXMLDataManager::tXMLDataManager() : fData(new tXMLDataManager_Data)
{
}

// The default document is one of the mapped ones, so it needs no separate delete.
tXMLDataManager::~tXMLDataManager()
{
    for (auto& [name, doc] : fData->fDocuments)
        qdelete(doc);
}

tXMLDataDocument* tXMLDataManager::mCreateDocFromBuffer(const tString& name,
                                                        const unsigned char* text)
{
    if (text == nullptr)
        return nullptr;
    // Zeros after the text keep TinyXML's step over a cut-off UTF-8 sequence inside it.
    std::string copy(reinterpret_cast<const char*>(text));
    // Too deep a nesting is refused before parsing, so the callers leave any document of that name
    // untouched.
    if (!qXmlNestingWithin(copy.data(), copy.size(), kXmlStepsDeclared))
        return nullptr;
    // The padding comes after the nesting check, which sees only the text itself.
    copy.append(4, '\0');
    auto* doc = new tXMLDataDocument(name);
    // TIXML_DEFAULT_ENCODING lets TinyXML take the encoding from the declaration or byte order
    // mark.
    doc->mGetTiXmlDocument()->Parse(copy.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    // On a parse error the half-built document is deleted and the caller gets null.
    if (doc->mGetTiXmlDocument()->Error())
    {
        qdelete(doc);
        return nullptr;
    }
    return doc;
}

tXMLDataDocument* tXMLDataManager::mAddDocFromBuffer(const tString& name, const unsigned char* text)
{
    tXMLDataDocument* doc = mCreateDocFromBuffer(name, text);
    if (doc == nullptr)
        return nullptr;
    // The old document goes only after the new one parsed. Releasing it also clears the default
    // document when it was that one.
    mReleaseDoc(name);
    fData->fDocuments[name] = doc;
    return doc;
}

tXMLDataDocument* tXMLDataManager::mAddDocFromFile(const tString& name, const tString& path)
{
    tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(path);
    if (stream == nullptr)
        return nullptr;
    // The file is refused by size before any of it is read.
    if (!gDocumentFileFits(*stream, path, "XML file"))
    {
        tIOUtils::mDeleteIOInterface(stream);
        return nullptr;
    }
    unsigned char* text = nullptr;
    unsigned long long size = 0;
    const bool read = tIOUtils::mReadInEntireFile(stream, text, size, true);
    tIOUtils::mDeleteIOInterface(stream);
    if (!read)
        return nullptr;
    // The buffer is freed on return, after mCreateDocFromBuffer has parsed its own copy.
    const std::unique_ptr<unsigned char[]> owner(text);
    return mAddDocFromBuffer(name, text);
}

tXMLDataDocument* tXMLDataManager::mGetDocByName(const tString& name) const
{
    const auto found = fData->fDocuments.find(name);
    return found != fData->fDocuments.end() ? found->second : nullptr;
}

tXMLDataDocument* tXMLDataManager::mSetDefaultDoc(const tString& name)
{
    tXMLDataDocument* doc = mGetDocByName(name);
    if (doc != nullptr)
        fData->fDefaultDocument = doc;
    return doc;
}

bool tXMLDataManager::mReleaseDoc(const tString& name)
{
    const auto found = fData->fDocuments.find(name);
    if (found == fData->fDocuments.end())
        return false;
    // Cleared first so the default never points at the deleted document.
    if (fData->fDefaultDocument == found->second)
        fData->fDefaultDocument = nullptr;
    qdelete(found->second);
    fData->fDocuments.erase(found);
    return true;
}

void tXMLDataManager::mReleaseDataDocument(tXMLDataDocument* doc)
{
    qdelete(doc);
}

TiXmlDocument* tXMLDataManager::mGetTiXmlDocument(const tXMLDataDocument* doc) const
{
    // const_cast reaches the non-const accessor, so the caller gets a writable TinyXML document
    // even from a const handle.
    return doc != nullptr ? const_cast<tXMLDataDocument*>(doc)->mGetTiXmlDocument() : nullptr;
}

TiXmlElement* tXMLDataManager::mFindElement(const tString& name, TiXmlElement* start,
                                            tXMLDataDocument* doc) const
{
    // A null start without a document stays null, and the search then finds nothing.
    if (start == nullptr && doc != nullptr)
        start = doc->mGetFirstElement();
    // The name is turned into UTF-8 bytes to compare with TinyXML's element names.
    return qFindElement(gStringUTF8(name).c_str(), start);
}

TiXmlElement* tXMLDataManager::mFindElementNext(const tString& name, TiXmlElement* element) const
{
    // Only later siblings with that name are searched; children are not.
    return element != nullptr ? element->NextSiblingElement(gStringUTF8(name).c_str()) : nullptr;
}

TiXmlElement* tXMLDataManager::mSetDefaultElement(const tString& name, tXMLDataDocument* doc)
{
    if (doc == nullptr)
        return nullptr;
    // The search always starts from the document's first element. A miss stores null, clearing any
    // earlier default element.
    TiXmlElement* element = mFindElement(name, doc->mGetFirstElement(), doc);
    doc->mSetDefaultElement(element);
    return element;
}

TiXmlElement* tXMLDataManager::mGetFirstChildElement(TiXmlElement* element) const
{
    return element != nullptr ? element->FirstChildElement() : nullptr;
}

TiXmlElement* tXMLDataManager::mGetSiblingElement(TiXmlElement* element) const
{
    return element != nullptr ? element->NextSiblingElement() : nullptr;
}

const char* tXMLDataManager::mGetValue(TiXmlNode* node) const
{
    return node != nullptr ? node->Value() : nullptr;
}

const char* tXMLDataManager::mGetElementText(const TiXmlElement* element) const
{
    return element != nullptr ? element->GetText() : nullptr;
}

const char* tXMLDataManager::mGetAttributeValue(const tString& name, const tXMLDataDocument* doc,
                                                const TiXmlElement* element) const
{
    // With neither element nor document, or a document with no default element, the read gives
    // null.
    if (element == nullptr && doc != nullptr)
        element = doc->mGetDefaultElement();
    return element != nullptr ? element->Attribute(gStringUTF8(name).c_str()) : nullptr;
}

tString tXMLDataManager::mGetAttributeValueString(const tString& name, const tXMLDataDocument* doc,
                                                  const TiXmlElement* element,
                                                  const tString& defaultValue) const
{
    const char* value = mGetAttributeValue(name, doc, element);
    // An attribute that exists but is empty gives empty text here, unlike the number reads, which
    // return the default.
    return value != nullptr ? qTextOf(value) : defaultValue;
}

uint32_t tXMLDataManager::mGetAttributeValueInt32u(const tString& name, const tXMLDataDocument* doc,
                                                   const TiXmlElement* element,
                                                   uint32_t defaultValue) const
{
    return qNumber(mGetAttributeValue(name, doc, element), defaultValue,
                   [](const tString& text) { return text.mGetInt32u(); });
}

int32_t tXMLDataManager::mGetAttributeValueInt32s(const tString& name, const tXMLDataDocument* doc,
                                                  const TiXmlElement* element,
                                                  int32_t defaultValue) const
{
    return qNumber(mGetAttributeValue(name, doc, element), defaultValue,
                   [](const tString& text) { return text.mGetInt32s(); });
}

unsigned long long tXMLDataManager::mGetAttributeValueInt64u(const tString& name,
                                                             const tXMLDataDocument* doc,
                                                             const TiXmlElement* element,
                                                             unsigned long long defaultValue) const
{
    return qNumber(mGetAttributeValue(name, doc, element), defaultValue,
                   [](const tString& text) { return text.mGetInt64u(); });
}

long long tXMLDataManager::mGetAttributeValueInt64s(const tString& name,
                                                    const tXMLDataDocument* doc,
                                                    const TiXmlElement* element,
                                                    long long defaultValue) const
{
    return qNumber(mGetAttributeValue(name, doc, element), defaultValue,
                   [](const tString& text) { return text.mGetInt64s(); });
}

double tXMLDataManager::mGetAttributeValueDouble(const tString& name, const tXMLDataDocument* doc,
                                                 const TiXmlElement* element,
                                                 double defaultValue) const
{
    return qNumber(mGetAttributeValue(name, doc, element), defaultValue,
                   [](const tString& text) { return text.mStrToDouble(); });
}

bool tXMLDataManager::mGetAttributeValueTruth(const tString& name, const tXMLDataDocument* doc,
                                              const TiXmlElement* element, bool defaultValue) const
{
    // A missing attribute becomes empty text, which mGetTruth answers with the default.
    return mGetTruth(qTextOf(mGetAttributeValue(name, doc, element)), defaultValue);
}

tString tXMLDataManager::mGetElementTextString(const TiXmlElement* element,
                                               const tString& defaultValue) const
{
    const char* text = mGetElementText(element);
    // GetText gives null when the first child is not text, as in <nested><x/>text</nested>, so the
    // default is returned.
    return text != nullptr ? qTextOf(text) : defaultValue;
}

bool tXMLDataManager::mGetElementTextTruth(const TiXmlElement* element, bool defaultValue) const
{
    return mGetTruth(qTextOf(mGetElementText(element)), defaultValue);
}

uint32_t tXMLDataManager::mGetElementTextInt32u(const TiXmlElement* element,
                                                uint32_t defaultValue) const
{
    return qNumber(mGetElementText(element), defaultValue,
                   [](const tString& text) { return text.mGetInt32u(); });
}

int32_t tXMLDataManager::mGetElementTextInt32s(const TiXmlElement* element,
                                               int32_t defaultValue) const
{
    return qNumber(mGetElementText(element), defaultValue,
                   [](const tString& text) { return text.mGetInt32s(); });
}

unsigned long long tXMLDataManager::mGetElementTextInt64u(const TiXmlElement* element,
                                                          unsigned long long defaultValue) const
{
    return qNumber(mGetElementText(element), defaultValue,
                   [](const tString& text) { return text.mGetInt64u(); });
}

long long tXMLDataManager::mGetElementTextInt64s(const TiXmlElement* element,
                                                 long long defaultValue) const
{
    return qNumber(mGetElementText(element), defaultValue,
                   [](const tString& text) { return text.mGetInt64s(); });
}

double tXMLDataManager::mGetElementTextDouble(const TiXmlElement* element,
                                              double defaultValue) const
{
    return qNumber(mGetElementText(element), defaultValue,
                   [](const tString& text) { return text.mStrToDouble(); });
}

bool tXMLDataManager::mGetTruth(const tString& text, bool defaultValue) const
{
    if (text.mIsEmpty())
        return defaultValue;
    // A copy is lowered so the caller's text stays as it was; only ASCII letters change case.
    tString lower(text);
    lower.mAllAsciiLower();
    for (const auto& pair : kTruthWords)
    {
        // The length is checked before comparing, so a word must match in full: "yes" is not taken
        // as "y", and " yes" with a leading space matches no pair.
        if (lower.mStrLen() == long(std::strlen(pair[0])) && tString::mStrCmp(lower, pair[0]) == 0)
            return true;
        if (lower.mStrLen() == long(std::strlen(pair[1])) && tString::mStrCmp(lower, pair[1]) == 0)
            return false;
    }
    return defaultValue;
}

bool tXMLDataManager::mExactMatchAttributeMerge(tXMLDataDocument* target,
                                                const tXMLDataDocument* source)
{
    if (target == nullptr || source == nullptr)
        return false;
    bool matched = true;
    // const_cast only reaches the source's first element; the walk reads source and writes only to
    // target.
    qMerge(const_cast<tXMLDataDocument*>(source)->mGetFirstElement(), target->mGetFirstElement(),
           matched);
    // A source with no elements leaves matched true.
    return matched;
}
