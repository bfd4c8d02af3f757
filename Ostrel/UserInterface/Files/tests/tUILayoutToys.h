/*
 * Supplies small registered controls and two property types so the layout loader's tests can check
 * what it builds and in which order. Each toy derives through tToyNoting, which appends to the
 * process-wide gToyLog list before forwarding to its real base, so a test can compare that list
 * after a load. The list survives between tests until cleared, which the fixture does in SetUp.
 * Each toy names its tag and metadata type and declares its properties in mDeclareMetaData.
 * tToyPanel carries both custom property types so the loader's missing-reader and control-valued
 * paths can be reached from one tag.
 */
#pragma once

// Controls registered under tags of their own for the layout loader's tests:
// a plain panel, leaf controls with and without a default property, a content
// and an items control. Each notes its loading and its children in gToyLog().

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIContentControl.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIItemsControl.h"
#include "UserInterface/Core/tUIPropertyReader.h"
#include "UserInterface/Core/tUITypedProperty.h"

#include <string>
#include <vector>

inline std::vector<std::string>& gToyLog()
{
    // A function-local static: one list, built on first use and shared by every caller in the
    // process.
    static std::vector<std::string> log;
    return log;
}

inline std::string gToyName(const tUIObject* object)
{
    // A name with no UTF-8 form yields an empty string; the object itself must not be null.
    const unsigned char* text = object->mGetName().mUTF8Str();
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// A property without a reader of its value elements.
class tNoReaderProperty : public tUITypedProperty<int32_t>
{
public:
    explicit tNoReaderProperty(const tString& name)
        : tUITypedProperty<int32_t>(name, 0, 0, tString(), tString("int32_t"))
    {
    }
    // With no reader, the theme loader refuses any value element given to this property and logs
    // that it does not know how to read the tag.
    tUIPropertyReader* mCreateReader() override { return nullptr; }
};

// A property whose value elements are "Panel" controls: the reader takes the
// control (refusing one named "refused"), then writes its name and its
// children's names to the target's "Caption" and deletes it.
class tControlValueProperty : public tUITypedProperty<int32_t>
{
public:
    explicit tControlValueProperty(const tString& name)
        : tUITypedProperty<int32_t>(name, 0, 0, tString(), tString("int32_t"))
    {
    }
    tUIPropertyReader* mCreateReader() override;
};

class tControlValueReader : public tUIPropertyReader
{
public:
    explicit tControlValueReader(tUIProperty* property) : tUIPropertyReader(property) {}
    ~tControlValueReader() override { delete fControl; }
    tUIObject* mCreateObjectFromTag(const tString&) override { return nullptr; }
    bool mIsTypeSupported(const tString& tag) override
    {
        // Only tags equal to Panel by mStrCmp are accepted, which matches tToyPanel's kTagName.
        return tString::mStrCmp(tag, "Panel") == 0;
    }
    // On success the reader keeps the control and deletes it in its destructor; a refused control,
    // one that is not a tUIControl or is named refused, is not kept.
    bool mSetValue(tUIObject* object) override
    {
        auto* control = dynamic_cast<tUIControl*>(object);
        if (control == nullptr || gToyName(control) == "refused")
            return false;
        fControl = control;
        return true;
    }
    void mSetProperty(tUIObject* target) override
    {
        if (fControl == nullptr || target == nullptr)
            return;
        // Child names are joined with no separator, so a control p with children x and y produces
        // p(xy).
        std::string text = gToyName(fControl) + "(";
        for (auto it = fControl->mGetControlIterator(); it != fControl->mEndOfControlsIterator();
             ++it)
            text += gToyName(*it);
        text += ")";
        // The text is set through the target's metadata by the name Caption, which tToyPanel
        // declares.
        target->mGetMetaData()->mSetPropertyValue(
            target, tString("Caption"),
            tString(reinterpret_cast<const unsigned char*>(text.c_str())));
    }

private:
    tUIControl* fControl = nullptr; // owned
};

inline tUIPropertyReader* tControlValueProperty::mCreateReader()
{
    return new tControlValueReader(this);
}

// Mixin over any control base. It logs finished(name) before the base's own mFinishedLoading and
// parent.added(child) before the base handles the new child, so the log order matches the call
// order.
template <class tBase>
class tToyNoting : public tBase
{
public:
    void mFinishedLoading() override
    {
        gToyLog().push_back("finished(" + gToyName(this) + ")");
        tBase::mFinishedLoading();
    }
    void mOnControlAdded(tUIControl* child, tUIScreen* screen) override
    {
        gToyLog().push_back(gToyName(this) + ".added(" + gToyName(child) + ")");
        tBase::mOnControlAdded(child, screen);
    }
    // Every toy reports this same renderer name, and the base's choice is never consulted.
    void mGetDefaultRendererName(tString& name) const override
    {
        name = tString("DefaultSimplePanel");
    }
};

// General container toy: its table declares a string, an attached integer, a plain integer and the
// two custom properties, so most loader paths can be reached through one tag.
class tToyPanel : public tToyNoting<tUIControl>
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tToyPanel";
    static constexpr const char* kTagName = "Panel";

    void mGetTagNameImpl(tString& out) const override { out = tString(kTagName); }
    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData() { return tObjectMetaData<tToyPanel>::mGetInstance(); }
    static void mDeclareMetaData(tUIMetaData& table)
    {
        table.mDeclareProperty<tString>(tString("Caption"), 0, tString());
        table.mDeclareProperty<int32_t>(tString("Side"), kPropertyAttached, 0);
        table.mDeclareProperty<int32_t>(tString("Count"), 0, 0);
        table.mAddProperty(tString("NoReader"), new tNoReaderProperty(tString("NoReader")));
        table.mAddProperty(tString("Inner"), new tControlValueProperty(tString("Inner")));
    }
};

// A leaf whose default property is Text; tToyBareLeaf is also a leaf but declares no properties
// and no default.
class tToyLeaf : public tToyNoting<tUIControl>
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tToyLeaf";
    static constexpr const char* kTagName = "Leaf";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;

    void mGetTagNameImpl(tString& out) const override { out = tString(kTagName); }
    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData() { return tObjectMetaData<tToyLeaf>::mGetInstance(); }
    static void mDeclareMetaData(tUIMetaData& table)
    {
        table.mDeclareProperty<tString>(tString("Text"), 0, tString());
        table.mSetDefaultProperty(tString("Text"));
    }
};

class tToyBareLeaf : public tToyNoting<tUIControl>
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tToyBareLeaf";
    static constexpr const char* kTagName = "Bare";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;

    void mGetTagNameImpl(tString& out) const override { out = tString(kTagName); }
    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData()
    {
        return tObjectMetaData<tToyBareLeaf>::mGetInstance();
    }
    static void mDeclareMetaData(tUIMetaData&) {}
};

// Takes text that starts with "ok".
class tToyContent : public tToyNoting<tUIContentControl>
{
public:
    using tMetaDataParent = tUIContentControl;
    static constexpr const char* kClassName = "tToyContent";
    static constexpr const char* kTagName = "Content";

    void mGetTagNameImpl(tString& out) const override { out = tString(kTagName); }
    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData()
    {
        return tObjectMetaData<tToyContent>::mGetInstance();
    }
    static void mDeclareMetaData(tUIMetaData&) {}
    // rfind at position 0 only tests for a prefix: okay is stored whole in fText, while text where
    // ok follows a space is refused.
    bool mLoadUnhandledSerializeContent(const tString& text) override
    {
        const std::string value = reinterpret_cast<const char*>(text.mUTF8Str());
        if (value.rfind("ok", 0) != 0)
            return false;
        fText = value;
        return true;
    }
    std::string fText;
};

class tToyItems : public tToyNoting<tUIItemsControl>
{
public:
    using tMetaDataParent = tUIItemsControl;
    static constexpr const char* kClassName = "tToyItems";
    static constexpr const char* kTagName = "Items";

    void mGetTagNameImpl(tString& out) const override { out = tString(kTagName); }
    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData() { return tObjectMetaData<tToyItems>::mGetInstance(); }
    static void mDeclareMetaData(tUIMetaData&) {}
    void mAttachItemsContainer() override {}
    void mDetachItemsContainer() override {}
};
