#include "ui/shell/customize_opener.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "foundation/report.h"
#include "foundation/res_string.h"
#include "io/plugins/plugin_menu.h"
#include "ui/menus/customize_commands_page.h"
#include "ui/menus/customize_menus_page.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/palette_bar_page.h"
#include "ui/frame/rollups/rollups_page.h"
#include "ui/frame/toolbars/customize_toolbars_page.h"
#include "ui/menus/customize_sheet.h"
#include "ui/shell/image_app.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/palette_bar.h"

namespace {

using PageMaker = std::unique_ptr<CPropertyPage> (*)(CMainFrame* frame);

std::unique_ptr<CPropertyPage> MakeKeysPage(CMainFrame*) {
  return std::make_unique<CCustomizeCommandsPage>();
}

std::unique_ptr<CPropertyPage> MakeMenusPage(CMainFrame*) {
  return std::make_unique<CCustomizeMenusPage>();
}

std::unique_ptr<CPropertyPage> MakeToolbarsPage(CMainFrame*) {
  return std::make_unique<CCustomizeToolbarsPage>();
}

std::unique_ptr<CPropertyPage> MakePaletteBarPage(CMainFrame*) {
  return std::make_unique<CDockedBarPage>(g_paletteBar);
}

std::unique_ptr<CPropertyPage> MakeRollupsPage(CMainFrame*) {
  return std::make_unique<CCustomizeRollupsPage>(g_rollupHost);
}

struct CustomizePage {
  UINT command;   // opens the sheet at this page
  int sheetSlot;  // where the page stands among the sheet's pages
  PageMaker make;  // null: the page is still to come
};

// In the order the pages are built: the roll-ups page last, since building it closes the
// roll-up panels and destroying it (first) shows them again.
constexpr CustomizePage PAGES[] = {
    {ID_CUSTOMIZE_KEYS, 0, MakeKeysPage},
    {ID_CUSTOMIZE_MENUS, 1, MakeMenusPage},
    {ID_CUSTOMIZE_TOOLBARS, 2, MakeToolbarsPage},
    {ID_CUSTOMIZE_PALETTE_BAR, 4, MakePaletteBarPage},
    {ID_CUSTOMIZE_ROLLUPS, 3, MakeRollupsPage},
};

const CustomizePage* RowOf(UINT command) {
  for (const CustomizePage& row : PAGES)
    if (row.command == command) return &row;
  return nullptr;
}

}  // namespace

bool CustomizeHasPage(UINT command) {
  const CustomizePage* row = RowOf(command);
  return row && row->make;
}

int CustomizeStartPage(UINT command) {
  const CustomizePage* row = RowOf(command);
  if (row == nullptr || row->make == nullptr) return 0;
  int index = 0;
  for (const CustomizePage& other : PAGES)
    if (other.make && other.sheetSlot < row->sheetSlot) ++index;
  return index;
}

void CustomizeRun(CMainFrame* frame, UINT command) {
  // Asked again while the sheet is open: nothing. Pages made and destroyed then would close
  // the roll-ups and show them again over the open sheet.
  if (frame->m_customizeSheet != nullptr) return;
  std::vector<std::unique_ptr<CPropertyPage>> pages;
  std::vector<std::pair<int, CPropertyPage*>> bySlot;
  for (const CustomizePage& row : PAGES)
    if (row.make) {
      pages.push_back(row.make(frame));
      bySlot.emplace_back(row.sheetSlot, pages.back().get());
    }
  PlugInUpdateMenu();
  g_app->m_customising = 1;
  auto* sheet = new (std::nothrow)
      CCustomizeSheet(ResLoadString(CUSTOMIZE_STR_CAPTION), frame, CustomizeStartPage(command));
  if (sheet == nullptr) {
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
  } else {
    frame->m_customizeSheet = sheet;
    std::sort(bySlot.begin(), bySlot.end());
    for (const auto& [slot, page] : bySlot) sheet->AddPage(page);
    sheet->DoModal();
    delete sheet;
    frame->m_customizeSheet = nullptr;
  }
  // Cleared on every way out, or documents would refuse commands for the rest of the run.
  g_app->m_customising = 0;
  // Destroyed in the reverse order of their making.
  while (!pages.empty()) pages.pop_back();
}
