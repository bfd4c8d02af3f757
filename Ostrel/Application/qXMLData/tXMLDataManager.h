#pragma once

// tXMLDataManager: named XML documents parsed with TinyXML, and typed reads of
// their attributes and element texts with defaults for what is missing.
//
// TinyXML's own white-space rule stays as it is (runs of white space in text are
// condensed to one space); layouts rely on it.
//
// Texts read out of a document are its bytes decoded as UTF-8 when they are valid
// UTF-8, and as 8-bit text otherwise (documents in a legacy encoding).
//
// Truth words, compared in lower case (ASCII letters), pair by pair in this order:
//   y/n, yes/no, t/f, true/false, on/off, 1/0
// Anything else, and the empty text, gives the caller's default.

#include "Application/qXMLData/tXMLDataDocument.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <memory>

class TiXmlElement;
class TiXmlNode;
struct tXMLDataManager_Data;

class tXMLDataManager
{
public:
    tXMLDataManager();
    // Deletes every document it holds.
    ~tXMLDataManager();

    tXMLDataManager(const tXMLDataManager&) = delete;
    tXMLDataManager& operator=(const tXMLDataManager&) = delete;

    // Documents

    // Parses the NUL-terminated text into a new document that the manager does not
    // hold (release it with mReleaseDataDocument); null when it does not parse.
    tXMLDataDocument* mCreateDocFromBuffer(const tString& name, const unsigned char* text);
    // The same, kept under its name in place of an earlier one.
    tXMLDataDocument* mAddDocFromBuffer(const tString& name, const unsigned char* text);
    // The file found through the resource lookup, added as above; null when it
    // cannot be read or does not parse.
    tXMLDataDocument* mAddDocFromFile(const tString& name, const tString& path);
    tXMLDataDocument* mGetDocByName(const tString& name) const;
    // Makes the named document the default one (no read uses it).
    tXMLDataDocument* mSetDefaultDoc(const tString& name);
    // Deletes the named document; false when there is none.
    bool mReleaseDoc(const tString& name);
    // Deletes a document the manager does not hold; null is ignored.
    void mReleaseDataDocument(tXMLDataDocument* doc);
    TiXmlDocument* mGetTiXmlDocument(const tXMLDataDocument* doc) const;

    // Elements (null in, null out)

    // The first element of that name in document order: start, its descendants,
    // then its following siblings and theirs. A null start with a document starts
    // at the document's first element.
    TiXmlElement* mFindElement(const tString& name, TiXmlElement* start,
                               tXMLDataDocument* doc) const;
    // The next sibling of that name (no descent).
    TiXmlElement* mFindElementNext(const tString& name, TiXmlElement* element) const;
    // Finds the element from the document's first one and makes it the document's
    // default element.
    TiXmlElement* mSetDefaultElement(const tString& name, tXMLDataDocument* doc);
    TiXmlElement* mGetFirstChildElement(TiXmlElement* element) const;
    TiXmlElement* mGetSiblingElement(TiXmlElement* element) const;
    // The node's value (an element's name).
    const char* mGetValue(TiXmlNode* node) const;
    // The element's first child when it is text, or null.
    const char* mGetElementText(const TiXmlElement* element) const;

    // Attributes: a null element means the document's default element.

    const char* mGetAttributeValue(const tString& name, const tXMLDataDocument* doc,
                                   const TiXmlElement* element) const;
    // The value when the attribute exists (an empty value gives empty text).
    tString mGetAttributeValueString(const tString& name, const tXMLDataDocument* doc,
                                     const TiXmlElement* element,
                                     const tString& defaultValue) const;
    // The value read as that kind when the attribute exists and is not empty.
    uint32_t mGetAttributeValueInt32u(const tString& name, const tXMLDataDocument* doc,
                                      const TiXmlElement* element, uint32_t defaultValue) const;
    int32_t mGetAttributeValueInt32s(const tString& name, const tXMLDataDocument* doc,
                                     const TiXmlElement* element, int32_t defaultValue) const;
    unsigned long long mGetAttributeValueInt64u(const tString& name, const tXMLDataDocument* doc,
                                                const TiXmlElement* element,
                                                unsigned long long defaultValue) const;
    long long mGetAttributeValueInt64s(const tString& name, const tXMLDataDocument* doc,
                                       const TiXmlElement* element, long long defaultValue) const;
    double mGetAttributeValueDouble(const tString& name, const tXMLDataDocument* doc,
                                    const TiXmlElement* element, double defaultValue) const;
    bool mGetAttributeValueTruth(const tString& name, const tXMLDataDocument* doc,
                                 const TiXmlElement* element, bool defaultValue) const;

    // Element texts: a null element or one without text gives the default.

    tString mGetElementTextString(const TiXmlElement* element, const tString& defaultValue) const;
    bool mGetElementTextTruth(const TiXmlElement* element, bool defaultValue) const;
    uint32_t mGetElementTextInt32u(const TiXmlElement* element, uint32_t defaultValue) const;
    int32_t mGetElementTextInt32s(const TiXmlElement* element, int32_t defaultValue) const;
    unsigned long long mGetElementTextInt64u(const TiXmlElement* element,
                                             unsigned long long defaultValue) const;
    long long mGetElementTextInt64s(const TiXmlElement* element, long long defaultValue) const;
    double mGetElementTextDouble(const TiXmlElement* element, double defaultValue) const;

    bool mGetTruth(const tString& text, bool defaultValue) const;

    // For every element of source (all levels), the first element of the same name
    // in target takes the values of the source's attributes that it also has. True
    // when every element and attribute found its match; once one has not, the
    // walk no longer descends into children.
    bool mExactMatchAttributeMerge(tXMLDataDocument* target, const tXMLDataDocument* source);

private:
    std::unique_ptr<tXMLDataManager_Data> fData;
};
