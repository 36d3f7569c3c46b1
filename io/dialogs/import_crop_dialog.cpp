/*
 * Runs a modal dialog in which the user picks a rectangle of an image, seen as a small preview.
 * ReadPreview begins the request twice, first for size and resolution, then to import a picture
 * fitted to the control. From then on m_crop, in whole-image pixels with inclusive edges, is the
 * master copy: OnCommand changes it from a field or the view, and Refresh clamps it and rewrites
 * the fields and the memory size. Only OK copies it into the request's area. Construct the object,
 * then call DoModal once, since that releases the window classes the constructor registered.
 */
#include "io/dialogs/import_crop_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/app_handles.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "io/dialogs/flt_open_dialog.h"
#include "io/dialogs/import_dialog_help.h"
#include "io/dialogs/import_resample_dialog.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_request.h"
#include "io/import/import_run.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "ui/controls/crop_view.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int DLG_CROP = 24842;
constexpr int ID_WIDTH = 101, ID_WIDTH_SPIN = 100, ID_HEIGHT = 102, ID_HEIGHT_SPIN = 103,
              ID_LEFT = 107, ID_TOP = 106, ID_VIEW = 108, ID_UNIT = 110, ID_UNIT_LABEL = 109,
              ID_RESET = 111, ID_FILE_NAME = 113, ID_MEMORY = 114;
constexpr uint32_t FIELD_STYLE = VF_NO_UNIT_MENU | VF_RES_PARAM;
constexpr uint32_t FRQ_DIALOG_READ = 0x800000;  // the dialog's own reads
constexpr int32_t MIN_RESOLUTION = 10;
constexpr size_t NAME_WIDTH = 30;
constexpr int32_t MIN_CROP = 20;

bool IsValueNotice(int code) {
  return code == VFN_COMMITTED || code == VFN_STEPPED || code == VFN_STEP_END;
}

// Reads the field in pixels whatever unit it shows. A length seldom converts to a whole number, so
// the result is rounded: 99.6 gives 100.
int32_t FieldPixels(HWND dialog, int id) {
  return int32_t(std::lround(VfGetValue(dialog, id, UNIT_PIXEL)));
}

// With a format already set the request's page is kept; without one the page goes back to 0 before
// the format is looked for.
int32_t Begin(FilterRequest* r) {
  if (r->formatId) return FltBeginWithFormat(r);
  r->page = 0;
  return FltBegin(r);
}

// The blocks a begun request was given, freed so that the next begin does not lose them.
void EndRequest(FilterRequest* r) {
  FltEnd(r);
  FreeRequestBlocks(r);
}

// A preview of 4 bits, or of 1 bit with a palette, as 8 bits over the same palette; null when
// it needs no conversion or cannot be converted.
ImageHeader* ForDisplay(ImageHeader* image) {
  // Other depths, and 1-bit images that are not of the paletted type, go to the view as they are.
  const bool convert = image->bitsPerPixel == 4 || (image->bitsPerPixel == 1 && image->type == IMG_PALETTED);
  if (!convert || image->palette == nullptr) return nullptr;
  ImageHeader* wide = ImgCreatePaletted(image->palette, image->width, image->height, 8, 1,
                                        image->resolutionX, image->resolutionY, 2, nullptr, nullptr);
  DrawContext* ctx = wide ? CtxCreate() : nullptr;
  bool ok = ctx != nullptr;
  if (ok) {
    CtxSetDitherMode(ctx, 1);
    ok = ImgConvert(ctx, wide, 0, 0, image, 0, 0, image->width, image->height) != 0;
  }
  // Reached on failure as well, with a null context when the image or the context could not be
  // made.
  CtxFree(ctx);
  if (!ok) {
    ImgFree(wide);
    return nullptr;
  }
  return wide;
}

}  // namespace

int64_t CropMemory(int64_t width, int64_t height, int32_t bitsPerPixel) {
  if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return 0;
  // Each row is rounded up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, (240 + 31) /
  // 32 = 8 words, so 32 bytes a row. The 64-bit operands keep large images from overflowing.
  return (width * bitsPerPixel + 31) / 32 * 4 * height;
}

CImportCropDlg::CImportCropDlg(FilterRequest* request, HWND parent)
    : m_request(request), m_parent(parent),
      m_fileName(PathCompact(request->fileName ? request->fileName : "", NAME_WIDTH)) {
  CropViewRegister();
  VfRegisterClass();
}

CImportCropDlg::~CImportCropDlg() {
  FreePreview();
  // The display context outlives the dialog window, unlike the preview, which WM_DESTROY has
  // already freed and set to null.
  if (m_display) ImgDisplayFree(m_display);
}

void CImportCropDlg::FreePreview() {
  ImgFree(m_preview);
  m_preview = nullptr;
}

INT_PTR CImportCropDlg::DoModal() {
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_CROP),
                                         m_parent, Proc, LPARAM(this));
  CropViewUnregister();
  VfUnregisterClass();
  return result;
}

INT_PTR CALLBACK CImportCropDlg::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    // A failed start is turned into a posted Cancel, which takes the normal closing path once
    // initialisation has returned.
    if (!reinterpret_cast<CImportCropDlg*>(lParam)->OnInitDialog(dialog))
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  auto* self = reinterpret_cast<CImportCropDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (self == nullptr) return FALSE;
  INT_PTR result = 0;
  // The help code sees each message first, and one that it handles goes no further.
  if (ImportHelpMessage(dialog, message, wParam, lParam, DLG_CROP, &result)) return result;
  if (message == WM_DESTROY) {
    self->FreePreview();
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    const RECT& c = self->m_crop;
    // The order is left, top, right, bottom, with rows counted from the top and the last column
    // and row included.
    const int32_t area[4] = {c.left, c.top, c.right, c.bottom};
    std::memcpy(self->m_request->area, area, sizeof area);
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else {
    self->OnCommand(dialog, id, HIWORD(wParam));
  }
  return TRUE;
}

bool CImportCropDlg::ReadPreview(HWND dialog) {
  FilterRequest* r = m_request;
  r->flags |= FRQ_DIALOG_READ;
  if (!Begin(r)) {
    EndRequest(r);
    return false;
  }
  m_imageWidth = r->width;
  m_imageHeight = r->height;
  m_xResolution = r->xResolution;
  m_yResolution = r->yResolution;
  // Kept because the preview is read with page 0; the request gets this page back afterwards.
  const int32_t page = r->page;
  EndRequest(r);
  // The image fitted into the control; a picture without width or height is not read.
  RECT client;
  GetClientRect(GetDlgItem(dialog, ID_VIEW), &client);
  m_previewArea = FitPreview(client, m_imageWidth, m_imageHeight);
  const int32_t w = m_previewArea.right - m_previewArea.left,
                h = m_previewArea.bottom - m_previewArea.top;
  if (w <= 0 || h <= 0) return false;
  // In the same left, top, right, bottom order, but with rows counted from the bottom: a 200 by
  // 150 preview gives {0, 149, 199, 0}.
  const int32_t rows[4] = {0, h - 1, w - 1, 0};  // the preview's size, in engine rows
  std::memcpy(r->area, rows, sizeof rows);
  r->page = 0;
  r->flags |= FRQ_PREVIEW | FRQ_NO_DIALOG;
  bool ok = Begin(r) != 0;
  // Import options that are not completed count as the user's cancel, which the request's error
  // code then reports.
  if (ok && !FltImportOptions(r)) {
    r->errorCode = FLT_ERR_CANCEL;
    ok = false;
  }
  ok = ok && FltImport(r);
  m_bitsPerPixel = r->bitsPerPixel;
  r->page = page;
  if (ok) {
    // The image is taken out of the request before EndRequest, so that the dialog owns it and
    // frees it in FreePreview.
    m_preview = r->resultImage;
    r->resultImage = nullptr;
  }
  EndRequest(r);
  // The preview flags go, but FRQ_NO_DIALOG stays set for the request's next use. The area is
  // zeroed because it still holds the preview's size, which must not be taken for a crop after
  // Cancel.
  r->flags = (r->flags & ~(FRQ_PREVIEW | FRQ_DIALOG_READ)) | FRQ_NO_DIALOG;
  std::memset(r->area, 0, sizeof r->area);
  return m_preview != nullptr;
}

bool CImportCropDlg::OnInitDialog(HWND dialog) {
  ImportHelpInit(dialog);
  if (!ReadPreview(dialog)) return false;
  // The fields convert between pixels and lengths by the resolution, so a missing or tiny one is
  // replaced before SetFields hands it on.
  if (m_xResolution < MIN_RESOLUTION) m_xResolution = int32_t(UNIT_DEFAULT_RESOLUTION);
  if (m_yResolution < MIN_RESOLUTION) m_yResolution = int32_t(UNIT_DEFAULT_RESOLUTION);
  SetFields(dialog);
  if (m_display == nullptr) m_display = ImgDisplayCreate();
  ImageHeader* shown = ForDisplay(m_preview);
  CropViewSetImage(dialog, ID_VIEW, shown ? shown : m_preview, m_imageWidth, m_imageHeight,
                   INT32_MAX, FALSE, m_display);
  // Frees only the 8-bit copy, if one was made; m_preview stays until the window is destroyed.
  ImgFree(shown);
  // Edges are inclusive, so a 640 by 480 image starts as {0, 0, 639, 479}.
  m_crop = {0, 0, m_imageWidth - 1, m_imageHeight - 1};
  Refresh(dialog, 0);
  return true;
}

void CImportCropDlg::SetFields(HWND dialog) {
  for (int id : {ID_HEIGHT, ID_WIDTH, ID_TOP, ID_LEFT})
    VfAttach(dialog, id, FIELD_STYLE, 0, 0, 0, nullptr);
  SetDlgItemTextA(dialog, ID_FILE_NAME, m_fileName.c_str());
  const int* units = IMPORT_SIZE_UNITS;
  UnitFillList(dialog, ID_UNIT, units, UNIT_LIST_COMBO | UNIT_NAME_LONG);
  UnitSelect(dialog, ID_UNIT, UNIT_LIST_COMBO | UNIT_NAME_LONG, UNIT_PIXEL);
  const struct {
    int id;
    double min, max, value, resolution;
  } fields[] = {{ID_WIDTH, MIN_CROP, double(m_imageWidth), double(m_imageWidth), double(m_xResolution)},
                {ID_LEFT, 0, double(m_imageWidth), 0, double(m_xResolution)},
                {ID_HEIGHT, MIN_CROP, double(m_imageHeight), double(m_imageHeight), double(m_yResolution)},
                {ID_TOP, 0, double(m_imageHeight), 0, double(m_yResolution)}};
  for (const auto& f : fields) {
    // Limits and start values are in pixels. Width and left take the horizontal resolution, height
    // and top the vertical one.
    VfSetLimits(dialog, f.id, f.min, f.max, f.value, units, UNIT_PIXEL, f.resolution, 1, UNIT_PIXEL);
    VfSetRounding(dialog, f.id, 3);
  }
}

void CImportCropDlg::Refresh(HWND dialog, int changedId) {
  RECT& c = m_crop;
  c.left = std::max<LONG>(c.left, 0);
  c.top = std::max<LONG>(c.top, 0);
  c.right = std::min<LONG>(c.right, m_imageWidth - 1);
  c.bottom = std::min<LONG>(c.bottom, m_imageHeight - 1);
  // Clamping can leave nothing: a left of 640 in an image 640 wide passes the right edge 639, so
  // the whole image is chosen again and the left field goes back to 0.
  if (c.left > c.right || c.top > c.bottom) c = {0, 0, m_imageWidth - 1, m_imageHeight - 1};
  const struct {
    int id;
    LONG value;
  } shown[] = {{ID_WIDTH, c.right - c.left + 1},
               {ID_HEIGHT, c.bottom - c.top + 1},
               {ID_LEFT, c.left},
               {ID_TOP, c.top}};
  // The field being typed in is rewritten only when clamping changed its value, so a correct entry
  // is not disturbed. A changedId of 0 matches no field and rewrites all four.
  for (const auto& s : shown)
    if (s.id != changedId || FieldPixels(dialog, s.id) != s.value)
      VfSetValue(dialog, s.id, double(s.value), UNIT_PIXEL);
  const std::string memory =
      FormatThousands(uint64_t(CropMemory(c.right - c.left + 1, c.bottom - c.top + 1, m_bitsPerPixel)));
  SetDlgItemTextA(dialog, ID_MEMORY, memory.c_str());
}

void CImportCropDlg::OnCommand(HWND dialog, int id, int code) {
  RECT& c = m_crop;
  if (id == ID_VIEW) {
    // The control's rectangle is taken when the user changed it; one narrower than the
    // control can show stays as typed.
    if (m_givingControl) return;
    // The view gives the new rectangle, and Refresh brings the fields into line without sending
    // anything back to the view.
    CropViewGetRect(dialog, ID_VIEW, &c);
    Refresh(dialog, 0);
    return;
  }
  if ((id == ID_UNIT || id == ID_UNIT_LABEL) && code == CBN_SELCHANGE) {
    // Only the fields' unit changes; m_crop stays in pixels, so switching units cannot move the
    // rectangle.
    for (auto [field, resolution] : {std::pair{ID_HEIGHT, m_yResolution}, {ID_WIDTH, m_xResolution},
                                     {ID_LEFT, m_xResolution}, {ID_TOP, m_yResolution}})
      VfSetUnitResFromList(dialog, field, ID_UNIT, resolution);
    return;
  }
  const bool value = IsValueNotice(code);
  // Set around the calls that move the view's rectangle, since its notices would otherwise
  // overwrite m_crop halfway through a change.
  m_givingControl = true;
  if (value && (id == ID_WIDTH || id == ID_WIDTH_SPIN)) {
    // The left edge stays and the right one moves: left 600 and width 100 in an image 640 wide
    // give 699, which Refresh cuts to 639, so field and view both get 40.
    c.right = c.left + FieldPixels(dialog, ID_WIDTH) - 1;
    Refresh(dialog, ID_WIDTH);
    CropViewSetSelWidth(dialog, ID_VIEW, c.right - c.left + 1);
  } else if (value && (id == ID_HEIGHT || id == ID_HEIGHT_SPIN)) {
    c.bottom = c.top + FieldPixels(dialog, ID_HEIGHT) - 1;
    Refresh(dialog, ID_HEIGHT);
    CropViewSetSelHeight(dialog, ID_VIEW, c.bottom - c.top + 1);
  } else if (value && id == ID_TOP) {
    // The bottom edge stays, so a new top changes the height too, and the view is given both.
    c.top = FieldPixels(dialog, ID_TOP);
    Refresh(dialog, ID_TOP);
    CropViewSetSelHeight(dialog, ID_VIEW, c.bottom - c.top + 1);
    CropViewSetSelTop(dialog, ID_VIEW, c.top);
  } else if (value && id == ID_LEFT) {
    // The right edge stays: with 0 to 639 chosen, a left of 100 makes the width 540. The view gets
    // the width first, because 640 columns starting at 100 would reach past the image.
    c.left = FieldPixels(dialog, ID_LEFT);
    Refresh(dialog, ID_LEFT);
    CropViewSetSelWidth(dialog, ID_VIEW, c.right - c.left + 1);
    CropViewSetSelLeft(dialog, ID_VIEW, c.left);
  } else if (id == ID_RESET) {
    // The position goes to 0 before the size grows, so the full width and height fit from the
    // start.
    CropViewSetSelLeft(dialog, ID_VIEW, 0);
    CropViewSetSelTop(dialog, ID_VIEW, 0);
    CropViewSetSelWidth(dialog, ID_VIEW, m_imageWidth);
    CropViewSetSelHeight(dialog, ID_VIEW, m_imageHeight);
    c = {0, 0, m_imageWidth - 1, m_imageHeight - 1};
    Refresh(dialog, 0);
  }
  m_givingControl = false;
}
