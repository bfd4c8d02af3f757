#pragma once

#include "UserInterface/Core/tContainerControl.h"
#include "UserInterface/Core/tUIRangeEventArgs.h"
#include "UserInterface/Core/tUIValueTraits.h"

#include <cstdint>

class tDirectLayout;
class tDockLayout;
class tScrollBar;

// When a scrollable container shows a bar.
enum eScrollBarVisibility : int32_t
{
    kScrollBarVisibilityAlways = 0,   // shown, disabled while the content fits
    kScrollBarVisibilityAsNeeded = 1, // shown only while the content overflows
    kScrollBarVisibilityNever = 2,
};

template <>
struct tUIValueTraits<eScrollBarVisibility>
{
    static constexpr const char* kTypeName = "eScrollBarVisibility";
    static constexpr bool kHasTextForm = true;
    static constexpr tUIEnumName<eScrollBarVisibility> kNames[] = {
        {kScrollBarVisibilityAlways, "Always"},
        {kScrollBarVisibilityAsNeeded, "AsNeeded"},
        {kScrollBarVisibilityNever, "Never"},
    };
};

// Shows one content control through a clipped viewport and scrolls it with a
// vertical and a horizontal scroll bar. Its one child is an outer dock layout:
// a bottom row (a 20 x 20 corner and the horizontal bar) and an inner dock
// layout (the vertical bar and the viewport, a direct layout whose only child
// is the content). Each frame it compares the content's size with its own and
// gives the bars their ranges, showing, hiding or disabling them by the two
// visibility properties; it touches the bars only when a range (or a
// visibility property) changed. A bar's value change moves the content; the
// wheel moves the bars.
class tScrollableContainerControl : public tContainerControl
{
public:
    using tMetaDataParent = tContainerControl;
    static constexpr const char* kClassName = "tScrollableContainerControl";
    static constexpr const char* kTagName = "ScrollableContainer";

    tScrollableContainerControl();
    ~tScrollableContainerControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    // The content's actual size; 0 and 0 without content.
    void mGetContentSize(long& width, long& height) override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnRemovedFromParent(tUIControl* parent) override;
    void mOnUpdate(double now) override;
    // Makes control the only content of the viewport: what it held before is
    // taken out, not deleted. A tool tip stays the container's own child.
    bool mAddControl(tUIControl* control, tUIScreen* screen = nullptr) override;
    // As mAddControl; null takes the content out.
    void mSetContent(tUIControl* content) override;
    void mOnMouseWheel(tUIMouseEventArgs* args) override;
    // The viewport's first child, or null.
    tUIControl* mGetContent() const override;

    // Content Left and Top at minus the bars' values; nothing without content.
    virtual void mScrollContent();
    // Per axis the larger of content and viewport less the smaller (laid out
    // first); 0 and 0 without content.
    virtual void mGetScrollMax(long& horizontal, long& vertical);

    tDirectLayout* mGetContentContainer() const { return fContentContainer; }
    tScrollBar* mGetHorizontalScrollBar() const { return fHorizontalBar; }
    tScrollBar* mGetVerticalScrollBar() const { return fVerticalBar; }
    tDockLayout* mGetHorizontalRow() const { return fHorizontalRow; }
    tDirectLayout* mGetCorner() const { return fCorner; }
    tDockLayout* mGetOuterDockLayout() const { return fOuterDockLayout; }
    tDockLayout* mGetInnerDockLayout() const { return fInnerDockLayout; }
    long mGetLastHorizontalRange() const { return fLastHorizontalRange; }
    long mGetLastVerticalRange() const { return fLastVerticalRange; }

    void mScrollToVeryTop();
    void mScrollToVeryLeft();
    void mScrollToVeryBottom();
    void mScrollToVeryRight();
    // Moves the vertical bar until control, a descendant of the content, is in view.
    void mScrollToViewControl(tUIControl* control);

    eScrollBarVisibility mGetHorizontalScrollBarVisibility() const;
    eScrollBarVisibility mGetVerticalScrollBarVisibility() const;
    void mSetHorizontalScrollBarVisibility(eScrollBarVisibility visibility);
    void mSetVerticalSrollBarVisibility(eScrollBarVisibility visibility);

    // Plain bitmaps as the backgrounds of the bars' parts.
    void mSetVerticalButtonUpBackgroundSource(const tString& path);
    void mSetVerticalButtonDownBackgroundSource(const tString& path);
    void mSetVerticalThumbBackgroundSource(const tString& path);
    void mSetVerticalShaftBackgroundSource(const tString& path);
    void mSetHorizontalButtonLeftBackgroundSource(const tString& path);
    void mSetHorizontalButtonRightBackgroundSource(const tString& path);
    void mSetHorizontalThumbBackgroundSource(const tString& path);
    void mSetHorizontalShaftBackgroundSource(const tString& path);

protected:
    // One axis of the update: the bar, the controls shown with it (null: none),
    // the range and the content's and the container's extents.
    void mUpdateAxis(tScrollBar* bar, tUIControl* shown, tUIControl* alsoShown,
                     eScrollBarVisibility mode, long range, long content, long own,
                     int32_t& lastRange);

private:
    tDockLayout* fHorizontalRow = nullptr;
    tDirectLayout* fContentContainer = nullptr;
    tDirectLayout* fCorner = nullptr;
    tScrollBar* fHorizontalBar = nullptr;
    tDockLayout* fOuterDockLayout = nullptr;
    int32_t fLastVerticalRange = -1;
    int32_t fLastHorizontalRange = -1;
    tDockLayout* fInnerDockLayout = nullptr;
    tScrollBar* fVerticalBar = nullptr;
};

// Attached to the bars' value-changed events: the control three parents up
// from the bar scrolls its content when it is a scrollable container.
void VerticalScrollBarValueChangedHandler(void* sender, tUIRangeEventArgs* args);
void HorizontalScrollBarValueChangedHandler(void* sender, tUIRangeEventArgs* args);
