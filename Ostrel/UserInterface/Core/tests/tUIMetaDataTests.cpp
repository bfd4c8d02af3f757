/*
 * Tests the tUIMetaData property tables using the toy classes tToyA, tToyB and tToyC. Their table
 * chain runs A, B, C, tUIObjectWithParent, tUIObject and ends at tVoidObject. Lookups climb that
 * chain to the nearest table declaring a name, and a valid subclass override makes a per-table
 * copy that holds subclass values. Inherited reads climb the chain of object parents instead. The
 * remaining tests cover typed access, which only accepts the declared type, attached properties,
 * Name mirroring, parent-change events, id numbering, and the queueing of destroyed objects' ids
 * with the manager.
 */
#include "UserInterface/TestKit/tUIManagerFixture.h"
#include "tUIToyClasses.h"

#include "UserInterface/Core/tUIDataWrapper.h"
#include "UserInterface/Core/tVoidObject.h"

#include <gtest/gtest.h>

namespace
{

// Names are matched case-sensitively: "size" finds nothing, although "Size" exists.
const tString kSize("Size");
const tString kTitle("Title");
const tString kRatio("Ratio");
const tString kWeight("Weight");
const tString kDock("Dock");

std::string Text(const tString& text)
{
    tString copy(text);
    const char* chars = copy.mCharStr();
    return chars != nullptr ? chars : "?";
}

// Each of these helpers returns one class's static table, so that table rows stay short.
tUIMetaData* TableA()
{
    return tToyA::mStaticGetMetaData();
}
tUIMetaData* TableB()
{
    return tToyB::mStaticGetMetaData();
}
tUIMetaData* TableC()
{
    return tToyC::mStaticGetMetaData();
}
tUIMetaData* TableObject()
{
    return tUIObject::mStaticGetMetaData();
}
// The root table ends the chain: it has no parent and an empty class name.
tUIMetaData* Root()
{
    return tVoidObject::mStaticGetMetaData();
}

using tUIMetaDataTest = tUIManagerTest;

TEST_F(tUIMetaDataTest, ChainRunsFromEachClassToTheRoot)
{
    struct tRow
    {
        tUIMetaData* fTable;
        tUIMetaData* fParent;
        const char* fClassName;
        eUIObjectType fType;
    };
    const tRow rows[] = {
        {TableA(), TableB(), "tToyA", kObjectTypePlain},
        {TableB(), TableC(), "tToyB", kObjectTypePlain},
        {TableC(), tUIObjectWithParent::mStaticGetMetaData(), "tToyC", kObjectTypePlain},
        {tUIObjectWithParent::mStaticGetMetaData(), TableObject(), "tUIObjectWithParent",
         kObjectTypePlain},
        {tUIDataWrapper::mStaticGetMetaData(), TableObject(), "tUIDataWrapper",
         kObjectTypeDataWrapper},
        {TableObject(), Root(), "tUIObject", kObjectTypePlain},
        {Root(), nullptr, "", kObjectTypePlain},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fClassName);
        // tUIDataWrapper's is the only table with the object type kObjectTypeDataWrapper. It hangs
        // directly off tUIObject.
        EXPECT_EQ(row.fTable->mGetParentMetaData(), row.fParent);
        EXPECT_EQ(Text(row.fTable->mGetClassName()), row.fClassName);
        EXPECT_EQ(row.fTable->mGetObjectType(), row.fType);
    }
    tToyA a;
    // An instance's mGetMetaData returns the same static table as its class.
    EXPECT_EQ(a.mGetMetaData(), TableA());
}

// mGetOwnerOfProperty returns the table nearest the asker that holds the name. "Ratio" asked of A
// gives B, because B holds its own copy, while C answers for itself. A name no table holds yields
// the root table, not null.
TEST_F(tUIMetaDataTest, LookupAndOwnerFollowTheChain)
{
    struct tRow
    {
        tUIMetaData* fTable;
        const tString& fName;
        tUIMetaData* fOwner;    // of the name, asked of fTable
        tUIProperty* fProperty; // found through fTable
    };
    tUIProperty* size = TableC()->mGetPropertyByName(kSize);
    tUIProperty* ratioC = TableC()->mGetPropertyByName(kRatio);
    tUIProperty* ratioB = TableB()->mGetPropertyByName(kRatio);
    tUIProperty* name = TableObject()->mGetPropertyByName(tString("Name"));
    ASSERT_NE(size, nullptr);
    ASSERT_NE(ratioB, nullptr);
    ASSERT_NE(name, nullptr);
    const tString unknown("NoSuchName");
    const tString lowerCase("size");
    const tRow rows[] = {
        {TableA(), kSize, TableC(), size},
        {TableB(), kSize, TableC(), size},
        {TableC(), kSize, TableC(), size},
        {TableA(), kRatio, TableB(), ratioB},
        {TableC(), kRatio, TableC(), ratioC},
        {TableA(), kWeight, TableB(), TableB()->mGetPropertyByName(kWeight)},
        {TableA(), tString("Name"), TableObject(), name},
        {TableA(), unknown, Root(), nullptr},
        {TableA(), lowerCase, Root(), nullptr},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(Text(row.fTable->mGetClassName()) + " " + Text(row.fName));
        EXPECT_EQ(row.fTable->mGetOwnerOfProperty(row.fName), row.fOwner);
        EXPECT_EQ(row.fTable->mGetPropertyByName(row.fName), row.fProperty);
        EXPECT_EQ(row.fTable->mHasProperty(row.fName), row.fProperty != nullptr);
    }
    // The parent lookup skips the asking table: from B it reaches C's own "Ratio", and from the
    // root there is nothing above.
    EXPECT_EQ(TableB()->mGetParentPropertyByName(kRatio), ratioC);
    EXPECT_EQ(Root()->mGetParentPropertyByName(kSize), nullptr);
}

TEST_F(tUIMetaDataTest, RedeclaredPropertyKeepsTheBaseDeclaration)
{
    // B's "Size" is C's property object, so its flags, its default of 10 and its "int32u" type
    // name are C's.
    auto* size = dynamic_cast<tUITypedProperty<uint32_t>*>(TableB()->mGetPropertyByName(kSize));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->fFlags, uint32_t(kPropertyNotifyOwner));
    EXPECT_EQ(size->mGetDefaultValue(), 10u);
    EXPECT_EQ(Text(size->mGetTypeName()), "int32u");
    EXPECT_TRUE(size->mGetDocumentationString().mIsEmpty());

    tToyB b;
    // Because both tables share one property object, a value written through C's table is read
    // back through B's.
    TableC()->mSetPropertyValue<uint32_t>(&b, kSize, 4u);
    uint32_t out = 0;
    EXPECT_TRUE(TableB()->mGetPropertyValue(&b, kSize, out));
    EXPECT_EQ(out, 4u);
}

// C declares "Ratio" as 1.5 and "Title" as "c", and B overrides them with 2.5 and "b". A, which
// declares neither, sees B's values.
TEST_F(tUIMetaDataTest, OverrideIsSeenByTheSubclassOnly)
{
    tToyC c;
    tToyB b;
    tToyA a;
    struct tRow
    {
        const char* fWhat;
        tUIObject* fObject;
        float fRatio;
        const char* fTitle;
    };
    const tRow rows[] = {{"C", &c, 1.5f, "c"}, {"B", &b, 2.5f, "b"}, {"A", &a, 2.5f, "b"}};
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        float ratio = 0;
        tString title;
        ASSERT_TRUE(row.fObject->mGetMetaData()->mGetPropertyValue(row.fObject, kRatio, ratio));
        ASSERT_TRUE(row.fObject->mGetMetaData()->mGetPropertyValue(row.fObject, kTitle, title));
        EXPECT_EQ(ratio, row.fRatio);
        EXPECT_EQ(Text(title), row.fTitle);
    }
    // The copy describes the property as the original does.
    tUIProperty* copy = TableB()->mGetPropertyByName(kRatio);
    tUIProperty* original = TableC()->mGetPropertyByName(kRatio);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->fFlags, original->fFlags);
    EXPECT_EQ(Text(copy->mGetTypeName()), "float");
    // Values of subclass objects live in the copy.
    TableA()->mSetPropertyValue(&a, kRatio, 4.0f);
    EXPECT_TRUE(copy->mHasValue(&a));
    EXPECT_FALSE(original->mHasValue(&a));
}

TEST_F(tUIMetaDataTest, WrongTypeOverrideLeavesNoCopy)
{
    // B overrode "Size" with an int32 and "Ratio" with a double: neither took.
    EXPECT_EQ(TableB()->mGetOwnProperties().count(kSize), 0u);
    EXPECT_EQ(TableB()->mGetOwnerOfProperty(kSize), TableC());
    tToyB b;
    uint32_t size = 0;
    float ratio = 0;
    EXPECT_TRUE(TableB()->mGetPropertyValue(&b, kSize, size));
    EXPECT_TRUE(TableB()->mGetPropertyValue(&b, kRatio, ratio));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(ratio, 2.5f);
    EXPECT_FALSE(TableB()->mHasProperty(tString("NoSuchName")));
    // An override in the owning table changes its own default in place.
    tUIMetaData::tPropertyMap properties;
    // mGetProperties maps each visible name to its nearest declaration. "Label" is declared below
    // B, so it is absent here.
    TableB()->mGetProperties(properties);
    EXPECT_EQ(properties.at(kRatio), TableB()->mGetPropertyByName(kRatio));
    EXPECT_EQ(properties.at(kSize), TableC()->mGetPropertyByName(kSize));
    EXPECT_EQ(properties.count(tString("Label")), 0u);
}

TEST_F(tUIMetaDataTest, EnumerationListsEveryVisibleName)
{
    tUIMetaData::tPropertyMap properties;
    // The "Stale" entry disappears, so mGetProperties replaces the map's contents rather than
    // merging into them.
    properties[tString("Stale")] = nullptr;
    TableA()->mGetProperties(properties);
    std::vector<std::string> names;
    for (const auto& entry : properties)
    {
        names.push_back(Text(entry.first));
        EXPECT_EQ(entry.second, TableA()->mGetPropertyByName(entry.first)) << names.back();
    }
    // The eleven names come out in sorted order because tPropertyMap iterates by key.
    EXPECT_EQ(names, (std::vector<std::string>{"Dock", "Flag", "Font", "Image", "Label", "Level",
                                               "Name", "Ratio", "Size", "Title", "Weight"}));
    // mGetParentProperties starts above A, so A's own "Label" is gone, while B's "Weight" remains.
    TableA()->mGetParentProperties(properties);
    EXPECT_EQ(properties.count(tString("Label")), 0u);
    EXPECT_EQ(properties.count(kWeight), 1u);
}

TEST_F(tUIMetaDataTest, DefaultPropertyIsNotInherited)
{
    // Only the table that declares the default property reports it. Subclasses return null.
    EXPECT_EQ(TableC()->mGetDefaultProperty(), TableC()->mGetPropertyByName(kTitle));
    EXPECT_EQ(TableB()->mGetDefaultProperty(), nullptr);
    EXPECT_EQ(TableA()->mGetDefaultProperty(), nullptr);
    EXPECT_EQ(TableObject()->mGetDefaultProperty(), nullptr);
}

// Inherited reads: a chain of objects, root first, each of class C, B or A,
// with "Title" set (or not) on each; the last one reads.
TEST_F(tUIMetaDataTest, InheritedReadsAskTheParents)
{
    struct tRow
    {
        const char* fWhat;
        std::vector<char> fClasses;    // root first
        std::vector<const char*> fSet; // null: unset
        const char* fExpected;
    };
    // The read takes the nearest set value among the object and its ancestors. When none is set,
    // it takes the default of the root object's class: with B, C, C and nothing set, the root is a
    // B, so the result is "b".
    const tRow rows[] = {
        {"own value", {'C', 'A'}, {"p", "own"}, "own"},
        {"parent's value", {'C', 'A'}, {"p", nullptr}, "p"},
        {"nearest set ancestor", {'C', 'C', 'A'}, {"g", "p", nullptr}, "p"},
        {"skips unset parents", {'C', 'B', 'A'}, {"g", nullptr, nullptr}, "g"},
        {"outermost ancestor's default (B)", {'B', 'C', 'C'}, {nullptr, nullptr, nullptr}, "b"},
        {"outermost ancestor's default (C)", {'C', 'A'}, {nullptr, nullptr}, "c"},
        {"no parent: own default", {'C'}, {nullptr}, "c"},
    };
    for (const tRow& row : rows)
    {
        SCOPED_TRACE(row.fWhat);
        // The chain holds tToyC pointers, and tToyA and tToyB objects convert to them.
        std::vector<std::unique_ptr<tToyC>> chain;
        for (size_t i = 0; i < row.fClasses.size(); ++i)
        {
            const char kind = row.fClasses[i];
            chain.push_back(kind == 'A'   ? std::make_unique<tToyA>()
                            : kind == 'B' ? std::make_unique<tToyB>()
                                          : std::make_unique<tToyC>());
            if (i > 0)
                chain[i]->mSetParent(chain[i - 1].get());
            if (row.fSet[i] != nullptr)
                chain[i]->mGetMetaData()->mSetPropertyValue(chain[i].get(), kTitle,
                                                            tString(row.fSet[i]));
        }
        // Starting from "untouched" shows that every row writes a value.
        tString out("untouched");
        EXPECT_TRUE(
            chain.back()->mGetMetaData()->mGetPropertyValue(chain.back().get(), kTitle, out));
        EXPECT_EQ(Text(out), row.fExpected);
    }
}

TEST_F(tUIMetaDataTest, SourceZeroAndPlainPropertiesAndForeignParents)
{
    tToyC parent;
    tToyA child;
    child.mSetParent(&parent);
    TableC()->mSetPropertyValue(&parent, kTitle, tString("p"));
    TableC()->mSetPropertyValue(&parent, kSize, 7u);
    TableA()->mSetPropertyValue(&child, kTitle, tString("own"));

    // A value whose source went back to 0 no longer counts as set.
    TableA()->mGetPropertyByName(kTitle)->mChangeValueSource(&child,
                                                             tUIProperty::kValueSourceUnset);
    EXPECT_FALSE(TableA()->mIsPropertySet(&child, kTitle));
    tString title;
    EXPECT_TRUE(TableA()->mGetPropertyValue(&child, kTitle, title));
    EXPECT_EQ(Text(title), "p");
    auto* typed = dynamic_cast<tUITypedProperty<tString>*>(TableA()->mGetPropertyByName(kTitle));
    EXPECT_EQ(Text(typed->mGetValue(&child)), "own");

    // Without the inherited flag the parent is never asked.
    uint32_t size = 0;
    EXPECT_TRUE(TableA()->mGetPropertyValue(&child, kSize, size));
    // The parent holds 7, but "Size" is read from the child's own default of 10.
    EXPECT_EQ(size, 10u);

    // A parent whose table lacks the name: the child's own default.
    tUIObjectWithParent stranger;
    child.mSetParent(&stranger);
    // After its value is cleared, the child reads through a parent whose table has no "Title" and
    // falls back to its own default. That default is "b", which A takes from B.
    typed->mClearValue(child.mGetId());
    EXPECT_TRUE(TableA()->mGetPropertyValue(&child, kTitle, title));
    EXPECT_EQ(Text(title), "b");
}

TEST_F(tUIMetaDataTest, AttachedValuesLiveInTheOwnersProperty)
{
    tUIDataWrapper other;
    // The value set through C's table on a data wrapper is stored in C's attached "Dock" property.
    // The wrapper's own table never learns the name.
    TableC()->mSetPropertyValue<int32_t>(&other, kDock, 3);
    int32_t dock = 0;
    EXPECT_TRUE(TableC()->mGetPropertyValue(&other, kDock, dock));
    EXPECT_EQ(dock, 3);
    EXPECT_TRUE(TableC()->mGetPropertyByName(kDock)->mHasValue(&other));
    EXPECT_TRUE(TableC()->mGetPropertyByName(kDock)->fFlags & kPropertyAttached);
    // Nothing of it in the other object's table.
    EXPECT_FALSE(other.mGetMetaData()->mHasProperty(kDock));
    dock = 9;
    // The failed read leaves the out argument at 9.
    EXPECT_FALSE(other.mGetMetaData()->mGetPropertyValue(&other, kDock, dock));
    EXPECT_EQ(dock, 9);
}

// Declared types that are not the property's, and names no table holds,
// change nothing and read nothing.
TEST_F(tUIMetaDataTest, TypedAccessNeedsTheExactType)
{
    tToyA a;
    // "Size" is uint32 and "Ratio" is float, so the int32 and double writes, like the write to an
    // unknown name, are dropped without notifying the object.
    TableA()->mSetPropertyValue<int32_t>(&a, kSize, 5);
    TableA()->mSetPropertyValue<double>(&a, kRatio, 5.0);
    TableA()->mSetPropertyValue<uint32_t>(&a, tString("NoSuchName"), 5u);
    EXPECT_TRUE(a.fNotifications.empty());
    EXPECT_FALSE(TableA()->mIsPropertySet(&a, kSize));
    EXPECT_FALSE(TableA()->mIsPropertySet(&a, kRatio));
    EXPECT_FALSE(TableA()->mIsPropertySet(&a, tString("NoSuchName")));

    int32_t wrong = 77;
    // A read with the wrong type or an unknown name returns false and leaves the out argument
    // unchanged.
    EXPECT_FALSE(TableA()->mGetPropertyValue(&a, kSize, wrong));
    EXPECT_EQ(wrong, 77);
    uint32_t missing = 77;
    EXPECT_FALSE(TableA()->mGetPropertyValue(&a, tString("NoSuchName"), missing));
    EXPECT_EQ(missing, 77u);
}

// Typed access with an undeclared type does not compile.
template <class V>
concept tCanSetByName = requires(tUIMetaData& table, tUIObject* obj, V value)
{
    table.mSetPropertyValue(obj, tString(), value);
};
template <class V>
concept tCanGetByName = requires(tUIMetaData& table, tUIObject* obj, V& value)
{
    table.mGetPropertyValue(obj, tString(), value);
};
// These assertions fix which value types the typed accessors compile for: tString, uint32_t and
// int32_t are accepted, while long, unsigned long, short and const char* are rejected.
static_assert(tCanSetByName<tString> && tCanSetByName<uint32_t> && tCanSetByName<int32_t>);
static_assert(!tCanSetByName<long> && !tCanSetByName<unsigned long> && !tCanSetByName<short>);
static_assert(!tCanSetByName<const char*>, "an 8-bit literal does not set a tString");
static_assert(tCanGetByName<float> && !tCanGetByName<long>);

TEST_F(tUIMetaDataTest, NameIsAPropertyMirroredInTheObject)
{
    tToyA a;
    // mSetName and writes to the "Name" property through any table in the chain stay in step.
    a.mSetName(tString("first"));
    EXPECT_EQ(Text(a.mGetName()), "first");
    tString name;
    EXPECT_TRUE(TableA()->mGetPropertyValue(&a, tString("Name"), name));
    EXPECT_EQ(Text(name), "first");
    TableObject()->mSetPropertyValue(&a, tString("Name"), tString("second"));
    EXPECT_EQ(Text(a.mGetName()), "second");
}

TEST_F(tUIMetaDataTest, ParentChangeIsRaisedEveryTime)
{
    struct tCounter
    {
        int fCalls = 0;
        void *fSender = nullptr, *fSource = nullptr;
        void mOnParentChanged(void* sender, tUINotifyEventArgs* args)
        {
            ++fCalls;
            fSender = sender;
            fSource = args->mGetSource();
        }
    } counter;
    tToyC parent;
    tToyA child;
    EXPECT_EQ(child.mGetParent(), nullptr);
    child.fParentChangedEvent.mAddHandler<tCounter>(&counter, &tCounter::mOnParentChanged);
    child.mSetParent(&parent);
    child.mSetParent(&parent);
    child.mSetParent(nullptr);
    // The event fires on every mSetParent, including a repeat of the same parent and a reset to
    // null. Both the sender and the event source are the child.
    EXPECT_EQ(counter.fCalls, 3);
    EXPECT_EQ(counter.fSender, &child);
    EXPECT_EQ(counter.fSource, static_cast<tUIObject*>(&child));
    EXPECT_EQ(child.mGetParent(), nullptr);
}

TEST_F(tUIMetaDataTest, IdsRiseByOnePerObjectOfAnyClass)
{
    tToyA a;
    tUIDataWrapper wrapper;
    tToyC c;
    tUIObject plain;
    EXPECT_NE(a.mGetId(), 0u);
    // Ids come from the single counter fNextUIObjectId, whatever the class, and gGetUIObjectId
    // returns the same id as mGetId.
    EXPECT_EQ(wrapper.mGetId(), a.mGetId() + 1);
    EXPECT_EQ(c.mGetId(), a.mGetId() + 2);
    EXPECT_EQ(gGetUIObjectId(&plain), a.mGetId() + 3);
    EXPECT_EQ(tUIObject::fNextUIObjectId, a.mGetId() + 4);
}

TEST_F(tUIMetaDataTest, DestroyedObjectsIdIsQueuedOnlyWithAManager)
{
    const std::vector<uint32_t>& pending = *tUIManager::mGetPendingPropertyClears();
    const size_t before = pending.size();
    uint32_t id = 0;
    {
        tToyA a;
        id = a.mGetId();
        TableA()->mSetPropertyValue(&a, kSize, 4u);
    }
    // Destroying an object while a manager exists queues exactly its id for clearing.
    ASSERT_EQ(pending.size(), before + 1);
    EXPECT_EQ(pending.back(), id);

    tUIManager::mSetUIManager(nullptr);
    {
        tToyA a;
    }
    // With no manager, the object's destruction queues nothing. Once the fixture's manager is
    // restored, its queue is still one larger than before.
    EXPECT_EQ(tUIManager::mGetPendingPropertyClears(), nullptr);
    tUIManager::mSetUIManager(mManager());
    EXPECT_EQ(pending.size(), before + 1);
}

} // namespace
