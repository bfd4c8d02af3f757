#pragma once

class tUIMetaData;
class tUIObject;

// Makes new objects of one class; the caller owns each.
class tUIObjectFactory
{
public:
    virtual ~tUIObjectFactory() = default;
    virtual tUIObject* mCreateObject() = 0;
};

template <class T>
class tUITypedObjectFactory final : public tUIObjectFactory
{
public:
    tUIObject* mCreateObject() override { return new T; }
};

// One registered tag: its class's table (the class's own, not owned) and the
// factory (owned).
class tUIObjectData
{
public:
    tUIObjectData(tUIMetaData* table, tUIObjectFactory* factory)
        : fMetaData(table), fFactory(factory)
    {
    }
    tUIObjectData(const tUIObjectData&) = delete;
    tUIObjectData& operator=(const tUIObjectData&) = delete;
    ~tUIObjectData() { delete fFactory; }

    tUIMetaData* mGetMetaData() const { return fMetaData; }
    tUIObjectFactory* mGetFactory() const { return fFactory; }

private:
    tUIMetaData* fMetaData;
    tUIObjectFactory* fFactory;
};
