#include "print/preview/ui/preview_status_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "framework/doc/frame.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/msg_map.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/frame_draw.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "print/plate_list.h"
#include "print/postscript/ps_plate_names.h"
#include "print/preview/placed_items.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"

namespace {

constexpr UINT STR_SELECTION = 13597;
constexpr UINT STR_NOTHING_SELECTED = 13598;
constexpr UINT STR_NAME_JOIN = 13599;
constexpr UINT STR_PAGE_NAME = 13264;
constexpr UINT STR_COLOUR_BAR = 13604;
constexpr UINT STR_PLACE = 13594;
constexpr UINT STR_ONE_SCALE = 13595;
constexpr UINT STR_TWO_SCALES = 13596;
constexpr UINT STR_PRINTER = 13578;
constexpr UINT STR_NO_SEPARATIONS = 13573;
constexpr UINT STR_SIX_COLOUR = 13575;
constexpr UINT STR_PLATES_END = 13572;
constexpr UINT STR_PROCESS = 13574;
constexpr UINT STR_AND = 13576;
constexpr UINT STR_SPOTS = 13577;
constexpr UINT STR_NO_PLATES = 13616;
constexpr int BAR_HEIGHT = 22;
constexpr int TEXT_INSET = 2;
constexpr double PERCENT = 100.0;

std::string Format(UINT id, const char* a, const char* b = "", const char* c = "", const char* d = "") {
  char text[512];
  std::snprintf(text, sizeof text, ResLoadString(id), a, b, c, d);
  return text;
}

std::string FormatNumber(UINT id, double a, double b = 0) {
  char text[256];
  std::snprintf(text, sizeof text, ResLoadString(id), a, b);
  return text;
}

std::string Length(double value, int unit) { return UnitFormat(value, unit, 0, 3); }

// The name of a placed item: its page, or the colour of its plate's bar.
std::string ItemName(const PrintJob* job, const PlacedItemRec& item) {
  if (item.kind == ITEM_IMAGE) {
    const int32_t page = item.pageIndex >= 0 && item.pageIndex < job->pageListCount && job->pageList
                             ? job->pageList[item.pageIndex]
                             : item.pageIndex + 1;
    char text[64];
    std::snprintf(text, sizeof text, ResLoadString(STR_PAGE_NAME), page);
    return text;
  }
  char name[64] = "";
  if (job->outputState && job->outputState->plateList) {
    const auto* plates = static_cast<const PlateListData*>(MemBlockLock(job->outputState->plateList));
    if (plates && item.plateIndex >= 0 && uint32_t(item.plateIndex) < plates->count &&
        MemBlockSize(job->outputState->plateList) >= PlateListBytes(plates->count))
      PrnPlateColorLabel(&plates->entries[item.plateIndex].color, name);
    MemBlockUnlock(job->outputState->plateList);
  }
  return Format(STR_COLOUR_BAR, name);
}

// Whether any plate of [first, last) prints.
bool AnyPrints(const PlateListData* plates, uint32_t first, uint32_t last) {
  for (uint32_t i = first; i < std::min(last, plates->count); ++i)
    if (plates->entries[i].flags & PLATE_PRINT) return true;
  return false;
}

}  // namespace

int PrvStatusPartEdges(int cx, int cy, bool separations, int edges[3]) {
  if (separations) {
    edges[0] = cx - PRV_STATUS_PLATES_WIDTH - PRV_STATUS_OUTPUT_WIDTH;
    edges[1] = cx - PRV_STATUS_PLATES_WIDTH;
    edges[2] = cx;
    return 3;
  }
  edges[0] = cx - (cy + 4) - PRV_STATUS_OUTPUT_WIDTH;
  edges[1] = cx - (cy + 4);
  edges[2] = cx;
  return 2;
}

std::string PrvStatusSelectionText(const PrintJob* job) {
  std::string text = ResLoadString(STR_SELECTION);
  const PreviewEditState* state = job->previewEdit;
  int selected = 0;
  PrnRect bounds = {};
  const PlacedItemRec* only = nullptr;
  if (state && state->items && state->current >= 0 && state->current < state->count) {
    for (int32_t i = 0; i < state->count; ++i) {
      const PlacedItemRec& item = state->items[i];
      if (!item.selected) continue;
      const PrnRect r = {std::min(item.layoutRect.left, item.layoutRect.right),
                         std::max(item.layoutRect.top, item.layoutRect.bottom),
                         std::max(item.layoutRect.left, item.layoutRect.right),
                         std::min(item.layoutRect.top, item.layoutRect.bottom)};
      if (selected == 0) {
        bounds = r;
      } else {
        bounds.left = std::min(bounds.left, r.left);
        bounds.right = std::max(bounds.right, r.right);
        bounds.top = std::max(bounds.top, r.top);
        bounds.bottom = std::min(bounds.bottom, r.bottom);
        text += ResLoadString(STR_NAME_JOIN);
      }
      text += ItemName(job, item);
      only = &item;
      ++selected;
    }
  }
  if (selected == 0) return text + ResLoadString(STR_NOTHING_SELECTED);

  // The union's size and its place from the sheet's top-left corner, in the display unit.
  const int unit = job->dialogState ? job->dialogState->unitCode : UNIT_INCH;
  const std::string width = Length(std::abs(double(bounds.right) - bounds.left), unit);
  const std::string height = Length(std::abs(double(bounds.top) - bounds.bottom), unit);
  const std::string left = Length(double(bounds.left) + job->paperWidth / 2, unit);
  const std::string top = Length(job->paperHeight / 2 - double(bounds.top), unit);
  text += Format(STR_PLACE, width.c_str(), height.c_str(), left.c_str(), top.c_str());
  const PrnRect& native = state->nativeRect;
  const double nativeWidth = double(native.right) - native.left, nativeHeight = double(native.bottom) - native.top;
  if (selected == 1 && only->kind == ITEM_IMAGE && nativeWidth != 0 && nativeHeight != 0) {
    const double sx = (double(state->refRect.right) - state->refRect.left) / nativeWidth * PERCENT;
    const double sy = (double(state->refRect.bottom) - state->refRect.top) / nativeHeight * PERCENT;
    const PrintPageRec* page = only->pageIndex >= 0 && only->pageIndex < job->pageRecCount && job->pageRecs
                                   ? &job->pageRecs[only->pageIndex]
                                   : nullptr;
    const bool proportional = page && page->placementCount > 0 && page->placements &&
                              (page->placements[0].flags & PLACE_KEEP_PROPORTIONS);
    text += proportional ? FormatNumber(STR_ONE_SCALE, std::abs(sx)) : FormatNumber(STR_TWO_SCALES, std::abs(sx), std::abs(sy));
  }
  return text;
}

std::string PrvStatusOutputText(const PrintJob* job) {
  return std::string(ResLoadString(STR_PRINTER)) + (job->deviceName ? job->deviceName : "");
}

std::string PrvStatusPlatesText(const PrintJob* job) {
  if (!(job->outputFlags & OUT_SEPARATIONS)) return ResLoadString(STR_NO_SEPARATIONS);
  if (job->markFlags & PRV_MARK_SIX_COLOUR)
    return std::string(ResLoadString(STR_SIX_COLOUR)) + ResLoadString(STR_PLATES_END);
  bool process = false, spots = false;
  const MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  if (block) {
    const auto* plates = static_cast<const PlateListData*>(MemBlockLock(const_cast<MemBlock*>(block)));
    if (plates && MemBlockSize(block) >= PlateListBytes(plates->count)) {
      const bool processAsSpots = job->outputFlags & OUT_PROCESS_PLATES;
      if (!(job->deviceFlags & DEV_SPOT_PLATES_ONLY) || processAsSpots) process = AnyPrints(plates, 0, PLATE_FIRST_INK);
      if (!processAsSpots) spots = AnyPrints(plates, PLATE_FIRST_SPOT, plates->count);
    }
    MemBlockUnlock(const_cast<MemBlock*>(block));
  }
  std::string text;
  if (process && spots)
    text = std::string(ResLoadString(STR_PROCESS)) + ResLoadString(STR_AND) + ResLoadString(STR_SPOTS);
  else if (process)
    text = ResLoadString(STR_PROCESS);
  else if (spots)
    text = ResLoadString(STR_SPOTS);
  else
    text = ResLoadString(STR_NO_PLATES);
  return text + ResLoadString(STR_PLATES_END);
}

void UpdateJobStatusBar(PrintJob* job) {
  if (auto* preview = job ? static_cast<CPrintPreview*>(job->preview) : nullptr)
    preview->statusBar->Update(PRV_STATUS_SELECTION | PRV_STATUS_OUTPUT | PRV_STATUS_PLATES);
}

BEGIN_MESSAGE_MAP(CPreviewStatusBar, CControlBar)
  ON_WM_SIZE()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

bool CPreviewStatusBar::Create(CPrintPreview* preview) {
  m_preview = preview;
  const DWORD style = WS_CHILD | (preview->statusBarVisible ? WS_VISIBLE : 0) | CBRS_BOTTOM;
  if (!CControlBar::Create(preview->frame, style, PRV_ID_STATUS_BAR)) return false;
  Update(PRV_STATUS_OUTPUT | PRV_STATUS_PLATES);
  return true;
}

void CPreviewStatusBar::Update(uint32_t mask) {
  const PrintJob* job = m_preview->job;
  if (mask & PRV_STATUS_SELECTION) m_texts[0] = PrvStatusSelectionText(job);
  if (mask & PRV_STATUS_OUTPUT) m_texts[1] = PrvStatusOutputText(job);
  if ((mask & PRV_STATUS_PLATES) && m_preview->HasSeparations()) m_texts[2] = PrvStatusPlatesText(job);
  if (m_hWnd) Invalidate(FALSE);
}

void CPreviewStatusBar::SetSimpleText(const char* text) {
  m_simple = text;
  m_simpleMode = true;
  if (m_hWnd) Invalidate(FALSE);
}

void CPreviewStatusBar::EndSimpleText() {
  m_simpleMode = false;
  if (m_hWnd) Invalidate(FALSE);
}

CSize CPreviewStatusBar::CalcFixedLayout(BOOL, BOOL) { return CSize(32767, BAR_HEIGHT); }

void CPreviewStatusBar::OnSize(UINT, int cx, int cy) {
  m_partCount = PrvStatusPartEdges(cx, cy, m_preview->HasSeparations(), m_edges);
}

void CPreviewStatusBar::DoPaint(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const HDC hdc = dc->GetSafeHdc();
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  if (m_simpleMode) {
    RECT r = {client.left + TEXT_INSET, client.top, client.right, client.bottom};
    DrawTextA(hdc, m_simple.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    return;
  }
  int left = 0;
  for (int part = 0; part < m_partCount; ++part) {
    RECT r = {left + TEXT_INSET, client.top + 1, m_edges[part] - TEXT_INSET, client.bottom};
    if (part > 0) {
      RECT edge = {left, client.top + 1, m_edges[part], client.bottom};
      DrawEdge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    DrawTextA(hdc, m_texts[part].c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    left = m_edges[part];
  }
}

void CPreviewStatusBar::OnLButtonDblClk(UINT, CPoint point) {
  int part = 0;
  while (part < m_partCount - 1 && m_edges[part] < point.x) ++part;
  if (part == 1)
    m_preview->PrinterSetup();
  else if (part == 2 && m_preview->HasSeparations())
    m_preview->ShowDialogBarPage(2);
}
