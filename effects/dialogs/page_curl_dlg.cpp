/*
 * Edits the effect object directly: a control's notification reaches OnCommand, which stores the
 * new value in curl and asks for a preview. The radio groups travel through DoDataExchange and the
 * sliders through ReadSliders, so a full read of both needs UpdateData(TRUE) as well as
 * ReadSliders. The corner buttons are painted from curl->corner at the time of the paint, so a new
 * corner is stored first and then both buttons are invalidated.
 */
#include "effects/dialogs/page_curl_dlg.h"

#include "color/cms_context.h"
#include "color/ui/color_combo.h"
#include "document/doc_types.h"
#include "document/object_node.h"
#include "effects/descriptor_effects.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "raster/image_rec.h"
#include "ui/shell/preferences.h"

namespace {

constexpr int CORNERS = 4;
constexpr int32_t PERCENT_MIN = 1, PERCENT_MAX = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CEffectDlg12142, CMaskedEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12142::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12142::CEffectDlg12142(CEffect12142* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12142, parent), curl(e) {
  autoPreview = 1;
}

// Gives -1 when there is no record or it holds no bitmap; callers pass that on to ClrToImageModel
// as it is.
int CEffectDlg12142::ImageType() const {
  const DocRecord* record = Record();
  const ImageHeader* image = record ? NodeGetBitmap(record, record->objects) : nullptr;
  return image ? image->type : -1;
}

// An id other than FXD_CURL_BACK selects secondColour, so pass one of the two drop-down ids. The
// reference is to the effect's own field.
ColorRec& CEffectDlg12142::Colour(int id) const {
  return id == FXD_CURL_BACK ? curl->firstColour : curl->secondColour;
}

void CEffectDlg12142::ShowColours() {
  for (int id : {FXD_CURL_BACK, FXD_CURL_GROUND}) {
    ClrToImageModel(&Colour(id), ImageType(), &Colour(id));
    ColorComboSetColor(m_hWnd, id, &Colour(id));
  }
}

void CEffectDlg12142::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  // The locals start from the fields because this code serves both directions: UpdateData(FALSE)
  // shows them, UpdateData(TRUE) overwrites them with the index of the chosen button.
  int direction = curl->direction, second = curl->second;
  DDX_Radio(dx, FXD_CURL_VERTICAL, direction);
  DDX_Radio(dx, FXD_CURL_OPAQUE, second);
  curl->direction = direction;
  curl->second = second;
}

BOOL CEffectDlg12142::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  for (int id : {FXD_CURL_BACK, FXD_CURL_GROUND}) {
    // Converted before attaching, so that the drop-down starts with the colour in the image's
    // model.
    ClrToImageModel(&Colour(id), ImageType(), &Colour(id));
    ColorComboAttach(CmsCurrentContext(), m_hWnd, id, &Colour(id));
  }
  UpdateData(FALSE);
  SliderSetRange(m_hWnd, FXD_CURL_WIDTH, PERCENT_MIN, PERCENT_MAX, 1, curl->widthPercent);
  SliderSetRange(m_hWnd, FXD_CURL_HEIGHT, PERCENT_MIN, PERCENT_MAX, 1, curl->heightPercent);
  return TRUE;
}

void CEffectDlg12142::OnDestroy() {
  ColorComboDetach(m_hWnd, FXD_CURL_BACK);
  ColorComboDetach(m_hWnd, FXD_CURL_GROUND);
  CMaskedEffectDlg::OnDestroy();
}

void CEffectDlg12142::ReadSliders() {
  curl->widthPercent = SliderGetValue(m_hWnd, FXD_CURL_WIDTH);
  curl->heightPercent = SliderGetValue(m_hWnd, FXD_CURL_HEIGHT);
}

void CEffectDlg12142::RepaintCorner(int corner) {
  // The bound keeps a stray index off other controls: corner 5 would be id 135, a colour
  // drop-down.
  if (corner < 0 || corner >= CORNERS) return;
  if (const HWND button = ::GetDlgItem(m_hWnd, FXD_CURL_CORNER + corner))
    ::InvalidateRect(button, nullptr, FALSE);
}

void CEffectDlg12142::OnCorner(int corner) {
  if (corner == curl->corner) return;
  const int old = curl->corner;
  curl->corner = corner;
  RepaintCorner(old);
  RepaintCorner(corner);
  RequestPreview();
}

void CEffectDlg12142::OnColour(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // A working copy: a notification that chooses no colour leaves the effect's field untouched.
  ColorRec chosen = Colour(id);
  if (!ColorComboOnCommand(CmsCurrentContext(), m_hWnd, wParam, lParam, &chosen)) return;
  ClrToImageModel(&chosen, ImageType(), &chosen);
  Colour(id) = chosen;
  ColorComboSetColor(m_hWnd, id, &chosen);
  RequestPreview();
}

void CEffectDlg12142::OnReset() {
  UpdatePreview();
  // The fields must hold what the controls show before ResetDefaults runs, since its result
  // decides whether anything is shown again.
  UpdateData(TRUE);
  ReadSliders();
  const int old = curl->corner;
  if (!curl->ResetDefaults()) return;
  UpdateData(FALSE);
  SliderSetValue(m_hWnd, FXD_CURL_WIDTH, curl->widthPercent);
  SliderSetValue(m_hWnd, FXD_CURL_HEIGHT, curl->heightPercent);
  RepaintCorner(old);
  RepaintCorner(curl->corner);
  ShowColours();
  RequestPreview();
}

BOOL CEffectDlg12142::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Sliders and drop-downs are matched before the BN_CLICKED test, so their other notification
  // codes are handled too.
  if (id == FXD_CURL_WIDTH || id == FXD_CURL_HEIGHT) {
    UpdateData(TRUE);
    ReadSliders();
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_CURL_BACK || id == FXD_CURL_GROUND) {
    OnColour(wParam, lParam);
    return TRUE;
  }
  if (code != BN_CLICKED) return CMaskedEffectDlg::OnCommand(wParam, lParam);
  if (id >= FXD_CURL_CORNER && id < FXD_CURL_CORNER + CORNERS) {
    OnCorner(id - FXD_CURL_CORNER);
    return TRUE;
  }
  if ((id >= FXD_CURL_VERTICAL && id <= FXD_CURL_VERTICAL + 1) ||
      (id >= FXD_CURL_OPAQUE && id <= FXD_CURL_OPAQUE + 1)) {
    // Kept from before the exchange: a click on the button already selected asks for no preview.
    const int32_t direction = curl->direction, second = curl->second;
    UpdateData(TRUE);
    if (direction != curl->direction || second != curl->second) RequestPreview();
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

LRESULT CEffectDlg12142::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && (item->CtlID == UINT(FXD_CURL_BACK) || item->CtlID == UINT(FXD_CURL_GROUND)))
    return ColorComboDrawItem(item);
  // A null item becomes -1 and goes to the base. Otherwise control 131 gives corner 1 and bitmap
  // 2785 + 131 = 2916.
  const int corner = item ? int(item->CtlID) - FXD_CURL_CORNER : -1;
  if (corner < 0 || corner >= CORNERS) return CEffectDlg::OnDrawItem(wParam, lParam);
  DrawOwnerButton(uiKit, item, FXD_CURL_BMP_BASE + item->CtlID, 0, 0, 0, 0,
                  corner == curl->corner);
  return TRUE;
}
