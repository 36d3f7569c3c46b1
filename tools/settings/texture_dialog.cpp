/*
 * Runs the modal texture fill dialog and its two child dialogs, one for saving under a name and
 * one for resolution and tile width. The work is done on m_work, a copy of the caller's selection
 * that is copied back only after OK. Choosing a library fills the texture list, and choosing a
 * texture loads its parameters into a grid of cells, each showing a number or a colour. ReadValues
 * carries the cells into m_work and ShowValues carries m_work back to them; the preview renders
 * from m_work. m_showing marks changes made by the code itself, m_dirty the user's edits.
 */
#include "tools/settings/texture_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "color/convert.h"
#include "color/ui/color_combo.h"
#include "foundation/app_handles.h"
#include "foundation/intl.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/runs/row_access.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_module.h"
#include "ui/controls/value_field_api.h"

namespace {

// Being odd, the factor maps different 32-bit start times to different seeds.
constexpr uint32_t kSeedFactor = 69069;
// The buttons EnableActions switches together. IDOK is among them, so a texture that fails to load
// cannot be accepted.
constexpr int kActions[] = {IDOK, TXD_TRY, TXD_HELP, TXD_SAVE_AS, TXD_DELETE, TXD_OPTIONS};
constexpr const char* kResolutions[] = {"72", "96", "120", "150", "200", "300", "600"};
constexpr const char* kTileWidths[] = {"65", "129", "257", "513", "1025", "2049"};
constexpr int kDefaultResolution = 120, kDefaultTileWidth = 257;
constexpr int kBytesPerPixel = 3;  // the generated tiles are 24-bit

void Show(HWND dialog, int id, bool show) {
  ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

void Enable(HWND dialog, int id, bool enable) { EnableWindow(GetDlgItem(dialog, id), enable); }

// Adding 50 rounds to the nearest byte: 50 percent gives (12750 + 50) / 100 = 128. ByteToPercent
// turns 128 back into 50, and every whole percent from 0 to 100 survives this round trip, so
// showing and reading a colour again does not make it drift.
uint8_t PercentToByte(int value) { return uint8_t((std::clamp(value, 0, 100) * 255 + 50) / 100); }
int16_t ByteToPercent(int value) { return int16_t((value * 100 + 127) / 255); }

// The C library's generator, kept here so that a seed gives the same values everywhere.
int NextRandom(uint32_t* state) {
  *state = *state * 1103515245u + 12345u;
  // The result comes from the upper half of the state and lies in 0..32767. A state of 1 becomes
  // 1103527590 and returns 16838.
  return int((*state / 65536u) % 32768u);
}

// An index the list does not have gives an empty string. LB_GETTEXTLEN leaves out the terminator
// and may report more than the real length, hence the extra character and the cut at the first
// zero.
std::string ListText(HWND list, int index) {
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0);
  if (length < 0) return "";
  std::string text(size_t(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Cuts the name to TEXTURE_NAME_CHARS - 1 characters and always terminates it. A char array passed
// as `from` is copied into a temporary string first, so it may be the same buffer as `to`.
void CopyName(char* to, const std::string& from) {
  std::snprintf(to, TEXTURE_NAME_CHARS, "%s", from.c_str());
}

}  // namespace

// Gives 0 for an image type with no colour model here; ShowColor then shows the colour
// unconverted.
int TextureColorModelOf(int type) {
  switch (type) {
    case 1:
    case 10: return CLR_RGB;
    case 3: return CLR_CMYK;
    case 4: return CLR_HSB;
    case 5:
    case 99: return CLR_GRAY;
    case 6: return CLR_BW;
    case 11: return CLR_LAB;
    default: return 0;
  }
}

// Builds a colour from a parameter's whole-number values. Kind 1 holds its three percentages in
// the reverse order of the components: {100, 50, 0} gives components 0, 128, 255. Kind 2 holds a
// hue in degrees, clamped to 0..359 and stored as a word because it does not fit a byte, then two
// percentages. Any other kind is four CMYK percentages.
ColorRec TextureColorOf(int kind, const int16_t* v) {
  switch (kind) {
    case 1: return ClrPlain(CLR_RGB, PercentToByte(v[2]), PercentToByte(v[1]), PercentToByte(v[0]), 0);
    case 2: {
      ColorRec c = ClrPlain(CLR_HSB, 0, 0, PercentToByte(v[1]), PercentToByte(v[2]));
      ClrSetWord(&c, 0, std::clamp<int>(v[0], 0, 359));
      return c;
    }
    default:
      return ClrPlain(CLR_CMYK, PercentToByte(v[0]), PercentToByte(v[1]), PercentToByte(v[2]),
                      PercentToByte(v[3]));
  }
}

// The inverse of TextureColorOf, with the same order of values for each kind. It writes three
// values for kinds 1 and 2 and four for the rest.
void TextureValuesOf(int kind, const ColorRec& colour, int16_t* v) {
  const int model = kind == 1 ? CLR_RGB : kind == 2 ? CLR_HSB : CLR_CMYK;
  ColorRec c = colour;
  // The user may have picked a colour in another model, so it is brought to the parameter's own
  // model before its components are read.
  if (c.model != model) ClrConvert(&c, model, &colour);
  switch (kind) {
    case 1:
      v[0] = ByteToPercent(c.comp[2]);
      v[1] = ByteToPercent(c.comp[1]);
      v[2] = ByteToPercent(c.comp[0]);
      break;
    case 2:
      v[0] = int16_t(ClrGetWord(c, 0));
      v[1] = ByteToPercent(c.comp[2]);
      v[2] = ByteToPercent(c.comp[3]);
      break;
    default:
      for (int i = 0; i < 4; ++i) v[i] = ByteToPercent(c.comp[i]);
      break;
  }
}

CTextureDlg::CTextureDlg(CWnd* parent, FillContext* context, const TextureSelection& selection)
    : CDialog(DLG_TEXTURE_FILL, parent), m_context(context), m_work(selection) {}

CTextureDlg::~CTextureDlg() = default;

BOOL CTextureDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND dialog = m_hWnd;
  m_seed = uint32_t(std::time(nullptr)) * kSeedFactor;
  // Stays null unless raster previews are wanted. When set, the preview image and the displayed
  // colours are both converted to match this image.
  m_reference = m_context->rasterPreviews ? m_context->referenceImage : nullptr;
  for (int i = 0; i < TXD_CELLS; ++i) VfAttach(dialog, TXD_VALUE + i, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  DlgRestorePlacement(AppGetInstance(), dialog, int(DLG_TEXTURE_FILL));
  const HWND preview = ::GetDlgItem(dialog, TXD_PREVIEW);
  ::SetWindowLongPtrA(preview, GWLP_USERDATA, LONG_PTR(this));
  // The dialog pointer is stored in the window before the procedure is replaced, because
  // PreviewProc reads it for every message it receives.
  m_previewProc = WNDPROC(::SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(PreviewProc)));

  m_work.resolution = uint16_t(TextureResolution(&m_work));
  m_work.maxTileWidth = uint16_t(TextureMaxTileWidth(&m_work));
  TextureReset(&m_work);
  for (int i = 0; i < TXD_CELLS; ++i)
    ColorComboAttach(m_context->colors, dialog, TXD_COLOR + i, &m_colors[i]);
  // Comes last: it selects a library and a texture, which sets limits and colours in the value
  // fields and colour combos attached above.
  FillLibraries();
  return TRUE;
}

// Maps a parameter to its place in a grid of 6 columns by 2 rows: column 3 in row 1 is cell 3 + 6
// = 9. A hidden parameter, or one placed outside the grid, gives -1 and gets no controls.
int CTextureDlg::CellOf(int n) const {
  const TextureParam& p = m_params[n];
  if (!p.shown || p.column < 0 || p.column > 5 || p.row < 0 || p.row > 1) return -1;
  return p.column + 6 * p.row;
}

// Rebuilds the library list and then shows the selection m_work already names, without switching
// to the library's current texture.
void CTextureDlg::FillLibraries() {
  const HWND combo = ::GetDlgItem(m_hWnd, TXD_LIBRARY);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& name : TextureLibraryNames())
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  SelectLibrary(false);
}

// Brings the combo, the texture list and the cells in line with m_work.library. With makeCurrent
// the library's current texture replaces the one in m_work; without it the texture name is kept
// and looked up.
void CTextureDlg::SelectLibrary(bool makeCurrent) {
  const HWND dialog = m_hWnd, combo = ::GetDlgItem(dialog, TXD_LIBRARY);
  const char* builtin = TextureBuiltinName();
  const char* wanted = UserLibrary() ? m_work.library : builtin;
  LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(wanted));
  if (at < 0 && UserLibrary()) {
    // A user library the list no longer holds gives way to the list's first.
    at = 0;
    char first[TEXTURE_NAME_CHARS] = "";
    // The reported length leaves out the terminator, so only a strictly smaller one fits the
    // buffer. A longer name is not fetched.
    if (SendMessageA(combo, CB_GETLBTEXTLEN, 0, 0) < TEXTURE_NAME_CHARS)
      SendMessageA(combo, CB_GETLBTEXT, 0, LPARAM(first));
    CopyName(m_work.library, std::strcmp(first, builtin) == 0 ? "" : first);
    makeCurrent = true;
  }
  SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
  const std::string library = UserLibrary() ? m_work.library : builtin;
  FillTextures(library.c_str());
  // The name has to be set before ShowTexture, which searches the freshly filled list for it.
  if (makeCurrent) CopyName(m_work.texture, TextureCurrentOf(library.c_str()));
  ShowTexture(makeCurrent);
}

// Each row carries its index into m_bases as item data, because the row LB_ADDSTRING picks for a
// string need not match its position in names.
void CTextureDlg::FillTextures(const char* library) {
  const HWND list = ::GetDlgItem(m_hWnd, TXD_TEXTURES);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const std::vector<std::string> names = TextureNames(library, &m_bases);
  for (size_t n = 0; n < names.size(); ++n) {
    const LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, LPARAM(names[n].c_str()));
    SendMessageA(list, LB_SETITEMDATA, WPARAM(item), LPARAM(n));
  }
  m_textureCount = int(names.size());
}

// Switches all the action buttons first and then narrows the result: Delete needs a user library,
// and Options stays disabled whenever raster previews are on.
void CTextureDlg::EnableActions(bool loaded) {
  for (int id : kActions) Enable(m_hWnd, id, loaded);
  if (loaded) Enable(m_hWnd, TXD_DELETE, UserLibrary());
  if (m_context->rasterPreviews) Enable(m_hWnd, TXD_OPTIONS, false);
}

// Loads the texture named in m_work and lays its parameters out in the cells. `chosen` is passed
// on to TextureLoadParams, and becomes true as well when the name is not in the list and the first
// texture takes its place.
void CTextureDlg::ShowTexture(bool chosen) {
  const HWND dialog = m_hWnd, list = ::GetDlgItem(dialog, TXD_TEXTURES);
  // Filling the fields below can send the same notifications as typing. While this is set,
  // OnCommand and OnColor do not count them as edits.
  m_showing = true;
  LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(m_work.texture));
  if (at < 0 && m_textureCount > 0) {
    at = 0;
    CopyName(m_work.texture, ListText(list, 0));
    chosen = true;
  }
  // With an empty list `at` is still -1, which clears the list's selection; nothing is loaded then
  // and the action buttons end up disabled.
  SendMessageA(list, LB_SETCURSEL, WPARAM(at), 0);
  for (int id : {int(TXD_TRY), int(TXD_HELP), int(TXD_SAVE_AS), int(TXD_DELETE), int(TXD_BASE),
                 int(TXD_PARAMS_TITLE)})
    Show(dialog, id, true);
  Show(dialog, TXD_OPTIONS, !m_context->rasterPreviews);
  EnableActions(true);
  if (!UserLibrary() && at >= 0) {
    const size_t n = size_t(SendMessageA(list, LB_GETITEMDATA, WPARAM(at), 0));
    // The bound check also covers a failed item data query, whose -1 becomes a huge index.
    if (n < m_bases.size()) CopyName(m_work.base, m_bases[n]);
  }
  std::memset(m_params, 0, sizeof m_params);
  const bool loaded = at >= 0 && TextureLoadParams(&m_work, chosen ? 1 : 0, m_params);
  bool used[TXD_CELLS] = {};
  // -1 marks a cell without a parameter. ReadValues, VaryValues and ShowValues skip such cells, so
  // this map must be reset before each texture is laid out.
  std::fill(std::begin(m_paramOfCell), std::end(m_paramOfCell), -1);
  if (loaded) {
    std::vector<std::string> bases;
    const std::vector<std::string> shown = TextureNames(TextureBuiltinName(), &bases);
    std::string base = m_work.base;
    // Looks for the base among the built-in library's bases to show the name listed at the same
    // position. Without a match the base is shown as it is stored.
    for (size_t i = 0; i < bases.size() && i < shown.size(); ++i)
      if (bases[i] == m_work.base) base = shown[i];
    ::SetDlgItemTextA(dialog, TXD_BASE, (ResLoadString(STR_TXD_BASE) + base).c_str());
    for (int n = 0; n < m_work.paramCount; ++n) {
      const int cell = CellOf(n);
      if (cell < 0) continue;
      used[cell] = true;
      m_paramOfCell[cell] = n;
      const TextureParam& p = m_params[n];
      // Kind 0 is a plain number and every other kind a colour. A cell owns controls for both, so
      // one pair is shown and the other hidden, whatever the previous texture left there.
      const bool number = p.kind == 0;
      Show(dialog, TXD_VALUE + cell, number);
      Show(dialog, TXD_VALUE_LABEL + cell, number);
      Show(dialog, TXD_COLOR_LABEL + cell, !number);
      Show(dialog, TXD_COLOR + cell, !number);
      if (number) {
        ::SetDlgItemTextA(dialog, TXD_VALUE_LABEL + cell, p.label);
        VfSetLimits(dialog, TXD_VALUE + cell, p.minimum, p.maximum, m_work.values[n][0], nullptr,
                    UNIT_PLAIN_WHOLE, 0, 1, UNIT_PLAIN_WHOLE);
      } else {
        m_colors[cell] = TextureColorOf(p.kind, m_work.values[n]);
        ::SetDlgItemTextA(dialog, TXD_COLOR_LABEL + cell, p.label);
        ShowColor(cell);
      }
      ::CheckDlgButton(dialog, TXD_VARY + cell, p.vary ? BST_CHECKED : BST_UNCHECKED);
      Show(dialog, TXD_VARY + cell, true);
      ::InvalidateRect(::GetDlgItem(dialog, TXD_VARY + cell), nullptr, TRUE);
    }
  } else {
    ::SetDlgItemTextA(dialog, TXD_BASE, "");
    EnableActions(false);
  }
  // Cells the new texture does not use may still show the previous one's controls.
  for (int cell = 0; cell < TXD_CELLS; ++cell) {
    if (used[cell]) continue;
    for (int id : {TXD_VALUE, TXD_VALUE_LABEL, TXD_COLOR_LABEL, TXD_COLOR, TXD_VARY})
      Show(dialog, id + cell, false);
  }
  // Nothing has been edited yet, so a Try straight after loading varies the values instead of
  // reading them.
  m_dirty = false;
  m_showing = false;
  ::InvalidateRect(::GetDlgItem(dialog, TXD_PREVIEW), nullptr, FALSE);
}

// A colour shown as a lent reference image's model would hold it.
void CTextureDlg::ShowColor(int cell) {
  // Only this copy is converted for display. m_colors keeps the original, so ReadValues takes its
  // values from the colour itself and not from its converted form.
  ColorRec shown = m_colors[cell];
  const int model = m_reference ? TextureColorModelOf(m_reference->type) : 0;
  if (model && shown.model != model) ClrConvert(&shown, model, &m_colors[cell]);
  ColorComboSetColor(m_hWnd, TXD_COLOR + cell, &shown);
}

// Takes the cells into m_work.values. Colours come from m_colors, numbers from their fields.
void CTextureDlg::ReadValues() {
  const HWND dialog = m_hWnd;
  for (int cell = 0; cell < TXD_CELLS; ++cell) {
    const int n = m_paramOfCell[cell];
    if (n < 0) continue;
    const TextureParam& p = m_params[n];
    if (p.kind != 0) {
      TextureValuesOf(p.kind, m_colors[cell], m_work.values[n]);
      continue;
    }
    const long typed = std::lround(VfGetValue(dialog, TXD_VALUE + cell, VF_INTERNAL));
    const long held = std::clamp<long>(typed, p.minimum, p.maximum);
    // A number is rounded, then held within the parameter's limits, and the field is corrected to
    // show what is used: 150.6 with a maximum of 100 rounds to 151 and is shown and stored as 100.
    if (held != typed) VfSetValue(dialog, TXD_VALUE + cell, double(held), VF_INTERNAL);
    m_work.values[n][0] = int16_t(held);
  }
}

// Gives every parameter whose vary box is ticked new random values; the others keep what m_work
// holds.
void CTextureDlg::VaryValues() {
  uint32_t state = m_seed;
  for (int cell = 0; cell < TXD_CELLS; ++cell) {
    const int n = m_paramOfCell[cell];
    if (n < 0 || !m_params[n].vary) continue;
    const TextureParam& p = m_params[n];
    // Both limits can be drawn, hence the + 1; the maximum must not lie below the minimum. With
    // limits 0 and 100 the range is 101, and a draw of 16838 gives 16838 % 101 = 72.
    const int range = int(p.maximum) - int(p.minimum) + 1;
    for (int i = std::min(p.valueCount, 4) - 1; i >= 0; --i) {
      const int16_t value = int16_t(p.minimum + NextRandom(&state) % range);
      m_work.values[n][i] = value;
      // The drawn values move the seed on, so the next Try normally starts from another state. The
      // generator runs on its own copy, and a negative value simply wraps in the unsigned sum.
      m_seed += uint32_t(value);
    }
  }
  ShowValues();
}

// Puts m_work.values back into the cells, rebuilding m_colors for the colour parameters. m_showing
// keeps these writes from counting as edits.
void CTextureDlg::ShowValues() {
  m_showing = true;
  for (int cell = 0; cell < TXD_CELLS; ++cell) {
    const int n = m_paramOfCell[cell];
    if (n < 0) continue;
    if (m_params[n].kind == 0) {
      VfSetValue(m_hWnd, TXD_VALUE + cell, m_work.values[n][0], VF_INTERNAL);
    } else {
      m_colors[cell] = TextureColorOf(m_params[n].kind, m_work.values[n]);
      ShowColor(cell);
    }
  }
  m_showing = false;
}

// Renders m_work at the preview size. The caller owns the result and must free it with ImgFreeLike
// when m_reference is set and with ImgFree otherwise, as PreviewProc does.
ImageHeader* CTextureDlg::RenderPreview() {
  ImageHeader* texture = TextureRender(&m_work, TEXTURE_PREVIEW_SIZE, TEXTURE_PREVIEW_SIZE);
  if (texture == nullptr || m_reference == nullptr) return texture;
  ImageHeader* like = ImgCreateLike(m_reference, TEXTURE_PREVIEW_SIZE, TEXTURE_PREVIEW_SIZE);
  DrawContext* ctx = like ? CtxCreate() : nullptr;
  const bool converted = ctx && ImgConvert(ctx, like, 0, 0, texture, 0, 0, TEXTURE_PREVIEW_SIZE,
                                           TEXTURE_PREVIEW_SIZE);
  CtxFree(ctx);
  // The rendered texture is no longer needed, whether or not the conversion worked; from here on
  // only `like` may be returned.
  ImgFree(texture);
  if (converted) return like;
  if (like) ImgFreeLike(like);
  return nullptr;
}

LRESULT CALLBACK CTextureDlg::PreviewProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
  auto* dlg = reinterpret_cast<CTextureDlg*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  // Everything but painting goes to the control's own procedure.
  if (message != WM_PAINT) return CallWindowProcA(dlg->m_previewProc, window, message, wParam, lParam);
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  RECT client;
  ::GetClientRect(window, &client);
  // The white ground stays visible when there is no texture or rendering fails.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  // The texture is rendered anew at each paint and no image is kept, so invalidating the control
  // is enough to show changed values.
  ImageHeader* shown = dlg->m_textureCount > 0 ? dlg->RenderPreview() : nullptr;
  SetCursor(previous);
  if (shown) {
    DisplayContext* display = ImgDisplayCreate();
    const RECT dest = {client.left, client.top, client.right - 1, client.bottom - 1};
    if (display) ImgDisplayDraw(display, dc, shown, &dest, nullptr);
    ImgDisplayFree(display);
    if (dlg->m_reference) ImgFreeLike(shown);
    else ImgFree(shown);
  }
  EndPaint(window, &ps);
  return 0;
}

// Ignores an empty selection and a name too long for the buffer. A change of library also moves to
// that library's current texture.
void CTextureDlg::OnLibrary() {
  const HWND combo = ::GetDlgItem(m_hWnd, TXD_LIBRARY);
  const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (at < 0 || SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(at), 0) >= TEXTURE_NAME_CHARS) return;
  char name[TEXTURE_NAME_CHARS] = "";
  SendMessageA(combo, CB_GETLBTEXT, WPARAM(at), LPARAM(name));
  CopyName(m_work.library, std::strcmp(name, TextureBuiltinName()) == 0 ? "" : name);
  SelectLibrary(true);
}

void CTextureDlg::OnTexture() {
  const HWND list = ::GetDlgItem(m_hWnd, TXD_TEXTURES);
  const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (at < 0) return;
  CopyName(m_work.texture, ListText(list, int(at)));
  ShowTexture(true);
}

// One button does two jobs. After an edit, Try shows the values as typed; without one, it draws
// random values. Typing a number and pressing Try twice therefore shows that number first and a
// variation second, provided a vary box is ticked.
void CTextureDlg::OnTry() {
  if (m_textureCount == 0) return;
  const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  if (m_dirty) ReadValues();
  else VaryValues();
  // Cleared after ReadValues, whose corrections to the fields could otherwise be counted as new
  // edits.
  m_dirty = false;
  SetCursor(previous);
  ::InvalidateRect(::GetDlgItem(m_hWnd, TXD_PREVIEW), nullptr, FALSE);
}

// Deletes the selected texture of a user library once the user confirms; the built-in library is
// never touched.
void CTextureDlg::OnDelete() {
  if (!UserLibrary()) return;
  const HWND list = ::GetDlgItem(m_hWnd, TXD_TEXTURES);
  const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(m_work.texture));
  if (at < 0) return;
  char text[160 + TEXTURE_NAME_CHARS];
  std::snprintf(text, sizeof text, ResLoadString(STR_TXD_DELETE), m_work.texture);
  const std::string caption = ResLoadString(STR_TXD_CAPTION);
  if (FillMessageCaptioned(text, caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  const HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  TextureDeleteUser(m_work.library, m_work.texture);
  SendMessageA(list, LB_DELETESTRING, WPARAM(at), 0);
  m_textureCount = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
  if (m_textureCount > 0) {
    // The next texture has moved up into the deleted row. If the last row went, the new last one
    // is taken: deleting row 4 of five leaves four rows, and min(4, 3) selects row 3.
    CopyName(m_work.texture, ListText(list, std::min(int(at), m_textureCount - 1)));
    ShowTexture(true);
  } else {
    // No texture is left in this library, so the selection starts afresh and the library list is
    // read again.
    TextureReset(&m_work);
    FillLibraries();
  }
  SetCursor(previous);
}

void CTextureDlg::OnOptions() {
  // The options dialog gets a pointer to m_work and writes to it directly on its OK.
  CTextureOptionsDlg options(this, &m_work);
  options.DoModal();
}

void CTextureDlg::OnSaveAs() {
  if (m_textureCount == 0) return;
  CTextureSaveAsDlg ask(this, m_work.library, m_work.texture);
  if (ask.DoModal() != IDOK) return;
  // Values typed but not yet tried are saved too.
  ReadValues();
  // SaveAs overwrites the library and texture names in m_work. This copy, made after ReadValues,
  // brings the old names back if saving fails and still holds the values just read.
  const TextureSelection kept = m_work;
  if (SaveAs(ask.Library(), ask.Texture())) return;
  TextureDeleteUser(ask.Library(), ask.Texture());
  m_work = kept;
  FillLibraries();
  FillMessage(ResLoadString(STR_TXS_FAILED), MB_ICONEXCLAMATION);
}

// The selection, its values read, becomes the user texture `texture` of `library`.
bool CTextureDlg::SaveAs(const char* library, const char* texture) {
  const HWND combo = ::GetDlgItem(m_hWnd, TXD_LIBRARY), list = ::GetDlgItem(m_hWnd, TXD_TEXTURES);
  bool ok = true;
  if (std::strcmp(library, m_work.library) != 0) {
    LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(library));
    if (at < 0) {
      // A library the combo does not list yet is created and its current texture set before
      // anything is saved in it.
      ok = TextureAddLibrary(library) && TextureSetCurrent(library, texture);
      at = SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(library));
    }
    // The list must show the target library before the search below decides between a new texture
    // and a replacement.
    FillTextures(library);
    SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
    CopyName(m_work.library, library);
  }
  // TextureSaveUser receives only m_work and the parameters, so the target names have to be in
  // m_work by now.
  CopyName(m_work.texture, texture);
  if (SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(texture)) < 0) {
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(texture));
    m_textureCount = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::vector<std::string> names;
    for (int i = 0; i < m_textureCount; ++i) names.push_back(ListText(list, i));
    std::sort(names.begin(), names.end());
    // A new texture also needs the library's list of names written again, here in byte order,
    // which puts capitals before small letters. An earlier failure skips both writes.
    ok = ok && TextureSaveUser(&m_work, m_params) && TextureWriteNames(library, names);
  } else {
    // The old section is removed before saving, so no entry of the replaced texture stays behind.
    // The names do not change and are not written.
    ok = ok && TextureRemoveUserSection(library, texture) && TextureSaveUser(&m_work, m_params);
  }
  if (!ok) return false;
  Enable(m_hWnd, TXD_DELETE, true);
  // Adding a string may have shifted the rows, so the texture's row is looked up again.
  SendMessageA(list, LB_SETCURSEL,
               WPARAM(SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(texture))), 0);
  return true;
}

void CTextureDlg::OnColor(int cell, WPARAM wParam, LPARAM lParam) {
  ColorRec chosen = m_colors[cell];
  // No new colour was chosen, so the cell and m_dirty stay as they are.
  if (!ColorComboOnCommand(m_context->colors, m_hWnd, wParam, lParam, &chosen)) return;
  m_colors[cell] = chosen;
  // With a reference image, the combo is set again to show the chosen colour in that image's
  // model.
  if (m_reference) ShowColor(cell);
  if (!m_showing) m_dirty = true;
}

BOOL CTextureDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id >= TXD_VALUE && id < TXD_VALUE + TXD_CELLS) {
    // Notifications caused by ShowTexture or ShowValues arrive while m_showing is set and are not
    // edits.
    if ((code == VFN_EDITED || code == VFN_COMMITTED) && !m_showing) m_dirty = true;
    return TRUE;
  }
  if (id >= TXD_COLOR && id < TXD_COLOR + TXD_CELLS) {
    OnColor(id - TXD_COLOR, wParam, lParam);
    return TRUE;
  }
  if (id >= TXD_VARY && id < TXD_VARY + TXD_CELLS) {
    const int n = m_paramOfCell[id - TXD_VARY];
    // The tick goes straight into m_params and does not set m_dirty, so a Try right after it
    // varies the values.
    if (code == BN_CLICKED && n >= 0)
      m_params[n].vary = ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
    return TRUE;
  }
  switch (id) {
    case TXD_LIBRARY:
      if (code == CBN_SELCHANGE) OnLibrary();
      return TRUE;
    case TXD_TEXTURES:
      if (code == LBN_SELCHANGE) OnTexture();
      return TRUE;
    case TXD_TRY: OnTry(); return TRUE;
    case TXD_DELETE: OnDelete(); return TRUE;
    case TXD_OPTIONS: OnOptions(); return TRUE;
    case TXD_SAVE_AS: OnSaveAs(); return TRUE;
    case TXD_HELP: {
      AppShowHelpTopic(m_hWnd, DLG_TEXTURE_FILL);
      return TRUE;
    }
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CTextureDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The colour combos are owner-drawn; an item that is not theirs goes on to the base class.
    if (item && ColorComboDrawItem(item)) return TRUE;
  }
  // The child controls still exist when the dialog receives WM_DESTROY, so this is the place to
  // detach them. The preview gets its own procedure back, so that its last messages no longer go
  // through this object.
  if (message == WM_DESTROY) {
    DlgSavePlacement(AppGetInstance(), m_hWnd, int(DLG_TEXTURE_FILL));
    for (int i = 0; i < TXD_CELLS; ++i) ColorComboDetach(m_hWnd, TXD_COLOR + i);
    const HWND preview = ::GetDlgItem(m_hWnd, TXD_PREVIEW);
    if (m_previewProc) ::SetWindowLongPtrA(preview, GWLP_WNDPROC, LONG_PTR(m_previewProc));
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The edited values become the selection's; a library's saved values change only through
// saving a texture. A user library's keys follow the list's order.
void CTextureDlg::OnOK() {
  if (m_textureCount > 0) {
    // Edits that were never tried still count on OK.
    ReadValues();
    if (UserLibrary()) {
      const HWND list = ::GetDlgItem(m_hWnd, TXD_TEXTURES);
      std::vector<std::string> names;
      for (int i = 0; i < m_textureCount; ++i) names.push_back(ListText(list, i));
      TextureWriteNames(m_work.library, names);
    }
  }
  TextureFlush();
  EndDialog(IDOK);
}

CTextureSaveAsDlg::CTextureSaveAsDlg(CWnd* parent, const char* library, const char* texture)
    : CDialog(DLG_TEXTURE_SAVE_AS, parent) {
  CopyName(m_library, library);
  CopyName(m_texture, texture);
}

BOOL CTextureSaveAsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND dialog = m_hWnd, combo = ::GetDlgItem(dialog, TXS_LIBRARY);
  // One character less than the buffers hold, which leaves room for the terminator.
  SendMessageA(combo, CB_LIMITTEXT, TEXTURE_NAME_CHARS - 1, 0);
  SendMessageA(::GetDlgItem(dialog, TXS_NAME), EM_LIMITTEXT, TEXTURE_NAME_CHARS - 1, 0);
  for (const std::string& name : TextureLibraryNames())
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(name.c_str()));
  // An empty library name stands for the built-in library.
  const char* wanted = m_library[0] ? m_library : TextureBuiltinName();
  const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(wanted));
  SendMessageA(combo, CB_SETCURSEL, WPARAM(at < 0 ? 0 : at), 0);
  if (m_library[0]) ::SetDlgItemTextA(dialog, TXS_LIBRARY, m_library);
  ::SetDlgItemTextA(dialog, TXS_NAME, m_texture);
  Enable(dialog, IDOK, m_texture[0] != 0);
  return TRUE;
}

// Any notification from either field rechecks OK, which depends on the texture name alone. The
// library is not judged until OnOK.
BOOL CTextureSaveAsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == TXS_NAME || id == TXS_LIBRARY) {
    char name[TEXTURE_NAME_CHARS] = "";
    ::GetDlgItemTextA(m_hWnd, TXS_NAME, name, sizeof name);
    Enable(m_hWnd, IDOK, name[0] != 0);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTextureSaveAsDlg::OnOK() {
  char library[TEXTURE_NAME_CHARS] = "", texture[TEXTURE_NAME_CHARS] = "";
  ::GetDlgItemTextA(m_hWnd, TXS_LIBRARY, library, sizeof library);
  ::GetDlgItemTextA(m_hWnd, TXS_NAME, texture, sizeof texture);
  // Nothing can be saved into the built-in library. The dialog stays open so that another name can
  // be entered.
  if (!library[0] || std::strcmp(library, TextureBuiltinName()) == 0) {
    FillMessage(ResLoadString(STR_TXS_BUILTIN), MB_ICONEXCLAMATION);
    return;
  }
  const std::vector<std::string> names = TextureNames(library, nullptr);
  if (std::find(names.begin(), names.end(), texture) != names.end()) {
    char text[160 + TEXTURE_NAME_CHARS];
    std::snprintf(text, sizeof text, ResLoadString(STR_TXS_REPLACE), texture);
    // Refusing to replace the existing texture also returns to the open dialog.
    if (FillMessage(text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  }
  // The members take the names only once they are accepted; OnSaveAs reads them after the dialog
  // has closed.
  CopyName(m_library, library);
  CopyName(m_texture, texture);
  EndDialog(IDOK);
}

// Keeps a pointer to the selection, which must outlive the dialog. It is written only in OnOK, so
// Cancel leaves it unchanged.
CTextureOptionsDlg::CTextureOptionsDlg(CWnd* parent, TextureSelection* selection)
    : CDialog(DLG_TEXTURE_OPTIONS, parent), m_selection(selection) {}

BOOL CTextureOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND dialog = m_hWnd;
  const struct {
    int id;
    const char* const* list;
    size_t count;
    int value;
  } combos[] = {{TXO_RESOLUTION, kResolutions, std::size(kResolutions), TextureResolution(m_selection)},
                {TXO_TILE_WIDTH, kTileWidths, std::size(kTileWidths), TextureMaxTileWidth(m_selection)}};
  for (const auto& c : combos) {
    const HWND combo = ::GetDlgItem(dialog, c.id);
    // Five digits are enough for both upper limits, 10000 and 65535.
    SendMessageA(combo, CB_LIMITTEXT, 5, 0);
    for (size_t i = 0; i < c.count; ++i) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(c.list[i]));
    const std::string value = std::to_string(c.value);
    // A value outside the preset list, such as a resolution of 100, is added so that it can be
    // chosen again.
    if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(value.c_str())) < 0)
      SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(value.c_str()));
    ::SetDlgItemTextA(dialog, c.id, value.c_str());
  }
  Check();
  return TRUE;
}

// Returns the number in the field, or -1 if the text is empty, has anything after the digits or
// lies outside low..high; "12a" gives -1. Callers pass a positive low, so -1 cannot be mistaken
// for a value.
int CTextureOptionsDlg::Read(int id, int low, int high) const {
  char text[16] = "";
  ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return text[0] && *end == 0 && value >= low && value <= high ? int(value) : -1;
}

// OK follows the two values; the bitmap size follows the tile width.
void CTextureOptionsDlg::Check() {
  const int resolution = Read(TXO_RESOLUTION, 1, 10000), width = Read(TXO_TILE_WIDTH, 33, 65535);
  std::string size;
  if (width > 0) {
    char digits[32];
    // The size is that of a square tile: 257 * 257 * 3 = 198147 bytes. The cast makes the whole
    // product 64-bit, since a width of 65535 gives 12884508675, which does not fit 32 bits.
    std::snprintf(digits, sizeof digits, "%lld", (long long)width * width * kBytesPerPixel);
    IntlGroupDigits(digits, sizeof digits);
    char text[128];
    std::snprintf(text, sizeof text, ResLoadString(STR_TXO_BITMAP_SIZE), digits);
    size = text;
  }
  ::SetDlgItemTextA(m_hWnd, TXO_BITMAP_SIZE, size.c_str());
  Enable(m_hWnd, IDOK, resolution > 0 && width > 0);
}

BOOL CTextureOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == TXO_RESOLUTION || id == TXO_TILE_WIDTH) {
    if (code == CBN_SELCHANGE) {
      // The edit takes the chosen entry's text before it is checked.
      const HWND combo = ::GetDlgItem(m_hWnd, id);
      const LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
      char text[16] = "";
      if (at >= 0 && SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(at), 0) < LRESULT(sizeof text)) {
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(at), LPARAM(text));
        ::SetDlgItemTextA(m_hWnd, id, text);
      }
    }
    // Check reads the edit's text, so it runs after the chosen entry has been copied there.
    if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) Check();
    return TRUE;
  }
  if (id == TXO_DEFAULTS) {
    ::SetDlgItemTextA(m_hWnd, TXO_RESOLUTION, std::to_string(kDefaultResolution).c_str());
    ::SetDlgItemTextA(m_hWnd, TXO_TILE_WIDTH, std::to_string(kDefaultTileWidth).c_str());
    // Called directly, since the texts were set by the code and not by the user.
    Check();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTextureOptionsDlg::OnOK() {
  const int resolution = Read(TXO_RESOLUTION, 1, 10000), width = Read(TXO_TILE_WIDTH, 33, 65535);
  // Also keeps -1 from being narrowed below; the accepted ranges fit 16 bits.
  if (resolution < 0 || width < 0) return;
  m_selection->resolution = uint16_t(resolution);
  m_selection->maxTileWidth = uint16_t(width);
  EndDialog(IDOK);
}

// Returns 1 after OK and 0 for a null argument, a missing built-in library file or Cancel. In the
// cases that return 0, the caller's selection is not changed.
int TextureDialogRun(HWND parent, FillContext* context, TextureSelection* selection) {
  if (context == nullptr || selection == nullptr) return 0;
  // The file is opened only to learn whether it can be read, before any window appears.
  if (FILE* f = std::fopen(TextureBuiltinFile(), "rb")) {
    std::fclose(f);
  } else {
    FillMessage(ResLoadString(STR_TXD_NO_LIBRARY), MB_ICONEXCLAMATION);
    return 0;
  }
  CTextureDlg dialog(parent ? CWnd::FromHandle(parent) : nullptr, context, *selection);
  if (dialog.DoModal() != IDOK) return 0;
  *selection = dialog.Working();
  // Clears what follows each name, so that no remains of a longer earlier name stay in the
  // buffers. The search stops one short of the end, so the last byte is always zero.
  for (char* name : {selection->library, selection->texture, selection->base}) {
    const size_t length = strnlen(name, TEXTURE_NAME_CHARS - 1);
    std::memset(name + length, 0, TEXTURE_NAME_CHARS - length);
  }
  return 1;
}
