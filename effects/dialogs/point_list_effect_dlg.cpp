/*
 * Runs the preview of an effect whose result grows from a list of steps, and paints the buttons
 * that offer those steps. A new step is applied to workImage alone and its outcome replaces that
 * image; an undo, or the build after a failed step, replays the list through the base class
 * instead. The thumbnails start from the same workImage, or from the source while there is none,
 * so RefreshChoices follows a build or a step.
 */
#include "effects/dialogs/point_list_effect_dlg.h"

#include <cstring>

#include "document/image_like.h"
#include "effects/effect_progress.h"
#include "effects/effect_target.h"
#include "effects/step_list_effect.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "ui/shell/image_view.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/thumbnails.h"

CPointListEffectDlg::CPointListEffectDlg(CStepListEffectCommand* effect, UINT templateId,
                                         CWnd* parent)
    : CSourceEffectDlg(effect, templateId, parent), steps(effect) {}

CPointListEffectDlg::~CPointListEffectDlg() {
  ImgFree(thumbSource);
  ImgFree(thumbResult);
}

void CPointListEffectDlg::BuildPreview() {
  ::KillTimer(m_hWnd, FXD_TIMER);
  ImageViewStopTimer(m_hWnd, sourceViewId);
  CSourceEffectDlg::BuildPreview();
  // This comes last because the thumbnails read the workImage that the build leaves behind.
  RefreshChoices();
}

void CPointListEffectDlg::ApplyStep(int32_t value) {
  if (!workImage) {
    BuildPreview();
    RefreshChoices();
    return;
  }
  ImageHeader* made = CreateImageLike(workImage, workImage->width, workImage->height);
  // A null context stands for either allocation failing; result then keeps its EFFECT_NO_MEMORY
  // start value and the failure branch below reports it.
  DrawContext* ctx = made ? CtxCreate() : nullptr;
  int result = EFFECT_NO_MEMORY;
  const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  if (ctx) {
    EffectProgressBegin(ctx, Record(), 100);
    RectL from, to;
    RectOfImage(&from, workImage);
    RectOfImage(&to, made);
    result = steps->ApplyStep(ctx, made, to, workImage, from, value, steps->stepValueA,
                              steps->stepValueB, steps->stepValueC);
    StatusProgressStep(100);
    StatusProgressEnd();
    EffectProgressEnd(ctx);
    CtxFree(ctx);
  }
  if (result != EFFECT_DONE) {
    // The result lacks the step the list now holds: the next build (or OK) replays the list.
    if (result == EFFECT_NO_MEMORY) ReportNoMemory();
    ImgFree(made);
    DropWorkImage();
    resultCurrent = 0;
    pending = 1;
  } else {
    // The effect may hold the same image as its result. This is compared before the old image is
    // freed, and the pointer is then moved to the new one, or the effect would keep a freed image.
    const bool handed = effect->resultImage == workImage;
    ImgFree(workImage);
    workImage = made;
    if (handed) effect->resultImage = workImage;
    RectL visible, device, area = effect->workRect;
    ImageViewGetVisibleRect(m_hWnd, sourceViewId, &visible);
    ImageViewGetVisibleDeviceRect(m_hWnd, sourceViewId, &device);
    ComposeResult(allowReduced && !IsVisibleAreaEnough(area, visible, device));
    ShowBuild();
  }
  SetCursor(previous);
  RefreshChoices();
}

void CPointListEffectDlg::UndoStep() {
  if (!steps->stepHead) return;
  steps->UndoStep();
  pending = 1;
  BuildPreview();
}

void PointListLabelText(const char* text, char* out) {
  size_t n = 0;
  while (n < 63 && text[n]) ++n;
  std::memcpy(out, text, n);
  out[n] = '\0';
  // "Sharpen ~More" becomes "Sharpen &More", while "A~~B" stays as it is. After such a pair, a
  // later single '~' is not converted either.
  if (char* mark = std::strchr(out, '~'); mark && mark[1] != '~') *mark = '&';
}

void CPointListEffectDlg::DrawChoiceLabel(const DRAWITEMSTRUCT* item) {
  char text[64] = {}, label[64];
  ::GetWindowTextA(item->hwndItem, text, sizeof text);
  PointListLabelText(text, label);
  RECT box = item->rcItem;
  const int mode = SetBkMode(item->hDC, TRANSPARENT);
  DrawTextA(item->hDC, label, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetBkMode(item->hDC, mode);
}

void CPointListEffectDlg::DrawChoiceThumbnail(const DRAWITEMSTRUCT* item, int32_t value,
                                              int32_t a, int32_t b, int32_t c) {
  const RECT& button = item->rcItem;
  const int32_t tw = button.right - button.left - 4, th = button.bottom - button.top - 4;
  if (tw < 1 || th < 1 || !sourceImage) return;
  // Buttons of equal size reuse one pair of images. A button of another size rebuilds both, which
  // keeps thumbResult the size of thumbSource.
  if (!thumbSource || thumbSource->width != tw || thumbSource->height != th) {
    ImgFree(thumbSource);
    ImgFree(thumbResult);
    thumbSource = CreateImageLike(sourceImage, tw, th);
    thumbResult = CreateImageLike(sourceImage, tw, th);
    if (!thumbSource || !thumbResult) {
      ImgFree(thumbSource);
      ImgFree(thumbResult);
      // Cleared so that neither the destructor nor the next paint frees them again.
      thumbSource = thumbResult = nullptr;
      ReportNoMemory();
      return;
    }
  }
  ImageHeader* from = workImage ? workImage : sourceImage;
  RectL area = viewRect;
  if (!workImage) ImageViewGetVisibleRect(m_hWnd, sourceViewId, &area);
  // The largest centred part of the area with the thumbnail's proportions.
  const int64_t w = RectWidth(area), h = RectHeight(area);
  int64_t pw = w, ph = h;
  // Cross-multiplied in 64 bits to compare the proportions without rounding. For an area of 400 by
  // 300 and a thumbnail of 60 by 48, 19200 exceeds 18000, so the width is cut to 300 * 60 / 48 =
  // 375 and the full height kept; the part then starts 12 pixels in.
  if (w * th > h * tw) pw = h * tw / th;
  else ph = w * th / tw;
  if (pw < 1) pw = 1;
  if (ph < 1) ph = 1;
  const int32_t px = area.x0 + int32_t((w - pw) / 2), py = area.bottom + int32_t((h - ph) / 2);
  if (!ImgComposite(nullptr, thumbSource, 0, 0, tw, th, nullptr, from, px, py, int32_t(pw),
                    int32_t(ph), nullptr, 0))
    return;
  const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  RectL whole;
  RectOfImage(&whole, thumbSource);
  const int result = steps->ApplyStep(nullptr, thumbResult, whole, thumbSource, whole, value, a,
                                      b, c);
  SetCursor(previous);
  if (result != EFFECT_DONE) return;
  const RECT box = {button.left, button.top, button.right - 1, button.bottom - 1};
  DrawImageThumbnail(item->hDC, &box, thumbResult, nullptr, 15,
                     (item->itemState & ODS_SELECTED) ? 2 : 3, 0);
}

void DrawThumbnailFocusFrame(HWND dialog, const DRAWITEMSTRUCT* item) {
  RECT frame;
  ::GetWindowRect(item->hwndItem, &frame);
  ::MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(&frame), 2);
  frame.left -= 1;
  frame.top -= 1;
  frame.right += 1;
  frame.bottom += 1;
  // The dialog's DC is used because the frame lies outside the button's window. The face colour
  // paints over a red frame left from an earlier focus.
  const HDC dc = ::GetDC(dialog);
  if (!dc) return;
  if (item->itemState & ODS_FOCUS) {
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FrameRect(dc, &frame, red);
    // The created brush must be deleted; the one from GetSysColorBrush belongs to the system and
    // must not be.
    DeleteObject(red);
  } else {
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
  }
  ::ReleaseDC(dialog, dc);
}
