/*
 * Test control that logs tree and lifecycle notifications as "<name>.<event>" lines in a
 * caller-owned log, calling the tUIControl version after each line so base behaviour is unchanged.
 * Parent changes arrive through fParentChangedEvent. Layout invalidations are logged only while
 * fLogLayout is set. Destruction increments an optional caller-owned counter.
 */
#pragma once

#include "UserInterface/Core/tUIControl.h"

#include <string>
#include <vector>

// A control that writes its notifications into a shared log as
// "<name>.<notification>" lines, and counts its destruction.
class tRecordingControl : public tUIControl
{
public:
    using tLog = std::vector<std::string>;

    // Both log and counter may be null: with no log nothing is recorded, with no counter
    // destruction goes uncounted.
    tRecordingControl(const char* name, tLog* log, int* destroyed = nullptr)
        : fLog(log), fDestroyed(destroyed)
    {
        mSetName(tString(name));
        fParentChangedEvent.mAddHandler<tRecordingControl>(this,
                                                           &tRecordingControl::mOnParentChanged);
    }
    ~tRecordingControl() override
    {
        if (fDestroyed)
            ++*fDestroyed;
    }

    void mGetDefaultRendererName(tString& name) const override { name = tString("Recording"); }

    void mOnControlAdded(tUIControl* child, tUIScreen* screen) override
    {
        // Each override records before calling the base, so its line comes before anything the
        // base call sets off.
        mRecord("added(" + Name(child) + ")");
        tUIControl::mOnControlAdded(child, screen);
    }
    void mOnControlRemoved(tUIControl* child) override
    {
        mRecord("removed(" + Name(child) + ")");
        tUIControl::mOnControlRemoved(child);
    }
    void mOnAddedToParent(tUIControl* parent) override
    {
        mRecord("addedTo(" + Name(parent) + ")");
        tUIControl::mOnAddedToParent(parent);
    }
    void mOnRemovedFromParent(tUIControl* parent) override
    {
        mRecord("removedFrom(" + Name(parent) + ")");
        tUIControl::mOnRemovedFromParent(parent);
    }
    void mOnAttachedToUI() override
    {
        mRecord("attached");
        tUIControl::mOnAttachedToUI();
    }
    void mOnDetachedFromUI() override
    {
        mRecord("detached");
        tUIControl::mOnDetachedFromUI();
    }
    void mApplySkin(bool recursive, tUIScreen* screen) override
    {
        // Gives "skin" or "skin(recursive)", followed by " on a screen" only when a screen is
        // passed.
        mRecord(std::string(recursive ? "skin(recursive)" : "skin") +
                (screen ? " on a screen" : ""));
        tUIControl::mApplySkin(recursive, screen);
    }
    void mDeviceChanged() override
    {
        mRecord("device");
        tUIControl::mDeviceChanged();
    }
    void mInvalidateLayout(bool fromParent) override
    {
        // fLogLayout starts false, so layout lines appear only in tests that switch it on.
        if (fLogLayout)
            mRecord(fromParent ? "layout(fromParent)" : "layout");
        tUIControl::mInvalidateLayout(fromParent);
    }

    // What the layout pass does once it arranged the control.
    void mMarkLayoutValid() { fInvalidationFlags &= ~kLayoutInvalid; }

    static std::string Name(const tUIControl* control)
    {
        if (!control)
            return "null";
        const tString& name = control->mGetName();
        // A null control logs as "null" and an unnamed one as "?", so every line stays readable.
        return name.mStrLen() ? std::string(name.mCharStr()) : std::string("?");
    }

    tLog* fLog;
    bool fLogLayout = false;

private:
    void mOnParentChanged(void*, tUINotifyEventArgs*) { mRecord("parent=" + Name(mGetParent())); }
    void mRecord(const std::string& what)
    {
        if (fLog)
            fLog->push_back(Name(this) + "." + what);
    }

    int* fDestroyed;
};
