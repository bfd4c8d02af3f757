#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Shared owning pointer with an intrusive-style control block. Counts are plain
// integers: a group of pointers sharing one block is used by one thread at a time.

template <class T>
class tReferenceCountBase
{
public:
    tReferenceCountBase() = default;
    tReferenceCountBase(const tReferenceCountBase&) = delete;
    tReferenceCountBase& operator=(const tReferenceCountBase&) = delete;

    // The block itself, for a T that derives from its own block.
    virtual T* mGetPtr()
    {
        if constexpr (std::is_base_of_v<tReferenceCountBase<T>, T>)
            return static_cast<T*>(this);
        else
            return nullptr;
    }

    virtual void mDestroy()
    {
        if (T* object = mGetPtr())
            delete object;
    }

    virtual void mIncrementReferenceCount() { ++fReferenceCount; }

    virtual void mDecrementReferenceCount()
    {
        if (--fReferenceCount > 0)
            return;
        fReferenceCount = 0;
        mDestroy();
    }

    int32_t mGetReferenceCount() const { return fReferenceCount; }

protected:
    // Blocks are destroyed only through mDestroy().
    ~tReferenceCountBase() = default;

private:
    int32_t fReferenceCount = 0;
};

template <class T>
class tReferenceCountPtr : public tReferenceCountBase<T>
{
public:
    explicit tReferenceCountPtr(T* object) : fObject(object) {}
    virtual ~tReferenceCountPtr() { tReferenceCountBase<T>::mDestroy(); }

    T* mGetPtr() override { return fObject; }

    // Deleting the block deletes the object through the destructor above.
    void mDestroy() override { delete this; }

private:
    T* fObject;
};

template <class T>
class tAutoPtr
{
public:
    tAutoPtr() = default;
    explicit tAutoPtr(T* object) { mSet(object); }
    tAutoPtr(const tAutoPtr& other) { mSet(other.fBlock); }
    virtual ~tAutoPtr() { mSet(static_cast<tReferenceCountBase<T>*>(nullptr)); }

    tAutoPtr& operator=(const tAutoPtr& other)
    {
        mSet(other.fBlock);
        return *this;
    }

    // Taking the new reference before dropping the old one keeps a self-assignment alive.
    void mSet(tReferenceCountBase<T>* block)
    {
        if (block != nullptr)
            block->mIncrementReferenceCount();
        if (fBlock != nullptr)
            fBlock->mDecrementReferenceCount();
        fBlock = block;
    }

    void mSet(T* object)
    {
        if (object == nullptr)
        {
            mSet(static_cast<tReferenceCountBase<T>*>(nullptr));
            return;
        }
        mSet(static_cast<tReferenceCountBase<T>*>(new tReferenceCountPtr<T>(object)));
    }

    void mSet(std::nullptr_t) { mSet(static_cast<tReferenceCountBase<T>*>(nullptr)); }

    void mSet(const tAutoPtr& other) { mSet(other.fBlock); }

    T* mGetPtr() const { return fBlock != nullptr ? fBlock->mGetPtr() : nullptr; }
    T* operator->() const { return mGetPtr(); }
    T& operator*() const { return *mGetPtr(); }
    explicit operator bool() const { return mGetPtr() != nullptr; }

    bool operator==(const tAutoPtr& other) const { return mGetPtr() == other.mGetPtr(); }

    tReferenceCountBase<T>* mGetReferenceBlock() const { return fBlock; }

private:
    tReferenceCountBase<T>* fBlock = nullptr;
};
