/*
 * Settles the pixel size, dots per inch, colour depth, dithering and smoothing of a raster image,
 * either with the user or from stored values alone. Construction loads the choice, so Choice() has
 * an answer even when no window is made. While the window is up, a change passes through
 * OnCommand: ReadControls copies the controls into the members, one handler adjusts the members
 * that depend on the change, and WriteControls shows the result. The members are the working state
 * between those steps, and m_writing keeps the writing back from being taken for user input. The
 * settings file is written from OnOK only, so a cancel leaves it as it was.
 */
#include "io/dialogs/rasterize_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/units.h"
#include "io/dialogs/import_resample_dialog.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_api.h"
#include "io/filter/format_entry.h"
#include "io/import/options_step.h"
#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

namespace {

// The three smoothing ids also serve as a range: WriteControls passes the first and last to
// CheckRadioButton, which clears the other radio buttons numbered between them.
enum : int {
  ID_KEEP = 135,
  ID_DITHER = 147,
  ID_DEPTHS = 165,
  ID_SIZES = 166,
  ID_WIDTH = 169,
  ID_HEIGHT = 170,
  ID_XRES = 174,
  ID_YRES = 175,
  ID_SAME = 178,
  ID_MEMORY = 180,
  ID_SMOOTH_NONE = 268,
  ID_RESOLUTIONS = 270,
  ID_SMOOTH_SOME = 272,
  ID_SMOOTH_HALVED = 277,
  ID_DEFAULTS = 281,
  ID_DEFAULTS_KEY = 282,
  ID_HELP_BUTTON = 60049,
};

constexpr UINT STR_CAPTION_BEGIN = 24903, STR_CAPTION_EXPORT = 24904;
constexpr UINT STR_SECTION = 24954;
constexpr UINT STR_SIZE_TEXTS = 24938;        // five: from the resolution, three sizes, custom
constexpr UINT STR_RESOLUTION_TEXTS = 24964;  // six presets, then custom, then the file's
constexpr UINT STR_CUSTOM = 24942, STR_FILE_RESOLUTION = 24998;
constexpr DWORD HELP_TOPIC = 36500;
constexpr int DEPTH_TEXT_CHARS = 25;

// These are row numbers of the two preset lists and also the values stored in the settings file,
// so reordering the rows changes the meaning of settings already saved.
constexpr int SIZE_FROM_RESOLUTION = 0, SIZE_CUSTOM = 4, SIZE_PRESETS = 5;
constexpr int RES_CUSTOM = 6, RES_FILE = 7, RES_PRESETS = 8;
// The same limits go to the edit fields in OnInitDialog and to the clamps in LoadSettings; they
// have to agree for an unseen choice to match a shown one.
constexpr double PIXELS_MIN = 32, PIXELS_MAX = 4800, DPI_MIN = 60, DPI_MAX = 600;
constexpr double DEFAULT_SIZE = 4800, DEFAULT_RES = 300;
constexpr double UNITS_PER_INCH = 254000;

// Indexed by the size list's row. Row 0 is not read, because that size is computed from the
// resolution.
constexpr int32_t PRESET_SIZES[4][2] = {{0, 0}, {640, 480}, {800, 600}, {1024, 768}};
struct ResolutionPreset {
  double x, y;
  int same;
};
// Rows follow the first six texts of the resolution list. `same` becomes the state of the
// equal-resolutions box, so 200 x 100 has to carry 0, or the next edit of one field would level
// both.
constexpr ResolutionPreset PRESET_RESOLUTIONS[6] = {
    {300, 300, 1}, {200, 200, 1}, {150, 150, 1}, {75, 75, 1}, {200, 100, 0}, {100, 100, 1}};

// The depth codes' list texts and the capability bit that offers each in mode 2.
constexpr UINT DEPTH_TEXTS[RASTER_DEPTH_CODES] = {24916, 24918, 24917, 24919, 24920, 24921};
constexpr uint32_t DEPTH_CAPABILITIES[RASTER_DEPTH_CODES] = {0x1, 0x2, 0x80, 0x4, 0x10, 0x40};

// Keys of the settings section, in the order they are written.
enum : UINT {
  KEY_DITHER = 24955,
  KEY_SIZE_PRESET = 24956,
  KEY_SAME = 24957,
  KEY_XRES = 24958,
  KEY_YRES = 24959,
  KEY_WIDTH = 24960,
  KEY_HEIGHT = 24961,
  KEY_SMOOTHING = 24962,
  KEY_RES_PRESET = 24963,
  KEY_DEPTH = 24970,
};

// Depth codes for which the dither box is unchecked and disabled, and for which OnOK returns no
// dithering.
bool NoDither(int depthCode) { return depthCode == 2 || depthCode == 4 || depthCode == 5; }

bool IsFieldChange(int code) {
  return code == int(VFN_COMMITTED) || code == int(VFN_STEPPED) || code == int(VFN_STEP_END);
}

}  // namespace

uint32_t RasterMemoryBytes(int32_t width, int32_t height, int32_t bits) {
  const uint32_t row = (uint32_t(width) * uint32_t(bits) + 3u) & ~3u;
  // The counts are in bits until this shift: 640 x 480 at 24 bits gives 15360 bits a row, 7372800
  // in all, and 921600 bytes.
  return (row * uint32_t(height)) >> 3;
}

CFltRasterizeDialog::CFltRasterizeDialog(FilterRequest* request, int mode, HWND parent)
    : CFltRasterizeDialog(request, DLG_RASTERIZE, mode, parent) {}

// Loading here, before any window exists, is what lets RunRasterizeDialog take the choice without
// showing the dialog. The request is kept by pointer and must outlive this object.
CFltRasterizeDialog::CFltRasterizeDialog(FilterRequest* request, int templateId, int mode,
                                         HWND parent)
    : m_parent(parent), m_templateId(templateId), m_request(request), m_mode(mode) {
  LoadSettings();
  m_registered = VfRegisterClass();
}

CFltRasterizeDialog::~CFltRasterizeDialog() {
  // Undone only when the constructor's registration succeeded, so the two calls stay paired.
  if (m_registered) VfUnregisterClass();
}

// Later sources override earlier ones: the 300 dpi default, then the file's resolution, then the
// stored settings. Clamping comes last. With no settings path the members' initial presets stand.
void CFltRasterizeDialog::LoadSettings() {
  // The format reports its resolution in the raster engine's unit; the dialog works in dots
  // per inch.
  m_fileXRes = ResolutionToDpi(m_request->xResolution);
  m_fileYRes = ResolutionToDpi(m_request->yResolution);
  // The area is in units of 1/254000 inch and may run either way, hence the absolute value: a span
  // of 2540000 is 10 inches, which SizeFromResolution turns into 3000 pixels at 300 dpi.
  m_pictureWidth = float(std::fabs((m_request->area[2] - m_request->area[0]) / UNITS_PER_INCH));
  m_pictureHeight = float(std::fabs((m_request->area[1] - m_request->area[3]) / UNITS_PER_INCH));
  // Both directions must be known for the file's resolution to count; one zero sends both to the
  // default.
  const bool fileResolution = m_fileXRes != 0 && m_fileYRes != 0;
  m_xRes = fileResolution ? m_fileXRes : DEFAULT_RES;
  m_yRes = fileResolution ? m_fileYRes : DEFAULT_RES;
  const char* file = m_request->settingsPath;
  if (file != nullptr) {
    const std::string section = ResLoadString(STR_SECTION);
    auto read = [&](UINT key, int value) {
      return int(GetPrivateProfileIntA(section.c_str(), ResLoadString(key), value, file));
    };
    m_dither = read(KEY_DITHER, m_dither);
    m_sizePreset = read(KEY_SIZE_PRESET, m_sizePreset);
    m_sameResolution = read(KEY_SAME, m_sameResolution);
    // The fallback goes through int, so with a settings file a resolution of 299.7 becomes 299
    // even when the key is absent.
    m_xRes = read(KEY_XRES, int(m_xRes));
    m_yRes = read(KEY_YRES, int(m_yRes));
    m_width = read(KEY_WIDTH, int(m_width));
    m_height = read(KEY_HEIGHT, int(m_height));
    m_smoothing = read(KEY_SMOOTHING, m_smoothing);
    m_resolutionPreset = read(KEY_RES_PRESET, m_resolutionPreset);
    m_depthCode = read(KEY_DEPTH, m_depthCode);
  }
  // What the file and the settings give is held to the fields' ranges, as the fields hold
  // what is typed: a choice taken unseen is the one OK would take.
  m_xRes = std::clamp(m_xRes, DPI_MIN, DPI_MAX);
  m_yRes = std::clamp(m_yRes, DPI_MIN, DPI_MAX);
  // Has to follow the clamping of the resolutions, which it multiplies, and precede that of the
  // size: 20 inches at 300 dpi make 6000 pixels, then held to 4800. The stored width and height
  // are overridden in this case.
  if (m_sizePreset == SIZE_FROM_RESOLUTION) SizeFromResolution();
  m_width = std::clamp(m_width, PIXELS_MIN, PIXELS_MAX);
  m_height = std::clamp(m_height, PIXELS_MIN, PIXELS_MAX);
}

// Writes the keys LoadSettings reads, as whole numbers; fractions are cut off. A request without a
// settings path stores nothing.
void CFltRasterizeDialog::SaveSettings() const {
  const char* file = m_request->settingsPath;
  if (file == nullptr) return;
  const std::string section = ResLoadString(STR_SECTION);
  auto write = [&](UINT key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA(section.c_str(), ResLoadString(key), text, file);
  };
  write(KEY_DITHER, m_dither);
  write(KEY_SIZE_PRESET, m_sizePreset);
  write(KEY_SAME, m_sameResolution);
  write(KEY_XRES, int(m_xRes));
  write(KEY_YRES, int(m_yRes));
  write(KEY_WIDTH, int(m_width));
  write(KEY_HEIGHT, int(m_height));
  write(KEY_SMOOTHING, m_smoothing);
  write(KEY_RES_PRESET, m_resolutionPreset);
  write(KEY_DEPTH, m_depthCode);
}

FltRasterChoice CFltRasterizeDialog::Choice() const {
  return {m_width, m_height, m_xRes, m_yRes, m_depthCode, m_dither, m_smoothing};
}

// Returns what EndDialog was given, or -1 when the window could not be created, which
// RunRasterizeDialog tells apart from a cancel. `this` reaches Proc as the lParam of
// WM_INITDIALOG.
INT_PTR CFltRasterizeDialog::DoModal() {
  return DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(m_templateId), m_parent, Proc,
                         LPARAM(this));
}

void CFltRasterizeDialog::SizeFromResolution() {
  m_width = m_xRes * m_pictureWidth;
  m_height = m_yRes * m_pictureHeight;
}

int32_t CFltRasterizeDialog::SelectedBits() const {
  return FltRasterDepthBits(m_depthCode);
}

std::string CFltRasterizeDialog::MemoryText() const {
  const uint32_t bytes = RasterMemoryBytes(int32_t(m_width), int32_t(m_height), SelectedBits());
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument.
  return ::MemoryText(bytes);
}

// Fills the depth list and m_depthCodes in step, so that a list row leads back to its code. In
// mode 2 flags of 0x5 leave codes 0 and 3 in rows 0 and 1. The list must keep the order of
// insertion; a sorting one would break the match.
void CFltRasterizeDialog::FillDepthList(const FormatEntry& info) {
  m_depthCount = 0;
  for (int code = 0; code < RASTER_DEPTH_CODES; ++code) {
    if (m_mode == 2 && !(info.flags & DEPTH_CAPABILITIES[code])) continue;
    const std::string text = std::string(ResLoadString(DEPTH_TEXTS[code])).substr(0, DEPTH_TEXT_CHARS);
    SendDlgItemMessageA(m_hWnd, ID_DEPTHS, CB_ADDSTRING, 0, LPARAM(text.c_str()));
    m_depthCodes[m_depthCount++] = code;
  }
  int selected = 0;
  for (int i = 0; i < m_depthCount; ++i)
    if (m_depthCodes[i] == m_depthCode) selected = i;
  // A stored depth that is not offered falls back to the first row, and the member must follow, or
  // the memory estimate and the dither box would go by a depth the list does not show.
  if (m_depthCount > 0) m_depthCode = m_depthCodes[selected];
  SendDlgItemMessageA(m_hWnd, ID_DEPTHS, CB_SETCURSEL, WPARAM(selected), 0);
}

void CFltRasterizeDialog::OnInitDialog() {
  SetWindowLongA(m_hWnd, GWL_EXSTYLE, GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
  SetWindowTextA(m_hWnd, ResLoadString(m_mode == 1 ? STR_CAPTION_BEGIN : STR_CAPTION_EXPORT));
  const struct {
    int id;
    double min, max, value;
  } fields[] = {{ID_WIDTH, PIXELS_MIN, PIXELS_MAX, m_width},
                {ID_HEIGHT, PIXELS_MIN, PIXELS_MAX, m_height},
                {ID_XRES, DPI_MIN, DPI_MAX, m_xRes},
                {ID_YRES, DPI_MIN, DPI_MAX, m_yRes}};
  for (const auto& f : fields) {
    VfAttach(m_hWnd, f.id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetLimits(m_hWnd, f.id, f.min, f.max, f.value, nullptr, UNIT_COUNT_WHOLE, 0, 1.0,
                UNIT_COUNT_WHOLE);
    VfSetRounding(m_hWnd, f.id, 0);
  }
  // A format the layer does not know: the lists stay empty.
  FormatEntry info = {};
  if (!FltGetFormatInfo(m_request->formatId, &info)) return;
  FillDepthList(info);
  for (int i = 0; i < SIZE_PRESETS; ++i)
    SendDlgItemMessageA(m_hWnd, ID_SIZES, CB_ADDSTRING, 0, LPARAM(ResLoadString(STR_SIZE_TEXTS + i)));
  for (int i = 0; i < RES_PRESETS; ++i) {
    const UINT text = i < RES_CUSTOM ? STR_RESOLUTION_TEXTS + i : i == RES_CUSTOM ? STR_CUSTOM : STR_FILE_RESOLUTION;
    SendDlgItemMessageA(m_hWnd, ID_RESOLUTIONS, CB_ADDSTRING, 0, LPARAM(ResLoadString(text)));
  }
  // Keeping proportions is not among the stored settings, so it starts off each time the dialog
  // opens.
  m_keep = 0;
  EnableKeep(m_sizePreset == SIZE_CUSTOM);
  WriteControls();
  OnDepthChange();
}

// The box is usable only with a custom size. Disabling it also clears m_keep, so a later return to
// a custom size does not find the proportion still locked.
void CFltRasterizeDialog::EnableKeep(bool enable) {
  EnableWindow(GetDlgItem(m_hWnd, ID_KEEP), enable);
  if (!enable) m_keep = 0;
  CheckDlgButton(m_hWnd, ID_KEEP, m_keep ? BST_CHECKED : BST_UNCHECKED);
}

// Handlers rely on this having run, as they work on members only. It also collects the dither and
// smoothing buttons, whose clicks OnCommand does not act on.
void CFltRasterizeDialog::ReadControls() {
  m_width = VfGetValue(m_hWnd, ID_WIDTH, UNIT_COUNT_WHOLE);
  m_height = VfGetValue(m_hWnd, ID_HEIGHT, UNIT_COUNT_WHOLE);
  m_xRes = VfGetValue(m_hWnd, ID_XRES, UNIT_COUNT_WHOLE);
  m_yRes = VfGetValue(m_hWnd, ID_YRES, UNIT_COUNT_WHOLE);
  const int depth = int(SendDlgItemMessageA(m_hWnd, ID_DEPTHS, CB_GETCURSEL, 0, 0));
  // With nothing selected the list answers -1, and the former code is kept; the two preset lists
  // below are treated alike.
  if (depth >= 0 && depth < m_depthCount) m_depthCode = m_depthCodes[depth];
  const int size = int(SendDlgItemMessageA(m_hWnd, ID_SIZES, CB_GETCURSEL, 0, 0));
  if (size >= 0) m_sizePreset = size;
  const int resolution = int(SendDlgItemMessageA(m_hWnd, ID_RESOLUTIONS, CB_GETCURSEL, 0, 0));
  if (resolution >= 0) m_resolutionPreset = resolution;
  // A disabled box has been unchecked by OnDepthChange and does not show the user's wish. Skipping
  // it preserves m_dither: with dithering on, going to depth code 2 and back to 0 brings the check
  // mark back.
  if (IsWindowEnabled(GetDlgItem(m_hWnd, ID_DITHER)))
    m_dither = IsDlgButtonChecked(m_hWnd, ID_DITHER) == BST_CHECKED;
  m_sameResolution = IsDlgButtonChecked(m_hWnd, ID_SAME) == BST_CHECKED;
  m_keep = IsDlgButtonChecked(m_hWnd, ID_KEEP) == BST_CHECKED;
  m_smoothing = IsDlgButtonChecked(m_hWnd, ID_SMOOTH_NONE) == BST_CHECKED   ? 0
                : IsDlgButtonChecked(m_hWnd, ID_SMOOTH_SOME) == BST_CHECKED ? 1
                                                                            : 2;
}

void CFltRasterizeDialog::WriteControls() {
  // Setting a control can send a notification straight back into OnCommand. Unless it is dropped
  // there, ReadControls would overwrite members not yet written with the controls' old contents.
  m_writing = true;
  VfSetValue(m_hWnd, ID_WIDTH, m_width, UNIT_COUNT_WHOLE);
  VfSetValue(m_hWnd, ID_HEIGHT, m_height, UNIT_COUNT_WHOLE);
  VfSetValue(m_hWnd, ID_XRES, m_xRes, UNIT_COUNT_WHOLE);
  VfSetValue(m_hWnd, ID_YRES, m_yRes, UNIT_COUNT_WHOLE);
  SendDlgItemMessageA(m_hWnd, ID_SIZES, CB_SETCURSEL, WPARAM(m_sizePreset), 0);
  SendDlgItemMessageA(m_hWnd, ID_RESOLUTIONS, CB_SETCURSEL, WPARAM(m_resolutionPreset), 0);
  if (IsWindowEnabled(GetDlgItem(m_hWnd, ID_DITHER)))
    CheckDlgButton(m_hWnd, ID_DITHER, m_dither ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, ID_SAME, m_sameResolution ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, ID_KEEP, m_keep ? BST_CHECKED : BST_UNCHECKED);
  // Any smoothing value other than 0 or 1, a stored one included, selects the third button.
  CheckRadioButton(m_hWnd, ID_SMOOTH_NONE, ID_SMOOTH_HALVED,
                   m_smoothing == 0 ? ID_SMOOTH_NONE : m_smoothing == 1 ? ID_SMOOTH_SOME : ID_SMOOTH_HALVED);
  UpdateMemoryText();
  m_writing = false;
}

void CFltRasterizeDialog::UpdateMemoryText() {
  SetDlgItemTextA(m_hWnd, ID_MEMORY, MemoryText().c_str());
}

// Changes the box but not m_dither, so the user's wish outlasts a depth without dithering.
void CFltRasterizeDialog::OnDepthChange() {
  HWND dither = GetDlgItem(m_hWnd, ID_DITHER);
  if (NoDither(m_depthCode)) {
    CheckDlgButton(m_hWnd, ID_DITHER, BST_UNCHECKED);
    EnableWindow(dither, FALSE);
  } else {
    EnableWindow(dither, TRUE);
    CheckDlgButton(m_hWnd, ID_DITHER, m_dither ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Going to a custom size keeps the current numbers as a starting point and unlocks the proportion
// box, unchecked. The other rows set the size and lock the box.
void CFltRasterizeDialog::OnSizeChange() {
  if (m_sizePreset == SIZE_CUSTOM) {
    m_keep = 0;
    EnableKeep(true);
    return;
  }
  if (m_sizePreset == SIZE_FROM_RESOLUTION) {
    SizeFromResolution();
  } else if (m_sizePreset > 0 && m_sizePreset < SIZE_CUSTOM) {
    m_width = PRESET_SIZES[m_sizePreset][0];
    m_height = PRESET_SIZES[m_sizePreset][1];
  }
  EnableKeep(false);
}

// The custom row changes nothing. The file's row clears the equal-resolutions box so that
// differing values can stand, but falls back to an equal 300 x 300 when the file gives no
// resolution.
void CFltRasterizeDialog::OnResolutionChange() {
  if (m_resolutionPreset < RES_CUSTOM) {
    const ResolutionPreset& p = PRESET_RESOLUTIONS[m_resolutionPreset];
    m_xRes = p.x;
    m_yRes = p.y;
    m_sameResolution = p.same;
  } else if (m_resolutionPreset == RES_FILE) {
    const bool fileResolution = m_fileXRes != 0 && m_fileYRes != 0;
    m_xRes = fileResolution ? m_fileXRes : DEFAULT_RES;
    m_yRes = fileResolution ? m_fileYRes : DEFAULT_RES;
    m_sameResolution = fileResolution ? 0 : 1;
  } else {
    return;
  }
  // A size derived from the resolution must follow it: a picture 4 inches wide goes from 1200 to
  // 800 pixels when 300 dpi gives way to 200.
  if (m_sizePreset == SIZE_FROM_RESOLUTION) SizeFromResolution();
}

// The horizontal value wins: ticking the box at 200 x 100 gives 200 x 200. Unticking changes
// nothing.
void CFltRasterizeDialog::OnSameResolution() {
  if (!m_sameResolution) return;
  m_yRes = m_xRes;
  if (m_sizePreset == SIZE_FROM_RESOLUTION) SizeFromResolution();
}

// Callers use only the ratio of the two results, so their scale does not matter.
void CFltRasterizeDialog::Proportion(double* g, double* c) const {
  *g = m_request->width * double(m_pictureWidth);
  *c = m_request->height * double(m_pictureHeight);
  // Falls back to the resolutions when the request gives no usable sides: 200 x 100 dpi on a
  // picture of 4 x 4 inches yields 800 and 400, so a width of 1000 goes with a height of 500. A
  // picture without extent still yields 0, which is why callers test before dividing.
  if (*g == 0 || *c == 0) {
    *g = m_xRes * m_pictureWidth;
    *c = m_yRes * m_pictureHeight;
  }
}

// Ticking the box adjusts the height to the present width; the width stays.
void CFltRasterizeDialog::OnKeepProportions() {
  if (!m_keep || m_sizePreset != SIZE_CUSTOM) return;
  double g, c;
  Proportion(&g, &c);
  if (g != 0) m_height = m_width * c / g;
}

// An edited field turns its preset list to custom. With proportions kept, the edited side drives
// the other; with equal resolutions, the edited direction is copied to the other.
void CFltRasterizeDialog::OnFieldChange(int id) {
  double g, c;
  Proportion(&g, &c);
  if (id == ID_WIDTH || id == ID_HEIGHT) {
    m_sizePreset = SIZE_CUSTOM;
    if (!IsWindowEnabled(GetDlgItem(m_hWnd, ID_KEEP))) EnableKeep(true);
    if (m_keep && id == ID_WIDTH && g != 0) m_height = m_width * c / g;
    if (m_keep && id == ID_HEIGHT && c != 0) m_width = m_height * g / c;
    return;
  }
  m_resolutionPreset = RES_CUSTOM;
  if (m_sameResolution) {
    if (id == ID_XRES) m_yRes = m_xRes;
    else m_xRes = m_yRes;
  }
  if (m_sizePreset == SIZE_FROM_RESOLUTION) SizeFromResolution();
}

// Resets the dialog only; nothing is stored until OK. The control values are not read first, since
// they are all to be replaced.
void CFltRasterizeDialog::OnDefaults() {
  m_sizePreset = SIZE_FROM_RESOLUTION;
  m_sameResolution = 0;
  m_smoothing = 0;
  m_keep = 0;
  m_resolutionPreset = RES_FILE;
  m_dither = 1;
  // Passing values: OnSizeChange below computes the size from the resolution, as the preset was
  // just set to that.
  m_width = m_height = DEFAULT_SIZE;
  const bool fileResolution = m_fileXRes != 0 && m_fileYRes != 0;
  m_xRes = fileResolution ? m_fileXRes : DEFAULT_RES;
  m_yRes = fileResolution ? m_fileYRes : DEFAULT_RES;
  if (m_depthCount > 0) m_depthCode = m_depthCodes[0];
  SendDlgItemMessageA(m_hWnd, ID_DEPTHS, CB_SETCURSEL, 0, 0);
  EnableKeep(false);
  // Comes before WriteControls, which writes the dither box only while it is enabled.
  OnDepthChange();
  OnSizeChange();
  OnSameResolution();
  WriteControls();
}

void CFltRasterizeDialog::OnOK() {
  ReadControls();
  // Here the preserved wish is dropped: a depth that cannot be dithered returns and stores 0.
  if (!IsWindowEnabled(GetDlgItem(m_hWnd, ID_DITHER))) m_dither = 0;
  // Cut to whole numbers as SaveSettings does, so the choice returned equals the one the next run
  // loads.
  m_width = std::trunc(m_width);
  m_height = std::trunc(m_height);
  m_xRes = std::trunc(m_xRes);
  m_yRes = std::trunc(m_yRes);
  SaveSettings();
  EndDialog(m_hWnd, IDOK);
}

void CFltRasterizeDialog::OnCommand(int id, int code) {
  if (m_writing) return;
  switch (id) {
    case IDOK: OnOK(); return;
    case IDCANCEL: EndDialog(m_hWnd, IDCANCEL); return;
    case ID_HELP_BUTTON: {
      AppShowHelpTopic(m_hWnd, HELP_TOPIC);
      return;
    }
    case ID_DEFAULTS:
    case ID_DEFAULTS_KEY: OnDefaults(); return;
    default: break;
  }
  // Notification codes have meaning only for their kind of control, so each is accepted together
  // with the ids it belongs to.
  const bool list = code == CBN_SELCHANGE;
  const bool click = code == BN_CLICKED;
  const bool field = IsFieldChange(code) && (id == ID_WIDTH || id == ID_HEIGHT || id == ID_XRES || id == ID_YRES);
  if (!((list && (id == ID_DEPTHS || id == ID_SIZES || id == ID_RESOLUTIONS)) ||
        (click && (id == ID_SAME || id == ID_KEEP)) || field))
    return;
  // Read, adjust, write: the handler needs the new control values, and its results show only after
  // WriteControls.
  ReadControls();
  if (id == ID_DEPTHS) OnDepthChange();
  else if (id == ID_SIZES) OnSizeChange();
  else if (id == ID_RESOLUTIONS) OnResolutionChange();
  else if (id == ID_SAME) OnSameResolution();
  else if (id == ID_KEEP) OnKeepProportions();
  else OnFieldChange(id);
  WriteControls();
}

INT_PTR CALLBACK CFltRasterizeDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer; commands arriving earlier are swallowed by
  // the test below.
  auto* self = reinterpret_cast<CFltRasterizeDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      self = reinterpret_cast<CFltRasterizeDialog*>(lParam);
      // The pointer and m_hWnd must be set before OnInitDialog, which addresses its controls
      // through m_hWnd and can cause notifications that come back here.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      self->m_hWnd = dialog;
      self->OnInitDialog();
      return TRUE;
    case WM_COMMAND:
      if (self) self->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: {
      // Both templates share the help of the first.
      char helpFile[MAX_PATH];
      AppGetHelpPath(helpFile, sizeof helpFile);
      return message == WM_HELP
                 ? HelpWhatsThis(AppGetResourceModule(), helpFile, wParam,
                                 reinterpret_cast<const HELPINFO*>(lParam), DLG_RASTERIZE)
                 : HelpContextMenu(AppGetResourceModule(), helpFile, HWND(wParam), lParam,
                                   DLG_RASTERIZE);
    }
    default:
      return FALSE;
  }
}

namespace {

// Unseen (the loaded choice taken as it stands) when the request asks for no dialog, when no
// one may be asked, and when the dialog cannot be made; else the user's choice, or 0 for a
// cancel.
int RunRasterizeDialog(FilterRequest* request, int mode, int templateId, FltRasterChoice* out) {
  // The constructor has already loaded and clamped the settings, so Choice() below is valid
  // whether or not the window is shown. On a cancel `out` is left untouched.
  CFltRasterizeDialog dialog(request, templateId, mode, request->parentWindow);
  if (!(request->flags & FRQ_NO_DIALOG) && FltOptionsMayAsk()) {
    const INT_PTR answer = dialog.DoModal();
    if (answer != IDOK && answer != -1) return 0;
  }
  *out = dialog.Choice();
  return 1;
}

}  // namespace

void RasterizeDialogInstall() { FltSetRasterOptionsProc(RunRasterizeDialog); }
