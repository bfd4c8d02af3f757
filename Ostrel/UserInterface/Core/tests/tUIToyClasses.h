/*
 * Declares a three-level toy hierarchy whose static property tables chain through tMetaDataParent,
 * so a lookup in tToyA's table also finds tToyB's and tToyC's declarations. Each class returns its
 * table from tObjectMetaData, which builds it once from that class's mDeclareMetaData. tToyC
 * overrides both notification hooks, calls the base first, then logs name, phase and current value
 * source. The tests read that log to see the order and source of each notification.
 * tToyLevelHandler keeps tToyA's "Level" in the object's fLevel field instead of in per-object
 * property storage.
 */
#pragma once

// Three toy classes, C the base, B : C and A : B, with tables that exercise
// every rule of declaration and lookup; each object records the notifications
// it is given, with the value's source at that moment.

#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIObjectWithParent.h"
#include "UserInterface/Core/tUIPropertyHandler.h"

#include <string>
#include <vector>

// One entry per hook call on the object, appended in call order.
struct tToyNotification
{
    std::string fName;
    bool fChanged; // false: changing
    int fSource;   // the value's source when notified
};

class tToyC : public tUIObjectWithParent
{
public:
    using tMetaDataParent = tUIObjectWithParent;
    static constexpr const char* kClassName = "tToyC";

    // Returns the static per-class table, so a call through a base pointer reaches the most
    // derived class's table.
    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData() { return tObjectMetaData<tToyC>::mGetInstance(); }
    // Declares seven properties with defaults Size 10, Title "c" and Ratio 1.5. Of these, only
    // Size, Title, Ratio and Font carry kPropertyNotifyOwner, so writes to Flag, Dock and Image
    // never reach the hooks below.
    static void mDeclareMetaData(tUIMetaData& table)
    {
        table.mDeclareProperty<uint32_t>(tString("Size"), kPropertyNotifyOwner, 10u);
        table.mDeclareProperty<tString>(tString("Title"), kPropertyInherited | kPropertyNotifyOwner,
                                        tString("c"));
        table.mDeclareProperty<float>(tString("Ratio"), kPropertyNotifyOwner, 1.5f);
        table.mDeclareProperty<bool>(tString("Flag"), 0, false);
        table.mDeclareProperty<int32_t>(tString("Dock"), kPropertyAttached, 0);
        table.mDeclareProperty<tFont>(tString("Font"), kPropertyNotifyOwner, tFont());
        table.mDeclareProperty<tAutoPtr<tUIBitmapData>>(tString("Image"), 0,
                                                        tAutoPtr<tUIBitmapData>());
        table.mSetDefaultProperty(tString("Title"));
    }

    void mOnPropertyChanging(const tUIProperty* property) override
    {
        tUIObjectWithParent::mOnPropertyChanging(property);
        // In the tests the "changing" entry shows the source before the write (kUnset on a first
        // write) and the "changed" entry shows the new one (kCode).
        mRecord(property, false);
    }
    void mOnPropertyChanged(const tUIProperty* property) override
    {
        tUIObjectWithParent::mOnPropertyChanged(property);
        mRecord(property, true);
    }

    std::vector<tToyNotification> fNotifications;

private:
    void mRecord(const tUIProperty* property, bool changed)
    {
        const tString copy(property->fName);
        // mCharStr may give null; such a name is logged as "?".
        const char* name = copy.mCharStr();
        fNotifications.push_back(
            {name != nullptr ? name : "?", changed, int(property->mGetValueSource(this))});
    }
};

class tToyB : public tToyC
{
public:
    using tMetaDataParent = tToyC;
    static constexpr const char* kClassName = "tToyB";

    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData() { return tObjectMetaData<tToyB>::mGetInstance(); }
    // Adds Weight and overrides the defaults of Ratio to 2.5 and Title to "b". A lookup through
    // tToyA's table then gives Title the default "b".
    static void mDeclareMetaData(tUIMetaData& table)
    {
        // Already in the chain: skipped, C's property stands.
        table.mDeclareProperty<uint32_t>(tString("Size"), kPropertyInherited, 99u);
        table.mDeclareProperty<double>(tString("Weight"), 0, 0.25);
        table.mOverridePropertyDefaultValue<float>(tString("Ratio"), 2.5f);
        table.mOverridePropertyDefaultValue<tString>(tString("Title"), tString("b"));
        // Declared types that are not the property's: no copy stays.
        table.mOverridePropertyDefaultValue<int32_t>(tString("Size"), 5);
        table.mOverridePropertyDefaultValue<double>(tString("Ratio"), 7.0);
        table.mOverridePropertyDefaultValue<bool>(tString("NoSuchName"), true);
    }
};

// Keeps its "Level" in the object, as a control keeps its size.
class tToyLevelHandler : public tUIPropertyHandler<uint32_t>
{
public:
    // Each method ignores the property name and reaches fLevel through a static_cast, so obj must
    // be a tToyA.
    void mGetValue(const tUIObject* obj, const tString& name, uint32_t& out) override;
    bool mReadFromString(tUIObject* obj, const tString& name, const tString& text) override;
    void mSetValue(tUIObject* obj, const tString& name, uint32_t value) override;
    bool mWriteToString(const tUIObject* obj, const tString& name, tString& out) override;
};

class tToyA : public tToyB
{
public:
    using tMetaDataParent = tToyB;
    static constexpr const char* kClassName = "tToyA";

    tUIMetaData* mGetMetaData() const override { return mStaticGetMetaData(); }
    static tUIMetaData* mStaticGetMetaData() { return tObjectMetaData<tToyA>::mGetInstance(); }
    // Adds Label and a handler-backed Level. Level notifies the owner, and its type name reads as
    // "int32u".
    static void mDeclareMetaData(tUIMetaData& table)
    {
        table.mDeclareProperty<tString>(tString("Label"), 0, tString());
        table.mDeclareHandlerProperty<uint32_t, tToyLevelHandler>(tString("Level"),
                                                                  kPropertyNotifyOwner);
    }

    // Starts at 3. Reading the text "3" therefore matches the value already held.
    uint32_t fLevel = 3;
};

inline void tToyLevelHandler::mGetValue(const tUIObject* obj, const tString&, uint32_t& out)
{
    out = static_cast<const tToyA*>(obj)->fLevel;
}

inline bool tToyLevelHandler::mReadFromString(tUIObject* obj, const tString&, const tString& text)
{
    bool ok = false;
    // Parses the text as a double. A parse failure or a negative number is refused, and fLevel is
    // left as it was.
    const double value = text.mStrToDouble(ok);
    if (!ok || value < 0)
        return false;
    // The conversion drops any fraction, so "12.7" stores 12.
    static_cast<tToyA*>(obj)->fLevel = uint32_t(value);
    return true;
}

inline void tToyLevelHandler::mSetValue(tUIObject* obj, const tString&, uint32_t value)
{
    static_cast<tToyA*>(obj)->fLevel = value;
}

inline bool tToyLevelHandler::mWriteToString(const tUIObject* obj, const tString&, tString& out)
{
    // Cleared first, so the number replaces whatever out held instead of being appended to it.
    out = tString();
    out.mAppendInt32u(static_cast<const tToyA*>(obj)->fLevel);
    return true;
}
