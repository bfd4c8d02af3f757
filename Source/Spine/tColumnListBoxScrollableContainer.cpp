/*
 * Scroll container that, when its content is a column list box, takes over the list's inner scroll
 * box. It hides that box's vertical bar and stops its updates, then moves the rows vertically and
 * the whole list horizontally itself. mSetContent caches the list, its rows control and the list
 * pointer; the scroll overrides use these only while mIsWrapping reports true, otherwise they
 * defer to the base class. Two layout properties are copied into fields when they change. With
 * auto size on, the container sizes itself to the list plus scroll bars, capped by the parent less
 * padding, on content set, on being added to a parent and on every update.
 */
#include "Source/Spine/tColumnListBoxScrollableContainer.h"

#include "UserInterface/Controls/tColumnListBox.h"
#include "UserInterface/Controls/tScrollBar.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"

#include <algorithm>
#include <cstdlib>

namespace
{

const tString& kAutoSizeScrollBox()
{
    static const tString name("AutoSizeScrollBox");
    return name;
}

const tString& kPaddingInsideParent()
{
    static const tString name("PaddingInsideParent");
    return name;
}

bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

} // namespace

tColumnListBoxScrollableContainer::tColumnListBoxScrollableContainer() = default;

tColumnListBoxScrollableContainer::~tColumnListBoxScrollableContainer()
{
    fList = nullptr;
    fRows = nullptr;
    fColumnListBox = nullptr;
}

tUIMetaData* tColumnListBoxScrollableContainer::mStaticGetMetaData()
{
    return tObjectMetaData<tColumnListBoxScrollableContainer>::mGetInstance();
}

tUIMetaData* tColumnListBoxScrollableContainer::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tColumnListBoxScrollableContainer::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kLayout =
        kPropertyNotifyOwner | kPropertyAffectsRendering | kPropertyAffectsLayout;
    table.mDeclareProperty<bool>(kAutoSizeScrollBox(), kLayout, false);
    table.mDeclareProperty<tUIThickness>(kPaddingInsideParent(), kLayout, tUIThickness(0));
}

void tColumnListBoxScrollableContainer::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tColumnListBoxScrollableContainer::mOnPropertyChanged(const tUIProperty* property)
{
    tScrollableContainerControl::mOnPropertyChanged(property);
    // A null property only reaches the base class.
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    if (Is(property, kAutoSizeScrollBox()))
    {
        bool on = false;
        table->mGetPropertyValue<bool>(this, kAutoSizeScrollBox(), on);
        fAutoSize = on;
    }
    else if (Is(property, kPaddingInsideParent()))
    {
        tUIThickness padding;
        table->mGetPropertyValue<tUIThickness>(this, kPaddingInsideParent(), padding);
        fPaddingInsideParent = padding;
    }
}

tUIControl* tColumnListBoxScrollableContainer::mGetContent() const
{
    if (fColumnListBox != nullptr)
        return fColumnListBox;
    return tScrollableContainerControl::mGetContent();
}

void tColumnListBoxScrollableContainer::mSetContent(tUIControl* content)
{
    // Null, or the list already held, changes nothing.
    if (content == nullptr || content == fColumnListBox)
        return;
    // The caches are cleared first, so a content that is not a list leaves no stale pointers for
    // the scroll overrides.
    fList = nullptr;
    fRows = nullptr;
    fColumnListBox = nullptr;
    auto* list = dynamic_cast<tColumnListBox*>(content);
    if (list == nullptr)
    {
        tScrollableContainerControl::mSetContent(content);
        return;
    }
    // Set from code, the list comes into the viewport first; from a layout it
    // is there already.
    if (tScrollableContainerControl::mGetContent() != list)
        tScrollableContainerControl::mSetContent(list);
    fColumnListBox = list;
    if (tScrollableContainerControl* own = list->mGetScrollBox())
    {
        own->mSetVerticalSrollBarVisibility(kScrollBarVisibilityNever);
        // With the inner box off updates and its vertical bar never shown, the rows move only
        // through this container.
        tUIManager::mUnregisterControlFromUpdates(own);
        fRows = own->mGetContent();
    }
    fList = list;
    if (fAutoSize)
        mAutoSizeScrollBox();
}

void tColumnListBoxScrollableContainer::mFinishedLoading()
{
    tScrollableContainerControl::mFinishedLoading();
    // Runs the content through mSetContent again, so a list loaded from a layout gets the same
    // takeover as one set from code.
    mSetContent(mGetContent());
}

void tColumnListBoxScrollableContainer::mScrollContent()
{
    if (!mIsWrapping())
    {
        tScrollableContainerControl::mScrollContent();
        return;
    }
    tScrollBar* vertical = mGetVerticalScrollBar();
    tScrollBar* horizontal = mGetHorizontalScrollBar();
    // Scroll values become negative offsets; a vertical value of 120 puts the rows' top at -120.
    fRows->mSetTop(vertical != nullptr ? -long(vertical->mGetValue()) : 0);
    fList->mSetLeft(horizontal != nullptr ? -long(horizontal->mGetValue()) : 0);
}

void tColumnListBoxScrollableContainer::mGetContentSize(long& width, long& height)
{
    if (!mIsWrapping())
    {
        tScrollableContainerControl::mGetContentSize(width, height);
        return;
    }
    width = fList->mGetActualWidth(true);
    height = fRows->mGetActualHeight(true);
}

void tColumnListBoxScrollableContainer::mGetScrollMax(long& horizontal, long& vertical)
{
    tUIControl* viewport = mGetContentContainer();
    if (!mIsWrapping() || viewport == nullptr)
    {
        tScrollableContainerControl::mGetScrollMax(horizontal, vertical);
        return;
    }
    const long listWidth = fList->mGetActualWidth(true);
    const long viewWidth = viewport->mGetActualWidth(true);
    // A list 500 wide in a 300 viewport gives a horizontal maximum of 200.
    horizontal = std::max(listWidth, viewWidth) - std::min(listWidth, viewWidth);
    long visible = viewport->mGetActualHeight(true);
    if (tUIControl* header = fColumnListBox->mGetColumnButtonContainer())
        visible -= header->mGetActualHeight(true);
    // The column header's height is taken from the visible height; with rows 900 high, a 400
    // viewport and a 30 header, the maximum is 900 - 370 = 530.
    vertical = std::labs(fRows->mGetActualHeight(true) - visible);
}

void tColumnListBoxScrollableContainer::mOnUpdate(double now)
{
    tScrollableContainerControl::mOnUpdate(now);
    if (fAutoSize)
        mAutoSizeScrollBox();
}

void tColumnListBoxScrollableContainer::mOnAddedToParent(tUIControl* parent)
{
    tScrollableContainerControl::mOnAddedToParent(parent);
    if (fAutoSize)
        mAutoSizeScrollBox();
}

void tColumnListBoxScrollableContainer::mGetAvailableSizeInParent(long& width, long& height) const
{
    tUIControl* parent = mGetParent();
    if (parent == nullptr)
        return;
    const tUIThickness& p = fPaddingInsideParent;
    width = parent->mGetActualWidth(true) - long(p.fRight) - long(p.fLeft);
    height = parent->mGetActualHeight(true) - long(p.fBottom) - long(p.fTop);
}

void tColumnListBoxScrollableContainer::mAutoSizeScrollBox()
{
    if (!mIsWrapping() || mGetParent() == nullptr)
        return;
    long available = 0;
    long availableHeight = 0;
    mGetAvailableSizeInParent(available, availableHeight);
    const long listWidth = fColumnListBox->mGetActualWidth(true);
    const long listHeight = fColumnListBox->mGetActualHeight(true);
    tScrollBar* vertical = mGetVerticalScrollBar();
    tScrollBar* horizontal = mGetHorizontalScrollBar();
    const long barWidth = vertical != nullptr ? vertical->mGetActualWidth(true) : 0;
    const long barHeight = horizontal != nullptr ? horizontal->mGetActualHeight(true) : 0;
    // The scroll bar's width counts only while it is visible; with 400 available, a 350 list and a
    // 16 bar, the width is 366.
    long width = std::min(available, listWidth);
    if (vertical != nullptr && vertical->mGetVisibility() == kVisibilityVisible)
        width = std::min(available, listWidth + barWidth);
    // The bar height is always added; the result is then capped by the available height.
    const long height = std::min(availableHeight, listHeight + barHeight);
    // Padding wider than the parent leaves no room, not a huge size.
    fSize = tUIRect(0, 0, std::max(0L, width), std::max(0L, height));
    mSetSize(static_cast<unsigned long>(fSize.fWidth), static_cast<unsigned long>(fSize.fHeight));
}
