// What colour management knows of the screen and the window layer: the screen's depth and
// whether it is a palette device, told at start-up by the window-level library; the hook by
// which a colour context tells its owner window to realise its palette again; and the hook
// that keeps the cached screen palettes up to date when the module resets or stops; the palette
// notification of the owner and the renewal of a context's screen palette. Until the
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

struct ColorContext;

typedef void (*CmsOwnerNotifyProc)(HWND owner);
void CmsSetOwnerNotify(CmsOwnerNotifyProc proc);
// Asks the owner to realise its palette again (the window layer posts WM_QUERYNEWPALETTE).
void CmsQueryNewPalette(HWND owner);

// The palette notification (the window layer sends it to the owner and answers its reply).
typedef LRESULT (*CmsPaletteNotifyProc)(HWND owner);
void CmsSetPaletteNotify(CmsPaletteNotifyProc proc);
// Tells the context's owner that its palettes changed: the owner's reply, 0 without the hook.
LRESULT CmsNotifyOwner(const ColorContext* context);

// Brings a context's screen palette up to date after its correction changed (the window layer
// makes it again).
typedef void (*CmsScreenUpdateProc)(ColorContext* context);
void CmsSetScreenUpdate(CmsScreenUpdateProc proc);
void CmsUpdateScreenPalette(ColorContext* context);

enum : int { CMS_PALETTES_RECREATE = 1, CMS_PALETTES_DELETE = 2 };
typedef void (*CmsPaletteUpkeepProc)(int event);
void CmsSetPaletteUpkeep(CmsPaletteUpkeepProc proc);
void CmsKeepPalettes(int event);
