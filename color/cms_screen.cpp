/*
 * Keeps the screen's figures and the window layer's hooks in file-wide variables, so that colour
 * management reaches the windows through plain functions without naming window code.
 */
#include "color/cms_screen.h"

#include "color/cms_context.h"

namespace {

// A depth of 24 x 1 and no raster capability make CmsIsPaletteDevice false.
CmsScreen g_screen = {24, 1, 0};
CmsOwnerNotifyProc g_notify = nullptr;
CmsPaletteUpkeepProc g_upkeep = nullptr;
CmsPaletteNotifyProc g_paletteNotify = nullptr;
CmsScreenUpdateProc g_screenUpdate = nullptr;

}  // namespace

void CmsSetScreen(const CmsScreen& screen) { g_screen = screen; }
int CmsScreenDepth() { return g_screen.bitsPerPixel * g_screen.planes; }
bool CmsIsPaletteDevice() {
  return (g_screen.rasterCaps & CMS_RC_PALETTE) && g_screen.bitsPerPixel <= 8;
}

void CmsSetOwnerNotify(CmsOwnerNotifyProc proc) { g_notify = proc; }
void CmsQueryNewPalette(HWND owner) {
  if (g_notify) g_notify(owner);
}

void CmsSetPaletteNotify(CmsPaletteNotifyProc proc) { g_paletteNotify = proc; }
LRESULT CmsNotifyOwner(const ColorContext* context) {
  // A null context is answered with 0, like a missing hook, before its owner is read.
  return context && g_paletteNotify ? g_paletteNotify(context->owner) : 0;
}

void CmsSetScreenUpdate(CmsScreenUpdateProc proc) { g_screenUpdate = proc; }
void CmsUpdateScreenPalette(ColorContext* context) {
  if (g_screenUpdate) g_screenUpdate(context);
}

void CmsSetPaletteUpkeep(CmsPaletteUpkeepProc proc) { g_upkeep = proc; }
void CmsKeepPalettes(int event) {
  if (g_upkeep) g_upkeep(event);
}
