#include "ui/shell/palette_kind.h"

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "ui/shell/image_app.h"
#include "ui/shell/palette_bar.h"

int g_paletteCommand = PALETTE_CMD_NONE;
int g_lastPaletteCommand = PALETTE_CMD_DEFAULT;

namespace {

// The palette kind of each command that chooses one to come back to.
struct KindCommand {
  int command;
  uint8_t kind;
};
constexpr KindCommand KIND_COMMANDS[] = {
    {33362, 13}, {33388, 5},  {33389, 7},  {33390, 8},  {33391, 3},  {33392, 2}, {33393, 12},
    {33394, 1},  {33395, 9},  {33396, 10}, {33397, 11}, {33424, 14}, {33425, 15},
};
constexpr uint8_t DOCUMENT_KIND = 4;
constexpr uint8_t CUSTOM_KIND = 5;

void SetCurrentKind(uint8_t kind) { PalSetCurrentKind(g_colorContext, kind); }

}  // namespace

void MainFrameSelectPaletteKind(int command) {
  // A document's palette shown before is filled again when it is chosen.
  PalKindClear(g_colorContext, DOCUMENT_KIND);
  const bool wasShown = g_paletteCommand != PALETTE_CMD_NONE;
  bool show = false;
  bool hide = false;
  if (command == PALETTE_CMD_NONE) {
    hide = true;
  } else if (command == PALETTE_CMD_DOCUMENT) {
    SetCurrentKind(DOCUMENT_KIND);
    PaletteBarLoadDocumentPalette();
    show = true;
  } else if (command == PALETTE_CMD_CUSTOM) {
    // The custom palette's editor is still to come; its kind comes back when it is shown.
    if (g_paletteCommand == PALETTE_CMD_DEFAULT) {
      SetCurrentKind(CUSTOM_KIND);
      show = true;
    }
  } else {
    for (const KindCommand& k : KIND_COMMANDS) {
      if (k.command != command) continue;
      SetCurrentKind(k.kind);
      g_lastPaletteCommand = command;
      show = true;
    }
    if (!show) return;
  }
  if (command != PALETTE_CMD_CUSTOM) g_paletteCommand = command;
  if (show) PaletteBarReload();
  if (show && !wasShown)
    PaletteBarShow(true);
  else if (hide && wasShown)
    PaletteBarShow(false);
  else if (show && g_paletteBar)
    g_paletteBar->Redraw();
}
