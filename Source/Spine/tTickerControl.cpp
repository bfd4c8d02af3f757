/*
 * Keeps the ticker's texts, renders each into a bitmap, and moves the current bitmap left on every
 * update. Texts, font and device changes all go through mTextUpdated, which rebuilds the bitmaps
 * only while scrolling (state 1) and otherwise just marks them out of date for mScrollText to
 * rebuild. The three properties are declared in metadata; their setters write through the property
 * system, and mOnPropertyChanged copies the values into fields. The control registers for updates
 * on attachment, and the renderer reads the current bitmap and position.
 */
#include "Source/Spine/tTickerControl.h"

#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIProperty.h"

namespace
{

// The property names are function-local statics, built on first use.
const tString& kScrollRate()
{
    static const tString name("ScrollRate");
    return name;
}

const tString& kDelayTime()
{
    static const tString name("DelayTime");
    return name;
}

const tString& kLoop()
{
    static const tString name("Loop");
    return name;
}

bool Is(const tUIProperty* property, const tString& name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

bool Is(const tUIProperty* property, const char* name)
{
    return tString::mStrCmp(property->mGetName(), name, -1) == 0;
}

} // namespace

tTickerControl::tTickerControl()
{
    // The text enters at the right edge and leaves at the left: the strip
    // shows only what lies inside it, never over its neighbours.
    fClippingEnabled = true;
}

tTickerControl::~tTickerControl()
{
    // The bitmaps are owned here; the update registration is dropped as well, in case the control
    // was never detached.
    mDeleteTextImages();
    tUIManager::mUnregisterControlFromUpdates(this);
}

tUIMetaData* tTickerControl::mStaticGetMetaData()
{
    return tObjectMetaData<tTickerControl>::mGetInstance();
}

tUIMetaData* tTickerControl::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tTickerControl::mDeclareMetaData(tUIMetaData& table)
{
    // Each property notifies the owner, which is how the setters below reach the fields through
    // mOnPropertyChanged.
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    table.mOverridePropertyDefaultValue<bool>(tString("ClippingEnabled"), true);
    table.mDeclareProperty<int32_t>(kScrollRate(), kRendering, 0);
    table.mDeclareProperty<int32_t>(kDelayTime(), kRendering, 0);
    table.mDeclareProperty<bool>(kLoop(), kRendering, true);
}

void tTickerControl::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tTickerControl::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultTickerControl");
}

void tTickerControl::mOnPropertyChanged(const tUIProperty* property)
{
    tUIControl::mOnPropertyChanged(property);
    // A null property has already been passed to the base class, so nothing is left to copy.
    if (property == nullptr)
        return;
    tUIMetaData* table = mGetMetaData();
    if (Is(property, kScrollRate()))
    {
        int32_t rate = 0;
        table->mGetPropertyValue<int32_t>(this, kScrollRate(), rate);
        fScrollRate = rate;
    }
    else if (Is(property, kDelayTime()))
    {
        int32_t delay = 0;
        table->mGetPropertyValue<int32_t>(this, kDelayTime(), delay);
        fDelayTime = delay;
    }
    else if (Is(property, kLoop()))
    {
        bool loop = true;
        table->mGetPropertyValue<bool>(this, kLoop(), loop);
        fLoop = loop;
    }
    else if (Is(property, "Font"))
        mTextUpdated();
}

void tTickerControl::mGetContentSize(long& width, long& height)
{
    // Without a graphics interface, height is left as the caller passed it.
    width = 0;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr)
        return;
    tFont font;
    mGetFont(font);
    // The height of a capital letter stands for one line of the font.
    height = graphics->mGetStringHeight(tString("A"), font, 0, -1);
}

void tTickerControl::mSetText(const tString& text)
{
    // Replaces every text with this one, so a single text remains.
    fTexts.clear();
    mAddText(text);
}

void tTickerControl::mAddText(const tString& text)
{
    fTexts.push_back(text);
    mTextUpdated();
}

void tTickerControl::mClearText()
{
    fTexts.clear();
    mTextUpdated();
}

void tTickerControl::mScrollText()
{
    // Bitmaps that are still current are kept, so a stopped ticker resumes from where it stood.
    fScrollState = 1;
    if (fImagesOutOfDate)
        mTextUpdated();
}

void tTickerControl::mStopScrolling()
{
    fScrollState = 0;
}

void tTickerControl::mSetScrollRate(long rate)
{
    // Going through the property table rather than the field keeps the property value and fRate in
    // step.
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kScrollRate(), int32_t(rate));
}

void tTickerControl::mSetDelayTime(long seconds)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, kDelayTime(), int32_t(seconds));
}

void tTickerControl::mSetLoopFlag(bool loop)
{
    mGetMetaData()->mSetPropertyValue<bool>(this, kLoop(), loop);
}

tUIBitmapData* tTickerControl::mGetTextImage() const
{
    if (fTextImages.empty())
        return nullptr;
    // After texts shrink, fCurrentIndex can lie past the end; the first bitmap is used then.
    return fTextImages[fCurrentIndex < fTextImages.size() ? fCurrentIndex : 0];
}

void tTickerControl::mDeleteTextImages()
{
    for (tUIBitmapData* image : fTextImages)
        delete image;
    fTextImages.clear();
}

void tTickerControl::mTextUpdated()
{
    if (!fTextImages.empty())
    {
        // The old bitmaps are still drawn until this point, so rendering is invalidated before
        // they are freed.
        mInvalidateRendering();
        mDeleteTextImages();
    }
    if (fScrollState != 1)
    {
        fImagesOutOfDate = true;
        return;
    }
    if (tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface())
    {
        tFont font;
        mGetFont(font);
        // A text whose bitmap cannot be created is skipped, so there can be fewer bitmaps than
        // texts.
        for (const tString& text : fTexts)
            if (tUIBitmapData* image = graphics->mCreateBitmapFromText(text, font, 0, -1, true))
                fTextImages.push_back(image);
    }
    // The current text starts again at the right edge.
    fPosition = float(mGetActualWidth(true));
    if (!fTextImages.empty())
        mInvalidateRendering();
    fImagesOutOfDate = false;
}

void tTickerControl::mOnUpdate(double now)
{
    tUIControl::mOnUpdate(now);
    if (!fHasLastUpdate)
    {
        // The first step measures from here: no jump by the time before it.
        fLastUpdateTime = now;
        fHasLastUpdate = true;
    }
    // Zero marks an unset start, so the next text waits DelayTime seconds from the first update
    // that sees it.
    if (fScrollStartTime == 0.0)
        fScrollStartTime = now + double(fDelayTime);
    if (now >= fScrollStartTime && !fTextImages.empty() && fScrollState == 1)
    {
        // At 50 pixels a second, a 0.1-second step moves the text 5 pixels; on a 200-pixel strip
        // with a 300-pixel bitmap, the text is gone after (200 + 300) / 50 = 10 seconds.
        fPosition = float(double(fPosition) - double(fScrollRate) * (now - fLastUpdateTime));
        tUIBitmapData* image = mGetTextImage();
        if (fPosition < -float(image->mGetWidth()))
        {
            fPosition = float(mGetActualWidth(true));
            fScrollStartTime = 0.0;
            // After the last bitmap, the index wraps to the first.
            fCurrentIndex = fCurrentIndex + 1 < fTextImages.size() ? fCurrentIndex + 1 : 0;
        }
        mInvalidateRendering();
    }
    // Set on every update, even while stopped or waiting, so a resumed scroll moves only by the
    // latest step.
    fLastUpdateTime = now;
}

void tTickerControl::mOnAttachedToUI()
{
    tUIControl::mOnAttachedToUI();
    fHasLastUpdate = false;
    // The check keeps a second attachment from registering twice.
    if (!tUIManager::mIsControlRegisteredForUpdates(this))
        tUIManager::mRegisterControlForUpdates(this);
}

void tTickerControl::mOnDetachedFromUI()
{
    tUIControl::mOnDetachedFromUI();
    if (tUIManager::mIsControlRegisteredForUpdates(this))
        tUIManager::mUnregisterControlFromUpdates(this);
}

void tTickerControl::mDeviceChanged()
{
    // The bitmaps are textures of the old device.
    mTextUpdated();
    tUIControl::mDeviceChanged();
}

void tTickerControl::mFinishedLoading()
{
}
