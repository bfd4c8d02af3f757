/*
 * The store screen's single instance pointer, which starts null.
 */
#include "Source/StandIns/tStoreScreen.h"

tStoreScreen* tStoreScreen::fInstance = nullptr;
