/*
 * Runs a modal dialog that sets a new paper size, the place of the old image on it and the paper
 * colour. The dialog procedure and the subclassed preview share one state, g_paper, so only one
 * such dialog can be open at a time. Init fills it; a change of size or anchor then goes through
 * Refresh, which places the image and sends the state to the preview, while a drag there writes
 * the offsets itself. Sizes and offsets are held in pixels whatever unit is shown. OK reads the
 * fields once more and fills the answer, and WM_DESTROY releases what Init acquired.
 */
#include "document/dialogs/paper_size_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/model_convert.h"
#include "color/ui/color_combo.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/preview.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/combo_ids.h"

namespace {

constexpr int DLG_PAPER = 12012;
constexpr int ID_WIDTH = 101, ID_WIDTH_LABEL = 103, ID_HEIGHT = 104, ID_HEIGHT_LABEL = 106;
constexpr int ID_UNIT = 107, ID_UNIT_NAME = 108, ID_PREVIEW = 110, ID_ANCHOR = 111,
              ID_KEEP = 112, ID_PAPER = 113;
// Sent by Refresh to the preview with a PaperSizeState pointer in lParam; the preview refits
// itself before the call returns.
constexpr UINT MSG_PREVIEW_STATE = 1227;
constexpr int CURSOR_MOVE = 21;
constexpr int16_t PAPER_SOURCE_KIND = 5;  // a colour taken from the record's palette
constexpr uint32_t FIELD_STYLE = 0x30;  // no unit menu; the limits' double is the resolution
constexpr int FIELD_CHARACTERS = 6;
constexpr double REFERENCE_RESOLUTION = 2834646.0;  // 72 dots per inch, dots per 1000 m
constexpr uintptr_t UNIT_LIST = 1;                   // the lengths with pixels
constexpr int UNIT_NAMES = UNIT_LIST_COMBO | UNIT_NAME_LONG;
// Which field was edited last, so that ticking the keep box knows which dimension stands and which
// is recomputed.
constexpr int LAST_NONE = 0, LAST_HEIGHT = 1, LAST_WIDTH = 2;

struct PaperDialog {
  DocRecord* record;
  PaperSizeState s;
  int unit;
  double resolution[2];  // across, down
  bool keep;
  int lastEdited;
  bool setting;  // a field is being set by the dialog itself
  bool dragging;
  HCURSOR cursor;  // over the preview (cursor 21)
  POINT dragFrom;
  int32_t fromX, fromY;
};
PaperDialog g_paper;
struct PaperRun {
  DocRecord* record;
  int unit;
  PaperSizeAnswer* answer;
};

// Where the preview may stand in the dialog, taken the first time in a run.
RECT g_home;
bool g_homeTaken = false;

int32_t Rounded(double v) { return int32_t(std::lround(v)); }

void ShowLabels(HWND dialog) {
  const PaperDialog& p = g_paper;
  const int32_t sizes[2] = {p.record->width, p.record->height};
  const int ids[2] = {ID_WIDTH_LABEL, ID_HEIGHT_LABEL};
  for (int i = 0; i < 2; ++i) {
    char text[64];
    snprintf(text, sizeof text, "%.2f %s",
             UnitConvert(p.unit, UNIT_PIXEL, p.resolution[i], sizes[i]),
             UnitGetName(p.unit, UNIT_NAME_SHORT));
    SetDlgItemTextA(dialog, ids[i], text);
  }
}

// The dialog procedure ignores field notifications while the flag is up. Without it a computed
// dimension would count as an edit, and Follow would overwrite the typed one with a value derived
// from a rounded number.
void SetField(HWND dialog, int id, int32_t pixels) {
  g_paper.setting = true;
  VfSetValue(dialog, id, pixels, UNIT_PIXEL);
  g_paper.setting = false;
}

// The offsets must be settled before the message goes out, because the preview handles it at once.
// With the free anchor the placing step changes nothing and a dragged position stays.
void Refresh(HWND dialog) {
  PaperSizePlaceByAnchor(&g_paper.s);
  SendDlgItemMessageA(dialog, ID_PREVIEW, MSG_PREVIEW_STATE, 0, LPARAM(&g_paper.s));
}

// The other dimension from the edited one, the proportions of the old size kept.
void Follow(HWND dialog, int edited) {
  PaperSizeState& s = g_paper.s;
  if (edited == LAST_WIDTH) {
    // With an old size of 400 x 300 and a new width of 600 the height becomes 300 / 400 * 600 =
    // 450. The cast comes first because the integer quotient 300 / 400 would be 0.
    s.newHeight = Rounded(double(s.oldHeight) / s.oldWidth * s.newWidth);
    SetField(dialog, ID_HEIGHT, s.newHeight);
  } else {
    s.newWidth = Rounded(double(s.oldWidth) / s.oldHeight * s.newHeight);
    SetField(dialog, ID_WIDTH, s.newWidth);
  }
}

bool Init(HWND dialog, DocRecord* record, int unit) {
  g_paper = {};
  PaperDialog& p = g_paper;
  p.cursor = LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(CURSOR_MOVE));
  p.record = record;
  p.unit = unit;
  // A record without a positive resolution is treated as 72 dots per inch, so that pixels can
  // still be converted to lengths.
  p.resolution[0] = record->xResolution > 0 ? record->xResolution : REFERENCE_RESOLUTION;
  p.resolution[1] = record->yResolution > 0 ? record->yResolution : REFERENCE_RESOLUTION;
  ShowLabels(dialog);
  ColorRec paper = {};
  DocHooksOf().getCurrentColor(0, &paper);
  paper.name = nullptr;
  DocHooksOf().toImageModel(&p.s.paper, ColorModeToImageType(record->colorMode), &paper);
  // Grey through ink curves: the level is an entry of the record's palette.
  int red = 0, green = 0, blue = 0;
  // In this mode comp[0] is a palette index, so the colour is looked up and held as RGB while the
  // dialog is open; Ok turns it back into an index. The components are stored blue first, red in
  // comp[2].
  if (record->colorMode == DOC_MODE_INKS &&
      PalGetEntry(record->palette, &red, &green, &blue, p.s.paper.comp[0])) {
    p.s.paper = ClrPlain(CLR_RGB, blue, green, red, 0);
    p.s.paper.kind = PAPER_SOURCE_KIND;
  }
  ColorComboAttach(CmsCurrentContext(), dialog, ID_PAPER, &p.s.paper);
  const int32_t start[2] = {record->width, record->height};
  const int fields[2] = {ID_WIDTH, ID_HEIGHT};
  for (int i = 0; i < 2; ++i) {
    VfAttach(dialog, fields[i], FIELD_STYLE, 0, 0, 0, nullptr);
    VfSetLimits(dialog, fields[i], 1, PAPER_MAX_PIXELS, start[i], nullptr, p.unit,
                p.resolution[i], 1, UNIT_PIXEL);
    VfLimitText(dialog, fields[i], FIELD_CHARACTERS);
    VfSetUnitRes(dialog, fields[i], p.unit, p.resolution[i]);
  }
  UnitFillList(dialog, ID_UNIT, UnitGetList(UNIT_LIST), UNIT_NAMES);
  UnitSelect(dialog, ID_UNIT, UNIT_NAMES, p.unit);
  SetDlgItemTextA(dialog, ID_UNIT_NAME, UnitGetName(p.unit, UNIT_NAME_LONG));
  SendDlgItemMessageA(dialog, ID_ANCHOR, CB_RESETCONTENT, 0, 0);
  ComboFillIds(dialog, ID_ANCHOR, PAPER_ANCHOR_FIRST, PAPER_ANCHOR_FREE, PAPER_ANCHOR_CENTRE);
  HWND preview = GetDlgItem(dialog, ID_PREVIEW);
  // Must come before the first Refresh, since only the new procedure knows MSG_PREVIEW_STATE. The
  // old one is kept for the messages not handled here.
  p.s.previousProc = WNDPROC(SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(PaperPreviewWndProc)));
  p.s.newWidth = p.s.oldWidth = start[0];
  p.s.newHeight = p.s.oldHeight = start[1];
  // Must match the entry selected in the list above: the list is read only after the user changes
  // it.
  p.s.anchor = PAPER_ANCHOR_CENTRE;
  p.s.display = ImgDisplayCreate();
  if (p.s.display == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  // The dialog owns this image and frees it in Destroyed. When it is null the dialog still works,
  // but the preview paints nothing.
  p.s.thumbnail = DocGetFlatImage(record);
  Refresh(dialog);
  // False since g_paper was cleared, so a field change arriving during the setup cannot run Follow
  // before the old size is known.
  p.keep = true;
  CheckDlgButton(dialog, ID_KEEP, BST_CHECKED);
  return true;
}

void FieldChanged(HWND dialog, int id) {
  PaperDialog& p = g_paper;
  const int32_t pixels = Rounded(VfGetValue(dialog, id, UNIT_PIXEL));
  const int edited = id == ID_WIDTH ? LAST_WIDTH : LAST_HEIGHT;
  (edited == LAST_WIDTH ? p.s.newWidth : p.s.newHeight) = pixels;
  if (p.keep) Follow(dialog, edited);
  // Recorded whether or not the proportions are kept, for a later tick of the box.
  p.lastEdited = edited;
  Refresh(dialog);
}

void KeepChanged(HWND dialog) {
  PaperDialog& p = g_paper;
  p.keep = IsDlgButtonChecked(dialog, ID_KEEP) == BST_CHECKED;
  // With the box off and 600 typed as the width of a 400 x 300 image, ticking it sets the height
  // to 450. The mark is then cleared, so switching off and on again without an edit recomputes
  // nothing.
  if (p.keep && p.lastEdited != LAST_NONE) {
    Follow(dialog, p.lastEdited);
    p.lastEdited = LAST_NONE;
  }
  Refresh(dialog);
}

void UnitChanged(HWND dialog) {
  PaperDialog& p = g_paper;
  p.unit = UnitGetSelected(dialog, ID_UNIT, UnitGetList(UNIT_LIST), UNIT_NAMES);
  SetDlgItemTextA(dialog, ID_UNIT_NAME, UnitGetName(p.unit, UNIT_NAME_LONG));
  VfSetUnitRes(dialog, ID_WIDTH, p.unit, p.resolution[0]);
  VfSetUnitRes(dialog, ID_HEIGHT, p.unit, p.resolution[1]);
  ShowLabels(dialog);
}

// The fields are read again, so the answer rests on what they hold now, and the image is placed
// anew for that size. The state counts yOffset from the top, the answer from the bottom: going
// from 300 to 450 high with 50 above the image leaves 450 - 300 - 50 = 100 below it.
void Ok(HWND dialog, PaperSizeAnswer* answer) {
  PaperSizeState& s = g_paper.s;
  s.newWidth = int32_t(VfGetValue(dialog, ID_WIDTH, UNIT_PIXEL) + 0.5);
  s.newHeight = int32_t(VfGetValue(dialog, ID_HEIGHT, UNIT_PIXEL) + 0.5);
  PaperSizePlaceByAnchor(&s);
  const DocRecord* record = g_paper.record;
  ColorRec rgb = s.paper;
  // The reverse of the lookup in Init: the nearest palette entry becomes the level of a grey. If
  // the conversion fails, the paper keeps the colour it has.
  if (record->colorMode == DOC_MODE_INKS && ClrConvertPlain(&rgb, CLR_RGB, &s.paper)) {
    s.paper = ClrPlain(CLR_GRAY,
                       PalNearestIndex(record->palette, rgb.comp[2], rgb.comp[1], rgb.comp[0]), 0,
                       0, 0);
    s.paper.kind = PAPER_SOURCE_KIND;
  }
  *answer = {s.newWidth, s.newHeight, s.xOffset, s.newHeight - s.oldHeight - s.yOffset, s.paper};
  DocHooksOf().selectCurrentColor(0, &s.paper);
}

// Runs for OK, for cancel and for a failed Init alike.
void Destroyed(HWND dialog) {
  PaperSizeState& s = g_paper.s;
  ColorComboDetach(dialog, ID_PAPER);
  if (g_paper.cursor) DestroyCursor(g_paper.cursor);
  g_paper.cursor = 0;
  ImgDisplayFree(s.display);
  ImgFree(s.thumbnail);
  // Child windows are destroyed after their parent's WM_DESTROY, so the preview procedure can
  // still be called. The null thumbnail keeps it from painting, and previousProc stays set for its
  // last messages.
  s.display = nullptr;
  s.thumbnail = nullptr;
}

// The preview fitted into its home at the new paper's proportions, centred there.
void FitPreview(HWND preview, const PaperSizeState& s) {
  HWND dialog = GetParent(preview);
  // The rectangle has to be taken before the first SetWindowPos below, after which the window has
  // the fitted size and no longer the full one. It is mapped to the dialog's client coordinates,
  // which SetWindowPos expects for a child.
  if (!g_homeTaken) {
    GetWindowRect(preview, &g_home);
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&g_home), 2);
    g_homeTaken = true;
  }
  const int homeW = g_home.right - g_home.left, homeH = g_home.bottom - g_home.top;
  int w = homeW, h = homeH;
  // The longer side fills the home. In a home of 200 x 200, paper of 600 x 300 gives h = 300 / 600
  // * 200 = 100, and the preview moves down by 50.
  if (s.newHeight < s.newWidth) h = Rounded(double(s.newHeight) / s.newWidth * w);
  else w = Rounded(double(s.newWidth) / s.newHeight * h);
  SetWindowPos(preview, 0, g_home.left + Rounded((homeW - w) * 0.5),
               g_home.top + Rounded((homeH - h) * 0.5), w, h,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // A preview that shrinks or moves uncovers part of the dialog, which must be erased and drawn
  // again.
  RECT around = g_home;
  InflateRect(&around, 10, 10);
  InvalidateRect(dialog, &around, TRUE);
  InvalidateRect(preview, nullptr, TRUE);
}

void PaintPreview(HWND preview, HDC dc) {
  const PaperSizeState& s = g_paper.s;
  RECT client;
  GetClientRect(preview, &client);
  const int w = client.right - 1, h = client.bottom - 1;
  // Paper pixels are scaled to the preview: with w = 300 and paper 600 wide, an image 400 wide at
  // offset 100 starts at 50 and is 200 wide. The product is taken in 64 bits so that a large
  // offset cannot overflow. On smaller paper the offset can be negative, and the intersection
  // below cuts off what lies outside.
  const int left = int(int64_t(s.xOffset) * w / s.newWidth);
  const int top = int(int64_t(s.yOffset) * h / s.newHeight);
  const int iw = Rounded(double(s.oldWidth) / s.newWidth * w);
  const int ih = Rounded(double(s.oldHeight) / s.newHeight * h);
  ColorRec rgb = s.paper;
  // Black stands in when the paper colour cannot be converted to RGB.
  HBRUSH paper = CreateSolidBrush(RGB(0, 0, 0));
  if (ClrConvertPlain(&rgb, CLR_RGB, &s.paper)) {
    DeleteObject(paper);
    paper = CreateSolidBrush(CmsPackRgb(rgb));
  }
  FillRect(dc, &client, paper);
  DeleteObject(paper);
  const RECT image = {left, top, left + iw, top + ih};
  RECT visible;
  const RECT inside = {0, 0, w, h};
  if (s.thumbnail && iw > 0 && ih > 0 && IntersectRect(&visible, &image, &inside)) {
    const int tw = s.thumbnail->width, th = s.thumbnail->height;
    // These map a preview position back to a thumbnail column or row. The upper bound is the full
    // width or height because the right and bottom edges are exclusive.
    const auto col = [&](int x) { return std::clamp(Rounded(double(x - left) * tw / iw), 0, tw); };
    const auto row = [&](int y) { return std::clamp(Rounded(double(y - top) * th / ih), 0, th); };
    const int x0 = col(visible.left), x1 = col(visible.right);
    const int r0 = row(visible.top), r1 = row(visible.bottom);
    if (x1 > x0 && r1 > r0) {
      // Rows of the source count from the bottom and both ends are inclusive. With th = 100, rows
      // 10 up to but not including 60 from the top become 89 and 40.
      const RectL source = {x0, th - 1 - r0, x1 - 1, th - r1};
      const RECT dest = {visible.left, visible.top, visible.right - 1, visible.bottom - 1};
      ImgDisplayDraw(s.display, dc, s.thumbnail, &dest, &source);
    }
  }
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(dc, &client, black);
  DeleteObject(black);
}

void SelectAnchor(HWND preview, UINT anchor) {
  g_paper.s.anchor = anchor;
  ComboSelectStringId(GetParent(preview), ID_ANCHOR, anchor);
}

// With Ctrl held the image snaps to the anchor of the cell under the mouse; otherwise it follows
// the movement, scaled to paper pixels. In a preview 200 wide showing 600 pixels, 10 to the right
// adds 30. Counting from the start of the drag keeps rounding errors from adding up.
void Drag(HWND preview, WPARAM keys, int px, int py) {
  PaperDialog& p = g_paper;
  RECT client;
  GetClientRect(preview, &client);
  if (keys & MK_CONTROL) {
    const UINT anchor = PaperAnchorAt(client.right - 1, client.bottom - 1, px, py);
    if (anchor == p.s.anchor) return;
    SelectAnchor(preview, anchor);
    PaperSizePlaceByAnchor(&p.s);
  } else {
    p.s.xOffset = p.fromX + Rounded(double(px - p.dragFrom.x) * p.s.newWidth / client.right);
    p.s.yOffset = p.fromY + Rounded(double(py - p.dragFrom.y) * p.s.newHeight / client.bottom);
  }
  InvalidateRect(preview, nullptr, FALSE);
  UpdateWindow(preview);
}

}  // namespace

// Relies on nine consecutive anchor ids, row by row from the top left, with the free one after
// them. Growing from 400 x 300 to 600 x 450, cell 4 gives column 1 and row 1, so the offsets are
// 100 and 75. Smaller paper gives negative offsets, which crop the image.
void PaperSizePlaceByAnchor(PaperSizeState* s) {
  const int32_t dx = s->newWidth - s->oldWidth, dy = s->newHeight - s->oldHeight;
  if (s->anchor < PAPER_ANCHOR_FIRST || s->anchor >= PAPER_ANCHOR_FREE) return;
  const int cell = int(s->anchor - PAPER_ANCHOR_FIRST);
  const int32_t across[3] = {0, dx / 2, dx}, down[3] = {0, dy / 2, dy};
  s->xOffset = across[cell % 3];
  s->yOffset = down[cell / 3];
}

// For a 300 x 300 area, the point (250, 50) lies in column 2, row 0, which is the third id. Points
// outside the area, possible while the mouse is captured, count to the nearest edge cell.
UINT PaperAnchorAt(int32_t w, int32_t h, int32_t x, int32_t y) {
  const int column = x < w / 3 ? 0 : x < 2 * w / 3 ? 1 : 2;
  const int row = y < h / 3 ? 0 : y < 2 * h / 3 ? 1 : 2;
  return PAPER_ANCHOR_FIRST + UINT(row * 3 + column);
}

LRESULT CALLBACK PaperPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PaperDialog& p = g_paper;
  switch (message) {
    case MSG_PREVIEW_STATE:
      FitPreview(window, *reinterpret_cast<const PaperSizeState*>(lParam));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      // BeginPaint and EndPaint run even without an image, because otherwise the window would stay
      // invalid and WM_PAINT would keep coming.
      if (p.s.thumbnail) PaintPreview(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    // PaintPreview fills the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETCURSOR:
      if (p.cursor == 0) break;
      SetCursor(p.cursor);
      return TRUE;
    // Bypasses the control's own procedure, since a static control may answer HTTRANSPARENT and
    // would then get no mouse messages.
    case WM_NCHITTEST: return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      // Capture lets the drag go on outside the preview, where the coordinates can be negative.
      SetCapture(window);
      p.dragging = true;
      p.dragFrom = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      p.fromX = p.s.xOffset;
      p.fromY = p.s.yOffset;
      // Without the free anchor, the next Refresh would put the image back at its anchor and lose
      // the dragged position.
      SelectAnchor(window, PAPER_ANCHOR_FREE);
      return 0;
    case WM_MOUSEMOVE:
      if (p.dragging) Drag(window, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      if (p.dragging) ReleaseCapture();
      p.dragging = false;
      return 0;
    default: break;
  }
  return p.s.previousProc ? CallWindowProcA(p.s.previousProc, window, message, wParam, lParam)
                          : DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK PaperSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_PAPER, &handled);
  // Stands before the test of handled, so the cleanup runs even when the common handler has dealt
  // with the message.
  if (message == WM_DESTROY) Destroyed(dialog);
  if (handled) return answer;
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      const auto* run = reinterpret_cast<PaperRun*>(lParam);
      if (!Init(dialog, run->record, run->unit)) EndDialog(dialog, 0);
      return TRUE;
    }
    case WM_DRAWITEM: return ColorComboDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if ((id == ID_WIDTH || id == ID_HEIGHT) && (code == 15 || code == 19)) {
        if (!g_paper.setting) FieldChanged(dialog, id);
        return TRUE;
      }
      if (id == ID_KEEP) KeepChanged(dialog);
      else if (id == ID_UNIT && code == CBN_SELCHANGE) UnitChanged(dialog);
      else if (id == ID_ANCHOR && code == CBN_SELCHANGE) {
        if (UINT anchor = ComboGetSelectedId(dialog, ID_ANCHOR, PAPER_ANCHOR_FIRST, PAPER_ANCHOR_FREE))
          g_paper.s.anchor = anchor;
        Refresh(dialog);
      } else if (id == ID_PAPER) {
        // The combo works on a copy, so the state changes only when a colour was really chosen.
        // The copy is then converted to the model the paper already has.
        ColorRec chosen = g_paper.s.paper;
        if (ColorComboOnCommand(CmsCurrentContext(), dialog, wParam, lParam, &chosen)) {
          ClrConvertPlain(&chosen, g_paper.s.paper.model, &chosen);
          g_paper.s.paper = chosen;
          ColorComboSetColor(dialog, ID_PAPER, &chosen);
          Refresh(dialog);
        }
      } else if (id == IDOK) {
        Ok(dialog, reinterpret_cast<PaperRun*>(GetWindowLongPtrA(dialog, DWLP_USER))->answer);
        EndDialog(dialog, 1);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

// A null record gives 0, and a unit of 0 or less means pixels. The dialog writes to a local
// answer, so the caller's is untouched unless OK ended it. The run structure can live on the stack
// because the call returns only after the dialog has closed.
int RunPaperSizeDialog(DocRecord* record, int unit, PaperSizeAnswer* answer) {
  if (record == nullptr) return 0;
  PaperSizeAnswer chosen = {};
  PaperRun run = {record, unit > 0 ? unit : UNIT_PIXEL, &chosen};
  if (DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_PAPER), GetActiveWindow(),
                      PaperSizeDlgProc, LPARAM(&run)) != 1)
    return 0;
  *answer = chosen;
  return 1;
}
