/*
 * Installs its own platform backend while it lives, then restores the previous one.
 */
#include "UserInterface/tests/support/tUITestPlatform.h"

tUITestPlatform::tUITestPlatform() : fPrevious(qGetPlatformBackend())
{
    qSetPlatformBackend(&fBackend);
}

tUITestPlatform::~tUITestPlatform()
{
    qSetPlatformBackend(fPrevious);
}
