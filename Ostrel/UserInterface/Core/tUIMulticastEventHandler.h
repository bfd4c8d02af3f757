#pragma once

#include "BasicEngine/qCheck.h"
#include "UserInterface/Core/tUIFunctionEventHandler.h"
#include "UserInterface/Core/tUIMethodEventHandler.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// A control event: the handlers it owns, called in the order they were added
// until the arguments report handled. At most one handler per function and one
// per (object, member function).
//
// Handlers may change the list while it is invoked, and may raise the event
// again. Each invocation walks the handlers that were in the list when it
// began: a handler removed meanwhile is skipped from then on (its entry is
// blanked, the object deleted once the outermost invocation ends), one added
// waits for the next invocation. A handler may also destroy the event itself
// (a click handler deleting its dialog): every running invocation then stops
// without touching the event again.
template <class Args>
class tUIMulticastEventHandler final
{
public:
    using tHandler = tUIEventHandler<Args>;
    using tHandlerList = std::vector<tHandler*>;
    using tFunction = typename tUIFunctionEventHandler<Args>::tFunction;
    template <class C>
    using tMethod = typename tUIMethodEventHandler<C, Args>::tMethod;

    tUIMulticastEventHandler() = default;
    tUIMulticastEventHandler(const tUIMulticastEventHandler&) = delete;
    tUIMulticastEventHandler& operator=(const tUIMulticastEventHandler&) = delete;

    ~tUIMulticastEventHandler()
    {
        if (!fState)
            return;
        if (!fState->fInvocation)
        {
            mDeleteAll(fState->fHandlers);
            mDeleteAll(fState->fRemoved);
            return;
        }
        // Called from inside a handler: the running invocations own what is left
        // and delete it once the outermost one has unwound past that handler.
        tInvocation* outermost = fState->fInvocation;
        for (tInvocation* invocation = fState->fInvocation; invocation;
             invocation = invocation->fOuter)
        {
            invocation->fOwner = nullptr;
            outermost = invocation;
        }
        for (tHandler* handler : fState->fHandlers)
            if (handler)
                outermost->fOrphans.push_back(handler);
        outermost->fOrphans.insert(outermost->fOrphans.end(), fState->fRemoved.begin(),
                                   fState->fRemoved.end());
    }

    void mAddHandler(tFunction function)
    {
        Q_CHECK_RETURN(function != nullptr);
        if (mFindEventHandler(function) == mHandlersEnd())
            mState().fHandlers.push_back(new tUIFunctionEventHandler<Args>(function));
    }

    // C is the class of the member function, so a derived object can add a
    // member function it inherits.
    template <class C>
    void mAddHandler(std::type_identity_t<C>* object, tMethod<C> method)
    {
        Q_CHECK_RETURN(object != nullptr && method != nullptr);
        if (mFindEventHandler<C>(object, method) == mHandlersEnd())
            mState().fHandlers.push_back(new tUIMethodEventHandler<C, Args>(object, method));
    }

    template <class C>
    void mRemoveHandler(std::type_identity_t<C>* object, tMethod<C> method)
    {
        const std::size_t index = mIndexOf(mFindEventHandler<C>(object, method));
        if (!fState || index == fState->fHandlers.size())
            return;
        tHandlerList& handlers = fState->fHandlers;
        tHandler* handler = handlers[index];
        if (fState->fInvocation)
        {
            // It may be the handler running right now.
            handlers[index] = nullptr;
            fState->fRemoved.push_back(handler);
        }
        else
        {
            handlers.erase(handlers.begin() + std::ptrdiff_t(index));
            delete handler;
        }
    }

    typename tHandlerList::const_iterator mFindEventHandler(tFunction function) const
    {
        const tHandlerList& handlers = mHandlers();
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
        {
            const auto* handler = dynamic_cast<const tUIFunctionEventHandler<Args>*>(*it);
            if (handler && handler->mGetFunction() == function)
                return it;
        }
        return handlers.end();
    }

    // Member function pointers compare by function and object adjustment.
    template <class C>
    typename tHandlerList::const_iterator mFindEventHandler(std::type_identity_t<C>* object,
                                                            tMethod<C> method) const
    {
        const tHandlerList& handlers = mHandlers();
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
        {
            const auto* handler = dynamic_cast<const tUIMethodEventHandler<C, Args>*>(*it);
            if (handler && handler->mGetObject() == object && handler->mGetMethod() == method)
                return it;
        }
        return handlers.end();
    }

    typename tHandlerList::const_iterator mHandlersBegin() const { return mHandlers().begin(); }
    typename tHandlerList::const_iterator mHandlersEnd() const { return mHandlers().end(); }

    std::size_t mGetHandlerCount() const
    {
        std::size_t count = 0;
        for (const tHandler* handler : mHandlers())
            count += handler ? 1 : 0;
        return count;
    }

    void mInvoke(void* sender, Args* args)
    {
        Q_CHECK_RETURN(args != nullptr);
        if (!fState)
            return; // no handler was ever added
        tInvocation invocation(this);
        // Entries keep their places until the outermost invocation ends; those
        // past this count were added during the walk.
        const std::size_t count = fState->fHandlers.size();
        for (std::size_t i = 0; i < count && !args->mIsHandled(); ++i)
        {
            tHandler* handler = fState->fHandlers[i];
            if (!handler)
                continue;
            handler->mInvoke(sender, args);
            if (!invocation.fOwner)
                return; // the event was destroyed by that handler
        }
    }

private:
    // One running mInvoke, on its stack. The destructor of the event clears
    // fOwner in every running one.
    struct tInvocation
    {
        explicit tInvocation(tUIMulticastEventHandler* owner)
            : fOwner(owner), fOuter(owner->fState->fInvocation)
        {
            owner->fState->fInvocation = this;
        }
        tInvocation(const tInvocation&) = delete;
        tInvocation& operator=(const tInvocation&) = delete;

        ~tInvocation()
        {
            if (!fOwner)
            {
                mDeleteAll(fOrphans);
                return;
            }
            fOwner->fState->fInvocation = fOuter;
            if (!fOuter)
                fOwner->mPurgeRemoved();
        }

        tUIMulticastEventHandler* fOwner;
        tInvocation* fOuter;
        tHandlerList fOrphans; // filled in the outermost one when the event dies
    };

    static void mDeleteAll(tHandlerList& handlers)
    {
        for (tHandler* handler : handlers)
            delete handler;
        handlers.clear();
    }

    void mPurgeRemoved()
    {
        if (fState->fRemoved.empty())
            return;
        std::erase(fState->fHandlers, nullptr);
        mDeleteAll(fState->fRemoved);
    }

    std::size_t mIndexOf(typename tHandlerList::const_iterator it) const
    {
        return std::size_t(it - mHandlers().begin());
    }

    // A control carries many events and most never get a handler: they hold
    // nothing until the first one is added.
    struct tState
    {
        tHandlerList fHandlers;             // owned; entries removed during an invocation are null
        tHandlerList fRemoved;              // taken out during an invocation, deleted when it ends
        tInvocation* fInvocation = nullptr; // the innermost running invocation
    };

    tState& mState()
    {
        if (!fState)
            fState = std::make_unique<tState>();
        return *fState;
    }

    const tHandlerList& mHandlers() const
    {
        static const tHandlerList kNone;
        return fState ? fState->fHandlers : kNone;
    }

    std::unique_ptr<tState> fState;
};
