// The splash window of start-up. The splash runs on a thread of its own and shows the status
// texts it is handed; until its pictures come no splash is shown, so a start gives a null
// handle and the status texts go nowhere.
#pragma once
#include "platform/base/types.h"

struct SplashDesc {
  HWND owner;
  HINSTANCE resources;
  UINT words[13];  // the picture, banner and text ids of the splash
};

// The splash's handle, or null when none is shown (`show` a hidden or minimised start).
HANDLE SplashStart(const SplashDesc* desc, int show);
void SplashSetStatus(HANDLE splash, UINT textId);
void SplashClose(HANDLE splash);
