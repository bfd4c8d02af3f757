#pragma once

#include "Application/tEventBase.h"

#include <deque>
#include <list>

class tMutex;
struct tKeyEvent;

// The queue of the engine's input events. The platform shell fills the main
// queue on the main thread; other threads post to the interrupt queue, which the
// application's loop merges once per frame. The tick deletes events that are
// handled or older than a second, so every event is offered to at least one
// frame and to at most one second of frames. The manager owns every queued event.
class tEventManager
{
public:
    tEventManager();
    ~tEventManager();

    tEventManager(const tEventManager&) = delete;
    tEventManager& operator=(const tEventManager&) = delete;

    // Main thread only. False for null.
    bool mAddMessage(tEventBase* event);
    // Any thread. False for null.
    bool mAddMessageDuringInterrupt(tEventBase* event);
    void mMergeInterruptMessages();

    // One scan at a time: begin returns the first event (null when empty) and
    // next the following ones, null at the end.
    tEventBase* mScanEventsBegin();
    tEventBase* mScanEventsNext();

    // Deletes every event that is handled or whose time plus maxAge is before
    // now (both in milliseconds); a scan then finds the end.
    void mReleaseHandledAndOldEvents(double now, double maxAge);

    // The character a key event types on a US keyboard; 0 for none.
    int mConvertKeyEventToCharacter(const tKeyEvent* event) const;

    // Diagnostics; the caller deletes the arrays (new[]).
    static char* mCreateEngineKeyDescriptionDebugStr(unsigned long code);
    static char* mCreateEventDebugDescriptionString(tEventBase* event);

private:
    std::list<tEventBase*> fQueue;
    std::deque<tEventBase*> fInterruptQueue;
    std::list<tEventBase*>::iterator fCursor;
    tMutex* fInterruptLock;
};
