/*
 * Runs a slide show: two image children take turns, one sliding out while the other slides in,
 * moved by the arrow buttons or by the timer in mOnUpdate, while a two-text caption banner fades
 * out and back in with the new slide's captions. Every setting is a declared property; the setters
 * write the property table, and mOnPropertyChanged copies each value into a field or a child's
 * skin. A move runs mSetupSlides then mMoveSlides, whose location animations end by setting two
 * arrival flags. mOnUpdate waits for both flags, parks the images, ends the change and lets the
 * banner fade in.
 */
#include "Source/StartScreen/tSlideViewer.h"

#include "Graphics/tUIBitmapData.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"
#include "UserInterface/Layout/tDirectLayout.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <algorithm>

namespace
{

// Each use defines a function that returns a function-local static name, built on its first call,
// so declaration, change handling and the setters all share one tString per property.
#define SLIDE_VIEWER_PROPERTY(function, text)                                                      \
    const tString& function()                                                                      \
    {                                                                                              \
        static const tString name(text);                                                           \
        return name;                                                                               \
    }

SLIDE_VIEWER_PROPERTY(kShowBanner, "ShowBanner")
SLIDE_VIEWER_PROPERTY(kEnableAnimation, "EnableAnimation")
SLIDE_VIEWER_PROPERTY(kEnableAutoSliding, "EnableAutoSliding")
SLIDE_VIEWER_PROPERTY(kSlideScrollRate, "SlideScrollRate")
SLIDE_VIEWER_PROPERTY(kMaxBannerOpacity, "MaxBannerOpacity")
SLIDE_VIEWER_PROPERTY(kAutoSlideInterval, "AutoSlideInterval")
SLIDE_VIEWER_PROPERTY(kBannerFadeInTime, "BannerFadeInTime")
SLIDE_VIEWER_PROPERTY(kBannerFadeOutTime, "BannerFadeOutTime")
SLIDE_VIEWER_PROPERTY(kLeftBannerTextScale, "LeftBannerTextScale")
SLIDE_VIEWER_PROPERTY(kRightBannerTextScale, "RightBannerTextScale")
SLIDE_VIEWER_PROPERTY(kBannerVerticalAlignment, "BannerVerticalAlignment")
SLIDE_VIEWER_PROPERTY(kFrameSkin, "FrameSkin")
SLIDE_VIEWER_PROPERTY(kLeftButtonSkin, "LeftButtonSkin")
SLIDE_VIEWER_PROPERTY(kRightButtonSkin, "RightButtonSkin")
SLIDE_VIEWER_PROPERTY(kBannerSkin, "BannerSkin")
SLIDE_VIEWER_PROPERTY(kLeftBannerTextSkin, "LeftBannerTextSkin")
SLIDE_VIEWER_PROPERTY(kRightBannerTextSkin, "RightBannerTextSkin")

#undef SLIDE_VIEWER_PROPERTY

bool Is(const tUIProperty* property, const tString& name)
{
    // Dispatch in mOnPropertyChanged rests on this comparison; a name that matches no branch there
    // is handled by the base class alone.
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

// A slide image: fills the viewer, clipped, the picture covering it.
tImageControl* MakeSlide(const tColor& colour)
{
    auto* slide = new tImageControl();
    slide->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    slide->mSetHorizontalAlignment(kHorzAlignmentLeft);
    // The colour is what shows while no bitmap is set; with no slides, mOnUpdate swaps the two
    // images' colours after each move, so the two greys make a move visible.
    slide->mSetColor(colour);
    slide->mSetClippingEnabled(true);
    slide->mSetStretchMode(kStretchModeUniformFill);
    // Both images start at 0; the constructor and mOnAttachedToUI move the incoming one aside.
    slide->mSetLeft(0);
    return slide;
}

// The tag becomes the direction that mSlideButtonHandler passes to mMoveSlides: -1 for the
// previous slide and 1 for the next.
tButton* MakeArrow(long tag, eHorzAlignment side)
{
    auto* button = new tButton();
    button->mSetAutoSizeModes(kAutoSizeModeFitContent, kAutoSizeModeFitContent);
    button->mSetTag(tag);
    button->mSetHorizontalAlignment(side);
    button->mSetVerticalAlignment(kVertAlignmentMiddle);
    return button;
}

tRichText* MakeBannerText(const char* text)
{
    auto* label = new tRichText();
    // No automatic width: mApplyBannerWidths sets it from the banner's width times this text's
    // scale, and the height fills the banner.
    label->mSetAutoSizeModes(kAutoSizeModeNone, kAutoSizeModeFillParent);
    // Placeholder text, shown until mUpdateBannerText puts in a slide's captions.
    label->mSetText(tString(text));
    return label;
}

// Truncates toward zero and yields 0 for a non-positive product rather than wrapping in the
// unsigned cast; for example, 801 × 0.5 = 400.5 gives 400, and -100 × 0.5 gives 0.
unsigned long ScaledWidth(long width, float scale)
{
    const double value = double(width) * double(scale);
    return value > 0.0 ? static_cast<unsigned long>(value) : 0;
}

} // namespace

tSlideViewer::tSlideViewer()
{
    // The container is the viewer's only direct child; the slides, frame, arrows and banner are
    // all placed inside it below.
    fContainer = new tDirectLayout();
    fOutgoing = MakeSlide(tColor(128, 128, 128, 255));
    fIncoming = MakeSlide(tColor(64, 64, 64, 255));
    fIncoming->mSetLeft(mGetActualWidth(false));
    fFrame = new tImageControl();
    fFrame->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFillParent);
    fFrame->mSetHorizontalAlignment(kHorzAlignmentLeft);
    fFrame->mSetVerticalAlignment(kVertAlignmentTop);
    fFrame->mSetClippingEnabled(true);
    fFrame->mSetStretchMode(kStretchModeUniformFill);
    fLeftButton = MakeArrow(-1, kHorzAlignmentLeft);
    fRightButton = MakeArrow(1, kHorzAlignmentRight);
    // Both arrows share one handler, which tells them apart only by the sender's tag.
    for (tButton* button : {fLeftButton, fRightButton})
        button->fClickEvent.mAddHandler<tSlideViewer>(this, &tSlideViewer::mSlideButtonHandler);
    fBanner = new tStackLayout();
    fBanner->mSetAutoSizeModes(kAutoSizeModeFillParent, kAutoSizeModeFitContent);
    fBanner->mSetOrientation(kOrientationHorizontal);
    fBanner->mSetVerticalAlignment(kVertAlignmentTop);
    // The banner starts at full opacity: the second argument is the fade time, and 0 shows it at
    // once.
    fBanner->mSetOpacity(static_cast<unsigned long>(fMaxBannerOpacity), 0.0f);
    fLeftText = MakeBannerText("LeftText");
    fRightText = MakeBannerText("RightText");
    fBanner->mAddControl(fLeftText);
    fBanner->mAddControl(fRightText);

    mAddControl(fContainer);
    for (tUIControl* child : std::initializer_list<tUIControl*>{
             fOutgoing, fIncoming, fFrame, fLeftButton, fRightButton, fBanner})
        fContainer->mAddControl(child);
}

tSlideViewer::~tSlideViewer()
{
    // Stops update calls before the slides are freed below.
    tUIManager::mUnregisterControlFromUpdates(this);
    // The images show the slides without owning them; the viewer frees them.
    mClearSlideImages();
}

tUIMetaData* tSlideViewer::mStaticGetMetaData()
{
    return tObjectMetaData<tSlideViewer>::mGetInstance();
}

tUIMetaData* tSlideViewer::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tSlideViewer::mDeclareMetaData(tUIMetaData& table)
{
    // Each property notifies its owner, so any change reaches mOnPropertyChanged. The defaults
    // equal the field initializers in the header, so the fields and the table agree before
    // anything is set.
    constexpr uint32_t kFlags = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mDeclareProperty<bool>(kShowBanner(), kFlags, true);
    table.mDeclareProperty<bool>(kEnableAnimation(), kFlags, true);
    table.mDeclareProperty<bool>(kEnableAutoSliding(), kFlags, true);
    table.mDeclareProperty<int32_t>(kSlideScrollRate(), kFlags, 400);
    table.mDeclareProperty<int32_t>(kMaxBannerOpacity(), kFlags, 255);
    table.mDeclareProperty<float>(kAutoSlideInterval(), kFlags, 5.0f);
    table.mDeclareProperty<float>(kBannerFadeInTime(), kFlags, 0.5f);
    table.mDeclareProperty<float>(kBannerFadeOutTime(), kFlags, 0.5f);
    table.mDeclareProperty<float>(kLeftBannerTextScale(), kFlags, 0.5f);
    table.mDeclareProperty<float>(kRightBannerTextScale(), kFlags, 0.5f);
    table.mDeclareProperty<eVertAlignment>(kBannerVerticalAlignment(), kFlags, kVertAlignmentTop);
    // All six skin properties default to an empty string.
    for (const tString* name : {&kFrameSkin(), &kLeftButtonSkin(), &kRightButtonSkin(),
                                &kBannerSkin(), &kLeftBannerTextSkin(), &kRightBannerTextSkin()})
        table.mDeclareProperty<tString>(*name, kFlags, tString());
}

void tSlideViewer::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tSlideViewer::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultSimplePanel");
}

void tSlideViewer::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class handles the change first; the code below only mirrors viewer properties into
    // fields and children.
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    // Each lambda reads the new value back from the property table for this viewer, not from the
    // property argument.
    tUIMetaData* table = mGetMetaData();
    auto truth = [&](const tString& name)
    {
        bool value = false;
        table->mGetPropertyValue<bool>(this, name, value);
        return value;
    };
    auto whole = [&](const tString& name)
    {
        int32_t value = 0;
        table->mGetPropertyValue<int32_t>(this, name, value);
        return long(value);
    };
    auto real = [&](const tString& name)
    {
        float value = 0;
        table->mGetPropertyValue<float>(this, name, value);
        return value;
    };
    auto skin = [&](const tString& name, tUIControl* child)
    {
        tString value;
        table->mGetPropertyValue<tString>(this, name, value);
        if (child != nullptr)
            child->mSetSkin(value);
    };
    if (Is(property, kShowBanner()))
    {
        fShowBanner = truth(kShowBanner());
        // Collapsed rather than hidden, so a banner that is not shown takes no space.
        if (fBanner != nullptr)
            fBanner->mSetVisibility(fShowBanner ? kVisibilityVisible : kVisibilityCollapsed);
    }
    else if (Is(property, kEnableAnimation()))
        fAnimation = truth(kEnableAnimation());
    else if (Is(property, kEnableAutoSliding()))
        fAutoSliding = truth(kEnableAutoSliding());
    else if (Is(property, kSlideScrollRate()))
        fSlideScrollRate = whole(kSlideScrollRate());
    else if (Is(property, kMaxBannerOpacity()))
        fMaxBannerOpacity = std::clamp(whole(kMaxBannerOpacity()), 0L, 255L);
    else if (Is(property, kAutoSlideInterval()))
        fAutoSlideInterval = real(kAutoSlideInterval());
    else if (Is(property, kBannerFadeInTime()))
        fBannerFadeInTime = real(kBannerFadeInTime());
    else if (Is(property, kBannerFadeOutTime()))
        fBannerFadeOutTime = real(kBannerFadeOutTime());
    else if (Is(property, kLeftBannerTextScale()))
        fLeftTextScale = real(kLeftBannerTextScale());
    else if (Is(property, kRightBannerTextScale()))
        fRightTextScale = real(kRightBannerTextScale());
    else if (Is(property, kBannerVerticalAlignment()))
    {
        eVertAlignment alignment = kVertAlignmentTop;
        table->mGetPropertyValue<eVertAlignment>(this, kBannerVerticalAlignment(), alignment);
        if (fBanner != nullptr)
            fBanner->mSetVerticalAlignment(alignment);
    }
    else if (Is(property, kFrameSkin()))
        skin(kFrameSkin(), fFrame);
    else if (Is(property, kLeftButtonSkin()))
        skin(kLeftButtonSkin(), fLeftButton);
    else if (Is(property, kRightButtonSkin()))
        skin(kRightButtonSkin(), fRightButton);
    else if (Is(property, kBannerSkin()))
        skin(kBannerSkin(), fBanner);
    else if (Is(property, kLeftBannerTextSkin()))
        skin(kLeftBannerTextSkin(), fLeftText);
    else if (Is(property, kRightBannerTextSkin()))
        skin(kRightBannerTextSkin(), fRightText);
    else if (tString::mStrCmp(property->mGetName(), "Font", -1) == 0)
    {
        // Font is not declared in mDeclareMetaData; the viewer's font is copied into both banner
        // texts whenever it changes.
        tFont font;
        mGetFont(font);
        for (tRichText* text : {fLeftText, fRightText})
            if (text != nullptr)
                text->mSetFont(font);
    }
}

void tSlideViewer::mOnAttachedToUI()
{
    tUIControl::mOnAttachedToUI();
    // The check keeps a repeated attach from registering the viewer twice.
    if (!tUIManager::mIsControlRegisteredForUpdates(this))
        tUIManager::mRegisterControlForUpdates(this);
    // On attach, the current slide and its captions are shown again; with no slides, this step is
    // skipped.
    if (fCurrentSlide < fSlides.size())
    {
        mUpdateBannerText(long(fCurrentSlide));
        mShowSlide(fOutgoing, fCurrentSlide);
    }
    if (fOutgoing != nullptr)
        fOutgoing->mSetLeft(0);
    // Parks the incoming image one width to the right, out of view, where mMoveSlides expects it
    // for a forward move.
    if (fIncoming != nullptr)
        fIncoming->mSetLeft(fIncoming->mGetActualWidth(true));
}

void tSlideViewer::mOnDetachedFromUI()
{
    tUIControl::mOnDetachedFromUI();
    tUIManager::mUnregisterControlFromUpdates(this);
}

void tSlideViewer::mOnSizeChanged(tUINotifyEventArgs*)
{
    // A change to a text scale property only updates fLeftTextScale or fRightTextScale; the widths
    // follow at the next size change, through this call.
    mApplyBannerWidths();
}

void tSlideViewer::mApplyBannerWidths()
{
    if (fBanner == nullptr || fLeftText == nullptr || fRightText == nullptr)
        return;
    // The banner fills the viewer: before its first arrangement the viewer's
    // new width stands for its own, or the texts would start with none.
    long width = fBanner->mGetActualWidth(true);
    if (width <= 0)
        width = mGetActualWidth(true);
    // For example, a banner 1000 wide with scales of 0.5 and 0.5 gives each text a width of 500.
    fLeftText->mSetWidth(ScaledWidth(width, fLeftTextScale));
    fRightText->mSetWidth(ScaledWidth(width, fRightTextScale));
}

void tSlideViewer::mAddSlideData(tUIBitmapData* bitmap, const tString& left, const tString& right,
                                 long position)
{
    // Each vector checks the position against its own size, and equal lengths keep index i's
    // bitmap paired with its captions. For example, with 3 slides, position 1 inserts before index
    // 1, while position 3 or -1 appends.
    if (position < 0 || static_cast<unsigned long>(position) >= fSlides.size())
        fSlides.push_back(bitmap);
    else
        fSlides.insert(fSlides.begin() + position, bitmap);
    if (position < 0 || static_cast<unsigned long>(position) >= fCaptions.size())
        fCaptions.emplace_back(left, right);
    else
        fCaptions.insert(fCaptions.begin() + position, {left, right});
}

void tSlideViewer::mClearSlideImages()
{
    // Nothing may show a bitmap about to go.
    for (tImageControl* image : {fOutgoing, fIncoming})
        if (image != nullptr)
            image->mSetImage(nullptr, false);
    // The images were detached above, so these deletes leave no image pointing at a freed bitmap.
    for (tUIBitmapData* bitmap : fSlides)
        delete bitmap;
    fSlides.clear();
}

void tSlideViewer::mClearBannerText()
{
    fCaptions.clear();
    for (tRichText* text : {fLeftText, fRightText})
        if (text != nullptr)
            text->mSetText(tString());
}

void tSlideViewer::mClearAllSlideData()
{
    mClearSlideImages();
    mClearBannerText();
}

void tSlideViewer::mUpdateBannerText(long index)
{
    // An index out of range leaves both texts as they are.
    if (fLeftText == nullptr || fRightText == nullptr || index < 0 ||
        static_cast<unsigned long>(index) >= fCaptions.size())
        return;
    fLeftText->mSetText(fCaptions[std::size_t(index)].first);
    fRightText->mSetText(fCaptions[std::size_t(index)].second);
}

void tSlideViewer::mSetShowBanner(bool on)
{
    // Each setter goes through the property table rather than the field, so mOnPropertyChanged
    // updates the cached field and any child.
    mGetMetaData()->mSetPropertyValue<bool>(this, kShowBanner(), on);
}

void tSlideViewer::mSetAnimation(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kEnableAnimation(), on);
}

void tSlideViewer::mSetAutoSliding(bool on)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kEnableAutoSliding(), on);
}

void tSlideViewer::mSetSlideScrollRate(long rate)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kSlideScrollRate(), int32_t(rate));
}

void tSlideViewer::mSetMaxBannerOpacity(long opacity)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kMaxBannerOpacity(), int32_t(opacity));
}

void tSlideViewer::mSetAutoSlideInterval(float seconds)
{
    mGetMetaData()->mSetPropertyValue<float>(this, kAutoSlideInterval(), seconds);
}

void tSlideViewer::mSetBannerFadeTime(float in, float out)
{
    mGetMetaData()->mSetPropertyValue<float>(this, kBannerFadeInTime(), in);
    mGetMetaData()->mSetPropertyValue<float>(this, kBannerFadeOutTime(), out);
}

void tSlideViewer::mSetBannerTextScale(float left, float right)
{
    mGetMetaData()->mSetPropertyValue<float>(this, kLeftBannerTextScale(), left);
    mGetMetaData()->mSetPropertyValue<float>(this, kRightBannerTextScale(), right);
}

void tSlideViewer::mSetBannerVerticalAlignment(eVertAlignment alignment)
{
    mGetMetaData()->mSetPropertyValue<eVertAlignment>(this, kBannerVerticalAlignment(),
                                                      alignment);
}

void tSlideViewer::mSetSkin(const tString& skin, long part)
{
    const tString* name = nullptr;
    switch (part)
    {
    case 2: name = &kFrameSkin(); break;
    case 3: name = &kBannerSkin(); break;
    case 4: name = &kLeftButtonSkin(); break;
    case 5: name = &kRightButtonSkin(); break;
    case 6: name = &kLeftBannerTextSkin(); break;
    case 7: name = &kRightBannerTextSkin(); break;
    default: return;
    }
    // Writing the property makes mOnPropertyChanged apply the skin to the matching child.
    mGetMetaData()->mSetPropertyValue<tString>(this, *name, skin);
    mInvalidateRendering();
}

void tSlideViewer::mShowSlide(tImageControl* image, unsigned long index)
{
    // An index out of range leaves the image's current bitmap in place.
    if (image != nullptr && index < fSlides.size())
        image->mSetImage(fSlides[index], false);
}

void tSlideViewer::mSetupSlides(long direction)
{
    // The index wraps in both directions. With 4 slides, current 0 and direction -1 give 3, and
    // current 3 and direction 1 give 0. With no slides, last is 0 and the index stays 0.
    const unsigned long last = fSlides.empty() ? 0 : fSlides.size() - 1;
    const unsigned long old = fCurrentSlide;
    if (direction == -1)
        fCurrentSlide = old > 0 ? old - 1 : last;
    else if (direction == 1)
        fCurrentSlide = old < last ? old + 1 : 0;
    // The outgoing image holds the old slide and the incoming one the new slide; when the move
    // ends, mOnUpdate moves the new slide into the outgoing image.
    mShowSlide(fOutgoing, old);
    mShowSlide(fIncoming, fCurrentSlide);
    // Cleared so that mOnUpdate waits for the arrivals of this move, not of an earlier one.
    fOutgoingArrived = false;
    fIncomingArrived = false;
}

void tSlideViewer::mMoveSlides(long direction)
{
    mSetupSlides(direction);
    // A rate of 0 moves at once and calls nobody back: that is no animation.
    const bool animated = fAnimation && fSlideScrollRate > 0;
    const unsigned long speed = animated ? static_cast<unsigned long>(fSlideScrollRate) : 0;
    if (fOutgoing != nullptr)
    {
        const long width = fOutgoing->mGetActualWidth(true);
        // With a width of 800 and direction 1, the outgoing image goes from 0 to -800 while the
        // incoming one starts at 800 and goes to 0; direction -1 mirrors this. Any other direction
        // gives both a position of 0.
        const long target = direction == -1 ? width : direction == 1 ? -width : 0;
        fOutgoing->mSetLeft(0);
        if (animated)
            fOutgoing->mSetLocation(target, fOutgoing->mGetTop(), speed,
                                    &tSlideViewer::mOnFinishedOutgoingSlideChange, this);
        else
            fOutgoingArrived = true;
        fOutgoing->mInvalidateRendering();
        fOutgoing->mInvalidateLayout(false);
    }
    else
        fOutgoingArrived = true;
    if (fIncoming != nullptr)
    {
        const long width = fIncoming->mGetActualWidth(true);
        const long start = direction == -1 ? -width : direction == 1 ? width : 0;
        fIncoming->mSetLeft(start);
        if (animated)
            fIncoming->mSetLocation(0, fIncoming->mGetTop(), speed,
                                    &tSlideViewer::mOnFinishedIncomingSlideChange, this);
        else
            fIncomingArrived = true;
        fIncoming->mInvalidateRendering();
        fIncoming->mInvalidateLayout(false);
    }
    else
        fIncomingArrived = true;
    // The fade-out always calls back: a move may end before the banner is
    // out, and then the fade-out's end brings it back.
    if (fBanner != nullptr && fShowBanner)
        fBanner->mSetOpacity(0, fBannerFadeOutTime,
                             static_cast<tUIControl::tAnimationCallback>(
                                 &tSlideViewer::mOnFinishedFadeChange),
                             this);
    // Blocks button clicks and the auto-slide until mOnUpdate sees both arrivals.
    fChangeInProgress = true;
}

void tSlideViewer::mSlideButtonHandler(void* sender, tUINotifyEventArgs*)
{
    // Clicks during a change are dropped, not queued.
    if (sender == nullptr || fChangeInProgress)
        return;
    // Setting the time to 0 makes mOnUpdate restart the timer, so the auto-slide waits a full
    // interval after a click.
    fNextSlideTime = 0;
    mMoveSlides(static_cast<tUIControl*>(sender)->mGetTag());
}

// The viewer reaches these static callbacks only through the void pointer given to mSetLocation.
void tSlideViewer::mOnFinishedOutgoingSlideChange(tUIControl*, void* viewer)
{
    if (viewer != nullptr)
        static_cast<tSlideViewer*>(viewer)->fOutgoingArrived = true;
}

void tSlideViewer::mOnFinishedIncomingSlideChange(tUIControl*, void* viewer)
{
    if (viewer != nullptr)
        static_cast<tSlideViewer*>(viewer)->fIncomingArrived = true;
}

void tSlideViewer::mOnUpdate(double now)
{
    if (fNextSlideTime == 0)
        fNextSlideTime = now + double(fAutoSlideInterval);
    // With an interval of 5, the first update at now = 10 sets the time to 15; an update at 15.1
    // moves to the next slide and sets 20.1. The timer restarts even when auto-sliding is off.
    if (now > fNextSlideTime)
    {
        fNextSlideTime = now + double(fAutoSlideInterval);
        // Not over a change under way: its arrivals would end the new one.
        if (fAutoSliding && !fChangeInProgress)
            mMoveSlides(1);
    }
    if (!fOutgoingArrived || !fIncomingArrived)
        return;
    // Both flags are cleared at once, so each finished move is handled only once.
    fOutgoingArrived = false;
    fIncomingArrived = false;
    // With no bitmaps, the images are parked again and their colours swapped, so the outgoing
    // position shows the colour that just slid in.
    if (fSlides.empty())
    {
        if (fOutgoing != nullptr && fIncoming != nullptr)
        {
            fIncoming->mSetLeft(fIncoming->mGetActualWidth(true));
            fOutgoing->mSetLeft(0);
            const tColor colour = fIncoming->mGetColor();
            fIncoming->mSetColor(fOutgoing->mGetColor());
            fOutgoing->mSetColor(colour);
        }
    }
    else
    {
        if (fIncoming != nullptr)
            fIncoming->mSetLeft(fIncoming->mGetActualWidth(true));
        if (fOutgoing != nullptr)
        {
            fOutgoing->mSetLeft(0);
            // The outgoing image takes the new slide at position 0, so the view looks the same
            // once the incoming image is moved back off to the right.
            mShowSlide(fOutgoing, fCurrentSlide);
        }
    }
    // Cleared before the fade call, whose guard refuses to run while a change is marked in
    // progress.
    fChangeInProgress = false;
    // If the fade-out has already reached 0, the banner fades in now; otherwise the fade-out's own
    // callback does it later.
    mOnFinishedFadeChange();
}

void tSlideViewer::mOnFinishedFadeChange()
{
    // The fade-in starts only when every condition holds, so calls from the fade-out's end and
    // from mOnUpdate can come in either order without doubling it.
    if (fBanner == nullptr || !fShowBanner || fBanner->mGetOpacity() != 0 || fChangeInProgress)
        return;
    tUIManager::mUnregisterControlFromUpdates(fBanner);
    fBanner->mSetOpacity(static_cast<unsigned long>(fMaxBannerOpacity), fBannerFadeInTime,
                         static_cast<tUIControl::tAnimationCallback>(
                             &tSlideViewer::mOnFinishedFadeChange),
                         this);
    // The captions change while the banner is fully faded out, just as its fade-in starts.
    mUpdateBannerText(long(fCurrentSlide));
}

// A static trampoline for the animation callback type; it forwards to the member overload through
// the viewer pointer.
void tSlideViewer::mOnFinishedFadeChange(tUIControl*, void* viewer)
{
    if (viewer != nullptr)
        static_cast<tSlideViewer*>(viewer)->mOnFinishedFadeChange();
}
