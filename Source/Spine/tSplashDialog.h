#pragma once

#include "UserInterface/Modals/tModalDialog.h"

class tUIControl;

// A dialog from a layout that ends itself once its time is up.
class tSplashDialog : public tModalDialog
{
public:
    tSplashDialog(tUIControl* parent, const tString& layoutFile, long seconds);
    ~tSplashDialog() override;

    // delta: the frame's elapsed seconds.
    void mUpdate(double delta) override;
    void mOnCreated() override;
    void mOnActivated() override;

    double mGetDuration() const { return fDuration; }
    double mGetElapsedTime() const { return fElapsedTime; }

private:
    double fDuration;
    double fElapsedTime = 0;
};
