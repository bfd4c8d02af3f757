#pragma once

class tString;
class tUIObject;
class tUIProperty;

// Builds a property's value from a nested value element ("Font", "Image"):
// the loader fills the object the reader hands out, then has the reader write
// the built value to the target.
class tUIPropertyReader
{
public:
    explicit tUIPropertyReader(tUIProperty* property) : fProperty(property) {}
    tUIPropertyReader(const tUIPropertyReader&) = delete;
    tUIPropertyReader& operator=(const tUIPropertyReader&) = delete;
    virtual ~tUIPropertyReader() = default;

    // The value object for the tag, its values cleared; null for other tags.
    virtual tUIObject* mCreateObjectFromTag(const tString& tag) = 0;
    virtual bool mIsTypeSupported(const tString& tag) = 0;
    // Writes the built value to the target through the property.
    virtual void mSetProperty(tUIObject* target) = 0;
    virtual bool mSetValue(tUIObject* obj) = 0;

    tUIProperty* fProperty; // not owned
};
