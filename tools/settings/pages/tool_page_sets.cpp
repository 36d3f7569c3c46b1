/*
 * Picks the settings pages that belong to a tool and builds them as tabs in the roll-up. A fixed
 * table maps a tool id to up to five pages; ToolPageSetOf copies the matching row into tab
 * descriptions, and ToolPagesBuild turns these into live pages and settles which one is current. A
 * tool missing from the table gets the page made by AddToolPage12063 instead. The two pick tools
 * take an extra path that reopens a remembered tab and prepares the transform pages to read the
 * selection.
 */
#include "tools/settings/pages/tool_page_sets.h"

#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "tools/settings/pages/brush_pages.h"
#include "tools/settings/pages/crop_page.h"
#include "tools/settings/pages/curve_actions_page.h"
#include "tools/settings/pages/fill_page.h"
#include "tools/settings/pages/graded_fill_pages.h"
#include "tools/settings/pages/mask_pages.h"
#include "tools/settings/pages/object_brush_page.h"
#include "tools/settings/pages/path_edit_page.h"
#include "tools/settings/pages/path_stroke_pages.h"
#include "tools/settings/pages/shape_pages.h"
#include "tools/settings/pages/sprayer_pages.h"
#include "tools/settings/pages/text_page.h"
#include "tools/settings/pages/transform_pages.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/pages/view_pages.h"
#include "tools/settings/tool_pages_general.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_state.h"
#include "platform/comctl/tab.h"
#include "platform/user/input.h"
#include "ui/controls/tab_pages.h"

namespace {

constexpr int TOOL_MASK_BRUSH = 34507;

// One tab: the dialog template, the procedure that runs it, and the number of its tab picture. The
// template and procedure must belong together, since the procedure relies on the controls of its
// own template.
struct PageRef {
  UINT templateId;
  DLGPROC proc;
  uint32_t image;
};

// One tool's tabs in display order. `count` has to equal the number of pages written in the row:
// entries after those are zeroed, so a larger count would pass on a tab with a null procedure, and
// a smaller one would drop tabs.
struct SetRow {
  int tool;
  int count;
  PageRef pages[TOOL_PAGES_MAX];
};

// Several tools share templates and differ just in tab pictures: the paint, effect and clone
// families use the same three pages with pictures 17, 19 and 20 on the first tab. A shared page
// therefore can't tell its tool from its template id.
const SetRow kSets[] = {
    {TOOL_PAINT_FAMILY, 3, {{PAGE_BRUSH_NIB, ToolPage12060Proc, 17},
                            {PAGE_BRUSH_ATTRS, ToolPage12061Proc, 40},
                            {PAGE_BRUSH_MORE, ToolPage12062Proc, 41}}},
    {TOOL_EFFECT_FAMILY, 3, {{PAGE_BRUSH_NIB, ToolPage12060Proc, 19},
                             {PAGE_BRUSH_ATTRS, ToolPage12061Proc, 42},
                             {PAGE_BRUSH_MORE, ToolPage12062Proc, 41}}},
    {TOOL_CLONE_FAMILY, 3, {{PAGE_BRUSH_NIB, ToolPage12060Proc, 20},
                            {PAGE_BRUSH_ATTRS, ToolPage12061Proc, 43},
                            {PAGE_BRUSH_MORE, ToolPage12062Proc, 41}}},
    {TOOL_RECT_MASK, 1, {{PAGE_MASK_SHAPE, ToolPage12070Proc, 32}}},
    {TOOL_ELLIPSE_MASK, 1, {{PAGE_MASK_SHAPE, ToolPage12070Proc, 33}}},
    {TOOL_POLYGON_MASK, 1, {{PAGE_MASK_POLYGON, ToolPage12077Proc, 24}}},
    {TOOL_LASSO_MASK, 1, {{PAGE_MASK_POLYGON, ToolPage12077Proc, 50}}},
    {TOOL_COLOR_MASK, 1, {{PAGE_MASK_SIMILAR, ToolPage12071Proc, 26}}},
    {TOOL_WAND, 1, {{PAGE_MASK_SIMILAR, ToolPage12071Proc, 27}}},
    {TOOL_MASK_BRUSH, 1, {{PAGE_NIB, ToolPage12073Proc, 2}}},
    {TOOL_RESTORE_BRUSH, 1, {{PAGE_NIB, ToolPage12073Proc, 11}}},
    {TOOL_ERASER, 1, {{PAGE_NIB, ToolPage12073Proc, 12}}},
    {TOOL_CROP, 1, {{PAGE_CROP, ToolPage12085Proc, 21}}},
    {TOOL_FILL, 1, {{PAGE_FILL, ToolPage12079Proc, 28}}},
    {TOOL_EYEDROPPER, 1, {{PAGE_EYEDROPPER, ToolPage12064Proc, 10}}},
    {TOOL_ZOOM, 1, {{PAGE_ZOOM, ToolPage12086Proc, 30}}},
    {TOOL_COLOR_REPLACE, 1, {{PAGE_REPLACE, ToolPage12074Proc, 13}}},
    {TOOL_LINE, 1, {{PAGE_LINE, ToolPage12076Proc, 14}}},
    {TOOL_CURVE, 2, {{PAGE_CURVE, ToolPage12078Proc, 15},
                     {PAGE_CURVE_ACTIONS, ToolPage12083Proc, 31}}},
    {TOOL_RECTANGLE, 1, {{PAGE_SHAPE, ToolPage12072Proc, 22}}},
    {TOOL_ELLIPSE, 1, {{PAGE_SHAPE, ToolPage12072Proc, 23}}},
    {TOOL_POLYGON, 1, {{PAGE_SHAPE, ToolPage12072Proc, 18}}},
    {TOOL_OBJECT_PICK, 5, {{12065, ToolPage12065Proc, 3}, {12066, ToolPage12066Proc, 4},
                           {12067, ToolPage12067Proc, 5}, {12068, ToolPage12068Proc, 6},
                           {12069, ToolPage12069Proc, 7}}},
    {TOOL_MASK_PICK, 5, {{12065, ToolPage12065Proc, 3}, {12066, ToolPage12066Proc, 4},
                         {12067, ToolPage12067Proc, 5}, {12068, ToolPage12068Proc, 6},
                         {12069, ToolPage12069Proc, 7}}},
    {TOOL_PATH_EDIT, 1, {{PAGE_PATH_EDIT, ToolPage12081Proc, 31}}},
    {TOOL_TEXT, 1, {{PAGE_TEXT, ToolPage12082Proc, 29}}},
    {TOOL_OBJECT_BRUSH, 1, {{PAGE_OBJECT_BRUSH, ToolPage12096Proc, 49}}},
    {TOOL_PATH_STAMP, 3, {{PAGE_PATH_STROKE_FIGURE, ToolPage12087Proc, 44},
                          {PAGE_PATH_STROKE_ANGLE, ToolPage12088Proc, 46},
                          {PAGE_PATH_STROKE_COLOUR, ToolPage12004Proc, 36}}},
    {TOOL_TRANSPARENCY, 1, {{PAGE_TRANSPARENCY_FILL, ToolPage12089Proc, 45}}},
    {TOOL_INTERACTIVE_FILL, 1, {{PAGE_GRADED_FILL, ToolPage12090Proc, 48}}},
    {TOOL_IMAGE_STAMP, 2, {{PAGE_SPRAYER_LIST, ToolPage12121Proc, 47},
                           {PAGE_SPRAYER_STAMPS, ToolPage12122Proc, 41}}},
};

}  // namespace

// Searches the table from the top and stops at the first row with the tool id, so a second row for
// the same tool would never be reached. `pages` needs room for TOOL_PAGES_MAX entries; it is left
// untouched when the answer is 0.
int ToolPageSetOf(int toolId, TabPageDesc* pages) {
  for (const SetRow& row : kSets) {
    if (row.tool != toolId) continue;
    // Only the first `count` entries are written; what follows them in the caller's array stays as
    // it was.
    for (int i = 0; i < row.count; ++i)
      pages[i] = {row.pages[i].templateId, row.pages[i].proc, row.pages[i].image, ""};
    return row.count;
  }
  return 0;
}

int ToolPagesBuild(HWND window, int toolId) {
  TabPageDesc pages[TOOL_PAGES_MAX];
  const int count = ToolPageSetOf(toolId, pages);
  if (count == 0) return AddToolPage12063(window, toolId);
  // Every page takes the roll-up's current page as it is made; the first tab is the one shown.
  const int made = TabPagesCreate(window, pages, count, TOOL_PAGE_IMAGES, AppGetResourceModule());
  if (!made) return 0;
  // For ordinary tools the current page must be set again here, because after creation it is the
  // page made last, not the first tab.
  if (toolId != TOOL_OBJECT_PICK && toolId != TOOL_MASK_PICK) {
    ToolPageSetCurrent(pages[0].templateId);
    return made;
  }
  // The pick tools come back to the transform page shown last, from the selection.
  const int stored = GetToolState()->settingsPage;
  // The remembered number indexes the five transform tabs; a stored 5 or more falls back to tab 0.
  const int tab = stored < TRANSFORM_PAGES ? stored : 0;
  // TCM_SETCURSEL sends no selection-change notice, so the switch of the visible page has to be
  // asked for separately by TabPagesSelect.
  SendDlgItemMessageA(window, TOOL_PANEL_TAB, TCM_SETCURSEL, WPARAM(tab), 0);
  TabPagesSelect(window);
  ToolTransformPagesFirstShow();
  ToolPageSetCurrent(pages[tab].templateId);
  return made;
}
