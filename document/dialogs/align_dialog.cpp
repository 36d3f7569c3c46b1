/*
 * Runs a modal dialog of check boxes and turns the boxes that are on into one flag word. The check
 * boxes themselves hold the state: a click reads them into an AlignBoxes, AlignBoxesClick works
 * out the new set without touching a window, and ShowBoxes writes it back. OK passes the set
 * through AlignFlagsOf and ends the dialog with the word, so 0 stands both for Cancel and for
 * nothing chosen. Painting is separate and places six pictures by the boxes' current positions.
 */
#include "document/dialogs/align_dialog.h"

#include <algorithm>

#include "document/dialogs/dialog_help.h"
#include "document/doc_types.h"
#include "foundation/app_handles.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

constexpr int DLG_ALIGN = 12043;
constexpr UINT BMP_FIRST = 2870;  // three across (over boxes 10-12), three down (beside 13-15)
// In box order. A centre mode is both edges of its row together: 1 | 2 = 3 across, 4 | 8 = 12
// down.
constexpr int32_t MODE_FLAGS[6] = {1, 3, 2, 4, 12, 8};
constexpr int32_t FLAG_GRID = 16, FLAG_IMAGE = 32;

uint32_t Bit(int id) { return 1u << (id - ALIGN_BOX_LEFT); }

// The pictures, loaded once a run; null when one is missing.
HBITMAP g_pictures[6] = {};

bool LoadPictures() {
  for (int i = 0; i < 6; ++i) {
    // Handles already loaded are kept, so a later paint tries again just from the first one that
    // is missing.
    if (!g_pictures[i]) g_pictures[i] = LoadBitmapA(AppGetResourceModule(), BMP_FIRST + UINT(i));
    if (!g_pictures[i]) return false;
  }
  return true;
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  return {info.bmWidth, info.bmHeight};
}

RECT BoxRect(HWND dialog, int id) {
  RECT rect = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  // The RECT is mapped as two points, from screen to dialog coordinates.
  MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Across: centred over each box, half the tallest picture and 2 pixels above it; down:
// centred beside each box, half the widest and 2 pixels to its left. Copied unscaled.
void Paint(HWND dialog) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(dialog, &ps);
  // Without the pictures BeginPaint and EndPaint still run, as otherwise the area would stay
  // invalid and WM_PAINT would keep coming.
  if (LoadPictures()) {
    SIZE sizes[6];
    int tallest = 0, widest = 0;
    for (int i = 0; i < 6; ++i) {
      sizes[i] = SizeOf(g_pictures[i]);
      if (i < 3)
        tallest = std::max<int>(tallest, sizes[i].cy);
      else
        widest = std::max<int>(widest, sizes[i].cx);
    }
    const HDC mem = CreateCompatibleDC(dc);
    for (int i = 0; i < 6; ++i) {
      const RECT box = BoxRect(dialog, ALIGN_BOX_LEFT + i);
      int cx, cy;
      if (i < 3) {
        cx = (box.left + box.right) / 2;
        // With the box top at 50 and the tallest picture 24 high, the centre is 50 - 14 = 36; that
        // picture covers rows 24 to 47.
        cy = box.top - (tallest / 2 + 2);
      } else {
        cx = box.left - (widest / 2 + 2);
        cy = (box.top + box.bottom) / 2;
      }
      const HGDIOBJ old = SelectObject(mem, g_pictures[i]);
      BitBlt(dc, cx - sizes[i].cx / 2, cy - sizes[i].cy / 2, sizes[i].cx, sizes[i].cy, mem, 0, 0,
             SRCCOPY);
      SelectObject(mem, old);
    }
    DeleteDC(mem);
  }
  EndPaint(dialog, &ps);
}

AlignBoxes ReadBoxes(HWND dialog) {
  AlignBoxes boxes = {0, IsWindowEnabled(GetDlgItem(dialog, ALIGN_BOX_GRID)) != 0};
  for (int id = ALIGN_BOX_LEFT; id <= ALIGN_BOX_IMAGE; ++id) {
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) boxes.on |= Bit(id);
  }
  return boxes;
}

void ShowBoxes(HWND dialog, const AlignBoxes& boxes) {
  for (int id = ALIGN_BOX_LEFT; id <= ALIGN_BOX_IMAGE; ++id)
    CheckDlgButton(dialog, id, (boxes.on & Bit(id)) ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(dialog, ALIGN_BOX_GRID), boxes.gridEnabled);
}

INT_PTR CALLBACK AlignDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_ALIGN, &handled);
  // Tested before `handled`, so the boxes are set up whatever the common handler answered.
  if (message == WM_INITDIALOG) {
    ShowBoxes(dialog, {0, false});
    return TRUE;
  }
  if (handled) return answer;
  switch (message) {
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= ALIGN_BOX_LEFT && id <= ALIGN_BOX_IMAGE) {
        // The boxes are read as they stood before the click, and AlignBoxesClick does the
        // toggling; the template's boxes must therefore not toggle by themselves.
        ShowBoxes(dialog, AlignBoxesClick(ReadBoxes(dialog), id));
        return TRUE;
      }
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id == IDOK ? AlignFlagsOf(ReadBoxes(dialog).on) : 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

AlignBoxes AlignBoxesClick(AlignBoxes boxes, int id) {
  const uint32_t across = Bit(10) | Bit(11) | Bit(12), down = Bit(13) | Bit(14) | Bit(15);
  const uint32_t bit = Bit(id);
  if (id <= ALIGN_BOX_BOTTOM) {
    const uint32_t row = id <= ALIGN_BOX_RIGHT ? across : down;
    // A box that is on goes off; otherwise it replaces its row. Left on (1) and right clicked (4)
    // gives (1 & ~7) | 4 = 4.
    boxes.on = (boxes.on & bit) ? boxes.on & ~bit : (boxes.on & ~row) | bit;
    boxes.gridEnabled = (boxes.on & (across | down)) != 0;
    if (!boxes.gridEnabled) boxes.on &= ~Bit(ALIGN_BOX_GRID);
  } else if (id == ALIGN_BOX_GRID) {
    boxes.on ^= bit;
    if (boxes.on & bit) boxes.on &= ~Bit(ALIGN_BOX_IMAGE);
  } else if (id == ALIGN_BOX_IMAGE) {
    boxes.on ^= bit;
    if (boxes.on & bit) {
      // The image box replaces all earlier choices: both centres and itself make 2 + 16 + 128 =
      // 146, which AlignFlagsOf turns into 3 | 12 | 32 = 47.
      boxes.on = (boxes.on & ~(across | down | Bit(ALIGN_BOX_GRID))) | Bit(11) | Bit(14);
      boxes.gridEnabled = true;
    }
  }
  return boxes;
}

int32_t AlignFlagsOf(uint32_t on) {
  int32_t flags = 0;
  for (int i = 0; i < 6; ++i) {
    if (on & (1u << i)) flags |= MODE_FLAGS[i];
  }
  // The image box can stay on after both centres are clicked off; without a mode it counts for
  // nothing.
  if (flags == 0) return 0;
  if (on & Bit(ALIGN_BOX_GRID)) flags |= FLAG_GRID;
  if (on & Bit(ALIGN_BOX_IMAGE)) flags |= FLAG_IMAGE;
  return flags;
}

int32_t AlignDialog() {
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_ALIGN),
                                         GetActiveWindow(), AlignDlgProc, 0);
  // A dialog that cannot be created answers -1 or 0, and both become 0.
  return answer > 0 ? int32_t(answer) : 0;
}
