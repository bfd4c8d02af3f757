#pragma once

#include "Graphics/tRenderState.h"

class tPrimitiveGroup;

// One retained drawing command of a primitive group: where and how large, and
// whether it has to be submitted again (mUpdate). The group owns it and links
// its primitives through mGetNext.
class tPrimitive
{
public:
    tPrimitive() = default;
    tPrimitive(const tPrimitive&) = delete;
    tPrimitive& operator=(const tPrimitive&) = delete;
    virtual ~tPrimitive();

    // Prepares what submitting needs and frees it again.
    virtual void mCreate() = 0;
    // Issues the drawing commands.
    virtual void mSubmitPrimitive() = 0;
    virtual tPrimitive* mGetNext() { return fNext; }
    virtual void mRelease() = 0;
    // The group's translation, applied before each submission.
    virtual void mSetTranslation(float, float) {}
    virtual void mSetRotation(float) {}
    virtual void mSetRotationOrigin(float, float) {}

    void mGetLocation(float& x, float& y) const
    {
        x = fX;
        y = fY;
    }
    void mGetSize(float& width, float& height) const
    {
        width = fWidth;
        height = fHeight;
    }
    float mGetX() const { return fX; }
    float mGetY() const { return fY; }
    float mGetWidth() const { return fWidth; }
    float mGetHeight() const { return fHeight; }
    void mSetLocation(float x, float y);
    void mSetSize(float width, float height);
    void mInvalidate() { fDirty = true; }
    bool mIsDirty() const { return fDirty; }
    void mReset();
    // Submits when dirty, then is clean.
    void mUpdate();

    tRenderState fRenderState = 0;

protected:
    float fX = 0;
    float fY = 0;
    float fWidth = 0;
    float fHeight = 0;
    bool fDirty = true;

private:
    friend class tPrimitiveGroup;
    tPrimitive* fNext = nullptr;
    // The group whose list holds it, so adding needs no walk of the list.
    tPrimitiveGroup* fOwner = nullptr;
};
