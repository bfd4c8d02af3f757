#pragma once

// tXMLDataDocument: one named XML document parsed with TinyXML, with the element
// that attribute reads use when they are given none.

#include "StringsAndText/tString.h"

#include <tinyxml.h>

class tXMLDataDocument
{
public:
    explicit tXMLDataDocument(const tString& name) : fName(name) {}

    tXMLDataDocument(const tXMLDataDocument&) = delete;
    tXMLDataDocument& operator=(const tXMLDataDocument&) = delete;

    const tString& mGetName() const { return fName; }
    TiXmlDocument* mGetTiXmlDocument() { return &fDocument; }
    const TiXmlDocument* mGetTiXmlDocument() const { return &fDocument; }
    // The document's first element, or null.
    TiXmlElement* mGetFirstElement() { return fDocument.FirstChildElement(); }

    TiXmlElement* mGetDefaultElement() const { return fDefaultElement; }
    void mSetDefaultElement(TiXmlElement* element) { fDefaultElement = element; }

private:
    tString fName;
    TiXmlDocument fDocument;
    TiXmlElement* fDefaultElement = nullptr;
};
