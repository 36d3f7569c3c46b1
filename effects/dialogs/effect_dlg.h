// The base of the effects' parameter dialogs: one or two image views (the source the user pans,
// zooms, picks from or places a point in, and the result of the effect over the visible part),
// the mode and layout buttons, the effect-switch menu and the live preview, which turns bursts of
// parameter changes into one build a second after the last. The derived bases build the preview
// (in place, or from a copy of the source). A dialog lives on its command's stack; it owns its
// preview and work images, its UI kit and its switch menu, never the command or the document.
#pragma once
#include <cstdint>

#include "effects/dialogs/image_view_ctl.h"
#include "effects/effect_dialog.h"
#include "foundation/ui/ui_kit.h"
#include "framework/wnd/menu.h"
#include "raster/rect.h"
#include "ui/shell/app_dialog.h"
#include "ui/shell/document_commands.h"

class CEffectCommand;
class CDataExchange;
struct DocRecord;
struct DrawContext;
struct EffectTarget;
struct ImageHeader;

// Controls of the preview area: one pane, then two panes.
enum : int {
  FXD_SOURCE_VIEW = 90,
  FXD_RESULT_VIEW = 91,
  FXD_SINGLE_VIEW = 92,
  FXD_PREVIEW_1 = 93,
  FXD_PREVIEW_2 = 94,
  FXD_PAN_1 = 95,
  FXD_PAN_2 = 96,
  FXD_ZOOM_1 = 97,
  FXD_ZOOM_2 = 98,
  FXD_AUTO_1 = 99,
  FXD_AUTO_2 = 100,
  FXD_PICK_1 = 101,
  FXD_PICK_2 = 102,
  FXD_OWN_1 = 103,
  FXD_OWN_2 = 104,
  FXD_POINT_1 = 105,
  FXD_POINT_2 = 106,
  FXD_LAYOUT_1 = 107,
  FXD_LAYOUT_2 = 108,
  FXD_TWO_ONLY = 109,
  FXD_TWO_OTHER = 110,
  FXD_ONE_OTHER = 111,
  FXD_SWITCH = 112,
  FXD_RESET = 113,  // the parameter dialogs' Reset button
};

inline constexpr UINT FXD_MSG_PREVIEW = 1251;  // posted by RequestPreview
inline constexpr UINT_PTR FXD_TIMER = 115;
inline constexpr UINT FXD_DELAY = 1000;
inline constexpr UINT FXD_SWITCH_STATE = 52;  // the switch button's arrow and text
// Bitmaps of the owner-drawn buttons.
inline constexpr UINT FXD_BMP_PREVIEW = 2909, FXD_BMP_PAN = 2910, FXD_BMP_ZOOM = 2911,
                      FXD_BMP_AUTO = 2912, FXD_BMP_PICK = 2913, FXD_BMP_OWN = 2928,
                      FXD_BMP_POINT = 2932;
// The switch menu is the Effects pop-up of the document windows' menu (the pop-up holding the
// effect commands), whose commands start the other effects or the plug-in filters.
inline constexpr UINT FXD_SWITCH_MENU = 22002;
inline constexpr UINT FXD_SWITCH_FIRST = CMD_ID_EFFECT_FIRST;
inline constexpr UINT FXD_SWITCH_LAST = CMD_ID_EFFECT_FIRST + CMD_ID_EFFECT_COUNT - 1;

// The layout of the next dialog for the rest of the run: -1 none yet, 1 two panes, 2 one.
extern int32_t g_effectDlgLayout;
// The visible area and scale a dialog hands to the next one after a switch; all -1: none.
extern RectL g_effectSwitchRect;
extern ImageViewScale g_effectSwitchScale;

class CEffectDlg : public CAppDialog {
 public:
  CEffectDlg(CEffectCommand* effect, UINT templateId, CWnd* parent);
  ~CEffectDlg() override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // The composite rebuilt in the mode the command saved, then the framework's cancel.
  void OnCancel() override;

  virtual void OnPickEnd() {}
  virtual void BuildPreview() = 0;
  virtual bool PrepareSource();
  virtual bool PreparePreviewImage();
  virtual bool RunEffectOnPreview(DrawContext* ctx, ImageHeader* source, const RectL& sourceRect,
                                  const RectL& destRect, ImageHeader* dest);
  virtual ImageHeader* GetEffectMask(RectL* rect);
  virtual void PaintTransparentAreas();
  virtual void OnZoomModeChanged();
  virtual void UpdateLayoutControls();
  // The open (kind 1) or save (kind 2) file dialog; the filter string's last character
  // separates its parts, an empty one means no filter. True when a file was chosen.
  virtual bool AskFileName(int kind, UINT titleId, UINT filterId, UINT defExtId,
                           LPCSTR initialFolder, LPSTR fileName, LPSTR fileTitle);
  virtual void OnMarkerPlaced(POINT) {}
  // The Reset button (113) of a dialog that has one: its values back to the effect's defaults.
  virtual void OnReset() {}

  // pending = 1 and message 1251 posted: a build follows a second after the last request.
  void RequestPreview();
  // The source view's notification stopped and the unprocessed preview shown again.
  void UpdatePreview();
  void InitSwitchMenu();

  int32_t templateId;
  CEffectCommand* effect;
  UiKit* uiKit = nullptr;
  ImageHeader* sourceImage = nullptr;
  ImageHeader* previewImage = nullptr;
  ImageHeader* workImage = nullptr;
  CMenu switchMenu;
  int32_t zoomMode = IV_PAN;
  RectL sourceRect = {0, -1, -1, 0};
  RectL viewRect = {0, -1, -1, 0};
  int32_t autoPreview = 0;
  int32_t resultCurrent = 0;
  int32_t pending = 0;
  int32_t twoPane;
  int32_t sourceViewId;
  int32_t resultViewId;

 protected:
  DocRecord* Record() const;
  bool HasItem(int id) const;
  // The record's base object is not editable (the document shows transparency).
  bool BaseLocked() const;
  // The checker pattern over a rect of an image, phase from (phaseX, phaseY).
  static void FillChecker(ImageHeader* image, const RectL& rect, int32_t phaseX, int32_t phaseY);
  // The result view shows the preview image over the source view's visible device rect.
  void MapResultView();
  void ShowPreview();
  // The panes show another area or layout unprocessed: a build follows at once with
  // auto-preview on, else the result is marked stale.
  void ResultAreaChanged();

  // What RunEffectOnPreview hands the effect beside the images: the bounds of the valid source
  // pixels (null: the whole source), and the masks of a masked preview.
  const RectL* runBounds = nullptr;
  ImageHeader* previewMask_ = nullptr;
  ImageHeader* objectShape_ = nullptr;
  // Out of memory through the reporter; false.
  static bool ReportNoMemory();

  void OnDestroy();
  void OnTimer(UINT_PTR id);
  // Once shown, with every slider's limits set: the sliders that end at one column of the
  // template type into edits of one width.
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnPreviewRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnPreviewButton();
  void OnPanButton();
  void OnZoomButton();
  void OnPickButton();
  void OnPointButton();
  void OnAutoPreviewButton();
  void OnLayoutButton();
  void OnSwitchEffect(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void SetZoomMode(int32_t mode);
  void LineUpSliders();
  void ShowSwitchMenu();
  HMENU SwitchPopup() const;
};

// Moves an integer between a slider of the dialog and a member.
void EffectDdxSlider(CDataExchange* dx, int id, int32_t* value);
// Moves an integer between a value field of the dialog, as a plain number, and a member; the
// field's value is truncated toward zero.
void EffectDdxValue(CDataExchange* dx, int id, int32_t* value);

// The open (kind 1) or save (kind 2) file dialog over the owner, as CEffectDlg::AskFileName.
bool EffectAskFileName(HWND owner, int kind, UINT titleId, UINT filterId, UINT defExtId,
                       LPCSTR initialFolder, LPSTR fileName, LPSTR fileTitle);

// A filter string whose last character separates its parts as the file dialogs' list of
// zero-ended texts ended by an empty one; false (no filter) for an empty string or one that does
// not fit.
bool EffectSplitFilter(LPCSTR text, char* out, size_t size);

// The dialog run modally over the command when it is an `Effect`, its answer into `answer`;
// false, nothing shown, when it is not.
template <class Dialog, class Effect>
bool EffectDialogModalAs(CEffectCommand* command, INT_PTR* answer) {
  auto* effect = dynamic_cast<Effect*>(command);
  if (!effect) return false;
  Dialog dialog(effect, nullptr);
  *answer = dialog.DoModal();
  return true;
}
