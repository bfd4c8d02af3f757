#pragma once

#include "UserInterface/Controls/tButton.h"

class tUIBitmapData;

// The title browser's button for one page of tiles: a push button that shows
// its page number in digits cut from a strip bitmap instead of a caption.
//
// The strip is 13 equal cells across and 3 rows down: cells 0 to 8 hold the
// digits 1 to 9, cell 9 the digit 0 (10 to 12 unused); row 0 is the normal
// look, row 1 the look under the mouse, row 2 the current page.
class tPageNumberButton : public tButton
{
public:
    using tMetaDataParent = tButton;
    static constexpr const char* kClassName = "tPageNumberButton";
    static constexpr const char* kTagName = "PageNumberButton";
    static constexpr const char* kPageNumberProperty = "PageNumber";
    static constexpr const char* kNumbersBitmapProperty = "NumbersBitmap";
    static constexpr long kStripColumns = 13;
    static constexpr long kStripRows = 3;

    tPageNumberButton();
    ~tPageNumberButton() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;

    // 1 while unset.
    long mGetPageNumber() const;
    void mSetPageNumber(long page);
    // The strip, or null.
    tUIBitmapData* mGetNumbersBitmap() const;
    // The current page draws its face from background cell (3, 0) whatever
    // the mouse does; any other page from the cell its state gives.
    void mSetIsCurrentPage(bool current);
    bool mIsCurrentPage() const { return fIsCurrentPage; }

private:
    bool fIsCurrentPage = false;
};
