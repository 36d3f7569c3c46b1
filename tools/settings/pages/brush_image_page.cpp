/*
 * Lets the user choose or drop the brush's texture image and paints the well that shows it. The
 * button opens a menu, and the menu's two commands are handled by the same switch as the button
 * itself. A chosen file replaces the image and its path together in the tool state, or leaves both
 * as they were. The folder of the last file that was read goes into the settings, where the next
 * browse starts.
 */
#include "tools/settings/pages/brush_image_page.h"

#include <cstdio>
#include <cstring>

#include "document/docclass/shell_hooks.h"
#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "io/import/open_dialog.h"
#include "platform/base/codepage.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_images.h"
#include "tools/tool_settings_io.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"

namespace {

constexpr UINT STR_BROWSE_TITLE = 4319;
constexpr int THUMB_BACKGROUND = 5, THUMB_STYLE = 2;

// The folder the dialog starts in, ended by a separator (MAX_PATH).
void StartFolder(char* out) {
  ToolSection(STR_FOLDERS_SECTION).GetText(STR_BRUSH_IMAGE_FOLDER, "", out, MAX_PATH);
  if (!out[0] && PathDataSubfolder(out) <= 0) out[0] = 0;
}

// Cuts the path after its last slash, so "a/b/c.png" is kept as "a/b/". A path without a slash
// stores an empty text, which makes StartFolder fall back to the data folder next time.
void KeepFolder(LPCSTR path) {
  char folder[MAX_PATH];
  std::snprintf(folder, sizeof folder, "%s", path);
  if (char* slash = std::strrchr(folder, '/')) slash[1] = 0;
  else folder[0] = 0;
  ToolSection(STR_FOLDERS_SECTION).SetText(STR_BRUSH_IMAGE_FOLDER, folder);
}

void DropImage(ToolState* state) {
  ImgFree(state->nib.textureImage);
  state->nib.textureImage = nullptr;
  state->nib.texturePath[0] = 0;
}

}  // namespace

bool BrowseBrushFile(HWND page, ToolState* state) {
  ImportDialogSpec spec = {};
  spec.titleId = STR_BROWSE_TITLE;
  spec.setupFlag1 = 1;
  StartFolder(spec.initialPath);
  char path[MAX_PATH] = "";
  int32_t area[4] = {};
  int mode = 0;
  if (!ImportOpenDialog(nullptr, &spec, path, area, &mode) || !path[0]) return false;
  // The old image stays until the new one has been read.
  char kept[sizeof state->nib.texturePath];
  std::memcpy(kept, state->nib.texturePath, sizeof kept);
  ImageHeader* old = state->nib.textureImage;
  // With the pointer cleared first, a non-null pointer after the load can only be the new image;
  // that is the sole test of success here.
  state->nib.textureImage = nullptr;
  lstrcpynA(state->nib.texturePath, path, sizeof state->nib.texturePath);
  BrushTextureLoad(state);
  if (!state->nib.textureImage) {
    ImgFree(state->nib.textureImage);
    state->nib.textureImage = old;
    std::memcpy(state->nib.texturePath, kept, sizeof kept);
    return false;
  }
  ImgFree(old);
  KeepFolder(path);
  state->presetChanged = 1;
  InvalidateRect(GetDlgItem(page, PAGE_BRUSH_IMAGE_WELL), nullptr, TRUE);
  return true;
}

HMENU BrushImageMenu(HMENU* popup) {
  const HMENU bar = LoadMenuA(AppGetResourceModule(), MAKEINTRESOURCEA(MENU_BRUSH_IMAGE));
  *popup = bar ? GetSubMenu(bar, 0) : 0;
  // Without a popup the caller gets null and has nothing to destroy, so the bar is released here.
  if (*popup == 0 && bar) DestroyMenu(bar);
  return *popup ? bar : 0;
}

bool BrushImageCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  switch (LOWORD(wParam)) {
    case PAGE_BRUSH_IMAGE_BUTTON: {
      HMENU popup = 0;
      const HMENU bar = BrushImageMenu(&popup);
      if (bar == 0) return true;
      RECT at;
      GetWindowRect(GetDlgItem(page, PAGE_BRUSH_IMAGE_BUTTON), &at);
      ToolPageTrackMenu(page, bar, popup, at.left, at.bottom);
      return true;
    }
    case CMD_BRUSH_IMAGE_BROWSE: *changed = BrowseBrushFile(page, state); break;
    case CMD_BRUSH_IMAGE_NONE:
      *changed = state->nib.textureImage != nullptr || state->nib.texturePath[0];
      // The change is worked out above, before this call clears both the image and the path it
      // looks at.
      DropImage(state);
      break;
    default: return false;
  }
  if (*changed) {
    ShellHooksOf().refreshCurrentTool();
    InvalidateRect(GetDlgItem(page, PAGE_BRUSH_IMAGE_WELL), nullptr, TRUE);
  }
  return true;
}

bool BrushImageDraw(const DRAWITEMSTRUCT* item, const ToolState* state) {
  if (item->CtlID != UINT(PAGE_BRUSH_IMAGE_WELL)) return false;
  ImageWellDraw(item, state->nib.textureImage);
  return true;
}

void ImageWellDraw(const DRAWITEMSTRUCT* item, ImageHeader* image) {
  RECT r = item->rcItem;
  if (image) {
    // The thumbnail's box ends one pixel earlier on the right and at the bottom: an item of 0, 0,
    // 40, 40 gives 0, 0, 39, 39.
    const RECT box = {r.left, r.top, r.right - 1, r.bottom - 1};
    ToolShell().drawThumbnail(item->hDC, &box, image, THUMB_BACKGROUND, THUMB_STYLE);
    return;
  }
  FillRect(item->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  // BF_ADJUST shrinks r to the inside of the edge, so the diagonals below stay off the border.
  DrawEdge(item->hDC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  MoveToEx(item->hDC, r.left, r.top, nullptr);
  LineTo(item->hDC, r.right, r.bottom);
  // LineTo leaves out its end point, hence the aim one past the corner: with r from 2 to 38 both
  // ways, this line starts at x 37, aims at x 1 and last paints x 2.
  MoveToEx(item->hDC, r.right - 1, r.top, nullptr);
  LineTo(item->hDC, r.left - 1, r.bottom);
}
