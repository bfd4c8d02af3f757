#pragma once

#include "UserInterface/Controls/tScrollableContainerControl.h"

#include <cstdint>
#include <deque>

// A scrollable container whose bars stay hidden: code scrolls it, by pixels
// or by queued timed glides of a horizontal row of items from one item to
// another. The bars still hold the scroll positions and bound them. It also
// counts how many whole items fit in its width, a page for its owner.
class tScrollBox : public tScrollableContainerControl
{
public:
    using tMetaDataParent = tScrollableContainerControl;
    static constexpr const char* kClassName = "tScrollBox";
    static constexpr const char* kTagName = "ScrollBox";

    // One glide of the horizontal scroll position.
    struct tScrollAnimation
    {
        double fStartTime = 0.0;
        double fEndTime = 0.0;
        double fDuration = 0.0;
        int32_t fFrom = 0;
        int32_t fTo = 0;
        bool fBackwards = false;
        // Until the first update, which starts the glide at its own time.
        bool fTimesPending = true;
    };

    tScrollBox();
    ~tScrollBox() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    // The bars' ranges as the container sets them, with the bars hidden; then
    // one step of the front glide.
    void mOnUpdate(double now) override;
    // The control becomes the only content, and its size changes recount the
    // items that fit.
    bool mAddControl(tUIControl* control, tUIScreen* screen = nullptr) override;
    void mSetContent(tUIControl* content) override;
    void mOnSizeChanged(tUINotifyEventArgs* args) override;

    void mSetHorizScroll(long position);
    void mScrollLeft(long pixels);
    void mScrollRight(long pixels);
    void mScrollUp(long pixels);
    void mScrollDown(long pixels);
    // How far item index of the content must move to be wholly visible; 0
    // when it is, or when there is no such item.
    long mGetScrollDistanceToItem(unsigned long index);
    // Queues a glide; later updates play it, one glide at a time.
    void mScrollItems(double seconds, unsigned long fromItem, unsigned long toItem);
    // False once the glide has finished; true for none.
    bool mUpdateAnimation(double now, tScrollAnimation* animation);
    void mUpdateMaxItemsToScroll();

    unsigned long mGetMaxItemsToScroll() const { return fItemsThatFit; }
    unsigned long mGetQueuedAnimationCount() const { return fAnimations.size(); }
    const tScrollAnimation* mGetCurrentAnimation() const
    {
        return fAnimations.empty() ? nullptr : fAnimations.front();
    }

private:
    void mOnContentSizeChanged(void* sender, tUINotifyEventArgs* args);
    // Takes the size handler off the content it was put on, while that is
    // still the content.
    void mUnhookContent();

    std::deque<tScrollAnimation*> fAnimations; // owned; the front one plays
    uint32_t fItemsThatFit = 0;
    // The ranges last given to the bars; -1 until the first update.
    int32_t fLastHorizontalRange = -1;
    int32_t fLastVerticalRange = -1;
    tUIControl* fHookedContent = nullptr; // not owned
    bool fChangingContent = false;
};
