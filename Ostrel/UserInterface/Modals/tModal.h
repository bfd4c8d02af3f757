#pragma once

class tUIControl;

// Something the user must deal with before the rest of the UI: it builds a
// base control, shows it in a parent layout while it is active and deletes it
// when it is destroyed. The modal queue creates, activates and destroys it.
class tModal
{
public:
    using tActivationCallback = void (*)(tModal* modal, void* data);

    explicit tModal(tUIControl* parentLayout);
    tModal(const tModal&) = delete;
    tModal& operator=(const tModal&) = delete;

    virtual bool mIsDone() const { return fDone; }
    // Every frame while active.
    virtual void mUpdate(double now);
    // The base control is deleted by mDestroy, not here.
    virtual ~tModal();
    // The base control, or null.
    virtual tUIControl* mCreateBaseControl() = 0;
    virtual void mOnCreated();
    // Calls the activation callback when one is set.
    virtual void mOnActivated();
    virtual void mOnDestroyed();

    // The base control built, hidden and disabled.
    void mCreate();
    // Shown, enabled and added to the parent layout.
    void mActivate();
    // Taken from the parent layout and deleted with its tree.
    void mDestroy();
    void mAttachToUI();
    void mDetachFromUI();

    void mSetIsDone(bool done) { fDone = done; }
    tUIControl* mGetBaseControl() const { return fBaseControl; }
    tUIControl* mGetParentLayout() const { return fParentLayout; }
    void mSetActivationCallback(tActivationCallback callback, void* data);

protected:
    tUIControl* fBaseControl = nullptr; // owned
    tUIControl* fParentLayout;          // not owned
    bool fDone = false;
    tActivationCallback fActivationCallback = nullptr;
    void* fActivationData = nullptr;
};
