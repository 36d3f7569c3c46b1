/*
 * Connects the colour module to the window system through four hooks: two notify a context's owner
 * window, one renews a context's palette and one maintains the cached palettes. CmsUiStartup
 * measures the screen before installing them, and CmsUiShutdown clears them after emptying the
 * cache.
 */
#include "color/ui/cms_ui.h"

#include "color/cms_screen.h"
#include "color/ui/cms_screen_palette.h"
#include "color/ui/context_palette.h"
#include "platform/gdi/dc.h"
#include "platform/user/queue.h"

namespace {

constexpr char PROFILE_CHANGED_MESSAGE[] = "LimnerColorProfileChanged";
constexpr UINT MSG_QUERY_NEW_PALETTE = 0x030F;  // WM_QUERYNEWPALETTE
constexpr UINT MSG_PALETTES_CHANGED = 0x4803;
constexpr WPARAM PALETTES_CHANGED_CODE = 1026;

// Posting returns at once, so the owner realises its palette later from its own message loop; the
// notification below waits for the owner's answer.
void AskToRealise(HWND owner) { PostMessageA(owner, MSG_QUERY_NEW_PALETTE, 0, 0); }
LRESULT TellPalettesChanged(HWND owner) {
  return SendMessageA(owner, MSG_PALETTES_CHANGED, PALETTES_CHANGED_CODE, 0);
}

}  // namespace

int CmsUiStartup() {
  const HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (screen) {
    CmsSetScreen({GetDeviceCaps(screen, BITSPIXEL), GetDeviceCaps(screen, PLANES),
                  GetDeviceCaps(screen, RASTERCAPS)});
    DeleteDC(screen);
  }
  CmsSetOwnerNotify(AskToRealise);
  CmsSetPaletteNotify(TellPalettesChanged);
  CmsSetScreenUpdate(CmsRenewScreenPalette);
  CmsSetPaletteUpkeep(CmsKeepScreenPalettes);
  return 1;
}

void CmsUiShutdown() {
  CmsKeepScreenPalettes(CMS_PALETTES_DELETE);
  CmsSetOwnerNotify(nullptr);
  CmsSetPaletteNotify(nullptr);
  CmsSetScreenUpdate(nullptr);
  CmsSetPaletteUpkeep(nullptr);
}

// Windows gives the same number for the same string, so repeated calls agree.
UINT CmsRegisterMessage() { return RegisterWindowMessageA(PROFILE_CHANGED_MESSAGE); }
