/*
 * Runs the count as a chain of messages the dialog posts to itself: a start step builds the
 * composite and settles the area, a band step repeats until the scanned rectangle is used up, and
 * a done step totals the counts and shows the statistics. Waiting messages are dispatched between
 * bands, so the user can switch channel or scale meanwhile; `scanning` tells the handlers whether
 * the count still runs. The counts gather in `tables`, whose rows the graph reads by address, so
 * new counts need another SetData and a repaint. The graph reports the mouse back, and the dialog
 * answers with the numbers of that level or range.
 */
#include "document/dialogs/histogram_dialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "document/composite.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/units.h"
#include "framework/wnd/msg_map.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/composite/histogram.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/ramp_strip.h"

namespace {

constexpr UINT STR_PERCENT_SUFFIX = 38821;
// The graph and the ramp strip in dialog units (left, top, right, bottom): only their tops and
// heights are taken; both are as wide as the levels with the frame, centred in the dialog.
constexpr RECT GRAPH_UNITS = {7, 7, 176, 77}, RAMP_UNITS = {7, 80, 176, 90};
// One pixel column per level plus the graph's 2-pixel frame on both sides: 256 levels give 260.
// This is in pixels, not dialog units, so a bar stays one pixel wide whatever the dialog font.
constexpr int STRIP_WIDTH = HIST_LEVELS + 4;

}  // namespace

BEGIN_MESSAGE_MAP(CHistogramDlg, CDialog)
  ON_MESSAGE(HISTOGRAM_MSG_START, &CHistogramDlg::OnStartScan)
  ON_MESSAGE(HISTOGRAM_MSG_BAND, &CHistogramDlg::OnNextBand)
  ON_MESSAGE(HISTOGRAM_MSG_DONE, &CHistogramDlg::OnScanDone)
  ON_MESSAGE(HISTOGRAM_MSG_SELECTION, &CHistogramDlg::OnGraphNotify)
  ON_MESSAGE(RAMP_MSG_COLORS, &CHistogramDlg::OnRampQuery)
END_MESSAGE_MAP()

CHistogramDlg::CHistogramDlg(DocRecord* r, CWnd* parent)
    : CDialog(DLG_HISTOGRAM, parent),
      record(r),
      imageType(r && r->objects && r->objects->bitmap ? r->objects->bitmap->type : 0) {}

CHistogramDlg::~CHistogramDlg() {
  // `graph` is a member and is destroyed after this body, so it must let go of its window first if
  // that still exists.
  if (graph.m_hWnd) graph.UnsubclassWindow();
  FreeCoverage();
}

// WM_INITDIALOG is kept from the shared handler here because OnInitDialog passes it on itself,
// once the clip field is set up. WM_DESTROY goes on to the base class even when the shared handler
// took it, and saves the graph's settings however the dialog was closed.
LRESULT CHistogramDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR answer =
      message == WM_INITDIALOG
          ? 0
          : DialogCommonMessage(m_hWnd, message, wParam, lParam, int(DLG_HISTOGRAM), &handled);
  if (message == WM_DESTROY) {
    graph.SaveSettings();
    FreeCoverage();
  } else if (handled) {
    return answer;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CHistogramDlg::OnInitDialog() {
  VfAttach(m_hWnd, HGD_CLIP, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(m_hWnd, HGD_CLIP, 0, 100, graph.clipPercent, nullptr, UNIT_COUNT_WHOLE, 0, 1,
              UNIT_COUNT_WHOLE);
  VfSetRounding(m_hWnd, HGD_CLIP, 0);
  // Three characters are enough for the largest value, 100.
  VfLimitText(m_hWnd, HGD_CLIP, 3);
  CDialog::OnInitDialog();
  bool handled = false;
  DialogCommonMessage(m_hWnd, WM_INITDIALOG, 0, 0, int(DLG_HISTOGRAM), &handled);
  ::CheckDlgButton(m_hWnd, HGD_AVERAGE, graph.averageScale ? BST_CHECKED : BST_UNCHECKED);
  // The clip percentage has no effect on the scale while the average mode is on, so its field is
  // disabled then.
  DlgItemEnable(m_hWnd, HGD_CLIP, graph.averageScale == 0);
  PlaceStrips();
  RampStripSubclass(::GetDlgItem(m_hWnd, HGD_RAMP));
  graph.SubclassDlgItem(HGD_GRAPH, this);

  // The channel list of the image type; its first entry shown.
  const HWND list = ::GetDlgItem(m_hWnd, HGD_CHANNEL);
  // An image type without a channel row leaves the list empty and table 0 selected.
  if (const HistChannels* row = Channels()) {
    for (int32_t i = 0; i < row->entries; ++i)
      ::SendMessageA(list, LB_ADDSTRING, 0, LPARAM(ResLoadString(row->strings[i])));
    channelTable = row->tables[0];
    DlgItemEnable(m_hWnd, HGD_CHANNEL, row->listEnabled);
    DlgItemEnable(m_hWnd, HGD_CHANNEL_LABEL, row->listEnabled);
  }
  ::SendMessageA(list, LB_SETCURSEL, 0, 0);
  // The table is still all zero here, but the graph already gets its address; OnNextBand calls
  // SetData again as the counts grow.
  graph.SetData(tables[channelTable], HIST_LEVELS);
  hoverLevel = HIST_LEVELS - 1;
  rangeStart = 0;
  rangeEnd = HIST_LEVELS - 1;
  ::PostMessageA(m_hWnd, HISTOGRAM_MSG_START, 0, 0);
  return TRUE;
}

void CHistogramDlg::PlaceStrips() {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // For example, a client width of 300 leaves 40 pixels, so both strips start at x = 20 and the
  // ramp's levels line up with the bars above.
  const int left = (client.right - STRIP_WIDTH) / 2;
  for (const auto& [id, units] : {std::pair{HGD_GRAPH, GRAPH_UNITS}, {HGD_RAMP, RAMP_UNITS}}) {
    RECT r = units;
    ::MapDialogRect(m_hWnd, &r);
    if (const HWND item = ::GetDlgItem(m_hWnd, id))
      ::SetWindowPos(item, 0, left, r.top, STRIP_WIDTH, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Settles what is counted before the first band: the composite, the mask, an optional coverage
// mask and the rectangle where they meet. It is posted from OnInitDialog, so initialization has
// finished when this longer work begins.
LRESULT CHistogramDlg::OnStartScan(WPARAM, LPARAM) {
  // The graph ignores the mouse until OnScanDone turns it on again, as there are no final
  // statistics to show before that.
  graph.SetInteractive(0);
  DocBuildComposite(record, record->compositeScope);
  image = record->composite;
  if (!image) {
    End(HISTOGRAM_NOTHING_COUNTED);
    return 0;
  }
  // Only what an edit would touch counts: inside the mask, and under the editable objects when
  // the base is not editable; a floating object takes every edit itself.
  mask = record->mask;
  RectOfImage(&imageRect, image);
  const RectL limit = mask ? record->maskBounds : imageRect;
  if (!DocEditBounds(&editBounds, record) || RectIsEmpty(&editBounds)) {
    End(HISTOGRAM_NOTHING_COUNTED);
    return 0;
  }
  if (!record->objects->editable && !record->floating) {
    // A single editable object already has a mask that can be borrowed. With none or several, the
    // editable objects are rendered together into a new mask the size of the edit bounds.
    if (DocCountEditable(record) != 1) {
      coverage = ImgCreate(IMG_MASK8, RectWidth(editBounds), RectHeight(editBounds), 0, 0,
                           IMG_STORE_TILES, nullptr, nullptr);
      // Set before the checks below, so that FreeCoverage also releases the mask when rendering
      // into it fails.
      ownsCoverage = coverage != nullptr;
      coverageRect = editBounds;
      if (!coverage || !DocRenderMask(coverage, 0, 0, record, &editBounds, DOC_RENDER_EDITABLE)) {
        ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
        End(HISTOGRAM_NOTHING_COUNTED);
        return 0;
      }
    } else if (const ObjectNode* only = DocObjectAtPoint(record, nullptr, 0)) {
      // The object's own mask, where the object lies.
      coverage = only->nodeMask;
      coverageRect = only->rect;
    }
  }
  RectIntersect(&scanRect, &editBounds, &limit);
  bandCount = HistBandCount(scanRect);
  bandsDone = 0;
  band = HistFirstBand(scanRect);
  scanning = 1;
  ::PostMessageA(m_hWnd, HISTOGRAM_MSG_BAND, 0, 0);
  return 0;
}

// Counts into a local array first and then adds to `tables`, so the bands accumulate.
bool CHistogramDlg::ScanBand() {
  RectL area;
  // A band that misses the scanned rectangle adds nothing, which is not a failure.
  if (!RectIntersect(&area, &band, &scanRect)) return true;
  uint32_t counts[HIST_COUNTERS];
  uint32_t pixels = 0;
  const HistogramRequest request = {image, area,   coverage, coverageRect,
                                    mask,  imageRect, counts, &pixels};
  if (!ImgHistogram(request)) return false;
  const HistChannels* row = Channels();
  if (!row) return true;
  // Turns round the first table only, so the count of level 0 moves to level 255; the other tables
  // keep their order.
  if (row->reverseLuminance) std::reverse(counts, counts + HIST_LEVELS);
  // The counters lie table after table: level 10 of table 2 is at 2 * 256 + 10 = 522. Tables
  // outside the row's first and last stay zero.
  for (int32_t t = row->firstTable; t <= row->lastTable; ++t)
    for (int32_t i = 0; i < HIST_LEVELS; ++i) tables[t][i] += counts[t * HIST_LEVELS + i];
  return true;
}

// Handles one band per message and posts the next step itself, the done step after the last band.
// A failed count ends the dialog.
LRESULT CHistogramDlg::OnNextBand(WPARAM, LPARAM) {
  if (!scanning || !image || !ScanBand()) {
    End(HISTOGRAM_NOTHING_COUNTED);
    return 0;
  }
  ++bandsDone;
  char text[64];
  // Rounds down: 3 of 8 bands show 37. The product is taken in 64 bits so that it cannot overflow.
  std::snprintf(text, sizeof text, "%d%s", int(int64_t(bandsDone) * 100 / bandCount),
                ResLoadString(STR_PERCENT_SUFFIX));
  ::SetDlgItemTextA(m_hWnd, HGD_PROGRESS, text);
  // The address has not changed, but the graph takes the sum, the largest count and the scale
  // inside SetData, so it must be called after new counts are added.
  graph.SetData(tables[channelTable], HIST_LEVELS);
  graph.RepaintNow();
  if (!HistNextBand(&band, scanRect)) {
    ::PostMessageA(m_hWnd, HISTOGRAM_MSG_DONE, 0, 0);
    return 0;
  }
  // Must come before the next band is posted: otherwise this inner loop would fetch that message
  // and OnNextBand would nest inside itself band after band.
  DispatchWaiting();
  ::PostMessageA(m_hWnd, HISTOGRAM_MSG_BAND, 0, 0);
  return 0;
}

void CHistogramDlg::DispatchWaiting() {
  MSG msg;
  while (::PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The modal loop ends on it.
      ::PostQuitMessage(int(msg.wParam));
      return;
    }
    // Lets Tab, Enter and Escape work in the dialog while the count runs.
    if (::IsDialogMessageA(m_hWnd, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

LRESULT CHistogramDlg::OnScanDone(WPARAM, LPARAM) {
  if (!scanning) return 0;
  channelTotal = 0;
  // Summed once, for the channel shown at this moment; OnChannelChange computes the statistics of
  // other channels with this same total.
  for (uint32_t n : tables[channelTable]) channelTotal += n;
  if (channelTotal == 0) {
    End(HISTOGRAM_NOTHING_COUNTED);
    return 0;
  }
  scanning = 0;
  ComputeStats(rangeStart, rangeEnd);
  ShowStats(true);
  graph.RepaintNow();
  graph.SetInteractive(1);
  DlgItemShow(m_hWnd, HGD_PROGRESS_LABEL, false);
  DlgItemShow(m_hWnd, HGD_PROGRESS, false);
  // The coverage is needed only for counting. The later calls on WM_DESTROY and in the destructor
  // then find nothing to free.
  FreeCoverage();
  return 0;
}

void CHistogramDlg::ComputeStats(int32_t start, int32_t end) {
  stats = HistComputeStats(tables[channelTable], channelTotal, start, end);
}

void CHistogramDlg::ShowNumber(int id, int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  ::SetDlgItemTextA(m_hWnd, id, text);
}

void CHistogramDlg::ShowHundredths(int id, double value) {
  char text[48];
  HistFormatHundredths(value, text, sizeof text);
  ::SetDlgItemTextA(m_hWnd, id, text);
}

// Writes either the range statistics or the hovered level. `levelOffset` shifts just the displayed
// levels: with an offset of 128, level 0 reads -128. The deviation is not shifted, as moving all
// levels alike leaves their spread unchanged, and neither are the counts and the percentile.
void CHistogramDlg::ShowStats(bool range) {
  const HistChannels* row = Channels();
  const int32_t offset = row ? row->levelOffset : 0;
  if (!range) {
    // Held to the table because it is used as an index below.
    const int32_t level = std::clamp(hoverLevel, 0, HIST_LEVELS - 1);
    ShowNumber(HGD_LEVEL, level - offset);
    ShowNumber(HGD_LEVEL_COUNT, tables[channelTable][level]);
    return;
  }
  ShowNumber(HGD_START, stats.start - offset);
  ShowNumber(HGD_END, stats.end - offset);
  ShowNumber(HGD_MEDIAN, stats.median - offset);
  ShowNumber(HGD_RANGE_COUNT, stats.rangeCount);
  ShowHundredths(HGD_MEAN, stats.mean - offset);
  ShowHundredths(HGD_STD_DEV, stats.stdDev);
  ShowHundredths(HGD_PERCENTILE, stats.percentile);
}

// During a drag the graph's selection is the range; otherwise its start is the level under the
// mouse. On button release the graph notifies while still dragging, so the whole range arrives
// through the first branch.
LRESULT CHistogramDlg::OnGraphNotify(WPARAM, LPARAM) {
  if (!graph.IsHovering()) {
    rangeStart = graph.GetSelStart();
    rangeEnd = graph.GetSelEnd();
    ComputeStats(rangeStart, rangeEnd);
    ShowStats(true);
  } else {
    hoverLevel = graph.GetSelStart();
    ShowStats(false);
  }
  return 0;
}

// Also works during the scan: the graph then shows the new channel's counts so far, and the
// statistics wait for OnScanDone, which uses the range reset here.
void CHistogramDlg::OnChannelChange() {
  const HistChannels* row = Channels();
  // LB_GETCURSEL gives -1 when nothing is selected, which the next check rejects.
  const int entry = int(::SendDlgItemMessageA(m_hWnd, HGD_CHANNEL, LB_GETCURSEL, 0, 0));
  if (!row || entry < 0 || entry >= row->entries) return;
  channelTable = row->tables[entry];
  graph.SetData(tables[channelTable], HIST_LEVELS);
  if (const HWND ramp = ::GetDlgItem(m_hWnd, HGD_RAMP)) ::InvalidateRect(ramp, nullptr, FALSE);
  graph.RepaintNow();
  hoverLevel = HIST_LEVELS - 1;
  rangeStart = 0;
  rangeEnd = HIST_LEVELS - 1;
  // The level last hovered and its count were the other channel's: blank until the next hover.
  ::SetDlgItemTextA(m_hWnd, HGD_LEVEL, "");
  ::SetDlgItemTextA(m_hWnd, HGD_LEVEL_COUNT, "");
  if (!scanning && channelTotal > 0) {
    ComputeStats(0, HIST_LEVELS - 1);
    ShowStats(true);
  }
}

void CHistogramDlg::OnAverageToggle() {
  const bool on = ::IsDlgButtonChecked(m_hWnd, HGD_AVERAGE) == BST_CHECKED;
  graph.SetAverageScale(on);
  graph.RepaintNow();
  DlgItemEnable(m_hWnd, HGD_CLIP, !on);
}

void CHistogramDlg::OnClipChange() {
  graph.SetClipPercent(int32_t(VfGetValue(m_hWnd, HGD_CLIP, UNIT_COUNT_WHOLE)));
  graph.RepaintNow();
}

BOOL CHistogramDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == HGD_CHANNEL && code == LBN_SELCHANGE) {
    OnChannelChange();
    return TRUE;
  }
  if (id == HGD_AVERAGE && code == BN_CLICKED) {
    OnAverageToggle();
    return TRUE;
  }
  // Other notifications of the field are swallowed, so a half-typed number does not rescale the
  // graph.
  if (id == HGD_CLIP) {
    if (code == VFN_COMMITTED) OnClipChange();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The sender passes the address of its colour array in lParam, and it is filled in place for the
// channel now shown.
LRESULT CHistogramDlg::OnRampQuery(WPARAM, LPARAM lParam) {
  ChannelRampColors(reinterpret_cast<ColorRec*>(lParam), imageType,
                    HistRampChannel(imageType, channelTable), false);
  return 0;
}

// May be called repeatedly: pointer and ownership are cleared together, so a mask is freed at most
// once.
void CHistogramDlg::FreeCoverage() {
  if (ownsCoverage) ImgFree(coverage);
  coverage = nullptr;
  ownsCoverage = 0;
}

void CHistogramDlg::End(int result) {
  scanning = 0;
  EndDialog(result);
}

INT_PTR RunHistogramDialog(DocRecord* record, CWnd* parent) {
  // OnStartScan dereferences the record and its objects without checking, so they are tested
  // before the dialog exists.
  if (!record || !record->objects || !record->objects->bitmap) return HISTOGRAM_NOTHING_COUNTED;
  CHistogramDlg dialog(record, parent);
  return dialog.DoModal();
}
