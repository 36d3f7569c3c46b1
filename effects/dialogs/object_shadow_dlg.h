// The shadow command's dialog (template 12209), a plain dialog procedure over a copy of the
// command's parameters: the distances in the document's units, opacity, feather width, kind and
// mode, the colour, the four directions and a preview of the selection's surroundings with the
// shadows made in the document, live when asked. OK hands the parameters and the preview's
// shadows to the command; Cancel takes those shadows away. GUI thread only.
#pragma once
#include "document/commands/object_shadow_command.h"
#include "foundation/ui/ui_kit.h"
#include "platform/base/types.h"

// The dialog's items.
enum : int {
  SHD_OFFSET_X = 100,
  SHD_OFFSET_Y = 101,
  SHD_OPACITY = 102,
  SHD_FEATHER = 103,
  SHD_BLACK = 104,
  SHD_WHITE = 105,
  SHD_CUSTOM = 106,
  SHD_COLOR = 107,
  SHD_VIEW = 108,
  SHD_PAN = 109,
  SHD_ZOOM = 110,
  SHD_PREVIEW = 111,
  SHD_DIRECTION_FIRST = 113,  // ... 116, in the order of the directions
  SHD_DIRECTION_LAST = 116,
  SHD_LINK = 117,
  SHD_KIND = 118,
  SHD_LIVE = 119,
  SHD_MODE = 120,
};

struct ShadowDlgState {
  ShadowParams p;      // what the dialog shows; the command's own until OK
  ShadowParams shown;  // the values of the shadows the preview made
  int32_t maxX, maxY;  // the selection's size: the largest distances
  int32_t unitX, unitY;
  int32_t zoomMode;
  int32_t updating;  // the dialog sets a field itself
  UiKit* kit;
};

INT_PTR CALLBACK ShadowDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog over the command's parameters: 1 on OK, 0 on Cancel. The command's dialog runner.
int ShadowDialogRun(CObjectShadowCommand* command);
