/*
 * Lets the user choose which part of a large linked image to load. LinkedImageAreaDialog registers
 * the crop view, runs a CLinkedAreaDlg over the main window and reports whether OK was pressed.
 * Inside, the crop view holds the working area: presets set it, the memory text is computed from
 * it, and TakeArea copies it into the LinkedImage on OK, so Cancel leaves the record's area
 * unchanged. The two preset functions translate between a preset id and a tile size.
 */
#include "io/dialogs/linked_area_dialog.h"

#include <algorithm>
#include <string>

#include "document/linked_image.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "io/dialogs/import_crop_dialog.h"
#include "io/dialogs/import_dialog_help.h"
#include "io/filter/dialog_texts.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "ui/controls/crop_view.h"

namespace {

constexpr int DLG_LINKED_AREA = 12011;
constexpr int ID_FILE_NAME = 100, ID_VIEW = 101, ID_FREE = 102, ID_PRESET = 103, ID_MEMORY = 105;
constexpr UINT STR_BYTES = 5300;
constexpr size_t NAME_WIDTH = 40;

// The custom preset has no divisor and so no entry; a search for it finds nothing, which gives a
// size of 0 x 0.
constexpr struct {
  UINT id;
  int32_t divisor;
} PRESETS[] = {{AREA_PRESET_HALF, 2}, {AREA_PRESET_THIRD, 3}, {AREA_PRESET_QUARTER, 4}, {AREA_PRESET_EIGHTH, 8}};

class CLinkedAreaDlg {
 public:
  CLinkedAreaDlg(LinkedImage* linked, const char* path, int64_t budget)
      : m_linked(linked), m_path(path ? path : ""), m_budget(budget) {}
  // The crop view is handed this display context, so it is freed with the object, after the modal
  // dialog has ended.
  ~CLinkedAreaDlg() {
    if (m_display) ImgDisplayFree(m_display);
  }
  INT_PTR DoModal(HWND parent) {
    return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_LINKED_AREA), parent, Proc,
                           LPARAM(this));
  }

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  bool OnInitDialog(HWND dialog);
  void OnCommand(HWND dialog, int id, int code);
  void ApplyPreset(HWND dialog, UINT preset);
  void ShowMemory(HWND dialog);
  void TakeArea(HWND dialog);

  LinkedImage* m_linked;
  std::string m_path;
  int64_t m_budget;
  int32_t m_bitsPerPixel = 24;
  DisplayContext* m_display = nullptr;
};

INT_PTR CALLBACK CLinkedAreaDlg::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    // Ending with 0 makes a failed start look like Cancel to LinkedImageAreaDialog.
    if (!reinterpret_cast<CLinkedAreaDlg*>(lParam)->OnInitDialog(dialog)) EndDialog(dialog, 0);
    return TRUE;
  }
  auto* self = reinterpret_cast<CLinkedAreaDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG find no object yet.
  if (self == nullptr) return FALSE;
  INT_PTR result = 0;
  if (ImportHelpMessage(dialog, message, wParam, lParam, DLG_LINKED_AREA, &result)) return result;
  if (message != WM_COMMAND) return FALSE;
  self->OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
  return TRUE;
}

bool CLinkedAreaDlg::OnInitDialog(HWND dialog) {
  ImportHelpInit(dialog);
  ImageHeader* thumbnail = LinkedImageThumbnail(m_linked);
  if (m_display == nullptr) m_display = ImgDisplayCreate();
  if (thumbnail == nullptr || m_display == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return false;
  }
  SetDlgItemTextA(dialog, ID_FILE_NAME, PathCompact(m_path, NAME_WIDTH).c_str());
  m_bitsPerPixel = thumbnail->bitsPerPixel;
  // The view takes a 32-bit budget, so a larger one is capped: 3221225472 bytes become 2147483647.
  CropViewSetImage(dialog, ID_VIEW, thumbnail, m_linked->fullWidth, m_linked->fullHeight,
                   int32_t(std::min<int64_t>(m_budget, INT32_MAX)), TRUE, m_display);
  CropViewSetArea(dialog, ID_VIEW, m_linked->wantWidth, m_linked->wantHeight,
                  POINT{m_linked->originX, m_linked->originY});
  HWND combo = GetDlgItem(dialog, ID_PRESET);
  // The strings are added in id order, so that list index plus AREA_PRESET_HALF is the preset id.
  // OnCommand relies on this, and a sorted list would break it.
  for (UINT id = AREA_PRESET_HALF; id <= AREA_PRESET_CUSTOM; ++id)
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(id)));
  SendMessageA(combo, CB_SETCURSEL, AreaDlgPresetOf(m_linked) - AREA_PRESET_HALF, 0);
  CheckDlgButton(dialog, ID_FREE, BST_UNCHECKED);
  ShowMemory(dialog);
  return true;
}

void CLinkedAreaDlg::ApplyPreset(HWND dialog, UINT preset) {
  int32_t w = 0, h = 0;
  AreaDlgPresetSize(m_linked, preset, &w, &h);
  // The custom preset yields 0 x 0 and leaves the present area alone; a divisor preset starts
  // again at the top left tile.
  if (w > 0 && h > 0) CropViewSetArea(dialog, ID_VIEW, w, h, POINT{0, 0});
}

void CLinkedAreaDlg::ShowMemory(HWND dialog) {
  RECT r = {};
  CropViewGetRect(dialog, ID_VIEW, &r);
  // The rectangle's right and bottom edges belong to the area, so 0 to 999 counts as 1000 pixels.
  const int64_t bytes = CropMemory(r.right - r.left + 1, r.bottom - r.top + 1, m_bitsPerPixel);
  SetDlgItemTextA(dialog, ID_MEMORY, (FormatThousands(uint64_t(bytes)) + ResLoadString(STR_BYTES)).c_str());
}

// Two descriptions are stored together: the rectangle, and the wanted size with its origin, from
// which OnInitDialog restores the view and AreaDlgPresetOf finds the preset.
void CLinkedAreaDlg::TakeArea(HWND dialog) {
  RECT r = {};
  CropViewGetRect(dialog, ID_VIEW, &r);
  m_linked->areaLeft = r.left;
  m_linked->areaTop = r.top;
  m_linked->areaRight = r.right;
  m_linked->areaBottom = r.bottom;
  POINT origin = {};
  CropViewGetArea(dialog, ID_VIEW, &m_linked->wantWidth, &m_linked->wantHeight, &origin);
  m_linked->originX = origin.x;
  m_linked->originY = origin.y;
}

void CLinkedAreaDlg::OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDOK:
      TakeArea(dialog);
      EndDialog(dialog, 1);
      return;
    case IDCANCEL: EndDialog(dialog, 0); return;
    case ID_VIEW:
      // With the free area on, the size may no longer match a preset, so the list moves to custom.
      // CB_SETCURSEL sends no CBN_SELCHANGE, so this does not run the ID_PRESET case.
      if (IsDlgButtonChecked(dialog, ID_FREE) == BST_CHECKED)
        SendDlgItemMessageA(dialog, ID_PRESET, CB_SETCURSEL, AREA_PRESET_CUSTOM - AREA_PRESET_HALF, 0);
      ShowMemory(dialog);
      return;
    case ID_FREE:
      CropViewSetResizable(dialog, ID_VIEW, IsDlgButtonChecked(dialog, ID_FREE) == BST_CHECKED);
      return;
    case ID_PRESET: {
      if (code != CBN_SELCHANGE) return;
      const LRESULT index = SendDlgItemMessageA(dialog, ID_PRESET, CB_GETCURSEL, 0, 0);
      // CB_GETCURSEL answers -1 when nothing is selected; the upper bound keeps the sum below
      // within the preset ids.
      if (index < 0 || index > LRESULT(AREA_PRESET_CUSTOM - AREA_PRESET_HALF)) return;
      const UINT preset = AREA_PRESET_HALF + UINT(index);
      ApplyPreset(dialog, preset);
      if (preset == AREA_PRESET_CUSTOM) {
        // CheckDlgButton sends no click notice, so the view is made resizable here as well.
        CheckDlgButton(dialog, ID_FREE, BST_CHECKED);
        CropViewSetResizable(dialog, ID_VIEW, TRUE);
      }
      ShowMemory(dialog);
      return;
    }
    default: return;
  }
}

}  // namespace

// Divides rounding up, so that the tiles cover the whole image: a width of 1001 halved is (1001 +
// 1) / 2 = 501. The sum is 64-bit, since a width near the 32-bit limit would overflow when the
// divisor is added.
void AreaDlgPresetSize(const LinkedImage* linked, UINT preset, int32_t* width, int32_t* height) {
  *width = *height = 0;
  for (const auto& p : PRESETS) {
    if (p.id != preset) continue;
    *width = int32_t((int64_t(linked->fullWidth) + p.divisor - 1) / p.divisor);
    *height = int32_t((int64_t(linked->fullHeight) + p.divisor - 1) / p.divisor);
  }
}

// The first match wins, so a tiny image whose tiles come out equal, such as 1 x 1, reports the
// half preset.
UINT AreaDlgPresetOf(const LinkedImage* linked) {
  for (const auto& p : PRESETS) {
    int32_t w = 0, h = 0;
    AreaDlgPresetSize(linked, p.id, &w, &h);
    if (w == linked->wantWidth && h == linked->wantHeight) return p.id;
  }
  return AREA_PRESET_CUSTOM;
}

int LinkedImageAreaDialog(LinkedImage* linked, const char* path, int64_t budget) {
  CropViewRegister();
  CLinkedAreaDlg dialog(linked, path, budget);
  CWnd* main = AfxGetMainWnd();
  // Without a main window the dialog runs with no owner.
  const INT_PTR result = dialog.DoModal(main ? main->m_hWnd : HWND(0));
  CropViewUnregister();
  // A dialog that could not be created also ends up here, since DialogBoxParamA then returns 0 or
  // -1.
  if (result != 1) return 0;
  // Repaints what the dialog covered before the caller goes on.
  if (main && main->m_hWnd) UpdateWindow(main->m_hWnd);
  return 1;
}
