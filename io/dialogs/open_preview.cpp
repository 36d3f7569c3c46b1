/*
 * Shows the frames of a file in a dialog where the user steps through them, plays them and picks a
 * range. CFilePreviewCtrl subclasses a control and reads frames through an import request it owns;
 * changing the frame just marks it, and the next paint reads it. COpenPreviewDlg holds the current
 * frame and the range, and GoTo and Update pass them on to the slider, text, buttons and preview.
 * SetFile has to come before Attach, which reads the first frame. During play the preview's own
 * timer advances the frame, and the dialog learns the position from StopPlay.
 */
#include "io/dialogs/open_preview.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_request.h"
#include "io/import/import_run.h"
#include "io/import/import_steps.h"
#include "io/import/options_step.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr int DLG_OPEN_PREVIEW = 12120;
constexpr int ID_FRAME_SLIDER = 1000, ID_FIRST = 1001, ID_LAST = 1002, ID_PREVIOUS = 1003,
              ID_NEXT = 1004, ID_START = 1006, ID_END = 1008, ID_FRAME_TEXT = 1009,
              ID_RESET = 1010, ID_RANGE = 1011, ID_PREVIEW = 1012, ID_PLAY = 1013,
              ID_RANGE_ONLY = 1014, ID_STOP = 1015, ID_HELP_BUTTON = 9;
constexpr UINT STR_FRAME_OF = 295;
constexpr UINT BMP_BUTTONS = 2850;
constexpr int GLYPH_SIDE = 21;
constexpr UINT_PTR PLAY_TIMER = 117;
constexpr UINT NO_DELAY_MS = 100;  // a file without a delay plays at ten frames a second
constexpr uint32_t FIELD_STYLE = 0xa00;
constexpr uint32_t PREVIEW_FLAGS = FRQ_OPTIONS | 0x200000 | 0x800000;
constexpr size_t FRAME_TEXT_CHARS = 50;

// The glyph of each owner-drawn button along the strip of bitmap 2850.
struct Glyph {
  int id;
  int x;
};
// Offsets are multiples of GLYPH_SIDE in the strip's order, which is not the order of the ids: the
// third glyph starts at 2 x 21 = 42.
constexpr Glyph GLYPHS[] = {{ID_PREVIOUS, 0},  {ID_PLAY, 21}, {ID_FIRST, 42},
                            {ID_NEXT, 63},     {ID_LAST, 84}, {ID_STOP, 105}};

// What a play disables, the stop button aside.
constexpr int PLAY_DISABLES[] = {ID_PREVIOUS, ID_FIRST, ID_PLAY,  ID_NEXT, ID_LAST,
                                 ID_RANGE_ONLY, ID_FRAME_SLIDER, ID_RANGE, ID_END, ID_START,
                                 IDOK,          IDCANCEL,        ID_HELP_BUTTON, ID_RESET};

// Null until OpenPreviewSetRangeControl is called. The pointer is kept, not the table, so the
// table must outlive the dialogs. A dialog with a range control calls through it without a further
// test, so it must not be set back to null while one is open.
const RangeControlCalls* g_rangeCalls = nullptr;

// Progress callback for the preview's reads: it shows nothing and gives the same answer each time.
int32_t NeverCancel(int32_t, void*) { return 1; }

}  // namespace

void OpenPreviewSetRangeControl(const RangeControlCalls* calls) { g_rangeCalls = calls; }

// Shrinks the place around its centre to the image's proportions. For a 200 x 200 place, a 400 x
// 200 image needs a height of 100, so top and bottom move in by 50. A 200 x 400 image would need a
// height of 400, so the width is fitted instead and left and right move in by 50.
RECT FitPlaceToImage(RECT place, int32_t width, int32_t height) {
  // An image without pixels has no shape to fit.
  if (width <= 0 || height <= 0) return place;
  const int w = place.right - place.left, h = place.bottom - place.top;
  const int fittedHeight = int(std::lround(double(height) / width * w));
  if (h >= fittedHeight) {
    // Halving drops an odd pixel, so the place may stay one pixel larger than the fitted size.
    const int d = (h - fittedHeight) / 2;
    place.top += d;
    place.bottom -= d;
  } else {
    const int fittedWidth = int(std::lround(double(width) / height * h));
    const int d = (w - fittedWidth) / 2;
    place.left += d;
    place.right -= d;
  }
  return place;
}

CFilePreviewCtrl::CFilePreviewCtrl() {
  m_request = static_cast<FilterRequest*>(MemCalloc(1, sizeof(FilterRequest)));
  // The object lives on with a null request; the methods that use it test for that and then show
  // no image.
  if (m_request == nullptr) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
}

CFilePreviewCtrl::~CFilePreviewCtrl() {
  End();
  MemFree(m_request);
}

// The request is wiped whole, including its state and result image, so this belongs before the
// first read, as in the dialog's constructor. The file name is kept as a pointer, and the caller's
// string must last as long as frames are read.
void CFilePreviewCtrl::SetFile(const char* fileName, int32_t frame) {
  m_current = frame;
  m_dirty = 1;
  if (m_request == nullptr) return;
  *m_request = FilterRequest{};
  m_request->size = sizeof(FilterRequest);
  m_request->flags = PREVIEW_FLAGS;
  m_request->page = frame;
  m_request->fileName = const_cast<char*>(fileName);
  m_request->progress = NeverCancel;
}

int32_t CFilePreviewCtrl::FrameDelay() const { return m_request ? m_request->frameDelay : 0; }

int CFilePreviewCtrl::Attach(int id, HWND parent) {
  HWND control = GetDlgItem(parent, id);
  if (control == 0) return 0;
  m_window = control;
  // The object must be in place before the procedure is swapped, because Proc looks it up for each
  // message.
  SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_oldProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  FitToImage();
  return 1;
}

// Reads the current frame and resizes the control to its proportions around the same centre. If
// the frame can't be begun or read, the control keeps its size.
void CFilePreviewCtrl::FitToImage() {
  if (m_request == nullptr || m_window == 0 || m_request->fileName == nullptr) return;
  // The file is begun on the current frame; later frames are begun on the same request.
  m_dirty = 1;
  if (!ImportBeginPage(m_request, m_current)) return;
  ImgFree(m_request->resultImage);
  m_request->resultImage = nullptr;
  const bool read = FltImport(m_request) != 0;
  // The image just read serves the first paint, so Paint need not read it again. A failed read
  // clears the mark as well and is not repeated at each paint.
  m_dirty = 0;
  const ImageHeader* image = m_request->resultImage;
  if (!read || image == nullptr) return;
  RECT r;
  GetWindowRect(m_window, &r);
  r = FitPlaceToImage(r, image->width, image->height);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  // GetWindowRect gives screen coordinates, while MoveWindow places a child relative to its
  // parent's client area.
  MapWindowPoints(0, GetParent(m_window), corners, 2);
  MoveWindow(m_window, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
             corners[1].y - corners[0].y, TRUE);
}

// Nothing is read here, so several changes before a paint cost one read. Asking for the frame
// already shown does nothing, which lets the dialog's Update call this freely.
void CFilePreviewCtrl::SetFrame(int32_t frame) {
  if (frame == m_current) return;
  m_current = frame;
  if (m_request) m_request->page = frame;
  m_dirty = 1;
  if (m_window) InvalidateRect(m_window, nullptr, TRUE);
}

void CFilePreviewCtrl::StartPlay(int32_t current, int32_t first, int32_t last) {
  m_playFirst = first;
  m_playLast = last;
  SetFrame(current);
  // SetFrame has only marked the new frame, so the delay is that of the frame last read. The timer
  // is set once and keeps this pace for the whole play: a delay of 40 gives 25 frames a second,
  // and 0 falls back to 100 ms.
  const int32_t delay = FrameDelay();
  if (m_window) SetTimer(m_window, PLAY_TIMER, delay > 0 ? UINT(delay) : NO_DELAY_MS, nullptr);
}

// Returns the frame the play had reached, so the dialog can catch up with it.
int32_t CFilePreviewCtrl::StopPlay() {
  if (m_window) KillTimer(m_window, PLAY_TIMER);
  return m_current;
}

// BeginPaint and EndPaint run even with no image to draw; without them the window would stay
// invalid and WM_PAINT would keep coming.
void CFilePreviewCtrl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_window, &ps);
  // The frame asked for is read once, however often it changed since the last paint.
  if (m_dirty && m_request && m_request->state) {
    ImgFree(m_request->resultImage);
    m_request->resultImage = nullptr;
    if (ImportBeginPage(m_request, m_current)) FltImport(m_request);
    // Cleared whether or not the read worked, so an unreadable frame is tried once, not at each
    // repaint.
    m_dirty = 0;
  }
  ImageHeader* image = m_request ? m_request->resultImage : nullptr;
  RECT client;
  GetClientRect(m_window, &client);
  if (image && image->width > 0 && image->height > 0 && client.right > 0 && client.bottom > 0) {
    if (DisplayContext* display = ImgDisplayCreate()) {
      // The drawing rectangle names its last column and row: a client width of 200 gives 0 to 199.
      const RECT dest = {client.left, client.top, client.right - 1, client.bottom - 1};
      ImgDisplayDraw(display, dc, image, &dest, nullptr);
      ImgDisplayFree(display);
    }
  }
  EndPaint(m_window, &ps);
}

// Called when the control's window goes away and again from the destructor, which covers an object
// that was never attached.
void CFilePreviewCtrl::End() {
  if (m_window) KillTimer(m_window, PLAY_TIMER);
  if (m_request == nullptr) return;
  // A set state means a file has been begun. The filter is ended while the request still has its
  // name and blocks.
  if (m_request->state) FltEnd(m_request);
  // The file's name is the caller's.
  m_request->fileName = nullptr;
  FreeRequestBlocks(m_request);
}

LRESULT CALLBACK CFilePreviewCtrl::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CFilePreviewCtrl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: self->Paint(); return 0;
    case WM_TIMER:
      // Timers with another id go to the control's old procedure.
      if (wParam != PLAY_TIMER) break;
      // Past the last frame the play starts over: with a range of 3 to 7, frame 7 is followed by
      // 3. A range of one frame stays still, as SetFrame ignores an unchanged number.
      self->SetFrame(self->m_current < self->m_playLast ? self->m_current + 1 : self->m_playFirst);
      return 0;
    case WM_NCDESTROY: {
      // WM_NCDESTROY is the window's last message. The old procedure is put back and sees it
      // first; then End stops the timer and releases the file while m_window is still set.
      const WNDPROC old = self->m_oldProc;
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      const LRESULT answer = CallWindowProcA(old, window, message, wParam, lParam);
      self->End();
      self->m_window = 0;
      return answer;
    }
    default: break;
  }
  return CallWindowProcA(self->m_oldProc, window, message, wParam, lParam);
}

// Starts with the whole file as the range. Note that the last frame comes before the first in both
// constructors.
COpenPreviewDlg::COpenPreviewDlg(const char* fileName, int32_t last, int32_t first, HWND parent)
    : COpenPreviewDlg(fileName, last, first, last, first, parent) {}

COpenPreviewDlg::COpenPreviewDlg(const char* fileName, int32_t last, int32_t first, int32_t end,
                                 int32_t start, HWND parent)
    : currentFrame(first),
      firstFrame(first),
      lastFrame(last),
      rangeEnd(end),
      rangeStart(start),
      m_parent(parent) {
  preview.SetFile(fileName, currentFrame);
}

INT_PTR COpenPreviewDlg::DoModal() {
  // With no one to answer, the range the dialog opens with is taken as its OK takes it.
  if (!FltOptionsMayAsk()) return IDOK;
  VfRegisterClass();
  TrackbarRegisterClass();
  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_OPEN_PREVIEW),
                                         m_parent, Proc, LPARAM(this));
  VfUnregisterClass();
  return result;
}

INT_PTR CALLBACK COpenPreviewDlg::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<COpenPreviewDlg*>(lParam);
    self->m_dialog = dialog;
    self->OnInitDialog();
    return TRUE;
  }
  auto* self = reinterpret_cast<COpenPreviewDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // Messages before WM_INITDIALOG find no object yet.
  if (self == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: return self->OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_HSCROLL:
      if (HWND(lParam) != GetDlgItem(dialog, ID_FRAME_SLIDER)) return FALSE;
      // The position is asked of the slider, because WM_HSCROLL carries it only for thumb
      // movements, not for keys or clicks on the channel.
      self->GoTo(int32_t(SendDlgItemMessageA(dialog, ID_FRAME_SLIDER, TBM_GETPOS, 0, 0)));
      return TRUE;
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const NMHDR*>(lParam);
      if (note->idFrom != ID_RANGE || note->code != RANGE_NOTIFY_CHANGED) return FALSE;
      self->OnRangeChanged(reinterpret_cast<const RangeChangeNotify*>(note));
      // A dialog procedure returns TRUE for "handled"; the answer to the notification itself goes
      // through DWLP_MSGRESULT.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
      return TRUE;
    }
    case WM_DRAWITEM: return self->OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_DESTROY:
      // The child windows still exist during the parent's WM_DESTROY, so the range control is
      // released before its window goes.
      if (self->m_range && g_rangeCalls) g_rangeCalls->release(self->m_range);
      self->m_range = nullptr;
      if (self->m_kit) UiKitDestroy(self->m_kit);
      self->m_kit = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

void COpenPreviewDlg::OnInitDialog() {
  HWND d = m_dialog;
  // Each step needs the one before; a failed one leaves the dialog as far as it got.
  m_kit = UiKitCreate(AppGetResourceModule());
  if (m_kit == nullptr) return;
  UiSetFontAllTo(d);
  // Each field's limit depends on the other's value, which keeps at least one frame between them.
  // With frames 0 to 9 and a range of 2 to 6, the start accepts 0 to 5 and the end 3 to 9.
  if (!VfAttach(d, ID_START, FIELD_STYLE, 0, 0, 0, nullptr) ||
      !VfSetLimits(d, ID_START, firstFrame, rangeEnd - 1, rangeStart, nullptr, UNIT_PLAIN_WHOLE, 0, 1.0,
                   UNIT_PLAIN_WHOLE) ||
      !VfAttach(d, ID_END, FIELD_STYLE, 0, 0, 0, nullptr) ||
      !VfSetLimits(d, ID_END, rangeStart + 1, lastFrame, rangeEnd, nullptr, UNIT_PLAIN_WHOLE, 0, 1.0,
                   UNIT_PLAIN_WHOLE))
    return;
  SendDlgItemMessageA(d, ID_FRAME_SLIDER, TBM_SETRANGE, FALSE, MAKELPARAM(firstFrame, lastFrame));
  if (g_rangeCalls && (m_range = g_rangeCalls->attach(d, ID_RANGE)) != nullptr) {
    g_rangeCalls->setRange(m_range, firstFrame, lastFrame);
    g_rangeCalls->setThumbs(m_range, rangeStart, rangeEnd);
  } else {
    // A control nobody drives stays out of sight.
    ShowWindow(GetDlgItem(d, ID_RANGE), SW_HIDE);
  }
  CheckDlgButton(d, ID_RANGE_ONLY, rangeOnly ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(d, ID_STOP), FALSE);
  if (!preview.Attach(ID_PREVIEW, d)) return;
  // Attach has already read this frame, so the preview is not read again; the call sets the
  // slider, text and buttons.
  GoTo(currentFrame);
}

bool COpenPreviewDlg::OnCommand(WORD id, WORD code) {
  switch (id) {
    case ID_FIRST: GoTo(firstFrame); return true;
    case ID_PREVIOUS:
      if (currentFrame > firstFrame) GoTo(currentFrame - 1);
      return true;
    case ID_NEXT:
      if (currentFrame < lastFrame) GoTo(currentFrame + 1);
      return true;
    case ID_LAST: GoTo(lastFrame); return true;
    case ID_START:
      // Just the committed value counts; steps and other notices of the field are left unhandled.
      if (code != VFN_COMMITTED) return false;
      SetStart(int32_t(VfGetValue(m_dialog, ID_START, UNIT_PLAIN_WHOLE)));
      Update();
      return true;
    case ID_END:
      if (code != VFN_COMMITTED) return false;
      SetEnd(int32_t(VfGetValue(m_dialog, ID_END, UNIT_PLAIN_WHOLE)));
      Update();
      return true;
    case ID_RESET:
      rangeStart = firstFrame;
      rangeEnd = lastFrame;
      // The limits open to the whole file again, since earlier edits had narrowed each field to
      // the other's value.
      VfSetLimits(m_dialog, ID_START, firstFrame, lastFrame - 1, rangeStart, nullptr, UNIT_PLAIN_WHOLE, 0,
                  1.0, UNIT_PLAIN_WHOLE);
      VfSetLimits(m_dialog, ID_END, firstFrame + 1, lastFrame, rangeEnd, nullptr, UNIT_PLAIN_WHOLE, 0,
                  1.0, UNIT_PLAIN_WHOLE);
      if (m_range) g_rangeCalls->setThumbs(m_range, rangeStart, rangeEnd);
      GoTo(firstFrame);
      return true;
    case ID_RANGE_ONLY: rangeOnly = !rangeOnly; return true;
    case ID_PLAY: Play(); return true;
    case ID_STOP: Stop(); return true;
    case IDOK:
    // The button's id becomes DoModal's result. The range fields hold the edits after Cancel too,
    // so a caller has to look at that result before using them.
    case IDCANCEL: EndDialog(m_dialog, id); return true;
    default: return false;
  }
}

// The start moves and the end's lower limit with it; the end moves and the start's upper
// limit with it. The fields' limits hold first <= start < end <= last.
void COpenPreviewDlg::SetStart(int32_t value) {
  rangeStart = value;
  // A start of 4 raises the end's lowest value to 5.
  VfSetMin(m_dialog, ID_END, rangeStart + 1, UNIT_PLAIN_WHOLE);
  if (m_range) g_rangeCalls->setThumbs(m_range, rangeStart, rangeEnd);
}

void COpenPreviewDlg::SetEnd(int32_t value) {
  rangeEnd = value;
  VfSetMax(m_dialog, ID_START, rangeEnd - 1, UNIT_PLAIN_WHOLE);
  if (m_range) g_rangeCalls->setThumbs(m_range, rangeStart, rangeEnd);
}

// The range control has moved its own thumbs already, so only the two fields and their limits
// follow here.
void COpenPreviewDlg::OnRangeChanged(const RangeChangeNotify* note) {
  rangeStart = note->lower;
  VfSetMin(m_dialog, ID_END, rangeStart + 1, UNIT_PLAIN_WHOLE);
  VfSetValue(m_dialog, ID_START, rangeStart, UNIT_PLAIN_WHOLE);
  rangeEnd = note->upper;
  VfSetMax(m_dialog, ID_START, rangeEnd - 1, UNIT_PLAIN_WHOLE);
  VfSetValue(m_dialog, ID_END, rangeEnd, UNIT_PLAIN_WHOLE);
  Update();
}

void COpenPreviewDlg::GoTo(int32_t frame) {
  currentFrame = frame;
  // TBM_SETPOS sends no WM_HSCROLL, so this doesn't lead back into GoTo.
  SendDlgItemMessageA(m_dialog, ID_FRAME_SLIDER, TBM_SETPOS, TRUE, frame);
  Update();
}

// Brings the controls in line with the fields and may be called after each change: the preview
// ignores an unchanged frame. The text's format comes from the resources and must take two ints;
// longer text is cut at the buffer's size.
void COpenPreviewDlg::Update() {
  char text[FRAME_TEXT_CHARS + 1];
  std::snprintf(text, sizeof text, ResLoadString(STR_FRAME_OF), int(currentFrame),
                int(lastFrame));
  SetDlgItemTextA(m_dialog, ID_FRAME_TEXT, text);
  preview.SetFrame(currentFrame);
  // At either end of the file the buttons leading further that way are disabled.
  const BOOL back = currentFrame != firstFrame, forward = currentFrame != lastFrame;
  EnableWindow(GetDlgItem(m_dialog, ID_FIRST), back);
  EnableWindow(GetDlgItem(m_dialog, ID_PREVIOUS), back);
  EnableWindow(GetDlgItem(m_dialog, ID_NEXT), forward);
  EnableWindow(GetDlgItem(m_dialog, ID_LAST), forward);
  CheckDlgButton(m_dialog, ID_RANGE_ONLY, rangeOnly ? BST_CHECKED : BST_UNCHECKED);
}

void COpenPreviewDlg::Play() {
  for (int id : PLAY_DISABLES) EnableWindow(GetDlgItem(m_dialog, id), FALSE);
  HWND stop = GetDlgItem(m_dialog, ID_STOP);
  EnableWindow(stop, TRUE);
  // The focus moves to the stop button because the control that had it may just have been
  // disabled, and a disabled window gets no keys.
  SetFocus(stop);
  if (rangeOnly) {
    // A current frame outside the range starts at the range's beginning: with 3 to 7, frame 9
    // becomes 3. While playing, currentFrame, the slider and the text stand still.
    if (currentFrame < rangeStart || currentFrame > rangeEnd) currentFrame = rangeStart;
    preview.StartPlay(currentFrame, rangeStart, rangeEnd);
  } else {
    preview.StartPlay(currentFrame, firstFrame, lastFrame);
  }
}

// Everything is enabled first and GoTo comes last, because its Update disables the step buttons
// again at the first or last frame. The play button must likewise be enabled before it can take
// the focus.
void COpenPreviewDlg::Stop() {
  for (int id : PLAY_DISABLES) EnableWindow(GetDlgItem(m_dialog, id), TRUE);
  EnableWindow(GetDlgItem(m_dialog, ID_STOP), FALSE);
  SetFocus(GetDlgItem(m_dialog, ID_PLAY));
  GoTo(preview.StopPlay());
}

bool COpenPreviewDlg::OnDrawItem(const DRAWITEMSTRUCT* item) {
  for (const Glyph& g : GLYPHS) {
    if (int(item->CtlID) != g.id) continue;
    // Disabled counts 4 and pressed 2, so the two can combine to 6 in the one number handed to the
    // kit.
    const UINT state = ((item->itemState & ODS_DISABLED) ? 4 : 0) +
                       ((item->itemState & ODS_SELECTED) ? 2 : 0);
    if (m_kit)
      UiKitDrawButton(m_kit, item->hDC, &item->rcItem, BMP_BUTTONS, g.x, 0, GLYPH_SIDE, GLYPH_SIDE,
                      state);
    // The focus frame lies 3 pixels inside the button and is drawn after the glyph, which would
    // otherwise cover it.
    if (item->itemState & ODS_FOCUS) {
      const RECT r = {item->rcItem.left + 3, item->rcItem.top + 3, item->rcItem.right - 3,
                      item->rcItem.bottom - 3};
      DrawFocusRect(item->hDC, &r);
    }
    return true;
  }
  // Items without a glyph are reported as not drawn.
  return false;
}
