// The lighting's dialog: the whole image scaled into the preview with every light's handles
// drawn over it in inverted pixels (the position, and for placed lights a second handle that
// sets the direction and the height), the current light's and the surface's values on two
// tabs, lights added and deleted, and named setups kept as presets with the last one used on
// OK coming back at the next opening. It lights its own scaled copy for the preview and edits
// the effect's lights in place.
#pragma once
#include <cstdint>
#include <string>

#include "effects/dialogs/light_handles.h"
#include "effects/dialogs/source_effect_dlg.h"
#include "platform/user/window.h"

class CEffect12115;
struct FxBumpMap;

// The controls of template 12115 (the tabs' labels are ID_CTL_LIGHT_LABELS of res/ids.lrc).
enum : int {
  FXD_LIGHT_INTENSITY = 204,
  FXD_LIGHT_CONE = 205,
  FXD_LIGHT_X = 206,
  FXD_LIGHT_Y = 207,
  FXD_LIGHT_ANGLE = 208,
  FXD_LIGHT_ELEVATION = 209,
  FXD_LIGHT_EXTENT = 210,
  FXD_LIGHT_SURFACE = 211,
  FXD_LIGHT_NEW = 212,
  FXD_LIGHT_DELETE = 213,
  FXD_LIGHT_COLOUR = 214,
  FXD_LIGHT_KIND = 215,
  FXD_LIGHT_SAVE = 217,
  FXD_LIGHT_FORGET = 218,
  FXD_LIGHT_HANDLES = 219,
  FXD_LIGHT_NAME = 220,  // the name prompt's edit
  FXD_LIGHT_FOCUS = 221,
  FXD_LIGHT_RELIEF = 222,
  FXD_LIGHT_TEXTURE = 223,
  FXD_LIGHT_SHINE = 224,
  FXD_LIGHT_PRESETS = 225,
  FXD_LIGHT_SMOOTHING = 226,
  FXD_LIGHT_TABS = 227,
};
inline constexpr int FXD_LIGHT_LABELS = 35060;  // 35060..35072
inline constexpr UINT FXD_LIGHT_BUTTONS_BMP = 2914;
inline constexpr UINT FXD_LIGHT_CURSOR = 8;  // the move cursor over the preview

class CEffectDlg12115 : public CSourceEffectDlg {
 public:
  CEffectDlg12115(CEffect12115* effect, CWnd* parent);
  ~CEffectDlg12115() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  // The default setup; one preview always.
  void OnReset() override;
  // The whole image at the preview's size, the preview control's image around it.
  bool PrepareSource() override;
  bool PreparePreviewImage() override;
  // The scaled copy lit into the preview image and shown with the handles.
  void BuildPreview() override;

  // The presets of combo 225: listed at the start (true when the last-used one is stored),
  // loaded when chosen, saved under a name the prompt asks, deleted, and the last-used one
  // saved on OK.
  bool FillPresetList();
  void LoadPreset();
  void SavePresetAs();
  void DeletePreset();
  void SaveLastUsed();

  // The image pixel of a light (rows downwards).
  POINT PixelOf(int32_t light) const;
  // Buttons 212 and 213: a light added after the current one (a copy of it, or a spot light
  // after an ambient one) at a free place, up to twenty; the current light deleted, the last
  // one taking its record, down to one.
  void NewLight();
  void DeleteLight();

  CEffect12115* lighting;
  LightLayout layout = {};
  int32_t currentLight = -1;
  POINT lightPixel = {0, 0};
  int32_t dragging = 0;
  int32_t dragHandle = 0;
  int32_t handlesVisible = 1;
  int32_t tab = 0;
  std::string presetName;
  ImageHeader* scaledSource = nullptr;
  FxBumpMap* bumpMap = nullptr;
  int32_t builds = 0;  // the preview's builds that lit the image

 protected:
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  static LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool Grey() const;
  void FillCombos();
  void EnableControls();
  // The handles of one light, with `frame` also its frame and what it lights (a spot's
  // footprint, or the image's frame), in inverted pixels: drawn twice, erased.
  void DrawLight(int32_t light, bool frame);
  void DrawAllHandles();
  // The current light's drawings erased, the change made, drawn again.
  template <class Change>
  void Redrawn(Change change) {
    DrawLight(currentLight, true);
    change();
    DrawLight(currentLight, true);
  }
  // A press on the preview: true when it grabs a handle of the current light (dragHandle 0
  // the position, 1 the second); a press on another light makes that one current.
  bool HitTest(POINT client);
  // The grabbed handle moved to the client point.
  void DragTo(POINT client);
  void ShowCurrent();
  void RepaintButtons();
  // Tab t shown: the other's controls hidden and its labels blanked, t's texts restored.
  void SelectTab(int t);
  void OnColour(WPARAM wParam, LPARAM lParam);
  // The name prompt's answer (1 OK with a name) and the name.
  INT_PTR AskName(std::string* name);
  WNDPROC oldPreviewProc_ = nullptr;
  HCURSOR cursor_ = 0;  // the preview's, loaded
  char tabTexts_[5][80] = {};
};

// Runs the lighting's dialog modally for its command: true, with the answer.
bool LightingDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer);
