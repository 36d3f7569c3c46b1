// What the tools ask of the application: the active view and frame, the view cursor, commands
// to the frame, the status text, the ask-again question, the pointer step and cursor
// preferences, the view's zoom, the current colours, the panels' notices and the tool settings
// panel's brush preview.
#include "tools/tool_shell.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/sprayer_pages.h"
#include "tools/settings/panel_notify.h"
#include "framework/wnd/wnd.h"
#include "ui/menus/ui_manager.h"
#include "ui/shell/accessors.h"
#include "ui/shell/ask_again.h"
#include "ui/shell/image_app.h"
#include "ui/shell/guide_sheet.h"
#include "ui/shell/image_view.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/status_readouts.h"
#include "ui/shell/thumbnails.h"
#include "ui/shell/tools.h"
#include "ui/shell/zoom_box.h"

namespace {

// The kind is tested before the cast, so callers get null both when no view is active and when the
// active view is of another class.
CToolView* ActiveToolView() {
  CView* view = GetActiveView();
  return view && view->IsKindOf(RUNTIME_CLASS(CToolView)) ? static_cast<CToolView*>(view)
                                                         : nullptr;
}

HWND ActiveFrameWindow() {
  CWnd* frame = GetActiveFrame();
  return frame ? frame->m_hWnd : 0;
}

// The member and its fallback are template arguments, so each instance is a plain function without
// parameters whose address fits in the hook table. The fallback serves only while there are no
// preferences: the snap distance is then 10, but a stored 0 is returned as 0.
template <int CAppPreferences::*member, int fallback>
int Preference() {
  const CAppPreferences* prefs = GetPreferences();
  return prefs ? prefs->*member : fallback;
}

// Narrows a tool view once more, to the image view the zoom functions need. A null view is
// accepted and gives null.
CImageView* ImageViewOf(CToolView* view) {
  return view && view->IsKindOf(RUNTIME_CLASS(CImageView)) ? static_cast<CImageView*>(view)
                                                           : nullptr;
}

// Returns 0 without zooming when the view is not an image view; the two wrappers below keep the
// same rule.
int ZoomInView(CToolView* view, const POINT* centre) {
  CImageView* v = ImageViewOf(view);
  return v ? ZoomIn(v, centre) : 0;
}

int ZoomOutView(CToolView* view, const POINT* centre) {
  CImageView* v = ImageViewOf(view);
  return v ? ZoomOut(v, centre) : 0;
}

int ZoomViewToRect(CToolView* view, const RECT* rect) {
  CImageView* v = ImageViewOf(view);
  return v ? ZoomToRect(v, rect) : 0;
}

// Passes no mask and an inset of 0, so an image that fits is drawn at its own size.
int DrawThumbnail(HDC dc, const RECT* rect, ImageHeader* image, int background, int style) {
  return DrawImageThumbnail(dc, rect, image, nullptr, background, style, 0);
}

// Shortcuts off is the command database's mode for typed text.
void KeyboardShortcuts(int on) {
  // Does nothing while there is no UI manager, so the mode is not kept for later.
  if (CUIManager* ui = GetUIManager()) ui->UiSetKeyMode(on);
}

COLORREF GuideColor() {
  const CAppPreferences* prefs = GetPreferences();
  if (prefs == nullptr) return RGB(255, 0, 0);
  const ColorRec& c = prefs->m_markerColor;
  // The components are stored blue first while RGB takes red first: comp {10, 20, 200} becomes
  // RGB(200, 20, 10). Without preferences the colour is pure red.
  return RGB(c.comp[2], c.comp[1], c.comp[0]);
}

// Unlike the zoom wrappers this one does not stop at a null image view but hands it on to
// RunGuideSheet.
int GuideDialog(CToolView* view) { return RunGuideSheet(ImageViewOf(view)); }

void SelectColor(int which, const ColorRec* colour) { SelectCurrentColor(which, colour); }

// The hook passes an int that the panels' notice has no use for; it is dropped here.
void NotifyMaskChanged(int) { NotifyPanelsMaskChanged(); }

void StatusLine(POINT start, POINT end, int centred) {
  (centred ? StatusShowLine2 : StatusShowLine)(start, end);
}

// Designated initialisers must follow the order in which ToolShellHooks declares its members, so a
// new hook goes at the matching place. The table has static storage, since the tool shell is given
// its address and not a temporary.
constexpr ToolShellHooks APP_TOOL_HOOKS = {
    .activeView = ActiveToolView,
    .activeFrame = ActiveFrameWindow,
    .updateViewCursor = UpdateViewCursor,
    .sendFrameCommand = SendFrameCommand,
    .postFrameCommand = PostFrameCommand,
    .statusText = SetStatusText,
    .statusPointColor = StatusShowPointColor,
    .statusPointColorValue = StatusShowPointColorValue,
    .statusPointPrompt = StatusShowPointPrompt,
    .statusPointPrompt2 = StatusShowPointPrompt2,
    .statusLine = StatusLine,
    .statusAngle = StatusShowInteger,
    .statusRectArea = StatusShowRectArea,
    .okCancel = MsgOkCancel,
    .askAgainYesNo = AskAgainYesNo,
    .askAgainYesNoCancel = AskAgainYesNoCancel,
    .nudgeStep = Preference<&CAppPreferences::m_option2639, 1>,
    .cursorStyle = Preference<&CAppPreferences::m_cursorKind, 1>,
    .outlineAlways = Preference<&CAppPreferences::m_cursorFlag, 0>,
    .notifyPanelsMaskChanged = NotifyMaskChanged,
    .notifyPanelsObjectsChanged = NotifyPanelsObjectsChanged,
    .notifyPanelsToolSettingsChanged = NotifyPanelsToolSettingsChanged,
    .refreshBrushPreview = SprayerListWellRefresh,
    .superNudge = Preference<&CAppPreferences::m_option2640, 1>,
    .snapDistance = Preference<&CAppPreferences::m_snapDistance, 10>,
    .guideColor = GuideColor,
    .guideDialog = GuideDialog,
    .zoomIn = ZoomInView,
    .zoomOut = ZoomOutView,
    .zoomToRect = ZoomViewToRect,
    .selectColor = SelectColor,
    .setFillColor = SetCurrentFillColor,
    .keyboardShortcuts = KeyboardShortcuts,
    .drawThumbnail = DrawThumbnail,
    .fillZoomList = FillZoomCombo,
};

}  // namespace

// False hands over a null table, which takes the application's hooks away again.
void AppInstallToolHooks(bool install) { ToolShellSetHooks(install ? &APP_TOOL_HOOKS : nullptr); }
