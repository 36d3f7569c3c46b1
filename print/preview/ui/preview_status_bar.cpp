/*
 * Shows the selection, the printer and, for jobs with separations, the plates in a bar along the
 * preview's bottom edge. Free functions work out texts, icons, part edges and tip areas from the
 * job, and the class stores and draws them. Update rebuilds the texts its mask names, repaints and
 * places the tips again. OnSize computes the part edges, which painting, tips and double clicks
 * all read, so they agree on where a part lies. A menu prompt covers the parts for a while without
 * changing their texts.
 */
#include "print/preview/ui/preview_status_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
#include "print/preview/item_text.h"
#include "print/preview/placed_items.h"
#include "print/preview/ui/preview_bars.h"
#include "print/preview/ui/preview_commands.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "print/printer_caps.h"

namespace {

constexpr UINT STR_SELECTION = 13597;
constexpr UINT STR_NOTHING_SELECTED = 13598;
constexpr UINT STR_NAME_JOIN = 13599;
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
constexpr UINT TIP_SELECTION = 13618, TIP_PRINTER = 13590;
constexpr UINT TIP_POSTSCRIPT = 13591, TIP_RASTER = 13614, TIP_EXTENSION = 13615;
constexpr UINT TIP_COLOUR = 13592, TIP_NO_PRINTER = 13593, TIP_MONOCHROME = 13619;
constexpr UINT TIP_PLATES = 13589, TIP_COMPOSITE = 13617;
// The tools in the order they are made: the plain ones, then the centred ones.
constexpr UINT kTipIds[PRV_STATUS_TIPS] = {TIP_POSTSCRIPT, TIP_RASTER,    TIP_EXTENSION, TIP_COLOUR,
                                           TIP_NO_PRINTER, TIP_MONOCHROME, TIP_SELECTION, TIP_PLATES,
                                           TIP_COMPOSITE,  TIP_PRINTER};
// The tips' spans in the output part, from its left edge.
constexpr int TIP_PRINTER_END = 186;
// The tips count from the part's left edge and the drawn icons from its right: 186 + 44 and 208 +
// 22 both make 230, so the two agree for a part 230 wide. Moving an icon means changing both sets.
constexpr int TIP_SECOND_ICON = 186, TIP_SECOND_ICON_END = 202;
constexpr int TIP_FIRST_ICON = 208, TIP_FIRST_ICON_END = 224;
constexpr UINT BMP_ICONS = 12317;
constexpr int ICON_WIDTH = 16;
constexpr int ICON_HEIGHT = 12;
constexpr int ICON_COUNT = 5;
constexpr int FIRST_ICON_X = 22;   // from the part's right edge
constexpr int SECOND_ICON_X = 44;
// The text stops 50 from the right edge, 6 pixels short of the second icon at 44.
constexpr int OUTPUT_TEXT_END = 50;
constexpr int BAR_HEIGHT = 22;
constexpr int TEXT_INSET = 2;
constexpr double PERCENT = 100.0;

// The resource string is the format, so its placeholders must take strings. Arguments beyond its
// placeholders are ignored, and a result over 511 characters is cut.
std::string Format(UINT id, const char* a, const char* b = "", const char* c = "", const char* d = "") {
  char text[512];
  std::snprintf(text, sizeof text, ResLoadString(id), a, b, c, d);
  return text;
}

// As Format, but the placeholders must take doubles.
std::string FormatNumber(UINT id, double a, double b = 0) {
  char text[256];
  std::snprintf(text, sizeof text, ResLoadString(id), a, b);
  return text;
}

std::string Length(double value, int unit) { return UnitFormat(value, unit, 0, 3); }

// The name of a placed item: its page, or the colour of its plate's bar.
std::string ItemName(const PrintJob* job, const PlacedItemRec& item) {
  if (item.kind == ITEM_IMAGE) {
    // An index outside the page list falls back to counting from one, so index 4 is then page 5.
    const int32_t page = item.pageIndex >= 0 && item.pageIndex < job->pageListCount && job->pageList
                             ? job->pageList[item.pageIndex]
                             : item.pageIndex + 1;
    CString name;
    PreviewPageName(job, page, &name);
    return name.GetString();
  }
  char name[64] = "";
  if (job->outputState && job->outputState->plateList) {
    const auto* plates = static_cast<const PlateListData*>(MemBlockLock(job->outputState->plateList));
    // The entry is read only when the index lies in the list and the block is large enough for the
    // count it states. Otherwise the name stays empty and the label is made without a colour.
    if (plates && item.plateIndex >= 0 && uint32_t(item.plateIndex) < plates->count &&
        MemBlockSize(job->outputState->plateList) >= PlateListBytes(plates->count))
      PrnPlateColorLabel(&plates->entries[item.plateIndex].color, name);
    MemBlockUnlock(job->outputState->plateList);
  }
  return Format(STR_COLOUR_BAR, name);
}

// Goes by the position in kTipIds, so moving an id across the boundary between plain and centred
// tools changes how its tip is shown.
UINT TipFlags(int tool) { return tool < PRV_STATUS_TIPS_PLAIN ? 0 : TTF_CENTERTIP; }

// The job prints through the driver extension's driver.
bool DriverExtension(const PrintJob* job) {
  return job->driverName && std::strcmp(job->driverName, ResLoadString(PRN_STR_EXT_DRIVER)) == 0;
}

// Whether any plate of [first, last) prints.
bool AnyPrints(const PlateListData* plates, uint32_t first, uint32_t last) {
  // The range is held to the plates there are: for [0, 4) and a list of 2, plates 0 and 1 are
  // tested. An empty range answers false.
  for (uint32_t i = first; i < std::min(last, plates->count); ++i)
    if (plates->entries[i].flags & PLATE_PRINT) return true;
  return false;
}

}  // namespace

// Gives the right edge of each part, measured back from the window's right side, so the first part
// takes up what the fixed widths leave.
int PrvStatusPartEdges(int cx, int cy, bool separations, int edges[3]) {
  if (separations) {
    edges[0] = cx - PRV_STATUS_PLATES_WIDTH - PRV_STATUS_OUTPUT_WIDTH;
    edges[1] = cx - PRV_STATUS_PLATES_WIDTH;
    edges[2] = cx;
    return 3;
  }
  // Without separations a strip of cy + 4 stays free at the right: a bar 800 by 22 ends its second
  // part at 774. The third edge is filled in but not counted.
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
  // A current index outside the list counts as no selection, whatever the items' own marks say.
  if (state && state->items && state->current >= 0 && state->current < state->count) {
    for (int32_t i = 0; i < state->count; ++i) {
      const PlacedItemRec& item = state->items[i];
      if (!item.selected) continue;
      // Sorts the edges, as an item's rectangle may have them swapped: left 300 and right 100
      // become 100 and 300. Vertical values grow upwards, so top is the larger one.
      const PrnRect r = {std::min(item.layoutRect.left, item.layoutRect.right),
                         std::max(item.layoutRect.top, item.layoutRect.bottom),
                         std::max(item.layoutRect.left, item.layoutRect.right),
                         std::min(item.layoutRect.top, item.layoutRect.bottom)};
      // The first rectangle is taken whole; a union begun from the zero rectangle would always
      // take in the sheet's centre.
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
      // Ends as the last selected item, and so is the sole one when the count is 1.
      only = &item;
      ++selected;
    }
  }
  // Past this point both the edit state and the last selected item are known to exist.
  if (selected == 0) return text + ResLoadString(STR_NOTHING_SELECTED);

  // The union's size and its place from the sheet's top-left corner, in the display unit.
  const int unit = job->dialogState ? job->dialogState->unitCode : int(UNIT_INCH);
  const std::string width = Length(std::abs(double(bounds.right) - bounds.left), unit);
  const std::string height = Length(std::abs(double(bounds.top) - bounds.bottom), unit);
  // Layout coordinates start at the sheet's centre: with a paper width of 8000, a left edge at
  // -3000 lies 1000 from the paper's left side. For a height of 11000, a top at 5000 lies 500
  // below the upper edge.
  const std::string left = Length(double(bounds.left) + job->paperWidth / 2, unit);
  const std::string top = Length(job->paperHeight / 2 - double(bounds.top), unit);
  text += Format(STR_PLACE, width.c_str(), height.c_str(), left.c_str(), top.c_str());
  // The scale: the page as placed against the page at 100 per cent, its own rectangle (the
  // placement the item shows is the placed one).
  const PrintPageRec* page = PreviewPageRecAt(job, only->pageIndex);
  const PrnRect native = PrnJobIsSinglePage(job) && page ? page->rect : state->nativeRect;
  const double nativeWidth = double(native.right) - native.left, nativeHeight = double(native.bottom) - native.top;
  // A scale is given for a single page image; a colour bar has none, and an empty page rectangle
  // would divide by zero.
  if (selected == 1 && only->kind == ITEM_IMAGE && nativeWidth != 0 && nativeHeight != 0) {
    // A placed width of 300 against a page width of 600 gives 50. The sign depends on the
    // direction of the edges and is dropped when the number is printed.
    const double sx = (double(state->refRect.right) - state->refRect.left) / nativeWidth * PERCENT;
    const double sy = (double(state->refRect.bottom) - state->refRect.top) / nativeHeight * PERCENT;
    // The page's first placement decides; without one, both scales are shown.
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
  // Six-colour jobs get a fixed text, and the plate list is not looked at.
  if (job->markFlags & PRV_MARK_SIX_COLOUR)
    return std::string(ResLoadString(STR_SIX_COLOUR)) + ResLoadString(STR_PLATES_END);
  bool process = false, spots = false;
  const MemBlock* block = job->outputState ? job->outputState->plateList : nullptr;
  if (block) {
    const auto* plates = static_cast<const PlateListData*>(MemBlockLock(const_cast<MemBlock*>(block)));
    // The block must be as large as its stated count needs before the entries are read.
    if (plates && MemBlockSize(block) >= PlateListBytes(plates->count)) {
      const bool processAsSpots = job->outputFlags & OUT_PROCESS_PLATES;
      // Process plates count unless the device is held to spot plates, and OUT_PROCESS_PLATES
      // lifts that limit. With the same flag set, spot plates are left out of the text even if
      // they are marked to print.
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

// Picks positions in the icon strip: first is 2 for a colour printer and 1 otherwise; second is 4
// without PostScript, 0 for the extension's driver and 3 for other PostScript drivers. A colour
// PostScript printer with an ordinary driver therefore gets 2 and 3.
void PrvStatusIcons(const PrintJob* job, int* first, int* second) {
  *first = job->deviceFlags & DEV_COLOR_PRINTER ? 2 : 1;
  *second = !(job->deviceFlags & DEV_POSTSCRIPT) ? 4 : DriverExtension(job) ? 0 : 3;
}

void PrvStatusTipAreas(const PrintJob* job, const int edges[3], int partCount, int height,
                       PrvStatusTip tips[PRV_STATUS_TIPS]) {
  // Every tool starts with an empty area, so tips that do not fit the job's present state have
  // nowhere to appear.
  for (int i = 0; i < PRV_STATUS_TIPS; ++i) tips[i] = {kTipIds[i], {0, 0, 0, 0}};
  const auto place = [&](UINT id, int left, int right) {
    for (int i = 0; i < PRV_STATUS_TIPS; ++i)
      if (tips[i].id == id) tips[i].area = {left, 0, right, height};
  };
  if (partCount < 2) return;
  place(TIP_SELECTION, 0, edges[0]);
  const int output = edges[0];
  place(TIP_PRINTER, output, output + TIP_PRINTER_END);
  // Follows the same tests as the second icon in PrvStatusIcons; the two have to change together.
  const UINT kind = !(job->deviceFlags & DEV_POSTSCRIPT) ? TIP_RASTER : DriverExtension(job) ? TIP_EXTENSION : TIP_POSTSCRIPT;
  place(kind, output + TIP_SECOND_ICON, output + TIP_SECOND_ICON_END);
  // A missing driver name decides before the colour flag is looked at.
  const UINT colour = job->driverName == nullptr              ? TIP_NO_PRINTER
                      : job->deviceFlags & DEV_COLOR_PRINTER ? TIP_COLOUR
                                                             : TIP_MONOCHROME;
  place(colour, output + TIP_FIRST_ICON, output + TIP_FIRST_ICON_END);
  if (partCount < 3) return;
  place(job->outputFlags & OUT_SEPARATIONS ? TIP_PLATES : TIP_COMPOSITE, edges[1], edges[1] + PRV_STATUS_PLATES_WIDTH);
}

// Refreshes the bar for callers that hold just the job; a null job or one without a preview is
// passed over.
void UpdateJobStatusBar(PrintJob* job) {
  if (auto* preview = job ? static_cast<CPrintPreview*>(job->preview) : nullptr)
    preview->statusBar->Update(PRV_STATUS_SELECTION | PRV_STATUS_OUTPUT | PRV_STATUS_PLATES);
}

BEGIN_MESSAGE_MAP(CPreviewStatusBar, CControlBar)
  ON_WM_SIZE()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CPreviewStatusBar::~CPreviewStatusBar() {
  if (m_images) ImageList_Destroy(m_images);
}

bool CPreviewStatusBar::Create(CPrintPreview* preview) {
  // Set before the window is made, because OnSize uses it and can run during creation.
  m_preview = preview;
  // An image list from an earlier call is kept; the destructor frees it.
  if (!m_images) m_images = PrvLoadImages(BMP_ICONS, ICON_WIDTH, ICON_HEIGHT, ICON_COUNT, 1);
  const DWORD style = WS_CHILD | (preview->statusBarVisible ? WS_VISIBLE : 0) | CBRS_BOTTOM;
  if (!CControlBar::Create(preview->frame, style, PRV_ID_STATUS_BAR)) return false;
  // Every update (re)places the tools.
  m_tips.Create(this);
  // The selection's text is not built here; it waits for an update whose mask asks for it.
  Update(PRV_STATUS_OUTPUT | PRV_STATUS_PLATES);
  return true;
}

void CPreviewStatusBar::PlaceTips() {
  // A resize can come before the tips' window exists.
  if (!m_tips.m_hWnd || !m_preview) return;
  CRect client;
  GetClientRect(&client);
  PrvStatusTip tips[PRV_STATUS_TIPS];
  PrvStatusTipAreas(m_preview->job, m_edges, m_partCount, client.Height(), tips);
  for (int i = 0; i < PRV_STATUS_TIPS; ++i)
    PrvSetTip(m_tips.m_hWnd, m_hWnd, tips[i].id, &tips[i].area, ResLoadString(tips[i].id), TipFlags(i));
}

LRESULT CPreviewStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A tooltip control has to see the mouse messages of the window it serves, so they are passed on
  // before the bar handles them.
  PrvRelayToTips(m_tips.m_hWnd, m_hWnd, message, wParam, lParam);
  return CControlBar::WindowProc(message, wParam, lParam);
}

void CPreviewStatusBar::Update(uint32_t mask) {
  if (!m_preview) return;
  const PrintJob* job = m_preview->job;
  if (mask & PRV_STATUS_SELECTION) m_texts[0] = PrvStatusSelectionText(job);
  if (mask & PRV_STATUS_OUTPUT) m_texts[1] = PrvStatusOutputText(job);
  // Without separations the plates part is not shown, so its text is left as it was.
  if ((mask & PRV_STATUS_PLATES) && m_preview->HasSeparations()) m_texts[2] = PrvStatusPlatesText(job);
  if (m_hWnd) Invalidate(FALSE);
  // Done for any mask, since the tip areas depend on the job's flags as well as on the edges.
  PlaceTips();
}

void CPreviewStatusBar::SetSimpleText(const char* text) {
  m_simple = text;
  // The part texts can still be updated in this mode; they show again after EndSimpleText.
  m_simpleMode = true;
  if (m_hWnd) Invalidate(FALSE);
}

void CPreviewStatusBar::EndSimpleText() {
  m_simpleMode = false;
  if (m_hWnd) Invalidate(FALSE);
}

// The width is simply larger than any frame, so the bar is given the whole row.
CSize CPreviewStatusBar::CalcFixedLayout(BOOL, BOOL) { return CSize(32767, BAR_HEIGHT); }

void CPreviewStatusBar::OnSize(UINT, int cx, int cy) {
  m_partCount = PrvStatusPartEdges(cx, cy, m_preview->HasSeparations(), m_edges);
  PlaceTips();
}

void CPreviewStatusBar::DoPaint(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const HDC hdc = dc->GetSafeHdc();
  // The whole client area is filled here, which is why the repaints above ask for no background
  // erase.
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  if (m_simpleMode) {
    RECT r = {client.left + TEXT_INSET, client.top, client.right, client.bottom};
    DrawTextA(hdc, m_simple.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    return;
  }
  // Each part begins where the one before it ended; the first is drawn without a sunken edge.
  int left = 0;
  for (int part = 0; part < m_partCount; ++part) {
    RECT r = {left + TEXT_INSET, client.top + 1, m_edges[part] - TEXT_INSET, client.bottom};
    if (part > 0) {
      RECT edge = {left, client.top + 1, m_edges[part], client.bottom};
      DrawEdge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    if (part == 1)
      DrawOutput(hdc, {left, client.top, m_edges[part], client.bottom});
    else
      DrawTextA(hdc, m_texts[part].c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    left = m_edges[part];
  }
}

void CPreviewStatusBar::DrawOutput(HDC dc, const RECT& r) {
  int first = 0, second = 0;
  PrvStatusIcons(m_preview->job, &first, &second);
  // Centres the icons: in a bar 22 high they start at (0 + 22 - 12) / 2 = 5.
  const int y = (r.top + r.bottom - ICON_HEIGHT) / 2;
  if (m_images) {
    // For a part ending at 500, the first icon is drawn at 478 and the second to its left at 456.
    ImageList_Draw(m_images, first, dc, r.right - FIRST_ICON_X, y, ILD_TRANSPARENT);
    ImageList_Draw(m_images, second, dc, r.right - SECOND_ICON_X, y, ILD_TRANSPARENT);
  }
  RECT text = {r.left + TEXT_INSET, r.top + 1, r.right - OUTPUT_TEXT_END, r.bottom};
  DrawTextA(dc, m_texts[1].c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void CPreviewStatusBar::OnLButtonDblClk(UINT, CPoint point) {
  // Finds the part under the pointer. A point exactly on an edge belongs to the part on its left,
  // and one beyond the last edge counts as the last part.
  int part = 0;
  while (part < m_partCount - 1 && m_edges[part] < point.x) ++part;
  if (part == 1)
    m_preview->PrinterSetup();
  else if (part == 2 && m_preview->HasSeparations())
    m_preview->ShowDialogBarPage(2);
}
