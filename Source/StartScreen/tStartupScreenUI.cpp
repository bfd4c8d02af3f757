// The start screen's controls: building them from the layouts, the frame's
// splash, ticker and panels, the clicks and keys, the achievement icons, the
// new releases with their details, and attaching and detaching.

#include "Source/StartScreen/tStartupScreen.h"

#include "Application/tGameLoopParams.h"
#include "Application/tKeyEvent.h"
#include "Files/tIOUtils.h"
#include "Graphics/tUIBitmapData.h"
#include "Platform/qEngineKeys.h"
#include "Source/Spine/tFrameTrace.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Spine/tScrollBox.h"
#include "Source/Spine/tScrollingListBox.h"
#include "Source/Spine/tTickerControl.h"
#include "Source/Spine/tUIShell.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "SystemInterface/Settings/tStringManager.h"
#include "SystemInterface/tScopedLock.h"
#include "SystemInterface/tUTM.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tImageControl.h"
#include "UserInterface/Controls/tLabel.h"
#include "UserInterface/Controls/tListBox.h"
#include "UserInterface/Controls/tRichText.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Files/tUIXmlSerializer.h"
#include "UserInterface/Layout/tStackLayout.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

template <class T>
T* Find(tUIControl* root, const char* name)
{
    // Gives the control that mFindControlByName returns for the name, cast to T. The result is
    // null when root is null, when the lookup gives null, or when the control found is not a T,
    // because dynamic_cast yields null for a pointer of another type. Callers therefore test each
    // result before using it.
    return root != nullptr ? dynamic_cast<T*>(root->mFindControlByName(name)) : nullptr;
}

// The layout's tree, its problems on the log; null when it does not load.
tUIControl* LoadLayout(tUIXmlSerializer& serializer, const char* path)
{
    tUIControl* control = serializer.mLoadControlFromFile(tString(path));
    gPrintLayoutLog(serializer);
    // The serializer's own log has already been printed. This line is only written when a load
    // fails without leaving any entry, so each failure is reported once.
    if (control == nullptr && serializer.mGetErrorLog().empty())
        std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", path);
    // mCreate passes one serializer to three layouts. Clearing its log keeps one layout's problems
    // from being printed again with the next.
    serializer.mClearErrorLog();
    return control;
}

} // namespace

// Each call builds a new control tree from the layout text, and the caller owns the result.
// mAddBlackboxComicLink deletes a result that is not a button. The file is read only on the first
// call, and every later call reuses the text in fText.
tUIControl* tStartupScreen::tRepeatedLayout::mMake()
{
    if (!fRead)
    {
        // The flag is set before the read, so a missing or unreadable file is reported once and
        // never read again. Every later call then returns null at once.
        fRead = true;
        tString resolved;
        tUIManager::mGetActualPath(tString(fPath), resolved);
        unsigned char* data = nullptr;
        unsigned long long size = 0;
        // mGetActualPath turns the layout path into a real file path. An empty result skips the
        // read, and fText stays empty.
        if (!resolved.mIsEmpty() && tIOUtils::mFindAndReadInEntireFile(resolved, data, size, true))
            fText.assign(data, data + size);
        // fText holds its own copy of the bytes, so the buffer the read allocated is freed here,
        // whether or not the read succeeded.
        delete[] data;
        if (fText.empty())
            std::fprintf(stderr, "ComicReader: cannot load the layout %s\n", fPath);
    }
    if (fText.empty())
        return nullptr;
    // A fresh serializer for each tree means one build's error log never mixes with another's.
    tUIXmlSerializer serializer;
    tUIControl* control = serializer.mLoadControlFromBuffer(fText.data(), fText.size());
    gPrintLayoutLog(serializer);
    return control;
}

namespace
{

// The built-in blackbox links: series of the new releases.
const char* const kBlackboxLinkTitles[] = {"Lanterns of Saltmarsh", "The Clockwork Orchard",
                                           "Skyward Couriers", "Ninth Harbor Nights",
                                           "Moth & Meridian"};

} // namespace

// ---------------------------------------------------------------------------
// Building

void tStartupScreen::mCreate()
{
    // The main layout comes first. When it fails to load, no controls are found or wired, but the
    // top-right and top-center layouts are still tried below.
    mSetLoadingStatus(tString("LoadingStatus_StartupScreen"));
    tUIXmlSerializer serializer;
    if (tUIControl* root = LoadLayout(serializer, kMainLayout))
    {
        mAttachToUIShell(kShellAreaCenter, root);
        // Space presses reaching the root go to mKeyDownEventHandler, which only acts while the
        // splash is visible.
        root->fKeyDownEvent.mAddHandler<tStartupScreen>(this,
                                                        &tStartupScreen::mKeyDownEventHandler);
        // Looking the controls up must come before everything below, because the ticker, buttons,
        // watchers, links, icons and panels all read fControls.
        mFindControls(root);
        mFillTicker();
        mInitializeSliderControls();
        // Any button the layout lacks stays null and is skipped. All of these clicks go to
        // mOnControlClick, which tells them apart by the sender.
        for (tButton* button :
             {fControls.fAchievementScrollLeftButton, fControls.fAchievementScrollRightButton,
              fControls.fDownloadTitlesButton, fControls.fNewReleaseAddToCartButton,
              fControls.fNewsMoreButton, fControls.fBlackboxMoreButton,
              fControls.fBlackboxPlayButton})
            if (button != nullptr)
                button->fClickEvent.mAddHandler<tStartupScreen>(this,
                                                                &tStartupScreen::mOnControlClick);
        // Each selection change refreshes the cover, labels and cart button through
        // mOnSelectNewComicBook.
        if (fControls.fNewComicsListBox != nullptr)
            fControls.fNewComicsListBox->fSelectionChangedEvent.mAddHandler<tStartupScreen>(
                this, &tStartupScreen::mOnSelectNewComicBook);
        // The blackbox is watched through its parent too: collapsed, it is no
        // longer arranged, and a wider parent would never bring it back.
        tUIControl* blackboxParent = fControls.fBlackBoxLayout != nullptr
                                         ? fControls.fBlackBoxLayout->mGetParent()
                                         : nullptr;
        // mOnSizeChanged only raises flags for these senders. A control that is null here is never
        // watched.
        for (tUIControl* watched : {fControls.fSiteNewsFeatureLayout, fControls.fNewsArticleLayout,
                                    fControls.fBlackBoxLayout, blackboxParent})
            if (watched != nullptr)
                watched->fSizeChangedEvent.mAddHandler<tStartupScreen>(
                    this, &tStartupScreen::mOnSizeChanged);
        // The built-in links need fBlackboxLinksLayout, which mFindControls has just set.
        mAddBuiltInBlackboxLinks();
        mUpdateAchievementIcons();
        mCreateDownloadPanels(root);
    }
    // The shared serializer's log was cleared after the main layout, so only this layout's
    // problems are printed.
    mLoadTopRight(serializer, nullptr);
    mLoadTopCenter(serializer);
}

// Sets every control field from the main layout by name. A name the layout lacks, or a control of
// another type, leaves that field null, and the code in this file tests the fields before using
// them.
void tStartupScreen::mFindControls(tUIControl* root)
{
    tControls& c = fControls;
    c.fStartupSplash = Find<tUIControl>(root, "StartupSplash");
    c.fTicker = Find<tTickerControl>(root, "Ticker");
    c.fDateLabel = Find<tLabel>(root, "DateLabel");
    c.fSliderLeftButton = Find<tButton>(root, "SliderLeftButton");
    c.fSliderRightButton = Find<tButton>(root, "SliderRightButton");
    c.fSliderDetailsButton = Find<tButton>(root, "SliderDetailsButton");
    c.fSliderPreviewButton = Find<tButton>(root, "SliderPreviewButton");
    c.fSliderCartButton = Find<tButton>(root, "SliderCartButton");
    c.fOutgoingSlide = Find<tImageControl>(root, "OutgoingSlide");
    c.fIncomingSlide = Find<tImageControl>(root, "IncomingSlide");
    c.fSliderTitleLabel = Find<tLabel>(root, "SliderTitleLabel");
    c.fSliderPublisherLabel = Find<tLabel>(root, "SliderPublisherLabel");
    c.fSliderWriterLabel = Find<tLabel>(root, "SliderWriterLabel");
    c.fSliderArtistLabel = Find<tLabel>(root, "SliderArtistLabel");
    c.fSliderDetailsRichText = Find<tRichText>(root, "SliderDetailsRichText");
    c.fSliderInfoTextLayout = Find<tUIControl>(root, "SliderInfoTextLayout");
    c.fUsernameBannerLabel = Find<tLabel>(root, "UsernameBannerLabel");
    // The names are in the same order as fStatsLabels, so label i of the layout goes to slot i.
    const char* const stats[4] = {"StatsComicsPurchasedLabel", "StatsSubscriptionsLabel",
                                  "StatsComicsOnThisDeviceLabel", "StatsComicBlocksLabel"};
    for (int i = 0; i < 4; ++i)
        c.fStatsLabels[i] = Find<tLabel>(root, stats[i]);
    c.fSubscribedTitlesDownloadRichText = Find<tRichText>(root, "SubscribedTitlesDownloadRichText");
    c.fOtherTitleDownloadRichText = Find<tRichText>(root, "OtherTitleDownloadRichText");
    c.fAchievementIconLayout = Find<tUIControl>(root, "AchievementIconLayout");
    c.fAchievementScrollBox = Find<tScrollBox>(root, "AchievementScrollBox");
    c.fAchievementLayout = Find<tUIControl>(root, "AchievementLayout");
    c.fAchievementRow = Find<tUIControl>(root, "AchievementRow");
    c.fStatsLayout = Find<tUIControl>(root, "StatsLayout");
    c.fUsernameLayout = Find<tUIControl>(root, "UsernameLayout");
    c.fAchievementScrollLeftButton = Find<tButton>(root, "AchievementScrollLeftButton");
    c.fAchievementScrollRightButton = Find<tButton>(root, "AchievementScrollRightButton");
    c.fDownloadTitlesButton = Find<tButton>(root, "DownloadTitlesButton");
    c.fNewComicCover = Find<tImageControl>(root, "NewComicCover");
    c.fNewComicTitle = Find<tLabel>(root, "NewComicTitle");
    c.fNewComicPublisher = Find<tLabel>(root, "NewComicPublisher");
    c.fNewComicAuthor = Find<tLabel>(root, "NewComicAuthor");
    c.fNewComicDescription = Find<tRichText>(root, "NewComicDescription");
    c.fNewReleaseAddToCartButton = Find<tButton>(root, "NewReleaseAddToCartButton");
    c.fNewComicsListBox = Find<tScrollingListBox>(root, "NewComicsListBox");
    c.fSiteNewsFeatureTitleRichText = Find<tRichText>(root, "SiteNewsFeatureTitleRichText");
    c.fSiteNewsFeatureBodyRichText = Find<tRichText>(root, "SiteNewsFeatureBodyRichText");
    c.fSiteNewsFeatureImage = Find<tImageControl>(root, "SiteNewsFeatureImage");
    c.fSiteNewsFeatureLayout = Find<tUIControl>(root, "SiteNewsFeatureLayout");
    c.fNewsMoreLayout = Find<tUIControl>(root, "NewsMoreLayout");
    c.fNewsFeedLayout = Find<tUIControl>(root, "NewsFeedLayout");
    c.fNewsMoreButton = Find<tButton>(root, "NewsMoreButton");
    c.fNewsArticleLayout = Find<tUIControl>(root, "NewsArticleLayout");
    c.fBlackboxMoreLayout = Find<tUIControl>(root, "BlackboxMoreLayout");
    c.fBlackboxLinksLayout = Find<tUIControl>(root, "BlackboxLinksLayout");
    c.fBlackboxImage = Find<tImageControl>(root, "BlackboxImage");
    c.fBlackboxLinkTitleLabel = Find<tLabel>(root, "BlackboxLinkTitleLabel");
    c.fBlackboxTitleLabel = Find<tLabel>(root, "BlackboxTitleLabel");
    c.fBlackboxBodyRichText = Find<tRichText>(root, "BlackboxBodyRichText");
    c.fBlackboxMoreButton = Find<tButton>(root, "BlackboxMoreButton");
    c.fBlackboxPlayButton = Find<tButton>(root, "BlackboxPlayButton");
    c.fBlackBoxLayout = Find<tUIControl>(root, "BlackBoxLayout");
    c.fMoreButtonsLayout = Find<tUIControl>(root, "MoreButtonsLayout");
}

void tStartupScreen::mFillTicker()
{
    tTickerControl* ticker = fControls.fTicker;
    if (ticker == nullptr)
        return;
    // "TickerText0", "TickerText1", ... up to the first the table lacks.
    for (int n = 0;; ++n)
    {
        char key[32];
        // The buffer has room for "TickerText" plus any int and the terminator, which is at most
        // 22 bytes.
        std::snprintf(key, sizeof key, "TickerText%d", n);
        tString text;
        // Reading stops at the first missing key, so a gap ends the list. With TickerText0,
        // TickerText1 and TickerText3 present, only the first two are added.
        if (!gStringManager.mGetString(text, tString(key)))
            break;
        ticker->mAddText(text);
    }
}

void tStartupScreen::mAddBuiltInBlackboxLinks()
{
    // Every built-in title links to fNewsSiteHome. The cast matches the unsigned char form of
    // tString used here.
    for (const char* title : kBlackboxLinkTitles)
        mAddBlackboxComicLink(tString(reinterpret_cast<const unsigned char*>(title)),
                              fNewsSiteHome);
}

void tStartupScreen::mAddBlackboxComicLink(const tString& label, const tString& url)
{
    tUIControl* links = fControls.fBlackboxLinksLayout;
    // With no links layout, an empty label or an empty url, no button is made and nothing is
    // recorded in fLinks.
    if (links == nullptr || label.mIsEmpty() || url.mIsEmpty())
        return;
    // Each link gets its own control tree, built from the layout text that was read once.
    tUIControl* control = fBlackboxLinkLayout.mMake();
    auto* button = dynamic_cast<tButton*>(control);
    if (button == nullptr)
    {
        // A tree that is not a button is deleted here, since nothing else holds it.
        delete control;
        return;
    }
    if (auto* text = Find<tLabel>(button, "BlackboxLinkLabel"))
        text->mSetText(label);
    // mOnControlClick finds this button in fLinks and opens the url paired with it.
    button->fClickEvent.mAddHandler<tStartupScreen>(this, &tStartupScreen::mOnControlClick);
    links->mAddControl(button);
    // The pair serves both the click lookup and mDeleteScreenControls, which unparents and deletes
    // the button.
    fLinks.emplace_back(button, url);
}

void tStartupScreen::mLoadTopRight(tUIXmlSerializer& serializer, tUIControl*)
{
    // Nothing is attached to the top-right area when the layout fails to load.
    if (tUIControl* control = LoadLayout(serializer, kTopRightLayout))
        mAttachToUIShell(kShellAreaTopRight, control);
}

void tStartupScreen::mLoadTopCenter(tUIXmlSerializer& serializer)
{
    if (tUIControl* control = LoadLayout(serializer, kTopCenterLayout))
        mAttachToUIShell(kShellAreaTopCenter, control);
}

// ---------------------------------------------------------------------------
// Achievements

void tStartupScreen::mUpdateAchievementIcons()
{
    tUIControl* layout = fControls.fAchievementIconLayout;
    if (layout == nullptr)
        return;
    // Each icon goes both into the layout and into fAchievementIcons. That list is what
    // mScrollAchievements pages over and what mRemoveAchievementIcon takes from the back.
    const auto add = [&](const char* skin, const tString& tip)
    {
        auto* icon = new tImageControl;
        icon->mSetSkin(tString(skin));
        if (!tip.mIsEmpty())
            icon->mSetToolTipText(tip);
        layout->mAddControl(icon);
        fAchievementIcons.push_back(icon);
    };
    tString tip;
    // The tip string is looked up under the skin's name. The icon only gets a tool tip when that
    // text is not empty.
    gStringManager.mGetString(tip, tString(kPublicBetaUserSkin));
    add(kPublicBetaUserSkin, tip);
    // The list ends up with one public beta icon followed by kAchievementPlaceholders
    // placeholders.
    for (unsigned long i = 0; i < kAchievementPlaceholders; ++i)
        add(kAchievementPlaceholderSkin, tString());
}

void tStartupScreen::mRemoveAchievementIcon()
{
    if (fAchievementIcons.empty())
        return;
    tImageControl* icon = fAchievementIcons.back();
    fAchievementIcons.pop_back();
    // The icon is removed from its parent before it is deleted, so the layout keeps no pointer to
    // freed memory.
    if (tUIControl* parent = icon->mGetParent())
        parent->mRemoveControl(icon);
    delete icon;
}

void tStartupScreen::mScrollAchievements(bool right)
{
    tScrollBox* box = fControls.fAchievementScrollBox;
    if (box == nullptr || fAchievementIcons.empty())
        return;
    // Scrolling moves the first visible index by one page, clamped to the valid range. With 10
    // icons and a page of 4, going right from 0 gives 4, going right from 8 gives min(9, 12) = 9,
    // going left from 9 gives 5, and going left from 2 gives 0.
    const unsigned long first = fFirstVisibleAchievement;
    const unsigned long page = box->mGetMaxItemsToScroll();
    const unsigned long last = fAchievementIcons.size() - 1;
    unsigned long target = 0;
    if (right)
        target = last < first + page ? last : first + page;
    else
        target = first >= page ? first - page : 0;
    // At either end, or with a page of zero, the target equals first and nothing scrolls.
    if (target == first)
        return;
    // The box animates from the old first index to the new one. The stored index follows at once,
    // so the next click pages from the target.
    box->mScrollItems(kAchievementScrollTime, first, target);
    fFirstVisibleAchievement = target;
}

// ---------------------------------------------------------------------------
// The frame

void tStartupScreen::mProcessGameLoop(tGameLoopParams* params)
{
    // A frame without parameters does nothing. Otherwise every step runs once per frame in this
    // order, with the frame time passed to the time-based steps.
    if (params == nullptr)
        return;
    const double t = params->fFrameTime;
    mUpdateSplashAndTicker(t);
    mRotateSiteNewsFeed(t);
    mUpdateLayouts();
    mUpdateSlider(t);
    mSyncFeedPreferences();
    mUpdatePanels();
}

void tStartupScreen::mUpdateSplashAndTicker(double t)
{
    tTickerControl* ticker = fControls.fTicker;
    // While the ticker is still scrolling, neither the splash nor the ticker is touched. A running
    // scroll is never restarted.
    if (ticker == nullptr || ticker->mIsScrolling())
        return;
    tUIControl* splash = fControls.fStartupSplash;
    // With no splash in the UI, the ticker starts once the frame time reaches 3.0.
    if (splash == nullptr || !splash->mIsAttachedToUI())
    {
        if (t >= 3.0)
            ticker->mScrollText();
        return;
    }
    if (splash->mIsVisible())
    {
        // Zero marks a hide time that has not been set. The first visible frame sets it. For
        // example, a visible time of 5 first seen at t = 1.2 hides the splash at 6.2.
        if (fSplashHideTime == 0)
            fSplashHideTime = t + fSplashVisibleTime;
        // A visible time of zero or less collapses the splash on the first visible frame.
        if (fSplashVisibleTime <= 0 || t >= fSplashHideTime)
            splash->mSetVisibility(kVisibilityCollapsed);
    }
    // The ticker starts kTickerStartDelay after the hide time. If the splash was never visible,
    // the hide time stays 0, so the ticker starts once t reaches kTickerStartDelay.
    if (t >= fSplashHideTime + kTickerStartDelay)
        ticker->mScrollText();
}

void tStartupScreen::mUpdatePanels()
{
    bool allContent = true;
    // Loops over every kind from kFeaturedBooks to kNewComicBooks. A missing panel rules out the
    // all-content mark, but the other panels are still updated.
    for (int kind = kFeaturedBooks; kind <= kNewComicBooks; ++kind)
    {
        tDownloadPanelControls* panel = fPanels[kind];
        if (panel == nullptr)
        {
            allContent = false;
            continue;
        }
        const bool applied = panel->mUpdate();
        const bool content = panel->mGetCurLayout() == tDownloadPanelControls::kLayoutContent;
        // The more buttons are shown only on a frame where the news panel's update returns true
        // while that panel shows its content layout.
        if (kind == kComicNews && applied && content)
        {
            if (fControls.fMoreButtonsLayout != nullptr)
                fControls.fMoreButtonsLayout->mSetVisibility(kVisibilityVisible);
            // The grid is filled in its pass: news that came after its last size
            // change is shown now.
            fNewsGridResized = true;
        }
        // What the frame shows: the content control, where the layout has one.
        tUIControl* shown = panel->mGetContentLayout();
        // A panel counts only when it is in its content layout and its content control, if it has
        // one, is visible.
        allContent = allContent && content &&
                     (shown == nullptr || shown->mGetVisibility() == kVisibilityVisible);
    }
    // The flag is never cleared here, so the trace mark is made at most once.
    if (allContent && !fContentShownMarked)
    {
        fContentShownMarked = true;
        tFrameTrace::mMark("startscreen");
    }
}

// ---------------------------------------------------------------------------
// Input

tStartupScreen::eStartupButtons tStartupScreen::mGetButtonValue(const tString& name)
{
    static const struct
    {
        const char* fName;
        eStartupButtons fValue;
    } kButtons[] = {
        {"FeaturedTitlesButton", kFeaturedTitlesButton},
        {"WishlistButton", kWishlistButton},
        {"CheckoutButton", kCheckoutButton},
        {"HelpButton", kHelpButton},
        {"LeftSlideButton", kLeftSlideButton},
        {"RightSlideButton", kRightSlideButton},
        {"MoreButton", kMoreButton},
        {"TopSlideButton", kTopSlideButton},
        {"BottomSlideButton", kBottomSlideButton},
    };
    // The name must compare equal to one entry. Any other name, including an unexpected case if
    // mStrCmp tells cases apart, gives kOtherButton.
    for (const auto& button : kButtons)
        if (tString::mStrCmp(name, button.fName) == 0)
            return button.fValue;
    return kOtherButton;
}

bool tStartupScreen::mHandleTopRightButtons(eStartupButtons value)
{
    // Without a game loop or a shell, the three shell buttons return false. Help does not need the
    // shell.
    tUIShell* shell = fMainGameLoop != nullptr ? fMainGameLoop->mGetShell() : nullptr;
    switch (value)
    {
    case kFeaturedTitlesButton:
        return shell != nullptr && shell->mGoToFeaturedTitles();
    case kWishlistButton:
        return shell != nullptr && shell->mGoToWishlistTitles();
    case kCheckoutButton:
        return shell != nullptr && shell->mGoToCheckoutWindow();
    case kHelpButton:
        return tMainGameLoop::mOpenHelpFile();
    default:
        return false;
    }
}

void tStartupScreen::mButtonEventHandler(void* sender, tUINotifyEventArgs* args)
{
    const auto* control = static_cast<const tUIControl*>(sender);
    if (control != nullptr && !control->mGetName().mIsEmpty())
    {
        const eStartupButtons value = mGetButtonValue(control->mGetName());
        if (value <= 9)
            mHandleTopRightButtons(value);
    }
    // The click is marked handled whether or not a button matched.
    if (args != nullptr)
        args->mSetHandled(true);
}

bool tStartupScreen::mIsOpenableLink(const tString& url)
{
    const unsigned char* bytes = url.mUTF8Str();
    if (bytes == nullptr)
        return false;
    // The copy ends at the first NUL byte of the UTF-8 text.
    const std::string text(reinterpret_cast<const char*>(bytes));
    const auto begins = [&text](const char* scheme)
    {
        const size_t length = std::strlen(scheme);
        if (text.size() < length)
            return false;
        for (size_t i = 0; i < length; ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i])
                return false;
        return true;
    };
    return begins("http://") || begins("https://");
}

void tStartupScreen::mOpenLink(const tString& url)
{
    // An empty url is dropped silently. Any other url that fails mIsOpenableLink is only logged.
    if (mIsOpenableLink(url))
        gLaunchURL(url);
    else if (!url.mIsEmpty())
        std::fprintf(stderr, "ComicReader: a link that is no web address is not opened\n");
}

void tStartupScreen::mOnControlClick(void* sender, tUINotifyEventArgs*)
{
    if (sender == nullptr)
        return;
    const tControls& c = fControls;
    // Clicks are matched by comparing the sender pointer with the stored controls. The first match
    // wins, so a button in both fWebsiteButtons and fLinks opens its fWebsiteButtons link.
    const auto is = [sender](const tUIControl* control)
    { return control != nullptr && sender == static_cast<const void*>(control); };
    if (is(c.fSliderLeftButton) || is(c.fSliderRightButton))
    {
        // Clicks on the arrows during a slide change are dropped, so changes never overlap.
        if (fSlideChangeInProgress)
            return;
        // The next automatic slide comes a whole interval later.
        fNextSlideTime = 0;
        mMoveSlides(static_cast<tUIControl*>(sender));
        return;
    }
    if (is(c.fAchievementScrollLeftButton) || is(c.fAchievementScrollRightButton))
    {
        // The right arrow pages forward and the left arrow pages back.
        mScrollAchievements(is(c.fAchievementScrollRightButton));
        return;
    }
    if (is(c.fNewsMoreButton))
    {
        mOpenLink(fNewsSiteHome);
        return;
    }
    for (const auto& [button, link] : fWebsiteButtons)
        if (is(button))
        {
            mOpenLink(link);
            return;
        }
    for (const auto& [button, url] : fLinks)
        if (is(button))
        {
            mOpenLink(url);
            return;
        }
}

void tStartupScreen::mKeyDownEventHandler(void*, tUIKeyEventArgs* args)
{
    const tKeyEvent* key = args != nullptr ? args->mGetEventData() : nullptr;
    tUIControl* splash = fControls.fStartupSplash;
    // Only a key-down of the engine space key, with the splash found, goes on. Anything else is
    // left unhandled for other handlers.
    if (key == nullptr || splash == nullptr || key->fType != kKeyEventDown ||
        key->fTranslation != kKeyTranslationEngine || key->fValue != kEngineKeySpace)
        return;
    // Once the splash has gone, space is left to the rest of the UI.
    if (!splash->mIsVisible())
        return;
    splash->mSetVisibility(kVisibilityCollapsed);
    args->mSetHandled(true);
}

void tStartupScreen::mOnSizeChanged(void* sender, tUINotifyEventArgs*)
{
    const tControls& c = fControls;
    if (sender == nullptr)
        return;
    // Each sender raises only its own flag. The blackbox flag is also raised by its parent, as
    // explained where the watchers are added.
    if (c.fBlackBoxLayout != nullptr &&
        (sender == static_cast<void*>(c.fBlackBoxLayout) ||
         sender == static_cast<void*>(c.fBlackBoxLayout->mGetParent())))
        fBlackboxResized = true;
    if (sender == static_cast<void*>(c.fNewsArticleLayout))
        fNewsGridResized = true;
    if (sender == static_cast<void*>(c.fSiteNewsFeatureLayout))
        fNewsFeatureResized = true;
}

// ---------------------------------------------------------------------------
// New releases

void tStartupScreen::mPopulateNewComicsListBox()
{
    tScrollingListBox* list = fControls.fNewComicsListBox;
    if (list == nullptr)
        return;
    // The parser thread swaps fNewComicBooks under fMutex through Exchange. So the strings are
    // copied out under the lock, and the controls are built after it is released.
    std::vector<std::pair<tString, tString>> rows;
    {
        tScopedLock lock(fMutex);
        for (tNewComicBook* book : fNewComicBooks)
            if (book != nullptr)
                rows.emplace_back(book->mGetData(tNewComicBook::Comic_Title),
                                  book->mGetData(tNewComicBook::PUBLISHER));
            else
                rows.emplace_back();
    }
    // With no records, the old list stays as it was.
    if (rows.empty())
        return;
    list->mClearItems();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        tUIControl* content = fListBoxItemLayout.mMake();
        // If the item layout cannot be built, no more rows are added, and the list is shorter than
        // the records.
        if (content == nullptr)
            break;
        if (auto* name = Find<tLabel>(content, "ComicNameLabel"))
            name->mSetText(rows[i].first);
        if (auto* publisher = Find<tLabel>(content, "ComicPublisherLabel"))
            publisher->mSetText(rows[i].second);
        auto* item = new tListBoxItem;
        item->mSetTag(long(i));
        item->mSetContent(content);
        list->mAddItem(item);
    }
    list->mSetSelectedItemIndex(0);
}

void tStartupScreen::mSetLabelWithTip(tLabel* label, const tString& text)
{
    if (label == nullptr)
        return;
    label->mSetText(text);
    // The tip shows the full text only when the label will trim it. Otherwise the tip is cleared,
    // so an earlier tip does not stay behind.
    label->mSetToolTipText(label->mTextWillBeTrimmed() ? text : tString());
}

void tStartupScreen::mOnSelectNewComicBook(void*, tUINotifyEventArgs*)
{
    const tControls& c = fControls;
    // Without a list box the index is -1, and the details below are all cleared.
    const long index = c.fNewComicsListBox != nullptr ? c.fNewComicsListBox->mGetSelectedItemIndex()
                                                      : -1;
    tUIBitmapData* cover = nullptr;
    tString title;
    tString publisher;
    tString author;
    tString description;
    {
        tScopedLock lock(fMutex);
        // The index is checked against the record list under the lock, because Exchange can
        // replace that list. An index out of range, or a null record, leaves every value empty and
        // the cover null.
        if (index >= 0 && size_t(index) < fNewComicBooks.size() && fNewComicBooks[index] != nullptr)
        {
            const tNewComicBook& book = *fNewComicBooks[index];
            if (c.fNewComicCover != nullptr)
                cover = book.mGetCoverImage();
            title = book.mGetData(tNewComicBook::Comic_Title);
            publisher = book.mGetData(tNewComicBook::PUBLISHER);
            // The author line is "by " followed by the WRITER value.
            author = tString("by ");
            author.mAppendString(book.mGetData(tNewComicBook::WRITER));
            description = book.mGetData(tNewComicBook::SOLICIT_TEXT);
        }
    }
    if (c.fNewComicCover != nullptr)
        c.fNewComicCover->mSetImage(cover, true);
    mSetLabelWithTip(c.fNewComicTitle, title);
    mSetLabelWithTip(c.fNewComicPublisher, publisher);
    mSetLabelWithTip(c.fNewComicAuthor, author);
    if (c.fNewComicDescription != nullptr)
        c.fNewComicDescription->mSetText(description);
    if (c.fNewReleaseAddToCartButton != nullptr)
        c.fNewReleaseAddToCartButton->mSetEnabled(index >= 0);
}

// ---------------------------------------------------------------------------
// Attaching, detaching and the end

void tStartupScreen::mFinishAttachingToUI()
{
    const tControls& c = fControls;
    // The splash is only given focus while it is still visible.
    if (c.fStartupSplash != nullptr && c.fStartupSplash->mIsVisible())
        tUIManager::mSetFocus(c.fStartupSplash);
    // News display starts again from the first item. The box is only refreshed when records have
    // already arrived, which is checked under the lock.
    fCurrentNewsItem = 0;
    bool news = false;
    {
        tScopedLock lock(fMutex);
        news = !fNewsFeedItems.empty();
    }
    if (news)
        mUpdateSiteNewsFeedBox(nullptr);
    if (c.fDateLabel != nullptr)
    {
        const tUTM now(tUTM::kUTMCurrentTime, tUTM::kLocalZone);
        const tString date = now.mGetFormattedString(tString("MMMM d, yyy"));
        // An empty formatted date leaves the label's text unchanged.
        if (!date.mIsEmpty())
            c.fDateLabel->mSetText(date);
    }
    // Every stats label that was found is reset to "0".
    for (tLabel* label : c.fStatsLabels)
        if (label != nullptr)
            label->mSetText(tString("0"));
}

void tStartupScreen::mWillDetachFromUI()
{
    mReleaseRecordBitmaps();
}

void tStartupScreen::mDeleteScreenControls()
{
    // Each control is removed from its parent before it is deleted, so no layout keeps a pointer
    // to freed memory.
    const auto unparentAndDelete = [](tUIControl* control)
    {
        if (control == nullptr)
            return;
        if (tUIControl* parent = control->mGetParent())
            parent->mRemoveControl(control);
        delete control;
    };
    for (auto& link : fLinks)
        unparentAndDelete(link.first);
    fLinks.clear();
    // The website buttons are only forgotten here. This function does not delete them.
    fWebsiteButtons.clear();
    for (std::vector<tUIControl*>& row : fNewsRows)
        for (tUIControl* article : row)
            unparentAndDelete(article);
    fNewsRows.clear();
    // With the rows gone, the in-use count is reset to match the empty fNewsRows.
    fNewsRowsInUse = 0;
    for (tStackLayout* column : fNewsColumns)
        unparentAndDelete(column);
    fNewsColumns.clear();
    // Icons are removed from the back, one at a time, through the same path as a single removal,
    // until the list is empty.
    while (!fAchievementIcons.empty())
        mRemoveAchievementIcon();
}
