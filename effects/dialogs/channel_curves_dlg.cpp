/*
 * Edits a set of tone curves, one for each channel and a master, and turns them into the lookup
 * tables the effect works with. The curves are the working state; the effect's tables are derived
 * from them only when DoDataExchange runs in the saving direction. An edit therefore changes a
 * curve first, then calls UpdateData(TRUE), and only then relies on the preview. The editor
 * control works on the same curve records, reports its changes by messages, and must be given the
 * current curve again whenever the records are replaced. Lab images have no master, grey ones use
 * nothing else.
 */
#include "effects/dialogs/channel_curves_dlg.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "effects/dialogs/gamma_map.h"
#include "effects/dialogs/histogram_dlgs.h"
#include "effects/dialogs/preset_file.h"
#include "effects/effect_checks.h"
#include "effects/level_effects.h"
#include "foundation/curve.h"
#include "foundation/file_path.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/owner_button.h"
#include "foundation/ui/slider.h"
#include "foundation/units.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/msg_map.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/combo_ids.h"
#include "ui/options/curve_edit.h"
#include "ui/options/ramp_strip.h"
#include "ui/shell/image_app.h"

namespace {

constexpr int LEVELS = 256;
// The master's place in Curves, after the channel curves 0 to 3.
constexpr int MASTER = 4;
// Gamma is kept as a whole number of hundredths, so 100 is 1.00 and 250 is 2.50.
constexpr int32_t GAMMA_ONE = 100;
constexpr int SMOOTH_RADIUS = 2;  // a window of five entries
constexpr int DESCRIPTION_MAX = 255;
constexpr int GLYPH = 20;
// The position in this list is used directly as the curve's kind, so the strings must stay in the
// order of the kind values.
constexpr UINT STR_KIND_FIRST = 7880, STR_KIND_LAST = 7883;
constexpr UINT STR_EXTENSION = 7885, STR_FILTER = 7887, STR_LOAD_TITLE = 7888,
               STR_SAVE_TITLE = 7889;

// RGB colours store blue in component 0 and red in component 2, hence the turned order;
// ShowReadout depends on the same layout.
ColorRec Rgb(int red, int green, int blue) { return ClrPlain(CLR_RGB, blue, green, red, 0); }

// The curves' display colours by image family: the channels' own, black for grey and Lab, the
// master white.
ColorRec CurveColour(int32_t type, int curve) {
  // The fourth entry serves curve 3, which is created for RGB images too although the editor is
  // not told of it.
  static const ColorRec RGB[] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(0, 0, 0)};
  static const ColorRec CMYK[] = {Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(255, 255, 0),
                                  Rgb(0, 0, 0)};
  // Tested before the tables below, which have four entries and no place for index 4.
  if (curve == MASTER) return Rgb(255, 255, 255);
  if (type == IMG_RGB24) return RGB[curve];
  if (type == IMG_CMYK32) return CMYK[curve];
  return Rgb(0, 0, 0);
}

// How many channel curves the editor shows behind the current one.
int ChannelCurveCount(int32_t type) {
  switch (type) {
    case IMG_CMYK32: return 4;
    case IMG_GRAY8: return 1;
    default: return 3;
  }
}

// Holds both the index and the result to 0..255: an input of 300 reads entry 255, and an entry of
// -7 comes back as 0. The result therefore fits a byte and can serve as input to another curve.
int Level(const CurveRec* curve, int in) {
  return std::clamp(curve->table[std::clamp(in, 0, LEVELS - 1)], 0, LEVELS - 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CEffectDlg12114, CInPlaceEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12114::OnDrawItem)
  ON_MESSAGE(RAMP_MSG_COLORS, &CEffectDlg12114::OnRampColors)
  ON_MESSAGE(CURVE_MSG_CHANGED, &CEffectDlg12114::OnCurveChanged)
  ON_MESSAGE(CURVE_MSG_DRAGGING, &CEffectDlg12114::OnCurveDragging)
END_MESSAGE_MAP()

CEffectDlg12114::CEffectDlg12114(CEffect12114* e, CWnd* parent)
    : CInPlaceEffectDlg(e, 12114, parent),
      curves(e),
      type(HistogramDialogType(EffectBaseType(e->document))),
      readout(TypeWhite()) {
  autoPreview = 1;
}

CEffectDlg12114::~CEffectDlg12114() {
  for (CurveRec*& curve : Curves) CurveFree(std::exchange(curve, nullptr));
}

// White differs by model: no ink at all for CMYK, full lightness with both colour axes at their
// neutral 128 for Lab.
ColorRec CEffectDlg12114::TypeWhite() const {
  switch (type) {
    case IMG_CMYK32: return ClrPlain(CLR_CMYK, 0, 0, 0, 0);
    case IMG_GRAY8: return ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    case IMG_LAB24: return ClrPlain(CLR_LAB_OFFSET, 255, 128, 128, 0);
    default: return ClrPlain(CLR_RGB, 255, 255, 255, 0);
  }
}

// Translates the channel list's position into an index of Curves. Outside Lab the first entry is
// the master, so in an RGB image position 2 gives curve 1, green; a position out of range also
// gives the master. The Lab list has no master entry and its positions 0 to 2 are the curves
// themselves.
int CEffectDlg12114::CurrentCurve() const {
  if (type == IMG_LAB24) return std::clamp(channel, 0, 2);
  return channel <= 0 || channel > 4 ? MASTER : channel - 1;
}

// Builds a complete new set before touching the old one, so that a failed creation leaves the
// present curves in place. On success the old records are freed, and a pointer to one of them held
// elsewhere, such as the editor's selection, is no longer valid.
bool CEffectDlg12114::MakeCurves() {
  CurveRec* fresh[CURVE_SET_COUNT] = {};
  for (int i = 0; i < CURVE_SET_COUNT; ++i) {
    const ColorRec colour = CurveColour(type, i);
    fresh[i] = CurveCreate(LEVELS, &colour, GAMMA_ONE, CURVE_SMOOTH, 1);
    if (!fresh[i]) {
      for (CurveRec* made : fresh) CurveFree(made);
      return false;
    }
    // With only the two ends, at 0 and 255, the curve is the straight line that changes nothing.
    // The table is made from the points, so it is built after they are set.
    fresh[i]->first->y = 0;
    fresh[i]->last->y = LEVELS - 1;
    CurveBuildTable(fresh[i]);
  }
  for (int i = 0; i < CURVE_SET_COUNT; ++i) {
    CurveFree(Curves[i]);
    Curves[i] = fresh[i];
  }
  return true;
}

void CEffectDlg12114::DoDataExchange(CDataExchange* dx) {
  CInPlaceEffectDlg::DoDataExchange(dx);
  int ch = channel, k = kind;
  DDX_CBIndex(dx, FXD_CURVES_CHANNEL, ch);
  DDX_CBIndex(dx, FXD_CURVES_KIND, k);
  // Towards the controls only the two lists are set; what follows belongs to the saving direction.
  if (!dx->m_bSaveAndValidate) return;
  // A list without a selection gives a negative index, and the earlier choice is kept.
  if (ch >= 0) channel = ch;
  if (k >= 0) kind = k;
  if (!Curves[MASTER]) return;
  uint8_t(&t)[4][LEVELS] = curves->tables;
  for (int i = 0; i < LEVELS; ++i) {
    switch (type) {
      case IMG_GRAY8: t[0][i] = uint8_t(Level(Curves[MASTER], i)); break;
      case IMG_LAB24:
        // The Lab tables lie in reverse order of the curves: curve 0 fills table 2 and curve 2
        // fills table 0.
        t[2][i] = uint8_t(Level(Curves[0], i));
        t[1][i] = uint8_t(Level(Curves[1], i));
        t[0][i] = uint8_t(Level(Curves[2], i));
        break;
      default:
        // The channel's curve comes first and the master works on its result: if the channel takes
        // 100 to 120 and the master takes 120 to 90, entry 100 holds 90.
        for (int c = 0; c < 4; ++c)
          t[c][i] = uint8_t(Level(Curves[MASTER], Level(Curves[c], i)));
        break;
    }
  }
}

BOOL CEffectDlg12114::OnInitDialog() {
  SliderSetRange(m_hWnd, FXD_CURVES_GAMMA_SLIDER, 0, 100, 1, 50);
  VfAttach(m_hWnd, FXD_CURVES_GAMMA, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(m_hWnd, FXD_CURVES_GAMMA, 0.10, 10.00, 1.00, nullptr, UNIT_PLAIN, 0, 0.01,
              UNIT_PLAIN);
  VfLimitText(m_hWnd, FXD_CURVES_GAMMA, 4);
  VfSetRounding(m_hWnd, FXD_CURVES_GAMMA, 2);
  CInPlaceEffectDlg::OnInitDialog();
  MakeCurves();
  gamma = GAMMA_ONE;
  channel = kind = 0;
  CurveDisplayToggle = 0;
  const HWND editor = ::GetDlgItem(m_hWnd, FXD_CURVES_EDITOR);
  // The editor receives the address of the Curves array itself, so it is started only when the
  // curves exist.
  if (editor && Curves[MASTER] && CurveEditSubclass(editor))
    ::SendMessageA(editor, CURVE_MSG_START, WPARAM(ChannelCurveCount(type)), LPARAM(Curves));
  RampStripSubclass(::GetDlgItem(m_hWnd, FXD_CURVES_RAMP_SIDE));
  RampStripSubclass(::GetDlgItem(m_hWnd, FXD_CURVES_RAMP_FOOT));

  // Each list holds the items hidden for one image type; an item added to the template for some
  // types only has to be entered in the lists of the others.
  static const int RGB_HIDDEN[] = {169, 170, 171, 172, 173, 177, 178, 179, 183, 187, 193, 197};
  static const int CMYK_HIDDEN[] = {169, 174, 175, 176, 177, 178, 179};
  static const int GREY_HIDDEN[] = {155, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 181,
                                    182, 183, 185, 186, 187, 191, 192, 193, 195, 196, 197};
  static const int LAB_HIDDEN[] = {169, 170, 171, 172, 173, 174, 175, 176, 183, 187, 193, 197};
  UINT first = 0, last = 0;
  if (HistogramChannelNames(type, &first, &last))
    ComboFillIds(m_hWnd, FXD_CURVES_CHANNEL, first, last, first);
  HistogramHideForType(m_hWnd, type, {RGB_HIDDEN, CMYK_HIDDEN, GREY_HIDDEN, LAB_HIDDEN,
                                      FXD_CURVES_CHANNEL, FXD_CURVES_CHANNEL_LABEL});
  readout = TypeWhite();
  ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR, CURVE_MSG_SELECT, 0,
                        LPARAM(Curves[CurrentCurve()]));
  ComboFillIds(m_hWnd, FXD_CURVES_KIND, STR_KIND_FIRST, STR_KIND_LAST, STR_KIND_FIRST);
  CheckDlgButton(m_hWnd, FXD_CURVES_SHOW_ALL, BST_UNCHECKED);
  for (int id : {FXD_CURVES_GAMMA_SLIDER, FXD_CURVES_GAMMA, FXD_CURVES_SMOOTH, FXD_CURVES_SHOW_ALL})
    DlgItemEnable(m_hWnd, id, false);
  ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_DESCRIPTION, EM_LIMITTEXT, DESCRIPTION_MAX, 0);
  UpdateSaveButton();
  // ShowChannel begins by reading the lists, so the starting channel and kind must be in them
  // before it is called.
  UpdateData(FALSE);
  ShowChannel();
  UpdateData(FALSE);
  UpdateData(TRUE);
  ShowReadout();
  return TRUE;
}

// The editor has its own repaint message; other items are simply invalidated.
void CEffectDlg12114::RepaintItem(int id) {
  if (id == FXD_CURVES_EDITOR) {
    ::SendDlgItemMessageA(m_hWnd, id, CURVE_MSG_REPAINT, 0, 0);
    return;
  }
  if (const HWND item = ::GetDlgItem(m_hWnd, id)) ::InvalidateRect(item, nullptr, TRUE);
}

void CEffectDlg12114::EnableKindControls(int curveKind) {
  // Gamma belongs to the power kind alone and smoothing to the freehand kind alone; for other
  // kinds all three items are off.
  DlgItemEnable(m_hWnd, FXD_CURVES_GAMMA_SLIDER, curveKind == CURVE_POWER);
  DlgItemEnable(m_hWnd, FXD_CURVES_GAMMA, curveKind == CURVE_POWER);
  DlgItemEnable(m_hWnd, FXD_CURVES_SMOOTH, curveKind == CURVE_FREEHAND);
}

// A preset can be saved only with a description, so the button follows the length of that text.
void CEffectDlg12114::UpdateSaveButton() {
  const HWND edit = ::GetDlgItem(m_hWnd, FXD_CURVES_DESCRIPTION);
  DlgItemEnable(m_hWnd, FXD_CURVES_SAVE, edit && ::GetWindowTextLengthA(edit) > 0);
}

// Changes the number and its displays but not the curve, which is the work of ApplyGamma. The
// flags let a caller leave alone the control the user is working, so a typed 1.03 is not rewritten
// from a coarser slider position.
void CEffectDlg12114::SetGamma(int32_t value, bool moveSlider, bool moveField) {
  gamma = value;
  if (moveSlider) SliderSetValue(m_hWnd, FXD_CURVES_GAMMA_SLIDER, GammaValueToSlider(value));
  if (moveField) VfSetValue(m_hWnd, FXD_CURVES_GAMMA, value / 100.0, UNIT_PLAIN);
}

void CEffectDlg12114::ShowChannel() {
  // Takes the newly chosen channel from the list and also rebuilds the effect's tables, which is
  // why LoadPreset can call this straight after reading new curves.
  UpdateData(TRUE);
  const bool checked = IsDlgButtonChecked(m_hWnd, FXD_CURVES_SHOW_ALL) == BST_CHECKED;
  if (type == IMG_LAB24) {
    DlgItemShow(m_hWnd, FXD_CURVES_SHOW_ALL, false);
    ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR, CURVE_MSG_HIDE_OTHERS, 0, 0);
  } else if (CurrentCurve() == MASTER) {
    // The master is always edited by itself: the box is cleared and disabled, and the editor is
    // told to hide the others if they were showing.
    CheckDlgButton(m_hWnd, FXD_CURVES_SHOW_ALL, BST_UNCHECKED);
    if (checked) ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR, CURVE_MSG_HIDE_OTHERS, 0, 0);
    DlgItemEnable(m_hWnd, FXD_CURVES_SHOW_ALL, false);
  } else {
    DlgItemEnable(m_hWnd, FXD_CURVES_SHOW_ALL, true);
  }
  CurveRec* curve = Curves[CurrentCurve()];
  if (!curve) return;
  // Each curve keeps its own kind and gamma, so both displays are set from the curve just
  // selected, after the list's old kind was read above.
  kind = curve->kind;
  EnableKindControls(kind);
  SetGamma(curve->parameter, true, true);
  UpdateData(FALSE);
  ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR, CURVE_MSG_SELECT, 0, LPARAM(curve));
  for (int id : {FXD_CURVES_EDITOR, FXD_CURVES_RAMP_SIDE, FXD_CURVES_RAMP_FOOT}) RepaintItem(id);
  RequestPreview();
}

void CEffectDlg12114::OnKind() {
  UpdateData(TRUE);
  CurveRec* curve = Curves[CurrentCurve()];
  // Choosing the kind the curve already has must not rebuild it.
  if (!curve || kind == curve->kind) return;
  EnableKindControls(kind);
  CurveRebuild(curve, kind);
  if (kind == CURVE_POWER) SetGamma(curve->parameter, true, true);
  RepaintItem(FXD_CURVES_EDITOR);
  UpdateData(FALSE);
  // The rebuilt curve reaches the effect's tables only here, before the preview is asked for.
  UpdateData(TRUE);
  RequestPreview();
  ShowReadout();
}

void CEffectDlg12114::OnGammaSlider() {
  CurveRec* curve = Curves[CurrentCurve()];
  const int32_t position = SliderGetValue(m_hWnd, FXD_CURVES_GAMMA_SLIDER);
  // The slider also reports when it takes the focus; a gamma typed between two of its positions
  // stays until the slider moves.
  if (!curve || position == GammaValueToSlider(gamma)) return;
  ApplyGamma(curve, GammaSliderToValue(position), false, true);
}

void CEffectDlg12114::OnGammaField() {
  CurveRec* curve = Curves[CurrentCurve()];
  const int32_t value = GammaFromField(VfGetValue(m_hWnd, FXD_CURVES_GAMMA, UNIT_PLAIN));
  if (!curve || value == gamma) return;
  // The slider follows the typed value, while the field keeps the user's own text.
  ApplyGamma(curve, value, true, false);
}

void CEffectDlg12114::ApplyGamma(CurveRec* curve, int32_t value, bool moveSlider,
                                 bool moveField) {
  SetGamma(value, moveSlider, moveField);
  // The parameter is stored before the build because the power table is computed from the curve
  // record.
  curve->parameter = gamma;
  CurveBuildPower(curve);
  RepaintItem(FXD_CURVES_EDITOR);
  UpdateData(TRUE);
  RequestPreview();
  ShowReadout();
}

// Straightens the current curve alone; OnReset does it for the whole set. Inner points are removed
// one by one from behind the first until only the two ends remain.
void CEffectDlg12114::OnResetCurve() {
  CurveRec* curve = Curves[CurrentCurve()];
  if (!curve) return;
  while (curve->pointCount > 2) CurveRemovePoint(curve, curve->first->next);
  curve->first->y = 0;
  curve->last->y = LEVELS - 1;
  curve->parameter = GAMMA_ONE;
  curve->kind = CURVE_SMOOTH;
  CurveBuildTable(curve);
  SetGamma(GAMMA_ONE, true, true);
  kind = 0;
  // The list is set to the new kind before the saving pass below reads it, otherwise the old kind
  // would come back into the member.
  UpdateData(FALSE);
  EnableKindControls(CURVE_SMOOTH);
  UpdateData(TRUE);
  RepaintItem(FXD_CURVES_EDITOR);
  ShowReadout();
  RequestPreview();
}

void CEffectDlg12114::OnSmooth() {
  CurveRec* curve = Curves[CurrentCurve()];
  if (!curve || curve->kind != CURVE_FREEHAND) return;
  // The smoothing works on the freehand table as it stands, so pressing the button again smooths
  // the result of the last press.
  CurveSmoothTable(curve, SMOOTH_RADIUS);
  RepaintItem(FXD_CURVES_EDITOR);
  UpdateData(TRUE);
  RequestPreview();
  ShowReadout();
}

// Changes only what the editor draws, so neither the tables nor the preview are touched.
void CEffectDlg12114::OnShowAll() {
  const bool checked = IsDlgButtonChecked(m_hWnd, FXD_CURVES_SHOW_ALL) == BST_CHECKED;
  ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR,
                        checked ? CURVE_MSG_SHOW_OTHERS : CURVE_MSG_HIDE_OTHERS, 0, 0);
}

// Turns the direction in which ramps and editor are displayed; the curves keep their values and no
// preview is needed.
void CEffectDlg12114::OnTurn() {
  CurveDisplayToggle = !CurveDisplayToggle;
  for (int id : {FXD_CURVES_RAMP_FOOT, FXD_CURVES_RAMP_SIDE, FXD_CURVES_TURN}) RepaintItem(id);
  ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR,
                        CurveDisplayToggle ? CURVE_MSG_REVERSE : CURVE_MSG_UNREVERSE, 0, 0);
}

void CEffectDlg12114::ShowReadout() {
  // Without a window or curves there is nothing to show or to look up.
  if (!m_hWnd || !Curves[MASTER]) return;
  // Each row: the component of the readout colour and the curves it passes.
  struct Row {
    int component, curve;
    bool master;
  };
  Row rows[4];
  int count = 0;
  switch (type) {
    case IMG_CMYK32:
      for (int r = 0; r < 4; ++r) rows[count++] = {r, r, true};
      break;
    case IMG_GRAY8: rows[count++] = {0, MASTER, false}; break;
    case IMG_LAB24:
      for (int r = 0; r < 3; ++r) rows[count++] = {r, r, false};
      break;
    default:
      // Red is shown in the first row but stored last, so row 0 takes component 2 and curve 0.
      for (int r = 0; r < 3; ++r) rows[count++] = {2 - r, r, true};
      break;
  }
  for (int r = 0; r < count; ++r) {
    const int in = readout.comp[rows[r].component];
    int out = Level(Curves[rows[r].curve], in);
    // The same order as in the tables, channel first and master second, so the numbers shown agree
    // with what the effect does.
    if (rows[r].master) out = Level(Curves[MASTER], out);
    const bool lab = type == IMG_LAB24;
    char text[16];
    // Lab values are stored with an offset and are translated for display; the curve itself is
    // looked up with the stored value.
    std::snprintf(text, sizeof text, "%d", int(lab ? HistogramLabShown(r, in) : in));
    ::SetDlgItemTextA(m_hWnd, FXD_CURVES_IN + r, text);
    std::snprintf(text, sizeof text, "%d", int(lab ? HistogramLabShown(r, out) : out));
    ::SetDlgItemTextA(m_hWnd, FXD_CURVES_OUT + r, text);
  }
}

void CEffectDlg12114::OnColorPicked(const ColorRec* picked) {
  if (!picked) return;
  const int model = HistogramColourModel(type);
  ColorRec converted = *picked;
  // A colour already in the dialog's model is used as it is. Otherwise colour management is tried
  // first, and the plain conversion steps in when there is no context or the managed one fails.
  if (picked->model != model &&
      (!g_colorContext || !CmsConvertColor(g_colorContext, &converted, model, picked)))
    ClrConvert(&converted, model, picked);
  readout = converted;
  ShowReadout();
}

bool CEffectDlg12114::LoadPreset(LPCSTR path) {
  if (!path || !*path) return false;
  char description[PRESET_DESCRIPTION_BYTES];
  const int result = CurveSetRead(path, description, Curves, type);
  // A refused file is reported and the dialog's description, folder and displays stay as they
  // were.
  if (result != PRESET_OK) {
    PresetReport(result, CURVE_SET_STR_WRONG_KIND);
    return false;
  }
  FileSplitPath(path, curves->presetFolder, nullptr);
  SetDlgItemTextA(m_hWnd, FXD_CURVES_DESCRIPTION, description);
  UpdateSaveButton();
  ShowChannel();
  UpdateData(TRUE);
  ShowReadout();
  return true;
}

bool CEffectDlg12114::SavePreset(LPCSTR path, LPCSTR title) {
  UpdateData(TRUE);
  // One byte more than the edit's limit of 255 characters, for the closing zero.
  char description[DESCRIPTION_MAX + 1] = "";
  GetDlgItemTextA(m_hWnd, FXD_CURVES_DESCRIPTION, description, sizeof description);
  const int result = CurveSetWrite(path, description, Curves, type);
  if (result != PRESET_OK) {
    PresetReport(result, CURVE_SET_STR_WRONG_KIND);
    return false;
  }
  // Folder and name are remembered only after a successful write; without a title the name is
  // taken from the path.
  FileSplitPath(path, curves->presetFolder, nullptr);
  PathCopy(curves->presetName, MAX_PATH, title && *title ? title : PathFileName(path));
  return true;
}

void CEffectDlg12114::OnLoad() {
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  if (!AskFileName(1, STR_LOAD_TITLE, STR_FILTER, STR_EXTENSION, curves->presetFolder, path,
                   title))
    return;
  LoadPreset(path);
  // The chosen name is remembered even when its file was refused.
  PathCopy(curves->presetName, MAX_PATH, title[0] ? title : PathFileName(path));
}

void CEffectDlg12114::OnSave() {
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  // The last preset name is offered as the starting file name.
  PathCopy(path, MAX_PATH, curves->presetName);
  if (!AskFileName(2, STR_SAVE_TITLE, STR_FILTER, STR_EXTENSION, curves->presetFolder, path,
                   title))
    return;
  SavePreset(path, title);
}

void CEffectDlg12114::OnReset() {
  UpdatePreview();
  uint8_t before[4][LEVELS];
  // The tables are bytes, so sizeof gives the number of entries too: 4 x 256 = 1024.
  std::copy(&curves->tables[0][0], &curves->tables[0][0] + sizeof before, &before[0][0]);
  // The editor is told of the new curves before anything repaints it.
  MakeCurves();
  channel = kind = 0;
  ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR, CURVE_MSG_SELECT, 0,
                        LPARAM(Curves[CurrentCurve()]));
  CurveDisplayToggle = 0;
  ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR, CURVE_MSG_UNREVERSE, 0, 0);
  SetGamma(GAMMA_ONE, true, true);
  for (int id : {FXD_CURVES_GAMMA_SLIDER, FXD_CURVES_GAMMA, FXD_CURVES_SMOOTH, FXD_CURVES_SHOW_ALL})
    DlgItemEnable(m_hWnd, id, false);
  // The box is hidden for Lab, where the other curves are not shown on request.
  if (type != IMG_LAB24 && IsDlgButtonChecked(m_hWnd, FXD_CURVES_SHOW_ALL) == BST_CHECKED) {
    CheckDlgButton(m_hWnd, FXD_CURVES_SHOW_ALL, BST_UNCHECKED);
    ::SendDlgItemMessageA(m_hWnd, FXD_CURVES_EDITOR, CURVE_MSG_HIDE_OTHERS, 0, 0);
  }
  SetDlgItemTextA(m_hWnd, FXD_CURVES_DESCRIPTION, "");
  UpdateSaveButton();
  for (int id : {FXD_CURVES_EDITOR, FXD_CURVES_RAMP_FOOT, FXD_CURVES_RAMP_SIDE, FXD_CURVES_TURN})
    RepaintItem(id);
  // First the cleared channel and kind go into the lists, then the saving pass builds the tables
  // from the new curves. A saving pass alone would read the old selections back.
  UpdateData(FALSE);
  UpdateData(TRUE);
  readout = TypeWhite();
  ShowReadout();
  // Curves that were straight already leave the tables, and the preview, as they were.
  if (!std::equal(&before[0][0], &before[0][0] + sizeof before, &curves->tables[0][0]))
    RequestPreview();
}

LRESULT CEffectDlg12114::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  // Only the turn button is drawn here, with its picture chosen by the display direction.
  if (!item || item->CtlID != UINT(FXD_CURVES_TURN)) return CEffectDlg::OnDrawItem(wParam, lParam);
  DrawOwnerButton(uiKit, item, FXD_CURVES_BMP_TURN, 0, 0, GLYPH, GLYPH, CurveDisplayToggle);
  return TRUE;
}

LRESULT CEffectDlg12114::OnRampColors(WPARAM, LPARAM lParam) {
  // The sender passes a pair of colours to be filled in. The list position is handed on, not the
  // index CurrentCurve makes of it.
  if (auto* pair = reinterpret_cast<ColorRec*>(lParam))
    ChannelRampColors(pair, type, channel, CurveDisplayToggle != 0);
  return 0;
}

LRESULT CEffectDlg12114::OnCurveChanged(WPARAM, LPARAM) {
  // The editor has already changed the curve; this carries it into the tables before the preview.
  UpdateData(TRUE);
  RequestPreview();
  ShowReadout();
  return 0;
}

LRESULT CEffectDlg12114::OnCurveDragging(WPARAM wParam, LPARAM) {
  const CurveRec* curve = Curves[CurrentCurve()];
  // While a power curve is dragged, wParam brings its gamma in hundredths and only the slider and
  // field follow; zero is ignored. Tables and preview wait for the changed message.
  if (curve && curve->kind == CURVE_POWER && wParam) SetGamma(int32_t(wParam), true, true);
  return 0;
}

BOOL CEffectDlg12114::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // These items are handled whatever their notification code, because sliders, fields and lists do
  // not report as button clicks. Codes of no interest still count as handled.
  switch (id) {
    case FXD_CURVES_GAMMA_SLIDER: OnGammaSlider(); return TRUE;
    case FXD_CURVES_GAMMA:
      if (code == VFN_COMMITTED) OnGammaField();
      return TRUE;
    case FXD_CURVES_DESCRIPTION: UpdateSaveButton(); return TRUE;
    case FXD_CURVES_KIND:
      if (code == CBN_SELCHANGE) OnKind();
      return TRUE;
    case FXD_CURVES_CHANNEL:
      if (code == CBN_SELCHANGE) ShowChannel();
      return TRUE;
    default: break;
  }
  // From here on only clicks matter; anything else goes to the base, as do clicks on items not
  // listed.
  if (code != BN_CLICKED) return CInPlaceEffectDlg::OnCommand(wParam, lParam);
  switch (id) {
    case FXD_CURVES_SMOOTH: OnSmooth(); return TRUE;
    case FXD_CURVES_RESET_CURVE: OnResetCurve(); return TRUE;
    case FXD_CURVES_SHOW_ALL: OnShowAll(); return TRUE;
    case FXD_CURVES_TURN: OnTurn(); return TRUE;
    case FXD_CURVES_LOAD: OnLoad(); return TRUE;
    case FXD_CURVES_SAVE: OnSave(); return TRUE;
    default: return CInPlaceEffectDlg::OnCommand(wParam, lParam);
  }
}

bool ChannelCurvesDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  // The template is checked first, so a command for another dialog never reaches the modal helper.
  return templateId == 12114 &&
         EffectDialogModalAs<CEffectDlg12114, CEffect12114>(command, answer);
}
