#include "color/cms_screen.h"

namespace {

CmsScreen g_screen = {24, 1, 0};
CmsOwnerNotifyProc g_notify = nullptr;
CmsPaletteUpkeepProc g_upkeep = nullptr;

}  // namespace

void CmsSetScreen(const CmsScreen& screen) { g_screen = screen; }
int CmsScreenDepth() { return g_screen.bitsPerPixel * g_screen.planes; }
bool CmsIsPaletteDevice() {
  return (g_screen.rasterCaps & CMS_RC_PALETTE) && g_screen.bitsPerPixel <= 8;
}

void CmsSetOwnerNotify(CmsOwnerNotifyProc proc) { g_notify = proc; }
void CmsNotifyOwner(HWND owner) {
  if (g_notify) g_notify(owner);
}

void CmsSetPaletteUpkeep(CmsPaletteUpkeepProc proc) { g_upkeep = proc; }
void CmsKeepPalettes(int event) {
  if (g_upkeep) g_upkeep(event);
}
