/*
 * Lets the user pick a picture file for an effect and tune how it is applied, with a common base
 * for the thumbnail, the name and the browse button and two dialogs that add sliders and radio
 * buttons. OnBrowse loads the file into the effect, calls the dialog's PictureChosen to bring
 * controls and fields together, and then asks for a preview. Slider tables tie control ids to
 * entries of the effect's value array, and the range helpers address them by table position. The
 * texture dialog exchanges its first four sliders in DoDataExchange, while the displace dialog
 * moves its sliders separately.
 */
#include "effects/dialogs/picture_dlgs.h"

#include <algorithm>
#include <cstdio>

#include "effects/engine/picture_effects.h"
#include "effects/image_file_effects.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "io/filter/filter_request.h"
#include "io/import/open_dialog.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "raster/image_rec.h"
#include "raster/screen/display_draw.h"
#include "ui/shell/image_view.h"

namespace {

// The formats the open dialog offers: readable raster and drawing files.
constexpr uint32_t PICTURE_FORMATS = 0xD000;

struct SliderRange {
  int id;
  int value;  // index into the effect's values
  int32_t low, high;
};

using Texture = CEffect12170;
using Displace = CEffect12139;

// The order counts: callers pass positions 0 to 3 for the four consecutive strength controls and 4
// for the seam, so a new entry in between would shift them.
constexpr SliderRange TEXTURE_SLIDERS[] = {
    {FXD_TEXTURE_STRENGTH, Texture::A, 0, 100},
    {FXD_TEXTURE_STRENGTH + 1, Texture::B, -100, 100},
    {FXD_TEXTURE_STRENGTH + 2, Texture::C, -100, 100},
    {FXD_TEXTURE_STRENGTH + 3, Texture::D, 0, 200},
    {FXD_TEXTURE_SEAM, Texture::E, 0, 100},
};
constexpr SliderRange DISPLACE_SLIDERS[] = {
    {FXD_DISPLACE_AMOUNT_X, Displace::A, 0, 100},
    {FXD_DISPLACE_AMOUNT_Y, Displace::B, 0, 100},
};

// Sets the current position along with the range, so no separate move is needed when a dialog
// opens.
template <int N>
void SetRanges(HWND dialog, const SliderRange (&sliders)[N], const int32_t* values) {
  for (const SliderRange& s : sliders)
    SliderSetRange(dialog, s.id, s.low, s.high, 1, values[s.value]);
}

// The sliders from `first` to `last` of the table read into, or moved to, the values.
template <int N>
void ReadRange(HWND dialog, const SliderRange (&sliders)[N], int first, int last,
               int32_t* values) {
  // Both ends are included and are table positions, not control ids; last must be below N.
  for (int i = first; i <= last; ++i)
    values[sliders[i].value] = SliderGetValue(dialog, sliders[i].id);
}
template <int N>
void MoveRange(HWND dialog, const SliderRange (&sliders)[N], int first, int last,
               const int32_t* values) {
  for (int i = first; i <= last; ++i)
    SliderSetValue(dialog, sliders[i].id, values[sliders[i].value]);
}

// The picture's place in the item's inner rect: centred, at its own size when it fits, else
// scaled down to fit with its proportions kept.
RECT PictureRect(const RECT& inner, int32_t width, int32_t height) {
  // For a 100 by 80 area at 0,0 and a 400 by 200 picture, the width limits: the height becomes 200
  // * 100 / 400 = 50, and centring gives {0, 15, 100, 65}.
  const int32_t aw = inner.right - inner.left, ah = inner.bottom - inner.top;
  int32_t w = width, h = height;
  if (w > aw || h > ah) {
    // Compares the proportions by cross multiplication, in 64 bits because the product of two
    // sizes can exceed 32.
    if (int64_t{w} * ah > int64_t{h} * aw) {
      // At least one pixel stays: a 1000 by 2 picture in a width of 100 would otherwise round to
      // height 0.
      h = std::max<int32_t>(1, int32_t(int64_t{h} * aw / w));
      w = aw;
    } else {
      w = std::max<int32_t>(1, int32_t(int64_t{w} * ah / h));
      h = ah;
    }
  }
  const int32_t x = inner.left + (aw - w) / 2, y = inner.top + (ah - h) / 2;
  return {x, y, x + w, y + h};
}

}  // namespace

BEGIN_MESSAGE_MAP(CPictureEffectDlg, CSourceEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CPictureEffectDlg::OnDrawItem)
END_MESSAGE_MAP()

CPictureEffectDlg::CPictureEffectDlg(CImageFileEffect* e, UINT templateId, int thumbnailId,
                                     int nameId, UINT titleId, UINT noPictureId, CWnd* parent)
    : CSourceEffectDlg(e, templateId, parent),
      picture(e),
      thumbnailId_(thumbnailId),
      nameId_(nameId),
      titleId_(titleId),
      noPictureId_(noPictureId) {
  autoPreview = 1;
}

void CPictureEffectDlg::InitPicture() {
  // The thumbnail only displays, so it is disabled and takes no mouse or keyboard input.
  if (const HWND thumbnail = ::GetDlgItem(m_hWnd, thumbnailId_))
    ::EnableWindow(thumbnail, FALSE);
  // An empty name means there is nothing to load. The outcome is judged afterwards by whether
  // picture->picture is set.
  if (picture->fileName[0]) picture->LoadImageFile(nullptr);
  ShowName();
  // No field announces a change while the dialog opens: the picture held at the start is shown
  // at work in the preview at once, as a picture chosen later is.
  if (picture->picture) RequestPreview();
}

void CPictureEffectDlg::ShowName() {
  // Erasing is requested because OnDrawItem does not fill the background, and a smaller picture
  // would leave parts of the old one visible.
  if (const HWND thumbnail = ::GetDlgItem(m_hWnd, thumbnailId_))
    ::InvalidateRect(thumbnail, nullptr, TRUE);
  ::SetDlgItemTextA(m_hWnd, nameId_,
                    picture->picture ? picture->fileName : ResLoadString(noPictureId_));
}

void CPictureEffectDlg::OnBrowse() {
  FilterRequest request = {};
  request.size = sizeof request;
  request.flags = FRQ_NO_DIALOG;
  request.parentWindow = m_hWnd;
  OpenDialogSetup setup = {};
  // The resource text goes in as an argument, so a percent sign in it is not taken as a format; a
  // long title is cut to the buffer.
  std::snprintf(setup.title, sizeof setup.title, "%s", ResLoadString(titleId_));
  // A start path that does not fit is left out, never cut.
  if (std::snprintf(setup.path, sizeof setup.path, "%s%s", picture->folder, picture->fileName) >=
      int(sizeof setup.path))
    setup.path[0] = 0;
  setup.optionFlags = OPEN_DLG_KEEP_SIZE;
  setup.formatMask = PICTURE_FORMATS;
  // When the open dialog returns zero, the effect keeps its picture and no preview is asked for.
  if (ImportRunOpenDialog(&request, m_hWnd, &setup)) {
    picture->LoadImageFile(&request);
    PictureChosen();
    RequestPreview();
  }
  // Runs on both paths, so the name in the request must not be used after this point.
  MemFree(request.fileName);
}

LRESULT CPictureEffectDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!item || item->CtlID != UINT(thumbnailId_)) return CEffectDlg::OnDrawItem(wParam, lParam);
  const HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  // With the null brush Rectangle draws outlines only and leaves the inside alone.
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  if (ImageHeader* shown = picture->picture) {
    const RECT inner = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    const RECT at = PictureRect(inner, shown->width, shown->height);
    const RECT dest = {at.left, at.top, at.right - 1, at.bottom - 1};
    ImgDisplayDraw(ShellDisplay(), dc, shown, &dest, nullptr);
    // The frame lies one pixel outside the picture. When the picture fills the inner rect, it
    // falls exactly on the border drawn above.
    Rectangle(dc, at.left - 1, at.top - 1, at.right + 1, at.bottom + 1);
  } else {
    // Without a picture the box is crossed by two diagonals.
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right - 1, r.bottom - 1);
    MoveToEx(dc, r.right - 1, r.top, nullptr);
    LineTo(dc, r.left, r.bottom - 1);
  }
  // The old objects go back first, because a pen still selected into a device context must not be
  // deleted; the stock brush needs no deletion.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  return TRUE;
}

CEffectDlg12170::CEffectDlg12170(CEffect12170* e, CWnd* parent)
    : CPictureEffectDlg(e, 12170, FXD_TEXTURE_THUMBNAIL, FXD_TEXTURE_NAME, 7895, 7896, parent),
      texture(e) {}

void CEffectDlg12170::EnableSeam() {
  if (const HWND seam = ::GetDlgItem(m_hWnd, FXD_TEXTURE_SEAM))
    ::EnableWindow(seam, texture->value[Texture::MODE] != FX_TEXTURE_STRETCH);
}

void CEffectDlg12170::DoDataExchange(CDataExchange* dx) {
  CPictureEffectDlg::DoDataExchange(dx);
  // The seam slider, position 4, is not exchanged here; OnCommand reads it and OnReset moves it.
  if (dx->m_bSaveAndValidate)
    ReadRange(m_hWnd, TEXTURE_SLIDERS, 0, 3, texture->value);
  else
    MoveRange(m_hWnd, TEXTURE_SLIDERS, 0, 3, texture->value);
  int mode = texture->value[Texture::MODE];
  DDX_Radio(dx, FXD_TEXTURE_MODES, mode);
  texture->value[Texture::MODE] = mode;
}

BOOL CEffectDlg12170::OnInitDialog() {
  // Ranges are set before the base's OnInitDialog, so that an exchange run there would find
  // sliders that already accept their values.
  SetRanges(m_hWnd, TEXTURE_SLIDERS, texture->value);
  EnableSeam();
  InitPicture();
  return CPictureEffectDlg::OnInitDialog();
}

void CEffectDlg12170::PictureChosen() {
  // Stores the sliders and the mode before OnBrowse asks for the preview.
  UpdateData(TRUE);
  ShowName();
}

void CEffectDlg12170::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  if (!texture->ResetDefaults()) return;
  UpdateData(FALSE);
  // UpdateData(FALSE) has moved positions 0 to 3, which leaves the seam to be moved here;
  // EnableSeam then follows the mode the reset put back.
  MoveRange(m_hWnd, TEXTURE_SLIDERS, 4, 4, texture->value);
  EnableSeam();
  ShowName();
  RequestPreview();
}

BOOL CEffectDlg12170::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Moving one strength slider rereads all four, which is harmless as the others still show their
  // stored values.
  if (id >= FXD_TEXTURE_STRENGTH && id <= FXD_TEXTURE_STRENGTH + 3) {
    ReadRange(m_hWnd, TEXTURE_SLIDERS, 0, 3, texture->value);
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_TEXTURE_SEAM) {
    ReadRange(m_hWnd, TEXTURE_SLIDERS, 4, 4, texture->value);
    RequestPreview();
    return TRUE;
  }
  if (code != BN_CLICKED) return CPictureEffectDlg::OnCommand(wParam, lParam);
  if (id >= FXD_TEXTURE_MODES && id <= FXD_TEXTURE_MODES + 2) {
    // The mode comes from the button's id, 0 to 2, without an exchange. It is stored before
    // EnableSeam, which reads it.
    const int32_t mode = id - FXD_TEXTURE_MODES;
    const bool changed = mode != texture->value[Texture::MODE];
    texture->value[Texture::MODE] = mode;
    ::CheckRadioButton(m_hWnd, FXD_TEXTURE_MODES, FXD_TEXTURE_MODES + 2, id);
    EnableSeam();
    if (changed) RequestPreview();
    return TRUE;
  }
  if (id == FXD_PICTURE_BROWSE) {
    OnBrowse();
    return TRUE;
  }
  return CPictureEffectDlg::OnCommand(wParam, lParam);
}

CEffectDlg12139::CEffectDlg12139(CEffect12139* e, CWnd* parent)
    : CPictureEffectDlg(e, 12139, FXD_DISPLACE_THUMBNAIL, FXD_DISPLACE_NAME, 7870, 7871,
                        parent),
      displace(e) {}

void CEffectDlg12139::ReadSliders() { ReadRange(m_hWnd, DISPLACE_SLIDERS, 0, 1, displace->value); }

void CEffectDlg12139::DoDataExchange(CDataExchange* dx) {
  CPictureEffectDlg::DoDataExchange(dx);
  // Only the radio index passes through here, so each caller that also needs the sliders must use
  // ReadSliders or MoveRange.
  int stretch = displace->value[Displace::P];
  DDX_Radio(dx, FXD_DISPLACE_MODES, stretch);
  displace->value[Displace::P] = stretch;
}

BOOL CEffectDlg12139::OnInitDialog() {
  UpdateData(FALSE);
  SetRanges(m_hWnd, DISPLACE_SLIDERS, displace->value);
  InitPicture();
  return CPictureEffectDlg::OnInitDialog();
}

void CEffectDlg12139::PictureChosen() {
  ShowName();
  UpdateData(TRUE);
}

void CEffectDlg12139::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  // UpdateData does not cover the two sliders in this dialog, so they are read separately before
  // the reset.
  ReadSliders();
  if (!displace->ResetDefaults()) return;
  UpdateData(FALSE);
  MoveRange(m_hWnd, DISPLACE_SLIDERS, 0, 1, displace->value);
  ShowName();
  RequestPreview();
}

BOOL CEffectDlg12139::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == FXD_DISPLACE_AMOUNT_X || id == FXD_DISPLACE_AMOUNT_Y) {
    ReadSliders();
    UpdateData(TRUE);
    RequestPreview();
    return TRUE;
  }
  if (code != BN_CLICKED) return CPictureEffectDlg::OnCommand(wParam, lParam);
  if (id == FXD_DISPLACE_MODES || id == FXD_DISPLACE_MODES + 1) {
    // Remembered before the exchange overwrites it, so that selecting the same button again costs
    // no preview.
    const int32_t stretch = displace->value[Displace::P];
    UpdateData(TRUE);
    if (stretch != displace->value[Displace::P]) RequestPreview();
    return TRUE;
  }
  if (id == FXD_PICTURE_BROWSE) {
    OnBrowse();
    return TRUE;
  }
  return CPictureEffectDlg::OnCommand(wParam, lParam);
}

// Pairs a template with its dialog and effect class. For another template the result is false and
// answer is left untouched, so the caller must test the result before using it.
bool PictureDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12170: return EffectDialogModalAs<CEffectDlg12170, CEffect12170>(command, answer);
    case 12139: return EffectDialogModalAs<CEffectDlg12139, CEffect12139>(command, answer);
    default: return false;
  }
}
