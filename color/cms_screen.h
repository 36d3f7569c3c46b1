// What colour management knows of the screen and the window layer: the screen's depth and
// whether it is a palette device, told at start-up by the window-level library; the hook by
// which a colour context tells its owner window to realise its palette again; and the hook
// that keeps the cached screen palettes up to date when the module resets or stops. Until the
// window layer sets them the screen is a true-colour one and the hooks do nothing.
#pragma once
#include "platform/base/types.h"

struct CmsScreen {
  int bitsPerPixel;
  int planes;
  int rasterCaps;  // RC_PALETTE (0x100) on a palette device
};
inline constexpr int CMS_RC_PALETTE = 0x0100;

void CmsSetScreen(const CmsScreen& screen);
// Bits per pixel times planes.
int CmsScreenDepth();
// The screen has RC_PALETTE and at most 8 bits per pixel.
bool CmsIsPaletteDevice();

typedef void (*CmsOwnerNotifyProc)(HWND owner);
void CmsSetOwnerNotify(CmsOwnerNotifyProc proc);
// Asks the owner to realise its palette again (the window layer posts WM_QUERYNEWPALETTE).
void CmsNotifyOwner(HWND owner);

enum : int { CMS_PALETTES_RECREATE = 1, CMS_PALETTES_DELETE = 2 };
typedef void (*CmsPaletteUpkeepProc)(int event);
void CmsSetPaletteUpkeep(CmsPaletteUpkeepProc proc);
void CmsKeepPalettes(int event);
