#pragma once

#include "UserInterface/Core/tContainerControl.h"

class tDirectLayout;
class tImageControl;

// The image the zoomable image control shows from construction on.
extern tString kDefaultZoomableImagePath;

// One image enlarged in whole steps: a left click or a wheel turn up zooms in,
// a right click or a turn down zooms out. The map coordinates of its table are
// kept for layouts and code, never read here.
class tZoomableImageControl : public tContainerControl
{
public:
    using tMetaDataParent = tContainerControl;
    static constexpr const char* kClassName = "tZoomableImageControl";
    static constexpr const char* kTagName = "ZoomableImage";

    tZoomableImageControl();
    ~tZoomableImageControl() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    tUIControl* mHitTest(long x, long y, bool inputOnly) override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseRightButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseWheel(tUIMouseEventArgs* args) override;

    // The image's size becomes level x base size (level 0 counts as 1).
    void mMapZoomLevel_Set();
    void mMapZoomLevel_Increase();
    // Never below 1.
    void mMapZoomLevel_Decrease();

    long long mGetZoomLevel() const { return fZoomLevel; }
    long mGetBaseWidth() const { return fBaseWidth; }
    long mGetBaseHeight() const { return fBaseHeight; }
    tDirectLayout* mGetLayout() const { return fLayout; }
    tImageControl* mGetImageControl() const { return fImage; }

private:
    tDirectLayout* fLayout = nullptr;
    tImageControl* fImage = nullptr;
    long fBaseWidth = 0;
    long fBaseHeight = 0;
    long long fZoomLevel = 0;
};
