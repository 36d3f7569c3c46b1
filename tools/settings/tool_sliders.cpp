/*
 * Carries a trackbar's value into the current tool's state, the selected object's opacity or the
 * current frame, and shows the stored value back on refresh. CToolSlider holds the shared path: a
 * trackbar notice calls Apply, which writes the value, while Refresh asks Active before it moves
 * the thumb to Current. The opacity and frame sliders write through commands. The frame slider
 * also follows a drag from press to release, and the nib slider maps positions to sizes on a
 * logarithmic scale, with a flag that marks a size not read from the position.
 */
#include "tools/settings/tool_sliders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <new>

#include "document/commands/frame_commands.h"
#include "document/commands/object_attribute_commands.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/frame_seq.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"
#include "ui/frame/toolbars/bar_item.h"

IMPLEMENT_DYNAMIC(CToolSlider, CBarSlider)

namespace {

constexpr int ICON_CELL = 13;
constexpr int SLIDER_HEIGHT = 20;

void RefreshTool() { ShellHooksOf().refreshCurrentTool(); }

CImageDocument* ActiveDocument() { return ShellHooksOf().activeDocument(); }

}  // namespace

// A max of 1 would divide by log10(1), which is 0, so the size comes back as it is. With max 999,
// size 10 gives 999 * 1 / 2.9996 = 333.05, so position 333; size 1 gives 0 and is raised to 1.
int NibSizeToPosition(int size, int max) {
  if (max <= 1) return size;
  size = std::clamp(size, 1, max);
  const long position = std::lround(max * std::log10(double(size)) / std::log10(double(max)));
  return std::max(int(position), 1);
}

// Position 333 of 999 gives 10 to the power 0.99986, which rounds back to 10. Near the top sizes
// share positions: 998 and 999 both lie at 999, which reads back as 999.
int NibPositionToSize(int position, int max) {
  if (max <= 1) return position;
  const long size = std::lround(std::pow(10.0, position * std::log10(double(max)) / max));
  return std::clamp(int(size), 1, max);
}

CToolSlider::CToolSlider(int width, int iconRow, int iconColumn) {
  horzRect = {0, 0, width, SLIDER_HEIGHT};
  vertRect = {0, 0, SLIDER_HEIGHT, width};
  icon = {iconColumn * ICON_CELL, iconRow * ICON_CELL, iconColumn * ICON_CELL + ICON_CELL,
          iconRow * ICON_CELL + ICON_CELL};
  leftImage = &icon;
  hasBox = 1;
  sliderStyle = TBS_HORZ | TBS_AUTOTICKS;
}

void CToolSlider::Attach(CAppToolbar* owner, HFONT font) {
  // Taken before the base call, which makes the window, so that attaching again leaves the range
  // and position as they are.
  const bool made = m_hWnd == 0;
  CBarSlider::Attach(owner, font);
  if (made && m_hWnd) {
    Configure();
    RefreshBox();
  }
}

void CToolSlider::Configure() {
  SendMessage(TBM_SETTICFREQ, WPARAM(tickFrequency), 0);
  SendMessage(TBM_SETLINESIZE, 0, 1);
  SendMessage(TBM_SETPAGESIZE, 0, LPARAM(pageSize));
  SendMessage(TBM_SETRANGE, FALSE, MAKELPARAM(minimum, maximum));
}

void CToolSlider::Refresh() {
  if (m_hWnd && Active()) ShowPosition(Current());
}

void CToolSlider::ShowPosition(int position) {
  if (GetPos() != position) SendMessage(TBM_SETPOS, TRUE, position);
}

void CToolSlider::ApplyAndEnter() {
  // The value is written first; the Enter is posted, not sent, so it is handled after the current
  // trackbar notice.
  Apply();
  PostMessage(WM_KEYDOWN, VK_RETURN, 0);
}

CTool34530Slider::CTool34530Slider(bool end) : CToolSlider(85, 1, end ? 2 : 1), end_(end) {}

bool CTool34530Slider::Active() const { return IsTransparencyToolCurrent(); }

void CTool34530Slider::Apply() {
  if (!Active()) return;
  (end_ ? g_toolState.transparencyEnd : g_toolState.transparencyStart) = GetPos();
  RefreshTool();
  NotifyPanelsToolSettingsChanged(0);
}

int CTool34530Slider::Current() const {
  return end_ ? g_toolState.transparencyEnd : g_toolState.transparencyStart;
}

CTool34533Slider::CTool34533Slider() : CToolSlider(85, 3, 3) {
  maximum = 255;
  tickFrequency = 63;
}

bool CTool34533Slider::Active() const { return g_currentToolId == TOOL_OBJECT_BRUSH; }

void CTool34533Slider::Apply() {
  if (!Active()) return;
  // The same field as the start slider of tool 34530 writes, here on a scale up to 255 instead of
  // 100.
  g_toolState.transparencyStart = GetPos();
  NotifyPanelsToolSettingsChanged(0);
}

int CTool34533Slider::Current() const { return g_toolState.transparencyStart; }

CObjectOpacitySlider::CObjectOpacitySlider() : CToolSlider(110, 2, 5) { minimum = 1; }

bool CObjectOpacitySlider::Active() const {
  CImageDocument* doc = ActiveDocument();
  return doc && doc->record && DocLastSelected(doc->record);
}

void CObjectOpacitySlider::Apply() {
  CImageDocument* doc = ActiveDocument();
  if (doc == nullptr) return;
  auto* command = new (std::nothrow) CSetOpacityCommand(doc, GetPos());
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  // A command whose Run answers false still belongs to this method and is deleted; after true it
  // is left alone.
  if (!command->Run(RUN_COMMIT)) delete command;
  NotifyPanelsToolSettingsChanged(1);
}

int CObjectOpacitySlider::Current() const {
  // Needs Active() to be true: the document, its record and the selected object are taken as
  // present.
  return DocLastSelected(ActiveDocument()->record)->opacity;
}

void CObjectOpacitySlider::Refresh() {
  if (m_hWnd == 0 || !Active()) return;
  g_propBarState.objectSliderValue = Current();
  ShowPosition(g_propBarState.objectSliderValue);
}

namespace {

constexpr int FRAME_TICKS = 9;   // about this many ticks over a long sequence
constexpr int FRAME_FEW = 19;    // up to this many steps have a tick at each frame

FrameSeq* ActiveSequence() {
  CImageDocument* doc = ActiveDocument();
  return doc ? FrameSequenceOf(doc) : nullptr;
}

}  // namespace

int FrameTickFrequency(int first, int last) {
  // Frames 1..20 are 19 steps, so each has a tick; 1..100 are 99 steps, so ticks stand 99 / 9 = 11
  // apart. The smallest long range gives 20 / 9 = 2, so the answer is never 0 there.
  return last - first > FRAME_FEW ? (last - first) / FRAME_TICKS : 1;
}

CFrameSlider::CFrameSlider() : CToolSlider(135, 3, 4) {}

void CFrameSlider::Configure() {
  // Replaces the base's settings. The range 0..9999 only serves until Refresh finds a sequence and
  // sets the range of its frame numbers.
  SendMessage(TBM_SETLINESIZE, 0, 1);
  SendMessage(TBM_SETRANGE, FALSE, MAKELPARAM(0, 9999));
  SendMessage(TBM_CLEARTICS, TRUE, 0);
  pressPosition = 0;
  tracked = 0;
}

bool CFrameSlider::Active() const { return ActiveSequence() != nullptr; }

int CFrameSlider::Current() const { return FrameSeqCurrentNumber(ActiveSequence()); }

void CFrameSlider::Refresh() {
  if (m_hWnd == 0) return;
  const FrameSeq* seq = ActiveSequence();
  if (seq == nullptr) {
    if (GetPos() != 0) {
      SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(0, 1));
      SendMessage(TBM_SETPOS, TRUE, 0);
    }
    return;
  }
  if (seq->playing) return;
  const int first = seq->firstNumber;
  const int last = first + seq->frameCount - 1;
  // A first number of 1 with 24 frames gives 1..24 and ticks 23 / 9 = 2 apart. An unchanged range
  // is not sent again.
  if (GetRangeMin() != first || GetRangeMax() != last) {
    SendMessage(TBM_SETTICFREQ, WPARAM(FrameTickFrequency(first, last)), 0);
    SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(first, last));
    RefreshBox();  // the range may have moved the position
  }
  ShowPosition(Current());
}

void CFrameSlider::GoTo(int frame, int flags) {
  CImageDocument* doc = ActiveDocument();
  if (doc == nullptr || FrameSequenceOf(doc) == nullptr) return;
  auto* command = new (std::nothrow) CFrameGotoCommand(doc, FRAME_STR_GOTO);
  if (command == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  command->target = frame;
  if (!command->Run(flags)) delete command;
}

void CFrameSlider::Apply() { GoTo(GetPos(), RUN_COMMIT); }

void CFrameSlider::OnThumbTrack(int position) {
  GoTo(position, RUN_NO_UNDO);
  tracked = 1;
}

void CFrameSlider::Pressed() { pressPosition = GetPos(); }

// The frames shown while dragging made no history: the drag's own go-to starts from the frame
// it began at.
void CFrameSlider::Released() {
  FrameSeq* seq = ActiveSequence();
  if (seq == nullptr || !tracked) return;
  tracked = 0;
  // After a drag from frame 5 to 12, frame 5 is put back here; the trackbar then reports the
  // released thumb, and Apply runs the undoable go-to from 5 to 12. A press without a drag leaves
  // `tracked` at 0, so nothing is put back.
  FrameSeqSetCurrentNumber(seq, pressPosition);
  BarFocusToFrame();
}

LRESULT CFrameSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Both run before the base handles the message: the press must read the position before the
  // trackbar moves it, and the release must restore the frame before the thumb's final notice
  // arrives.
  if (!IsCustomizeDrag()) {
    if (message == WM_LBUTTONDOWN) Pressed();
    else if (message == WM_LBUTTONUP) Released();
  }
  return CToolSlider::WindowProc(message, wParam, lParam);
}

CNibSizeEdit::CNibSizeEdit(CNibSizeSlider* owner) : CBarTrackbarCtrl(owner) {}

void CNibSizeEdit::TakeTypedSize() {
  CString text;
  GetWindowText(text);
  // Text without a leading number reads as 0, which SetTypedSize raises to 1; 1500 is cut to 999.
  static_cast<CNibSizeSlider*>(slider)->SetTypedSize(std::atoi(text.GetString()));
}

LRESULT CNibSizeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS) {
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    TakeTypedSize();
    return result;
  }
  if (message == WM_KEYDOWN && wParam == VK_RETURN) TakeTypedSize();
  return CBarTrackbarCtrl::WindowProc(message, wParam, lParam);
}

CNibSizeSlider::CNibSizeSlider() : CToolSlider(100, 1, 4) {
  minimum = 1;
  maximum = MAX_SIZE;
  tickFrequency = MAX_SIZE;
}

CBarTrackbarCtrl* CNibSizeSlider::MakeNumberBox() { return new CNibSizeEdit(this); }

void CNibSizeSlider::Configure() {
  CToolSlider::Configure();
  textHoldsSize = 0;
}

void CNibSizeSlider::RefreshBox(int pos) {
  if (numberBox == nullptr || numberBox->m_hWnd == 0) return;
  // A `pos` of -1 means the trackbar's own position. With the flag set, `size` is shown as it
  // stands; the flag serves one refresh and is then cleared.
  if (!textHoldsSize) size = NibPositionToSize(pos == -1 ? GetPos() : pos, maximum);
  textHoldsSize = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", size);
  numberBox->SetWindowText(text);
}

void CNibSizeSlider::SetTypedSize(int typed) {
  const int position = NibSizeToPosition(typed, maximum);
  size = std::clamp(typed, 1, maximum);
  textHoldsSize = 1;
  SendMessage(TBM_SETPOS, TRUE, position);
  textHoldsSize = 1;
  RefreshBox();
  OnThumbPosition(position);
}

void CNibSizeSlider::Refresh() {
  if (m_hWnd == 0 || !Active()) return;
  const int current = Current();
  // Compared as sizes, not positions: going from 999 to 998 leaves the thumb at 999, yet the box
  // must change.
  if (current == size) return;
  const int position = NibSizeToPosition(current, maximum);
  size = std::clamp(current, 1, maximum);
  textHoldsSize = 1;
  ShowPosition(position);
  textHoldsSize = 1;
  RefreshBox();
}

bool CNibSizeSlider::Active() const { return IsBrushNibOrCustomNibToolCurrent(); }

void CNibSizeSlider::Apply() {
  if (!Active()) return;
  if (!textHoldsSize) size = NibPositionToSize(GetPos(), maximum);
  size = std::clamp(size, 1, maximum);
  ToolState* state = GetToolState();
  ToolStateSetSize(state, size);
  if (ToolIsBrushFamily(state) && !state->presetFlag) {
    state->presetIndex = -1;
    state->presetChanged = 1;
  }
  RefreshTool();
  NotifyPanelsObjectsChanged(1);
  NotifyPanelsToolSettingsChanged(0);
}

int CNibSizeSlider::Current() const { return ToolStateGetSize(GetToolState()); }

CBarItem* CreateNibSizeSlider() { return new (std::nothrow) CNibSizeSlider; }
CBarItem* CreateTool34530Slider1() { return new (std::nothrow) CTool34530Slider1; }
CBarItem* CreateTool34530Slider2() { return new (std::nothrow) CTool34530Slider2; }
CBarItem* CreateTool34533Slider() { return new (std::nothrow) CTool34533Slider; }
CBarItem* CreateObjectOpacitySlider() { return new (std::nothrow) CObjectOpacitySlider; }
CBarItem* CreateFrameSlider() { return new (std::nothrow) CFrameSlider; }
