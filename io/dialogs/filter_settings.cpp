/*
 * Builds the settings sheet from the filter manager's two page switches, which
 * FilterSettingsOfferPages turns on and the other functions read. A manager that is absent or not
 * started is treated alike: no page is available and the sheet is refused.
 */
#include "io/dialogs/filter_settings.h"

#include <memory>

#include "foundation/res_string.h"
#include "framework/wnd/property_sheet.h"
#include "io/dialogs/filter_settings_formats.h"
#include "io/dialogs/filter_settings_types.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "platform/comctl/listview.h"
#include "platform/comctl/treeview.h"
#include "platform/user/msgbox.h"

namespace {

// The manager of a started layer.
FilterManager* StartedManager() {
  FilterManager* m = FltGetManager();
  return m && !m->notStarted ? m : nullptr;
}

}  // namespace

void FilterSettingsOfferPages() {
  FltShowFormatPage(1);
  FltShowExtraPage(1);
}

bool FilterSettingsAvailable() {
  const FilterManager* m = StartedManager();
  return m && (m->formatPageSwitch || m->extraPageSwitch);
}

INT_PTR ShowFilterSettingsSheet(HWND owner) {
  FilterManager* m = StartedManager();
  if (m == nullptr) {
    MessageBoxA(owner, ResLoadString(FLT_STR_NO_MANAGER), ResLoadString(FLT_STR_SETTINGS_CAPTION),
                MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  // The pages' tree and list.
  if (!TreeViewRegisterClass() || !ListViewRegisterClass()) return -1;
  // The sheet is given plain pointers to the pages. Declared before it, the pages are destroyed
  // after it and outlive its modal run.
  std::unique_ptr<CFormatListPage> formats;
  std::unique_ptr<CAssociationPage> types;
  CPropertySheet sheet(ResLoadString(FLT_STR_SETTINGS_CAPTION), owner ? CWnd::FromHandle(owner) : nullptr);
  sheet.m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
  if (m->formatPageSwitch) {
    formats = std::make_unique<CFormatListPage>(m->sectionName);
    sheet.AddPage(formats.get());
  }
  if (m->extraPageSwitch) {
    types = std::make_unique<CAssociationPage>();
    sheet.AddPage(types.get());
  }
  // With both switches off there is no page, and the caller gets the same -1 as for a sheet that
  // could not run.
  if (sheet.GetPageCount() == 0) return -1;
  return sheet.DoModal();
}
