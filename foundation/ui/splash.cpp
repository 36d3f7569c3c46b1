/*
 * Shows nothing: the start returns null, the other calls do nothing.
 */
#include "foundation/ui/splash.h"

HANDLE SplashStart(const SplashDesc*, int) { return 0; }
void SplashSetStatus(HANDLE, UINT) {}
void SplashClose(HANDLE) {}
