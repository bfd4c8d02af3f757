#pragma once

#include <pthread.h>

// The engine's only way to start a thread. Threads run detached: nothing in the
// program waits for one to end; a worker reports its end through the fields it
// shares with its owner.

typedef void* (*tThreadEntry)(void*);

// Starts a thread running entry(argument) and stores its id in *threadId when
// threadId is not null. False when the platform refused the thread.
bool qCreateThread(tThreadEntry entry, void* argument, pthread_t* threadId);

// Ends the calling thread with that result.
[[noreturn]] void qExitThread(void* result);

pthread_t qGetCurrentThread();

bool qThreadsAreEqual(const pthread_t& first, const pthread_t& second);
