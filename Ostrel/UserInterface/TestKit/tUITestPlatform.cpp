/*
 * Installs its headless backend while alive, then restores the previous one.
 */
#include "UserInterface/TestKit/tUITestPlatform.h"

tUITestPlatform::tUITestPlatform() : fPrevious(qGetPlatformBackend())
{
    qSetPlatformBackend(&fBackend);
}

tUITestPlatform::~tUITestPlatform()
{
    qSetPlatformBackend(fPrevious);
}
