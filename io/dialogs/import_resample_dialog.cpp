/*
 * Runs a modal dialog that picks a smaller size and lower resolutions for a file about to be
 * imported. The constructor copies size and resolutions out of the request, OnCommand keeps size,
 * percentage and resolution fields in step with the members, and OnOk writes the members back to
 * the request. Sizes are held in the unit currently shown, so OnUnit converts them when that
 * changes, while the percentages stay fixed. PixelsOf turns a size back into pixels for both the
 * memory figure and the final result.
 */
#include "io/dialogs/import_resample_dialog.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "io/dialogs/import_dialog_help.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_request.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int DLG_RESAMPLE = 24843;
constexpr int ID_WIDTH_PERCENT = 108, ID_HEIGHT_PERCENT = 116, ID_WIDTH = 125, ID_HEIGHT = 127,
              ID_RES_X = 138, ID_RES_Y = 140, ID_UNIT = 129, ID_KEEP_SIZE = 135,
              ID_KEEP_RESOLUTION = 142, ID_FILE_NAME = 123, ID_NEW_MEMORY = 134,
              ID_SOURCE_HEIGHT = 119, ID_SOURCE_X = 136, ID_SOURCE_MEMORY = 122,
              ID_SOURCE_Y = 133, ID_SOURCE_WIDTH = 120;
constexpr uint32_t SIZE_STYLE = VF_NO_UNIT_MENU | VF_RES_PARAM | 0x80, PLAIN_STYLE = VF_NO_UNIT_MENU;
constexpr int32_t DEFAULT_DPI = 96;
constexpr size_t NAME_WIDTH = 30;

// The resolution the units and the fields take for pixel units at `dpi` dots per inch.
double UnitResolution(int32_t dpi) { return UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, dpi); }

// Value fields send other notices too; a size, percentage or resolution is taken over only on
// these three.
bool IsValueNotice(int code) {
  return code == VFN_COMMITTED || code == VFN_STEPPED || code == VFN_STEP_END;
}

}  // namespace

// The array travels as a bare pointer without a count, so -1 has to stay its last entry.
const int IMPORT_SIZE_UNITS[] = {UNIT_INCH, UNIT_MILLIMETRE, UNIT_PICA, UNIT_METRE, UNIT_CENTIMETRE,
                                 UNIT_PIXEL, UNIT_CICERO, UNIT_DECIMETRE, -1};

// One inch is 0.0000254 km. A resolution of 11811024 gives 300.00001, which rounds to 300, and
// DpiToResolution(300) gives 11811024 again, so whole dots per inch survive the round trip.
int32_t ResolutionToDpi(int32_t resolution) { return int32_t(std::lround(resolution * 0.0000254)); }
int32_t DpiToResolution(int32_t dpi) { return int32_t(std::lround(dpi * 1000000.0 / 25.4)); }

// The arithmetic is 64-bit because a large image passes 32 bits: 100000 x 100000 at 32 bits a
// pixel takes 40000000000 bytes. Depths below a byte round each row up, so 10 pixels take 2 bytes
// at 1 bit and 5 pixels take 3 bytes at 4 bits.
int64_t ImageMemory(int64_t width, int64_t height, int32_t bitsPerPixel) {
  int64_t row = 0;
  switch (bitsPerPixel) {
    case 1: row = (width + 7) / 8; break;
    case 4: row = (width + 1) / 2; break;
    case 8: row = width; break;
    case 16: row = 2 * width; break;
    case 24: row = 3 * width; break;
    case 32: row = 4 * width; break;
    default: return 0;
  }
  return height * row;
}

// The request is read here and written in OnOk, so it must not be null and must outlive the
// dialog. The unit starts as pixels because the request's width and height are pixels.
CImportResampleDlg::CImportResampleDlg(FilterRequest* request, HWND parent)
    : m_request(request), m_parent(parent),
      m_fileName(PathCompact(request->fileName ? request->fileName : "", NAME_WIDTH)),
      m_sourceWidth(request->width), m_sourceHeight(request->height), m_unit(UNIT_PIXEL),
      m_newWidth(request->width), m_newHeight(request->height) {
  // A request without resolutions shows and uses 96 dots per inch.
  m_sourceX = ResolutionToDpi(request->xResolution);
  m_sourceY = ResolutionToDpi(request->yResolution);
  // Zero or negative values are replaced before they are copied to the new resolutions, since
  // later unit conversions use them as a scale.
  if (m_sourceX <= 0) m_sourceX = DEFAULT_DPI;
  if (m_sourceY <= 0) m_sourceY = DEFAULT_DPI;
  m_newX = m_sourceX;
  m_newY = m_sourceY;
  // Paired with the VfUnregisterClass in DoModal, so one object serves one run of the dialog.
  VfRegisterClass();
}

INT_PTR CImportResampleDlg::DoModal() {
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_RESAMPLE),
                                         m_parent, Proc, LPARAM(this));
  VfUnregisterClass();
  return result;
}

INT_PTR CALLBACK CImportResampleDlg::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The object's address is stored before OnInitDialog runs, because messages sent while the
    // controls are set up come back through Proc and find the object there.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    reinterpret_cast<CImportResampleDlg*>(lParam)->OnInitDialog(dialog);
    return TRUE;
  }
  auto* self = reinterpret_cast<CImportResampleDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG, when no object is
  // stored yet.
  if (self == nullptr) return FALSE;
  INT_PTR result = 0;
  if (ImportHelpMessage(dialog, message, wParam, lParam, DLG_RESAMPLE, &result)) return result;
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDOK) {
    // OnOk works from the members, not the controls, so it takes the values of the last notices
    // handled by OnCommand.
    self->OnOk();
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else {
    self->OnCommand(dialog, id, code);
  }
  return TRUE;
}

void CImportResampleDlg::OnInitDialog(HWND dialog) {
  ImportHelpInit(dialog);
  UnitFillList(dialog, ID_UNIT, IMPORT_SIZE_UNITS, UNIT_LIST_COMBO | UNIT_NAME_LONG);
  UnitSelect(dialog, ID_UNIT, UNIT_LIST_COMBO | UNIT_NAME_LONG, m_unit);
  for (int id : {ID_WIDTH, ID_HEIGHT}) VfAttach(dialog, id, SIZE_STYLE, 0, 0, 0, nullptr);
  for (int id : {ID_WIDTH_PERCENT, ID_HEIGHT_PERCENT, ID_RES_X, ID_RES_Y})
    VfAttach(dialog, id, PLAIN_STYLE, 0, 0, 0, nullptr);
  // The limits go to fields that VfAttach has already set up, so this follows both loops.
  SetLimits(dialog);
  CheckDlgButton(dialog, ID_KEEP_RESOLUTION, m_keepResolution ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, ID_KEEP_SIZE, m_keepSize ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dialog, ID_FILE_NAME, m_fileName.c_str());
  ShowSourceTexts(dialog);
  // At the start the new size equals the file's, so one text serves both memory lines. The depth
  // is the request's output depth, as in ShowNewMemory.
  const std::string memory = MemoryText(ImageMemory(m_request->width, m_request->height,
                                                    m_request->outBitsPerPixel));
  SetDlgItemTextA(dialog, ID_SOURCE_MEMORY, memory.c_str());
  SetDlgItemTextA(dialog, ID_NEW_MEMORY, memory.c_str());
}

// Called once from OnInitDialog, while the new size still equals the source, so m_newWidth and
// m_newHeight serve as the upper limits. A width of 2000 pixels allows 100 to 2000, the same 5 to
// 100 percent as the percentage fields. OnUnit sets the size limits anew from the source size.
void CImportResampleDlg::SetLimits(HWND dialog) {
  const int* units = IMPORT_SIZE_UNITS;
  VfSetLimits(dialog, ID_WIDTH, m_newWidth * 0.05, m_newWidth, m_newWidth, units, m_unit,
              UnitResolution(m_sourceX), 1, m_unit);
  VfSetLimits(dialog, ID_HEIGHT, m_newHeight * 0.05, m_newHeight, m_newHeight, units, m_unit,
              UnitResolution(m_sourceY), 1, m_unit);
  for (int id : {ID_WIDTH, ID_HEIGHT}) VfSetRounding(dialog, id, 2);
  VfSetLimits(dialog, ID_WIDTH_PERCENT, 5, 100, m_widthPercent, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
  VfSetLimits(dialog, ID_HEIGHT_PERCENT, 5, 100, m_heightPercent, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
  VfSetLimits(dialog, ID_RES_X, 1, m_sourceX, m_newX, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
  VfSetLimits(dialog, ID_RES_Y, 1, m_sourceY, m_newY, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
}

void CImportResampleDlg::ShowSourceTexts(HWND dialog) {
  // Pixels whole, lengths to two places.
  const int places = m_unit == UNIT_PIXEL ? 0 : 2;
  for (auto [id, size] : {std::pair{ID_SOURCE_WIDTH, m_sourceWidth}, {ID_SOURCE_HEIGHT, m_sourceHeight}}) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, size);
    SetDlgItemTextA(dialog, id, text);
  }
  SetDlgItemTextA(dialog, ID_SOURCE_X, std::to_string(m_sourceX).c_str());
  SetDlgItemTextA(dialog, ID_SOURCE_Y, std::to_string(m_sourceY).c_str());
}

// Both check boxes are read on each command, so the branches below see their present state.
// Editing a size derives its percentage and editing a percentage derives its size; with
// proportions kept, the percentage is copied to the other axis. For a 2000 x 1000 source, a width
// of 500 gives 25 percent, and the height becomes 250.
void CImportResampleDlg::OnCommand(HWND dialog, int id, int code) {
  if (id == ID_IMPORT_HELP) return;
  m_keepSize = IsDlgButtonChecked(dialog, ID_KEEP_SIZE) == BST_CHECKED;
  m_keepResolution = IsDlgButtonChecked(dialog, ID_KEEP_RESOLUTION) == BST_CHECKED;
  const bool value = IsValueNotice(code);
  // Width and height follow each other's percentage while the proportions are kept.
  auto widthFromPercent = [&] {
    m_newWidth = m_widthPercent * m_sourceWidth / 100;
    VfSetValue(dialog, ID_WIDTH, m_newWidth, m_unit);
  };
  auto heightFromPercent = [&] {
    m_newHeight = m_heightPercent * m_sourceHeight / 100;
    VfSetValue(dialog, ID_HEIGHT, m_newHeight, m_unit);
  };
  if (value && id == ID_WIDTH_PERCENT) {
    m_widthPercent = VfGetValue(dialog, ID_WIDTH_PERCENT, UNIT_COUNT_WHOLE);
    widthFromPercent();
    if (m_keepSize) {
      m_heightPercent = m_widthPercent;
      VfSetValue(dialog, ID_HEIGHT_PERCENT, m_heightPercent, UNIT_COUNT_WHOLE);
      heightFromPercent();
    }
  } else if (value && id == ID_HEIGHT_PERCENT) {
    m_heightPercent = VfGetValue(dialog, ID_HEIGHT_PERCENT, UNIT_COUNT_WHOLE);
    heightFromPercent();
    if (m_keepSize) {
      m_widthPercent = m_heightPercent;
      VfSetValue(dialog, ID_WIDTH_PERCENT, m_widthPercent, UNIT_COUNT_WHOLE);
      widthFromPercent();
    }
  } else if (value && id == ID_WIDTH) {
    m_newWidth = VfGetValue(dialog, ID_WIDTH, m_unit);
    // A source size of zero has no percentage, so 100 stands in and the division is avoided.
    m_widthPercent = m_sourceWidth > 0 ? m_newWidth * 100 / m_sourceWidth : 100;
    VfSetValue(dialog, ID_WIDTH_PERCENT, m_widthPercent, UNIT_COUNT_WHOLE);
    if (m_keepSize) {
      m_heightPercent = m_widthPercent;
      VfSetValue(dialog, ID_HEIGHT_PERCENT, m_heightPercent, UNIT_COUNT_WHOLE);
      heightFromPercent();
    }
  } else if (value && id == ID_HEIGHT) {
    m_newHeight = VfGetValue(dialog, ID_HEIGHT, m_unit);
    m_heightPercent = m_sourceHeight > 0 ? m_newHeight * 100 / m_sourceHeight : 100;
    VfSetValue(dialog, ID_HEIGHT_PERCENT, m_heightPercent, UNIT_COUNT_WHOLE);
    if (m_keepSize) {
      m_widthPercent = m_heightPercent;
      VfSetValue(dialog, ID_WIDTH_PERCENT, m_widthPercent, UNIT_COUNT_WHOLE);
      widthFromPercent();
    }
  } else if (value && id == ID_RES_X) {
    m_newX = int32_t(std::lround(VfGetValue(dialog, ID_RES_X, UNIT_COUNT_WHOLE)));
    if (m_keepResolution) {
      m_newY = m_newX;
      VfSetValue(dialog, ID_RES_Y, m_newY, UNIT_COUNT_WHOLE);
    }
  } else if (value && id == ID_RES_Y) {
    m_newY = int32_t(std::lround(VfGetValue(dialog, ID_RES_Y, UNIT_COUNT_WHOLE)));
    if (m_keepResolution) {
      m_newX = m_newY;
      VfSetValue(dialog, ID_RES_X, m_newX, UNIT_COUNT_WHOLE);
    }
  } else if (id == ID_UNIT && code == CBN_SELCHANGE) {
    OnUnit(dialog);
  } else if (id == ID_KEEP_SIZE && code == BN_CLICKED && m_keepSize) {
    // Turning proportions on makes the width lead. The height's percentage is set first, then a
    // width notice is sent, which re-enters OnCommand and recomputes both sizes and the memory
    // text. SendMessageA has finished that work on return, so nothing is left to do here.
    VfSetValue(dialog, ID_HEIGHT_PERCENT, VfGetValue(dialog, ID_WIDTH_PERCENT, UNIT_COUNT_WHOLE),
               UNIT_COUNT_WHOLE);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(ID_WIDTH_PERCENT, VFN_COMMITTED),
                 LPARAM(GetDlgItem(dialog, ID_WIDTH_PERCENT)));
    return;
  } else if (id == ID_KEEP_RESOLUTION && code == BN_CLICKED && m_keepResolution) {
    // Here the horizontal resolution leads and the vertical one follows.
    VfSetValue(dialog, ID_RES_Y, VfGetValue(dialog, ID_RES_X, UNIT_COUNT_WHOLE), UNIT_COUNT_WHOLE);
    m_newY = int32_t(std::lround(VfGetValue(dialog, ID_RES_Y, UNIT_COUNT_WHOLE)));
  }
  // Resolutions matter here too: with a size in a length unit, a change of dots per inch changes
  // the pixel count.
  ShowNewMemory(dialog);
}

void CImportResampleDlg::OnUnit(HWND dialog) {
  const int unit = UnitGetSelected(dialog, ID_UNIT, IMPORT_SIZE_UNITS, UNIT_LIST_COMBO | UNIT_NAME_LONG);
  // Without a usable selection, or with the unit already shown, the sizes stay as they are.
  if (unit <= 0 || unit == m_unit) return;
  // The target unit comes first, then the unit converted from, which is why m_unit changes only
  // after both conversions. 960 pixels at 96 dots per inch become 10 inches.
  m_sourceWidth = UnitConvert(unit, m_unit, UnitResolution(m_sourceX), m_sourceWidth);
  m_sourceHeight = UnitConvert(unit, m_unit, UnitResolution(m_sourceY), m_sourceHeight);
  m_unit = unit;
  // The new size is derived from the percentage, not converted, so 50 percent of those 10 inches
  // gives 5.
  m_newWidth = m_widthPercent * m_sourceWidth / 100;
  m_newHeight = m_heightPercent * m_sourceHeight / 100;
  const bool pixels = unit == UNIT_PIXEL;
  const struct {
    int id;
    double source, size;
    int32_t sourceDpi, newDpi;
  } axes[] = {{ID_WIDTH, m_sourceWidth, m_newWidth, m_sourceX, m_newX},
              {ID_HEIGHT, m_sourceHeight, m_newHeight, m_sourceY, m_newY}};
  for (const auto& a : axes) {
    // A length is turned into pixels at the new resolution, as PixelsOf does it; pixels keep the
    // source's scale.
    const double resolution = UnitResolution(pixels ? a.sourceDpi : a.newDpi);
    VfSetLimits(dialog, a.id, a.source * 0.05, a.source, a.size, IMPORT_SIZE_UNITS, unit,
                resolution, 1, unit);
    VfSetParam(dialog, a.id, VF_PARAM_RESOLUTION, resolution);
    VfSetValue(dialog, a.id, a.size, unit);
  }
  ShowSourceTexts(dialog);
}

// 5 inches at 72 dots per inch are 360 pixels, so lowering the resolution shrinks a size given as
// a length but not one given in pixels. The result is not rounded; the callers do that.
double CImportResampleDlg::PixelsOf(double size, int32_t dpi) const {
  return m_unit == UNIT_PIXEL ? size : UnitConvert(UNIT_PIXEL, m_unit, UnitResolution(dpi), size);
}

void CImportResampleDlg::ShowNewMemory(HWND dialog) {
  // Rounded as in OnOk, so the figure belongs to the size that OK will store.
  const int64_t w = std::llround(PixelsOf(m_newWidth, m_newX)),
                h = std::llround(PixelsOf(m_newHeight, m_newY));
  SetDlgItemTextA(dialog, ID_NEW_MEMORY,
                  MemoryText(ImageMemory(w, h, m_request->outBitsPerPixel)).c_str());
}

void CImportResampleDlg::OnOk() {
  // Right and bottom are the last column and row, hence the minus one: a new width of 1000 pixels
  // stores 999.
  m_request->area[2] = int32_t(std::lround(PixelsOf(m_newWidth, m_newX))) - 1;
  m_request->area[3] = int32_t(std::lround(PixelsOf(m_newHeight, m_newY))) - 1;
  // Stored even if the user changed nothing, so a request that came without resolutions leaves
  // with 96 dots per inch, 3779528.
  m_request->xResolution = DpiToResolution(m_newX);
  m_request->yResolution = DpiToResolution(m_newY);
}
