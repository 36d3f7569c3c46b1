/*
 * Draws a table of counts as one-pixel bars and turns mouse movement into a level or a range of
 * levels. SetData takes the caller's table and derives the scale from it; painting reads the table
 * again through the kept address, so the table must outlive its use here. The mouse handlers first
 * store the selection and then notify the parent, which reads it back through the getters during
 * that call. `dragging` decides both how the parent reads the selection and whether painting
 * inverts it, so the order in which it changes matters.
 */
#include "document/dialogs/histogram_dlg_graph.h"

#include <algorithm>
#include <string>

#include "document/dialogs/histogram_stats.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/buffered_paint.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/options/ramp_strip.h"

namespace {

// The settings: section string 41, the scale mode (key 2585, default on) and the clip
// percentage (key 2586, default 5).
constexpr UINT STR_SECTION = 41, STR_KEY_AVERAGE = 2585, STR_KEY_CLIP = 2586;
constexpr int DEFAULT_AVERAGE = 1, DEFAULT_CLIP = 5;
// The sunken frame's depth on each side.
constexpr int FRAME = 2;

// The section name is copied into a string, so the second ResLoadString call cannot disturb it. A
// stored value out of range is held to the limits: a clip of 250 loads as 100.
int LoadSetting(UINT key, int def, int low, int high) {
  const std::string section = ResLoadString(STR_SECTION);
  return std::clamp(IniGetInt(section.c_str(), ResLoadString(key), def), low, high);
}

void SaveSetting(UINT key, int value) {
  const std::string section = ResLoadString(STR_SECTION);
  IniSetInt(section.c_str(), ResLoadString(key), value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CHistogramDlgGraph, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_NCHITTEST, &CHistogramDlgGraph::OnNcHitTest)
END_MESSAGE_MAP()

CHistogramDlgGraph::CHistogramDlgGraph()
    : averageScale(LoadSetting(STR_KEY_AVERAGE, DEFAULT_AVERAGE, 0, 1)),
      clipPercent(LoadSetting(STR_KEY_CLIP, DEFAULT_CLIP, 0, 100)) {}

// A null table counts as empty. Sum, maximum and scale are a snapshot, so call this again after
// the counts change.
void CHistogramDlgGraph::SetData(const uint32_t* table, int32_t n) {
  bins = table;
  count = table ? n : 0;
  total = 0;
  maxCount = 0;
  for (int32_t i = 0; i < count; ++i) {
    total += bins[i];
    maxCount = std::max(maxCount, bins[i]);
  }
  scaleMax = ScaleMax();
  selStart = 0;
  // One past the last level, unlike the inclusive end a drag sets; painting looks at the selection
  // only during a drag.
  selEnd = count;
  anchor = 0;
}

int32_t CHistogramDlgGraph::ScaleMax() const {
  return HistScaleMax(bins, count, maxCount, total, averageScale, clipPercent);
}

void CHistogramDlgGraph::SetAverageScale(int32_t on) {
  averageScale = on ? 1 : 0;
  scaleMax = ScaleMax();
}

void CHistogramDlgGraph::SetClipPercent(int32_t percent) {
  clipPercent = std::clamp(percent, 0, 100);
  // In average mode the percentage is just stored; SetAverageScale recomputes the scale with it
  // when that mode is turned off.
  if (averageScale == 0) scaleMax = ScaleMax();
}

void CHistogramDlgGraph::SaveSettings() const {
  SaveSetting(STR_KEY_AVERAGE, averageScale);
  SaveSetting(STR_KEY_CLIP, clipPercent);
}

// UpdateWindow paints at once instead of waiting for an idle queue, so the bars grow visibly
// during the count.
void CHistogramDlgGraph::RepaintNow() {
  if (!m_hWnd) return;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
}

int32_t CHistogramDlgGraph::LevelAt(int x) const {
  // With 256 levels x = 102 gives level 100 and x = 400 gives 255. The inner max keeps the upper
  // limit from falling below 0 for an empty table.
  return std::clamp(x - FRAME, 0, std::max(count - 1, 0));
}

bool CHistogramDlgGraph::InsideFrame(CPoint point) const {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  return point.x >= FRAME && point.x < client.right - FRAME && point.y >= FRAME &&
         point.y < client.bottom - FRAME;
}

// Sent, not posted: the parent reads the selection before this returns, so the fields must be set
// beforehand.
void CHistogramDlgGraph::Notify() {
  if (const HWND parent = ::GetParent(m_hWnd))
    ::SendMessageA(parent, HISTOGRAM_MSG_SELECTION, 0, 0);
}

void CHistogramDlgGraph::OnMouseMove(UINT, CPoint point) {
  if (!interactive) {
    Default();
    return;
  }
  const int32_t level = LevelAt(point.x);
  if (dragging) {
    // The anchor stays where the button went down, so dragging left works too: from 100 to 40
    // selects 40 to 100.
    selStart = std::min(anchor, level);
    selEnd = std::max(anchor, level);
    RepaintNow();
    Notify();
  } else if (InsideFrame(point)) {
    selStart = selEnd = level;
    Notify();
  }
}

void CHistogramDlgGraph::OnLButtonDown(UINT, CPoint point) {
  if (!interactive) {
    Default();
    return;
  }
  if (!InsideFrame(point)) return;
  ::SetCapture(m_hWnd);
  // ClipCursor takes screen coordinates, as GetWindowRect gives them. The cursor is kept inside
  // the frame for the drag, and the capture brings the button release here.
  RECT confined;
  ::GetWindowRect(m_hWnd, &confined);
  ::InflateRect(&confined, -FRAME, -FRAME);
  ::ClipCursor(&confined);
  anchor = selStart = selEnd = LevelAt(point.x);
  // Set before Notify, so that the parent takes the selection as a range and not as a hovered
  // level.
  dragging = 1;
  RepaintNow();
  Notify();
}

void CHistogramDlgGraph::OnLButtonUp(UINT, CPoint) {
  if (!interactive) {
    Default();
    return;
  }
  if (!dragging) return;
  // The parent shows the whole table's statistics again while the drag still counts.
  selStart = 0;
  selEnd = count - 1;
  anchor = 0;
  Notify();
  ::ReleaseCapture();
  ::ClipCursor(nullptr);
  // Cleared before the repaint, which then draws all bars the normal way again.
  dragging = 0;
  RepaintNow();
}

LRESULT CHistogramDlgGraph::OnNcHitTest(WPARAM wParam, LPARAM lParam) {
  // The static control under the graph would let the mouse through to the dialog.
  return ::DefWindowProcA(m_hWnd, WM_NCHITTEST, wParam, lParam);
}

void CHistogramDlgGraph::OnPaint() {
  // Created before the size check, because it validates the window; returning without it would
  // bring WM_PAINT again and again.
  CPaintDC paint(this);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const int cw = client.right, ch = client.bottom;
  if (cw <= 0 || ch <= 0) return;
  UiPaintBuffered(paint.m_hDC, client, [&](HDC dc, const RECT&) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawSunkenFrame(dc, cw, ch);
    // Inside the frame: a bar of height t covers t + 1 rows from the bottom row up, held inside.
    const int width = std::min(cw - 2 * FRAME, count), height = ch - 2 * FRAME;
    const int top = FRAME, bottom = ch - FRAME - 1;
    if (bins && scaleMax > 0 && width > 0 && height > 0) {
      const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      for (int i = 0; i < width; ++i) {
        // With 70 rows and a scale of 1000, a count of 350 gives 24, and 5000 is cut to 70. The
        // product is 64-bit because counts can be large.
        const int t = int(std::min<int64_t>(int64_t(bins[i]) * height / scaleMax, height));
        // A bar of full height would start one row above the frame's inside, so it is held to
        // `top`. A zero bar starts below the bottom row, which makes an inverted column black all
        // the way down.
        const int barTop = t > 0 ? std::max(bottom - t, top) : bottom + 1;
        const int x = FRAME + i;
        if (dragging && i >= selStart && i <= selEnd) {
          // The dragged range shows inverted: black from the top down to its bars.
          if (barTop > top) {
            MoveToEx(dc, x, top, nullptr);
            LineTo(dc, x, barTop);
          }
        } else if (t > 0) {
          MoveToEx(dc, x, bottom, nullptr);
          // LineTo leaves out its end point, so the line aims one row higher to include `barTop`.
          LineTo(dc, x, barTop - 1);
        }
      }
      SelectObject(dc, oldPen);
    }
  });
}
