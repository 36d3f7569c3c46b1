/*
 * Holds the general settings as plain members until OK. The constructor copies them from the
 * preferences object, the settings file, the zoom setting and the tool tip switch; OnInitDialog
 * fills the lists and attaches the two step fields. DoDataExchange works in two halves, one
 * reading the lists into the members and one selecting the entries that match them, and
 * PrefsZoomText and PrefsZoomOfText translate zooms for it. OnOK passes the unit to open
 * documents, then stores the members and refreshes the cursor and the tool.
 */
#include "ui/shell/prefs_general_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "framework/doc/doc_template.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "tools/settings/panel_notify.h"
#include "ui/menus/ui_record.h"
#include "ui/options/combo_ids.h"
#include "ui/shell/accessors.h"
#include "ui/shell/preferences.h"
#include "ui/shell/image_view.h"
#include "ui/shell/prefs_fields.h"
#include "ui/shell/prefs_keys.h"
#include "ui/shell/shell_classes.h"
#include "ui/shell/tools.h"
#include "ui/shell/zoom_steps.h"

namespace {

constexpr UINT STR_STEP_TEXT = 5010;
constexpr UINT STR_ZOOM_FIT = 5050, STR_ZOOM_UNIT = 5052, STR_ZOOM_ACTUAL = 5053;
constexpr UINT STR_STARTUP_FIRST = 5000, STR_STARTUP_LAST = 5003;
constexpr UINT STR_CURSORS_FIRST = 5005, STR_CURSORS_LAST = 5007;
constexpr UINT KEY_STARTUP = 2611, KEY_ZOOM = 2613, KEY_TIPS = 23;
constexpr int UNIT_LIST = 2;
constexpr int UNIT_FLAGS = UNIT_LIST_COMBO | UNIT_NAME_LONG;
constexpr int ZOOM_CHOICES[] = {25, 33, 50, 100, 200, 300, 400, 600, 1600};

}  // namespace

CString PrefsZoomText(int zoom) {
  if (zoom == ZOOM_FIT) return ResLoadString(STR_ZOOM_FIT);
  if (zoom == ZOOM_ACTUAL_SIZE) return ResLoadString(STR_ZOOM_ACTUAL);
  char text[64];
  std::snprintf(text, sizeof text, "%d%s", zoom, ResLoadString(STR_ZOOM_UNIT));
  return text;
}

int PrefsZoomOfText(const char* text) {
  // Both names are checked before atoi, because they hold no number to read. For a percentage atoi
  // stops at the first character that is no digit, so 150 followed by its unit text gives 150.
  if (std::strcmp(text, ResLoadString(STR_ZOOM_FIT)) == 0) return ZOOM_FIT;
  if (std::strcmp(text, ResLoadString(STR_ZOOM_ACTUAL)) == 0) return ZOOM_ACTUAL_SIZE;
  return std::atoi(text);
}

BEGIN_MESSAGE_MAP(CPrefsGeneralPage, CAppPropertyPage)
  ON_EN_CHANGE(CPrefsGeneralPage::ID_STEP, &CPrefsGeneralPage::OnStepChange)
  ON_CBN_SELCHANGE(CPrefsGeneralPage::ID_CURSORS, &CPrefsGeneralPage::OnCursorsChange)
END_MESSAGE_MAP()

CPrefsGeneralPage::CPrefsGeneralPage() : CAppPropertyPage(PREFS_GENERAL_PAGE, 0) {
  const CAppPreferences* prefs = GetPreferences();
  m_unit = prefs->m_defaultUnit;
  m_step = prefs->m_option2639;
  m_shiftStep = prefs->m_option2640;
  m_zoom = GetZoomSetting();
  // The stored value is the string id of the chosen action, 5000 by default, so these ids must
  // keep their meaning between runs.
  m_startupAction = (UINT)PrefsGetInt(KEY_STARTUP, (int)STR_STARTUP_FIRST);
  m_cursorKind = prefs->m_cursorKind;
  m_outline = prefs->m_cursorFlag;
  m_background = prefs->m_backgroundJobs;
  m_markers = prefs->m_markersOn;
  m_tips = UiGetToolTipsOn();
  m_warnReadOnly = prefs->m_warnReadOnly;
}

BOOL CPrefsGeneralPage::OnInitDialog() {
  const HWND page = m_hWnd;
  UnitFillList(page, ID_UNIT, UnitGetList(UNIT_LIST), UNIT_FLAGS);
  // The start-up action is handed over here because the loading half of DoDataExchange sets no
  // selection for it.
  ComboFillIds(page, ID_STARTUP, STR_STARTUP_FIRST, STR_STARTUP_LAST, m_startupAction);
  ComboFillIds(page, ID_CURSORS, STR_CURSORS_FIRST, STR_CURSORS_LAST, 0);
  ::SendDlgItemMessageA(page, ID_ZOOM, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)PrefsZoomText(ZOOM_FIT));
  ::SendDlgItemMessageA(page, ID_ZOOM, CB_ADDSTRING, 0,
                        (LPARAM)(LPCSTR)PrefsZoomText(ZOOM_ACTUAL_SIZE));
  for (int percent : ZOOM_CHOICES)
    ::SendDlgItemMessageA(page, ID_ZOOM, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)PrefsZoomText(percent));
  // The fields are attached before the base call, since PrefsExchangeNumber passes over a field
  // that has no window yet.
  PrefsAttachNumber(m_stepField, this, ID_STEP, 1, 1000, m_step);
  PrefsAttachNumber(m_shiftStepField, this, ID_SHIFT_STEP, 1, 1000, m_shiftStep);
  const BOOL result = CAppPropertyPage::OnInitDialog();
  // A container runs the program in its own process: no background work there.
  if (IsInPlaceActive()) {
    ::EnableWindow(::GetDlgItem(page, ID_BACKGROUND), FALSE);
    ::EnableWindow(::GetDlgItem(page, ID_MARKERS), FALSE);
  }
  return result;
}

void CPrefsGeneralPage::DoDataExchange(CDataExchange* pDX) {
  const HWND page = m_hWnd;
  PrefsExchangeNumber(pDX, m_stepField, m_step);
  PrefsExchangeNumber(pDX, m_shiftStepField, m_shiftStep);
  DDX_Check(pDX, ID_OUTLINE, m_outline);
  DDX_Check(pDX, ID_BACKGROUND, m_background);
  DDX_Check(pDX, ID_MARKERS, m_markers);
  DDX_Check(pDX, ID_TIPS, m_tips);
  DDX_Check(pDX, ID_WARN_READ_ONLY, m_warnReadOnly);
  if (pDX->m_bSaveAndValidate) {
    // The list position itself is the cursor kind, so reordering the list would change what stored
    // values select. Without a selection the result is negative and the old kind stays.
    const LRESULT kind = ::SendDlgItemMessageA(page, ID_CURSORS, CB_GETCURSEL, 0, 0);
    if (kind >= 0) m_cursorKind = (int)kind;
    m_unit = UnitGetSelected(page, ID_UNIT, UnitGetList(UNIT_LIST), UNIT_FLAGS);
    // An id of 0 leaves the former action in place.
    if (const UINT id = ComboGetSelectedId(page, ID_STARTUP, STR_STARTUP_FIRST, STR_STARTUP_LAST))
      m_startupAction = id;
    char text[64] = {};
    ::GetDlgItemTextA(page, ID_ZOOM, text, sizeof text);
    // The zoom is read as text, not by position, so that an entry added for an unlisted zoom can
    // be read back too.
    m_zoom = PrefsZoomOfText(text);
    return;
  }
  UnitSelect(page, ID_UNIT, UNIT_FLAGS, m_unit);
  ::SendDlgItemMessageA(page, ID_CURSORS, CB_SETCURSEL, (WPARAM)m_cursorKind, 0);
  // A zoom that is not an entry yet is added; above 100 percent it goes to a multiple of 10.
  int zoom = m_zoom;
  if (zoom > 100) zoom -= zoom % 10;
  const CString text = PrefsZoomText(zoom);
  // The exact zoom is looked up first, then the rounded one, and only then is an entry added. For
  // 137 a fresh list has neither 137 nor 130, so 130 is added and selected, and the next save
  // reads 130 into m_zoom; 67 is added unrounded.
  LRESULT index = ::SendDlgItemMessageA(page, ID_ZOOM, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                        (LPARAM)(LPCSTR)PrefsZoomText(m_zoom));
  if (index == CB_ERR)
    index = ::SendDlgItemMessageA(page, ID_ZOOM, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                  (LPARAM)(LPCSTR)text);
  if (index == CB_ERR)
    index = ::SendDlgItemMessageA(page, ID_ZOOM, CB_ADDSTRING, 0, (LPARAM)(LPCSTR)text);
  ::SendDlgItemMessageA(page, ID_ZOOM, CB_SETCURSEL, (WPARAM)index, 0);
  ShowStepText();
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the outline box has to be brought in line here.
  EnableOutline();
}

void CPrefsGeneralPage::ShowStepText() {
  char text[160];
  // The step is taken from the text being typed, as m_step changes only at the next saving
  // exchange. Without a field window m_step is shown.
  std::snprintf(text, sizeof text, ResLoadString(STR_STEP_TEXT),
                m_stepField.m_hWnd ? PrefsTypedNumber(m_stepField) : m_step);
  ::SetDlgItemTextA(m_hWnd, ID_STEP_TEXT, text);
}

// The brush outline goes with the two cursor sets that show one.
void CPrefsGeneralPage::EnableOutline() {
  const LRESULT kind = ::SendDlgItemMessageA(m_hWnd, ID_CURSORS, CB_GETCURSEL, 0, 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, ID_OUTLINE), kind == 1 || kind == 2);
}

void CPrefsGeneralPage::OnStepChange() { ShowStepText(); }
void CPrefsGeneralPage::OnCursorsChange() { EnableOutline(); }

void CPrefsGeneralPage::OnOK() {
  // Every document of the active document's kind takes the unit, and its rulers show it.
  if (CImageDocument* active = GetActiveDocument()) {
    if (CDocTemplate* kind = active->GetDocTemplate()) {
      for (POSITION pos = kind->GetFirstDocPosition(); pos;) {
        // GetNextDoc moves pos on before the cast is tested, so skipping a document of another
        // class cannot stall the loop.
        auto* doc = dynamic_cast<CImageDocument*>(kind->GetNextDoc(pos));
        if (doc == nullptr) continue;
        doc->SetUnitX(m_unit);
        doc->SetUnitY(m_unit);
        for (POSITION v = doc->GetFirstViewPosition(); v;)
          if (auto* view = dynamic_cast<CImageView*>(doc->GetNextView(v))) view->UpdateRulers();
      }
    }
    NotifyPanelsDocumentChanged();
  }
  CAppPreferences* prefs = GetPreferences();
  prefs->m_option2639 = m_step;
  prefs->m_option2640 = m_shiftStep;
  prefs->m_cursorFlag = m_outline;
  prefs->m_cursorKind = m_cursorKind;
  prefs->m_defaultUnit = m_unit;
  prefs->m_backgroundJobs = m_background;
  prefs->m_markersOn = m_markers;
  prefs->m_warnReadOnly = m_warnReadOnly;

  PrefsSetInt(KEY_STARTUP, (int)m_startupAction);
  SetZoomSetting(m_zoom);
  PrefsSetInt(KEY_ZOOM, m_zoom);
  g_viewPrefs.flag23 = m_tips;
  UiSetToolTipsOn(m_tips);
  PrefsSetInt(KEY_TIPS, m_tips);

  // These calls come last, when the cursor kind and the outline switch are stored, so that
  // whatever they read is the new choice.
  UpdateViewCursor(0);
  RefreshCurrentTool();
}
