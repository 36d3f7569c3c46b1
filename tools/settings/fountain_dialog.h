// The fountain fill dialog (22532): edits a fountain record's type, angle, centre, edge pad,
// steps and blend over a working copy, with a preview drawn by the raster fill in which the
// angle or the centre can be dragged, and named presets kept in their own file. GUI thread
// only; one dialog at a time.
#pragma once
#include <cstdint>

#include "color/fill_desc.h"
#include "foundation/memory/mem_block.h"
#include "framework/wnd/dialog.h"
#include "tools/settings/fountain_dialog_stops.h"

struct FillContext;

inline constexpr UINT DLG_FOUNTAIN_FILL = 22532;

// The dialog's items.
enum : int {
  FFD_TYPE = 16,
  FFD_AUTO_STEPS = 17,  // owner-drawn toggle: automatic or explicit steps
  FFD_PREVIEW_FACE = 18,
  FFD_PREVIEW = 19,
  FFD_STOP_LABEL = 21,
  FFD_STOP_COLOUR = 22,  // the selected stop's colour
  FFD_STOP_BAR = 23,
  FFD_STOP_FRAME = 24,
  FFD_STOP_RAMP = 25,  // the custom ramp
  FFD_END_LABEL = 27,
  FFD_START_LABEL = 28,
  FFD_START = 29,
  FFD_END = 30,
  FFD_RAMP = 31,
  FFD_BLEND_UP = 32,    // blend 2: the hue rises
  FFD_BLEND_DOWN = 33,  // blend 1: the hue falls
  FFD_PRESETS = 34,     // drop-down with edit: the preset names
  FFD_PRESET_ADD = 35,  // owner-drawn: add or replace the preset named in 34
  FFD_PRESET_DELETE = 36,
  FFD_MIDPOINT = 38,
  FFD_MIDPOINT_LABEL = 39,
  FFD_ANGLE = 52,
  FFD_ANGLE_LABEL = 53,
  FFD_STEPS = 56,
  FFD_STEPS_LABEL = 57,
  FFD_CENTER_X = 60,
  FFD_CENTER_X_LABEL = 61,
  FFD_CENTER_Y = 64,
  FFD_CENTER_Y_LABEL = 65,
  FFD_PAD = 68,
  FFD_PAD_LABEL = 69,
  FFD_POSITION = 72,  // the selected stop's position
  FFD_POSITION_LABEL = 74,
  FFD_POSITION_UNIT = 75,
  FFD_TWO_COLOURS = 76,
  FFD_CUSTOM = 77,
  FFD_BLEND_DIRECT = 78,  // blend 0
  FFD_HELP = 9,
};

// Texts: the title, the four types and the box type offered with raster previews; the
// questions before a preset is replaced and deleted (the name filled in).
inline constexpr UINT STR_FFD_TITLE = 22816, STR_FFD_LINEAR = 22848, STR_FFD_BOX = 22853;
inline constexpr UINT STR_FFD_REPLACE_PRESET = 22852, STR_FFD_DELETE_PRESET = 22818;

inline constexpr int FFD_STOP_HALF = 4;  // half the width of a stop's marker

// The angle a drag to (dx, dy) from the preview's centre gives, y growing downwards, in
// millionths of a degree, counter-clockwise from +x; with `snap` the nearest multiple of a
// non-zero snap step, halves away from zero.
int32_t FountainDragAngle(int dx, int dy, bool snap, int32_t step);
// The centre offset a drag to `point` gives in a preview of `size`, each held to -100..100
// (y growing upwards); with `snap` each cut towards zero to a multiple of 10.
POINT FountainDragCentre(POINT point, SIZE size, bool snap);

class CFountainDlg : public CDialog {
 public:
  CFountainDlg(CWnd* parent, FillContext* context, FountainDesc* fountain);
  ~CFountainDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  const FountainDesc& Working() const { return m_work; }
  const FountainStopSelection& Selection() const { return m_selection; }
  MemBlock* Presets() const { return m_presets; }
  // Paints the preview into its control's client rectangle.
  void DrawPreview(HDC dc, const RECT& client);
  // The preview's mouse: a drag of the angle or the centre.
  void PreviewMouse(UINT message, WPARAM wParam, LPARAM lParam);
  // The stop bar's messages.
  LRESULT StopBarMessage(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FieldsFromRecord();
  void ReadField(int id);
  void Layout();
  void SetBlend(int16_t blend);
  void DrawButton(const DRAWITEMSTRUCT& item);
  void DrawRamp(HDC dc, const RECT& client);
  void Refresh(bool ramp);
  bool AngleDrag(UINT message, WPARAM keys) const;
  void DragFeedback();
  FountainStopBar Bar() const;
  void DrawStopBar(HDC dc);
  void StopsChanged();
  void ShowSelectedStop();
  void OnPosition();
  int AddSteps() const;
  ColorRec ShownColour(const ColorRec& chosen) const;
  void LoadPresets();
  void ChoosePreset();
  void AddPreset();
  void DeletePreset();

  FillContext* m_context;
  FountainDesc* m_fountain;
  FountainDesc m_work{};
  int16_t m_twoColourBlend = FILL_BLEND_DIRECT;  // custom mode returns to it
  bool m_updating = false;
  WNDPROC m_previewProc = nullptr, m_faceProc = nullptr;
  enum { kIdle, kAngle, kCentre } m_drag = kIdle;
  bool m_feedbackShown = false;
  FountainStopSelection m_selection{};
  WNDPROC m_barProc = nullptr;
  bool m_barPressed = false, m_barMoved = false;
  MemBlock* m_presets = nullptr;  // the presets list, written at destruction when modified
  bool m_presetsModified = false;
};

// Runs the dialog over `parent` on a copy of the record: 1 when confirmed, the record then
// holding the copy; 0 when cancelled, when it cannot open, or for a null context or record.
int FountainDialogRun(HWND parent, FillContext* context, FountainDesc* fountain);
