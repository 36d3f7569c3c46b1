#include "foundation/ui/splash.h"

#include <string>

#include "foundation/res_string.h"
#include "platform/user/msgbox.h"

HANDLE SplashStart(const SplashDesc*, int) { return 0; }
void SplashSetStatus(HANDLE, UINT) {}
void SplashClose(HANDLE) {}

int AboutBoxRun(const AboutDesc* desc) {
  const std::string title = ResLoadString(desc->titleId);
  return MessageBoxA(desc->owner, title.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}
