#pragma once

// A record of one object the UI manager keeps alive until it is destroyed.
class tUIResource
{
public:
    tUIResource() = default;
    tUIResource(const tUIResource&) = delete;
    tUIResource& operator=(const tUIResource&) = delete;
    virtual ~tUIResource() = default;
    virtual bool mIsMyResource(void* object) = 0;
    // Gives the object up: the record is then deleted without it.
    virtual void mRelease() = 0;
};

// Owns its object and deletes it as a T, which need not have a virtual
// destructor (renderers have none).
template <class T>
class tUITypedResource : public tUIResource
{
public:
    explicit tUITypedResource(T* object) : fObject(object) {}
    ~tUITypedResource() override { delete fObject; }
    bool mIsMyResource(void* object) override
    {
        return fObject && object == static_cast<void*>(fObject);
    }
    void mRelease() override { fObject = nullptr; }

private:
    T* fObject;
};
