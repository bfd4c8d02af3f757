/*
 * Thin wrappers over POSIX threads: each thread starts detached, so none is joined, and its id is
 * returned only when creation succeeded.
 */
#include "SystemInterface/qThread.h"

#include "BasicEngine/qCheck.h"

bool qCreateThread(tThreadEntry entry, void* argument, pthread_t* threadId)
{
    Q_CHECK_RETURN(entry != nullptr, false);

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);

    pthread_t id;
    const bool created = pthread_create(&id, &attributes, entry, argument) == 0;
    // The attributes are needed only during pthread_create, so they are destroyed whether or not
    // the thread started.
    pthread_attr_destroy(&attributes);
    if (created && threadId != nullptr)
        *threadId = id;
    return created;
}

void qExitThread(void* result)
{
    pthread_exit(result);
}

pthread_t qGetCurrentThread()
{
    return pthread_self();
}

bool qThreadsAreEqual(const pthread_t& first, const pthread_t& second)
{
    return pthread_equal(first, second) != 0;
}
