#pragma once

#include "UserInterface/Core/tUIRect.h"

#include <cstdint>

class tPrimitive;

// The retained primitives of one group (one control), kept from frame to frame
// until the owner clears or removes the group, with the group's translation and
// clip rectangle. The rectangle is in the renderer's window pixels counted from
// the bottom; an empty one draws nothing.
class tPrimitiveGroup
{
public:
    explicit tPrimitiveGroup(long id) : fID(int64_t(id)) {}
    tPrimitiveGroup(const tPrimitiveGroup&) = delete;
    tPrimitiveGroup& operator=(const tPrimitiveGroup&) = delete;
    // Deletes every primitive.
    virtual ~tPrimitiveGroup();

    // Makes the clip rectangle the active scissor.
    virtual void mPerformClipRect() = 0;

    // Takes ownership; a primitive already in the group is not added again, one
    // of another group is moved here from it.
    void mAdd(tPrimitive* primitive);
    // Unlinks and deletes the primitive; null does nothing.
    void mRemove(tPrimitive* primitive);
    void mClear();

    int64_t mGetID() const { return fID; }
    tPrimitive* mGetFirstPrimitive() const { return fFirst; }
    tPrimitive* mGetNextPrimitive(tPrimitive* primitive) const;
    bool mIsEmpty() const { return fFirst == nullptr; }
    void mPrefetchFirstPrimitive() const { __builtin_prefetch(fFirst); }

    void mSetTranslation(float x, float y)
    {
        fTranslationX = x;
        fTranslationY = y;
    }
    float mGetTranslationX() const { return fTranslationX; }
    float mGetTranslationY() const { return fTranslationY; }
    void mSetClipRect(long x, long y, unsigned long width, unsigned long height);
    const tUIRect& mGetClipRect() const { return fClipRect; }

    // Draws the primitives in order, each with the group's translation, inside
    // the clip rectangle; the scissor is set only when it changes.
    void mSubmit();

    // The scissor most recently made active, by any group or by the renderer.
    static tUIRect fCurrentClipRect;

    static bool mSameRect(const tUIRect& a, const tUIRect& b)
    {
        return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fWidth == b.fWidth &&
               a.fHeight == b.fHeight;
    }

private:
    // Takes the primitive out of the list without deleting it.
    void mUnlink(tPrimitive* primitive);

protected:
    int64_t fID;
    tPrimitive* fFirst = nullptr;
    tPrimitive* fLast = nullptr;
    float fTranslationX = 0;
    float fTranslationY = 0;
    tUIRect fClipRect;
};
