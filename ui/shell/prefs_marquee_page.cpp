/*
 * Edits the outline colours, thresholds and outline choice on a working copy. The constructor
 * reads them, OnInitDialog attaches three colour drop-downs and two number fields, and
 * DoDataExchange carries the thresholds and the radio choice. Colours bypass the exchange:
 * OnCommand puts a picked one into m_colors at once. OnOK stores the thresholds and the choice
 * first, then hands the colours either to the active view, if it owns the outlines, or to the
 * settings file.
 */
#include "ui/shell/prefs_marquee_page.h"

#include <cstdio>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/ui/color_combo.h"
#include "document/interaction/marquee.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/messages.h"
#include "ui/shell/accessors.h"
#include "ui/shell/preferences.h"
#include "ui/shell/prefs_fields.h"
#include "ui/shell/prefs_keys.h"

namespace {

// The drop-down of each outline kind.
constexpr int COLOR_IDS[MARQUEE_KINDS] = {CPrefsMarqueePage::ID_MASK_COLOR,
                                          CPrefsMarqueePage::ID_OBJECTS_COLOR,
                                          CPrefsMarqueePage::ID_PASTE_COLOR};
// Indexed by outline kind like COLOR_IDS and m_colors, so all three must keep the same order.
constexpr UINT STR_COLOR_KEYS[MARQUEE_KINDS] = {2618, 2617, 2620};

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsMarqueePage, CAppPropertyPage)
  ON_MESSAGE(WM_DRAWITEM, &CPrefsMarqueePage::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrefsMarqueePage::CPrefsMarqueePage() : CAppPropertyPage(PREFS_MARQUEE_PAGE, 0) {
  for (int kind = 0; kind < MARQUEE_KINDS; ++kind) MarqueeReadColor(kind, &m_colors[kind]);
  const CAppPreferences* prefs = GetPreferences();
  m_maskThreshold = prefs->m_option66;
  m_objectThreshold = prefs->m_option67;
  m_outlineChoice = prefs->m_outlineMode;
}

BOOL CPrefsMarqueePage::OnInitDialog() {
  for (int kind = 0; kind < MARQUEE_KINDS; ++kind)
    ColorComboAttach(CmsCurrentContext(), m_hWnd, COLOR_IDS[kind], &m_colors[kind]);
  PrefsAttachNumber(m_maskField, this, ID_MASK_THRESHOLD, 1, 255, m_maskThreshold);
  PrefsAttachNumber(m_objectField, this, ID_OBJECT_THRESHOLD, 1, 255, m_objectThreshold);
  return CAppPropertyPage::OnInitDialog();
}

void CPrefsMarqueePage::DoDataExchange(CDataExchange* pDX) {
  PrefsExchangeNumber(pDX, m_maskField, m_maskThreshold);
  PrefsExchangeNumber(pDX, m_objectField, m_objectThreshold);
  // The choice is the zero-based position in the radio group that starts at ID_OUTLINE_VISIBLE, so
  // the order of the buttons in the template matters.
  DDX_Radio(pDX, ID_OUTLINE_VISIBLE, m_outlineChoice);
}

// A colour picked in a drop-down is kept in RGB and shown so.
BOOL CPrefsMarqueePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  for (int kind = 0; kind < MARQUEE_KINDS; ++kind) {
    if (LOWORD(wParam) != COLOR_IDS[kind]) continue;
    // ColorComboOnCommand works on a copy, so the page's colour stays as it was until a choice is
    // reported.
    ColorRec chosen = m_colors[kind];
    if (ColorComboOnCommand(CmsCurrentContext(), m_hWnd, wParam, lParam, &chosen)) {
      ClrConvert(&m_colors[kind], CLR_RGB, &chosen);
      ColorComboSetColor(m_hWnd, COLOR_IDS[kind], &m_colors[kind]);
    }
    return TRUE;
  }
  return CAppPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CPrefsMarqueePage::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  return item ? ColorComboDrawItem(item) : Default();
}

void CPrefsMarqueePage::OnDestroy() {
  // During WM_DESTROY the child windows still exist, so the drop-downs can be detached by their
  // ids.
  for (int id : COLOR_IDS) ColorComboDetach(m_hWnd, id);
  CAppPropertyPage::OnDestroy();
}

// The active view takes the colours and draws its outlines in them; without one they are
// written for the next view.
void CPrefsMarqueePage::OnOK() {
  CAppPreferences* prefs = GetPreferences();
  prefs->m_option66 = m_maskThreshold;
  prefs->m_option67 = m_objectThreshold;
  prefs->m_outlineMode = m_outlineChoice;
  CView* view = GetActiveView();
  if (view && view == g_marquee.owner) {
    for (int kind = 0; kind < MARQUEE_KINDS; ++kind) MarqueeSetColor(view, kind, &m_colors[kind]);
    ViewRebuildMarquees(view);
    return;
  }
  char section[64];
  // The section name is copied because the loop loads further strings, which could overwrite it in
  // the ring that ResLoadString uses.
  std::snprintf(section, sizeof section, "%s", ResLoadString(PREFS_STR_SECTION));
  for (int kind = 0; kind < MARQUEE_KINDS; ++kind)
    IniSetRgb(section, ResLoadString(STR_COLOR_KEYS[kind]), &m_colors[kind]);
}
