#include "tools/settings/pattern_page.h"

#include <cmath>
#include <cstring>
#include <string>

#include "color/ui/color_combo.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "tools/settings/fill_context.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/fill_swatch.h"
#include "tools/settings/pattern_editor.h"
#include "tools/settings/pattern_import.h"
#include "tools/settings/pattern_library.h"
#include "tools/settings/pattern_preview.h"
#include "tools/settings/pattern_sources.h"
#include "tools/settings/two_colour_fill.h"
#include "ui/controls/value_field_api.h"

namespace {

constexpr UINT STR_UNREADABLE = 22812, STR_CAPTION = 22804;
constexpr int32_t kTileMin = PATTERN_ONE_INCH / 10, kTileMax = 15 * PATTERN_ONE_INCH;
constexpr int kPreviewPixels = 100;
constexpr int kButtons[] = {IDOK, IDCANCEL, PP_HELP};

bool g_expanded = false;  // kept for the program's run

int32_t Rounded(double value) { return int32_t(std::lround(value)); }

void Show(HWND dialog, int id, bool show) {
  ::ShowWindow(::GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

RECT ItemRect(HWND dialog, int id) {
  RECT r = {};
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ::ScreenToClient(dialog, &corners[0]);
  ::ScreenToClient(dialog, &corners[1]);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// What the list shows of an entry: the file's name.
std::string EntryName(int index) {
  char path[MAX_PATH];
  if (PatternFilePath(index, path, sizeof path) == 0) return {};
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

int FindEntry(const char* path) {
  char entry[MAX_PATH];
  for (int i = 0; path[0] && i < PatternFileCount(); ++i)
    if (PatternFilePath(i, entry, sizeof entry) && std::strcmp(entry, path) == 0) return i;
  return -1;
}

}  // namespace

CPatternPage::CPatternPage(CWnd* parent) : CDialog(DLG_PATTERN_PAGE, parent) {}

CPatternPage::~CPatternPage() {
  ReplaceImage(nullptr, false);
  MemBlockFree(m_twoPattern);
}

BOOL CPatternPage::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND page = m_hWnd;
  DlgRestorePlacement(AppGetInstance(), page, int(DLG_PATTERN_PAGE));
  FillSettings& fill = CurrentFillSettings();
  m_work = fill.Pattern();
  m_work.name = nullptr;
  m_work.tempBlock = 0;
  ReplaceImage(PatternImageOf(fill.Pattern().tempBlock), true);
  if (const FillContext* context = fill.Context())
    std::memcpy(m_file, context->patternFile, sizeof m_file);
  m_file[sizeof m_file - 1] = 0;
  m_index = FindEntry(m_file);
  if (fill.GetKind() == CURRENT_FILL_TWO_COLOUR) m_kind = PP_TWO_COLOUR;
  m_fore = fill.TwoColourFore();
  m_back = fill.TwoColourBack();
  if (fill.TwoColourIndex() >= 0 && fill.TwoColourIndex() < PatternLibraryCount())
    SelectTwoColour(fill.TwoColourIndex());
  ColorContext* colours = fill.Context() ? fill.Context()->colors : nullptr;
  ColorComboAttach(colours, page, PP_BACK, &m_back, 1, 1);
  ColorComboAttach(colours, page, PP_FORE, &m_fore, 1, 1);
  // A tile at the image's own size shows that size.
  if ((m_work.flags & PATTERN_IMAGE_SIZE) && !(m_work.flags & PATTERN_RELATIVE)) {
    if (ImgHandle* best = m_image ? ImageRefBestHandle(m_image) : nullptr) {
      m_work.tileWidth = Rounded(best->image->width * double(PATTERN_ONE_INCH) / 72.0);
      m_work.tileHeight = Rounded(best->image->height * double(PATTERN_ONE_INCH) / 72.0);
    }
  }

  m_setting = true;
  const int* lengths = UnitGetList(1);
  for (int id : {PP_WIDTH, PP_HEIGHT}) {
    VfAttach(page, id, 0, 0, 0, id + 1, nullptr);
    VfSetLimits(page, id, kTileMin, kTileMax, PATTERN_ONE_INCH, lengths, UNIT_INCH, 0,
                VF_NO_STEP, VF_INTERNAL);
    VfSetRounding(page, id, 3);
  }
  for (int id : {PP_WIDTH_PERCENT, PP_HEIGHT_PERCENT}) {
    VfAttach(page, id, VF_NO_UNIT_MENU, 0, id + 1, 0, nullptr);
    VfSetLimits(page, id, 1, 100, 100, nullptr, UNIT_PLAIN_WHOLE, 0, 1, UNIT_PLAIN_WHOLE);
  }
  for (int id : {PP_OFFSET_X, PP_OFFSET_Y, PP_SHIFT}) {
    VfAttach(page, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetLimits(page, id, 0, 100, 0, nullptr, UNIT_PLAIN_WHOLE, 0, 1, UNIT_PLAIN_WHOLE);
  }
  VfSetValue(page, PP_OFFSET_X, m_work.offsetX, VF_INTERNAL);
  VfSetValue(page, PP_OFFSET_Y, m_work.offsetY, VF_INTERNAL);
  VfSetValue(page, PP_SHIFT, m_work.shift, VF_INTERNAL);
  ::EnableWindow(::GetDlgItem(page, PP_VECTOR), FALSE);
  const bool columns = m_work.flags & PATTERN_SHIFT_COLUMNS;
  ::CheckDlgButton(page, PP_ROWS, columns ? BST_UNCHECKED : BST_CHECKED);
  ::CheckDlgButton(page, PP_COLUMNS, columns ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(page, PP_WITH_OBJECT, (m_work.flags & PATTERN_WITH_OBJECT) ? BST_CHECKED : 0);
  ShowSize();
  ShowKind();
  const int chosen = m_kind == PP_TWO_COLOUR ? m_twoIndex : m_index;
  ::EnableWindow(::GetDlgItem(page, PP_DELETE), chosen >= 0);
  m_setting = false;

  RECT window;
  ::GetWindowRect(page, &window);
  m_fullHeight = window.bottom - window.top;
  m_okOffset = ItemRect(page, IDOK).top;
  Layout();
  return TRUE;
}

void CPatternPage::FillList() {
  const HWND list = ::GetDlgItem(m_hWnd, PP_LIST);
  if (m_kind == PP_TWO_COLOUR) {
    PatternListFill(list);
    ::SendMessageA(list, LB_SETCURSEL, WPARAM(m_twoIndex), 0);
    return;
  }
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < PatternFileCount(); ++i)
    ::SendMessageA(list, LB_ADDSTRING, 0, LPARAM(EntryName(i).c_str()));
  ::SendMessageA(list, LB_SETCURSEL, WPARAM(m_index), 0);
}

// The fields of the size's mode, the other mode's hidden, and the size button that matches.
void CPatternPage::ShowSize() {
  const HWND page = m_hWnd;
  const bool relative = m_work.flags & PATTERN_RELATIVE;
  const bool wasSetting = m_setting;
  m_setting = true;
  ::CheckDlgButton(page, PP_RELATIVE, relative ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {PP_WIDTH, PP_WIDTH_UNITS, PP_HEIGHT, PP_HEIGHT_UNITS}) Show(page, id, !relative);
  for (int id : {PP_WIDTH_PERCENT, PP_WIDTH_PERCENT_LABEL, PP_HEIGHT_PERCENT,
                 PP_HEIGHT_PERCENT_LABEL})
    Show(page, id, relative);
  VfSetValue(page, relative ? PP_WIDTH_PERCENT : PP_WIDTH, m_work.tileWidth, VF_INTERNAL);
  VfSetValue(page, relative ? PP_HEIGHT_PERCENT : PP_HEIGHT, m_work.tileHeight, VF_INTERNAL);
  const int32_t* sizes = relative ? PP_PERCENTS : PP_SIZES;
  for (int i = 0; i < 3; ++i) {
    const bool match = m_work.tileWidth == m_work.tileHeight && m_work.tileWidth == sizes[i];
    ::CheckDlgButton(page, PP_SMALL + i, match ? BST_CHECKED : BST_UNCHECKED);
  }
  m_setting = wasSetting;
  ::InvalidateRect(::GetDlgItem(page, PP_PREVIEW), nullptr, FALSE);
}

// A size of the page's own: the tiles no longer take the image's size.
void CPatternPage::SetSize(int32_t width, int32_t height) {
  m_work.tileWidth = width;
  m_work.tileHeight = height;
  m_work.flags &= uint16_t(~PATTERN_IMAGE_SIZE);
  ShowSize();
}

void CPatternPage::ReadSize(bool relative) {
  const HWND page = m_hWnd;
  SetSize(Rounded(VfGetValue(page, relative ? PP_WIDTH_PERCENT : PP_WIDTH, VF_INTERNAL)),
          Rounded(VfGetValue(page, relative ? PP_HEIGHT_PERCENT : PP_HEIGHT, VF_INTERNAL)));
}

void CPatternPage::ReplaceImage(ImageRef* image, bool borrowed) {
  if (!m_borrowed) ImageRefRelease(m_image);
  m_image = image;
  m_borrowed = borrowed;
  if (m_hWnd) ::InvalidateRect(::GetDlgItem(m_hWnd, PP_PREVIEW), nullptr, FALSE);
}

void CPatternPage::Layout() {
  const HWND page = m_hWnd;
  for (int id = PP_EXTENDED_FIRST; id <= PP_EXTENDED_LAST; ++id) Show(page, id, g_expanded);
  Show(page, PP_MORE, !g_expanded);
  Show(page, PP_LESS, g_expanded);
  RECT window;
  ::GetWindowRect(page, &window);
  // Collapsed, the buttons take the place of the extended controls.
  const int cut = g_expanded ? 0 : m_okOffset - ItemRect(page, PP_EXTENDED_FIRST).top;
  ::SetWindowPos(page, 0, 0, 0, window.right - window.left, m_fullHeight - cut,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int id : kButtons) {
    const RECT r = ItemRect(page, id);
    ::SetWindowPos(::GetDlgItem(page, id), 0, r.left, m_okOffset - cut, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The kind's radio button, list and controls; the colours and the editor for the two-colour
// kind only.
void CPatternPage::ShowKind() {
  const HWND page = m_hWnd;
  const bool two = m_kind == PP_TWO_COLOUR;
  ::CheckDlgButton(page, PP_TWO_COLOUR, two ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(page, PP_FULL_COLOUR, two ? BST_UNCHECKED : BST_CHECKED);
  for (int id = PP_COLOURS_FIRST; id <= PP_COLOURS_LAST; ++id) {
    Show(page, id, two);
    ::EnableWindow(::GetDlgItem(page, id), two);
  }
  ::EnableWindow(::GetDlgItem(page, PP_EDIT), two);
  FillList();
  ::InvalidateRect(::GetDlgItem(page, PP_PREVIEW), nullptr, FALSE);
}

void CPatternPage::SelectTwoColour(int index) {
  MemBlockFree(m_twoPattern);
  m_twoPattern = index >= 0 ? PatternLibraryRead(index) : nullptr;
  m_twoIndex = m_twoPattern ? index : -1;
  if (m_hWnd) ::InvalidateRect(::GetDlgItem(m_hWnd, PP_PREVIEW), nullptr, FALSE);
}

void CPatternPage::TwoColourMessage(UINT text, UINT flags) {
  const std::string caption = ResLoadString(STR_PP_TWO_CAPTION);
  FillMessageCaptioned(ResLoadString(text), caption.c_str(), flags);
}

void CPatternPage::OnListSelection() {
  const int index = int(::SendDlgItemMessageA(m_hWnd, PP_LIST, LB_GETCURSEL, 0, 0));
  if (m_kind == PP_TWO_COLOUR) {
    if (index < 0 || index == m_twoIndex) return;
    SelectTwoColour(index);
    if (m_twoIndex < 0) {
      TwoColourMessage(STR_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
      FillList();
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, PP_DELETE), m_twoIndex >= 0);
    return;
  }
  if (index < 0 || index == m_index) return;
  ImageRef* image = PatternFileLoad(index);
  if (image == nullptr) {
    const std::string caption = ResLoadString(STR_CAPTION);
    FillMessageCaptioned(ResLoadString(STR_UNREADABLE), caption.c_str(),
                         MB_OK | MB_ICONEXCLAMATION);
    ::SendDlgItemMessageA(m_hWnd, PP_LIST, LB_SETCURSEL, WPARAM(m_index), 0);
    return;
  }
  ReplaceImage(image, false);
  m_index = index;
  PatternFilePath(index, m_file, sizeof m_file);
  ::EnableWindow(::GetDlgItem(m_hWnd, PP_DELETE), TRUE);
}

// A picture made into a new library pattern, which becomes the chosen one.
void CPatternPage::OnImportTwoColour() {
  char path[MAX_PATH] = "";
  ImageRef* picture = nullptr;
  if (!PatternImportFile(PATTERN_IMPORT_PICTURE, nullptr, path, 1, m_hWnd, &picture)) {
    if (path[0]) TwoColourMessage(STR_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ImgHandle* best = ImageRefBestHandle(picture);
  ImageHeader* image = best ? ImgHandleShareImage(best) : nullptr;
  MemBlock* made = nullptr;
  const int index = image ? PatternFromImage(image, &made) : -1;
  ImgFree(image);
  ImageRefRelease(picture);
  if (index < 0) {
    TwoColourMessage(STR_PP_NOT_WRITTEN, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  MemBlockFree(m_twoPattern);
  m_twoPattern = made;
  m_twoIndex = made ? index : -1;
  FillList();
  ::EnableWindow(::GetDlgItem(m_hWnd, PP_DELETE), FALSE);
  ::InvalidateRect(::GetDlgItem(m_hWnd, PP_PREVIEW), nullptr, FALSE);
}

void CPatternPage::OnDeleteTwoColour() {
  if (m_twoIndex < 0) return TwoColourMessage(STR_PP_CHOOSE, MB_OK | MB_ICONEXCLAMATION);
  const std::string caption = ResLoadString(STR_PP_TWO_CAPTION);
  if (FillMessageCaptioned(ResLoadString(STR_PP_TWO_DELETE), caption.c_str(),
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  if (PatternLibraryDelete(m_twoIndex) < 0)
    return TwoColourMessage(STR_PP_NOT_WRITTEN, MB_OK | MB_ICONEXCLAMATION);
  SelectTwoColour(PatternLibraryCount() > 0 ? 0 : -1);
  FillList();
  ::EnableWindow(::GetDlgItem(m_hWnd, PP_DELETE), m_twoIndex >= 0);
}

// A pattern painted in the editor, from the chosen one, joins the library as the chosen one.
void CPatternPage::OnEdit() {
  const int index = PatternEditorRun(m_hWnd, m_twoPattern);
  if (index < 0) return;
  SelectTwoColour(index);
  FillList();
  ::EnableWindow(::GetDlgItem(m_hWnd, PP_DELETE), m_twoIndex >= 0);
}

void CPatternPage::OnColour(int id, WPARAM wParam, LPARAM lParam) {
  ColorRec& colour = id == PP_FORE ? m_fore : m_back;
  ColorRec chosen = colour;
  FillContext* context = CurrentFillSettings().Context();
  if (!ColorComboOnCommand(context ? context->colors : nullptr, m_hWnd, wParam, lParam,
                           ResLoadString(STR_PP_TWO_CAPTION), &chosen, nullptr, 0))
    return;
  colour = chosen;
  ColorComboSetColor(m_hWnd, id, &colour);
  ::InvalidateRect(::GetDlgItem(m_hWnd, PP_PREVIEW), nullptr, FALSE);
}

void CPatternPage::DrawPreview(const DRAWITEMSTRUCT* item) {
  if (m_kind != PP_TWO_COLOUR)
    return PatternPreviewDraw(item->hDC, item->rcItem, m_image, m_work, kPreviewPixels);
  ImageHeader* pattern = TwoColourImage(m_twoPattern, m_fore, m_back, IMG_RGB24);
  PatternPreviewDrawImage(item->hDC, item->rcItem, pattern, m_work, kPreviewPixels);
  ImgFree(pattern);
}

void CPatternPage::OnImport() {
  if (m_kind == PP_TWO_COLOUR) return OnImportTwoColour();
  char path[MAX_PATH] = "";
  ImageRef* image = nullptr;
  if (!PatternImportFile(PATTERN_IMPORT_PICTURE, nullptr, path, 1, m_hWnd, &image)) {
    if (path[0]) {
      const std::string caption = ResLoadString(STR_CAPTION);
      FillMessageCaptioned(ResLoadString(STR_UNREADABLE), caption.c_str(),
                           MB_OK | MB_ICONEXCLAMATION);
    }
    return;
  }
  int index = FindEntry(path);
  if (index < 0) index = PatternFileAdd(path);
  ReplaceImage(image, false);
  m_index = index;
  std::memcpy(m_file, path, sizeof m_file);
  FillList();
  ::EnableWindow(::GetDlgItem(m_hWnd, PP_DELETE), FALSE);
}

void CPatternPage::OnDelete() {
  if (m_kind == PP_TWO_COLOUR) return OnDeleteTwoColour();
  if (m_index < 0) return;
  const std::string caption = ResLoadString(STR_PP_DELETE_CAPTION);
  if (FillMessageCaptioned(ResLoadString(STR_PP_DELETE_TEXT), caption.c_str(),
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  PatternFileRemove(m_index);
  ImageRef* image = nullptr;
  PatternFileLoadCurrent(&image, m_file, sizeof m_file);
  ReplaceImage(image, false);
  m_index = image ? PatternFileCurrent() : -1;
  if (image == nullptr) m_file[0] = 0;
  FillList();
  ::EnableWindow(::GetDlgItem(m_hWnd, PP_DELETE), m_index >= 0);
}

BOOL CPatternPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const HWND page = m_hWnd;
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  const bool relative = m_work.flags & PATTERN_RELATIVE;
  switch (id) {
    case PP_TWO_COLOUR:
    case PP_FULL_COLOUR:
      if (id == m_kind) return TRUE;
      m_kind = id;
      ShowKind();
      ::EnableWindow(::GetDlgItem(page, PP_DELETE), FALSE);
      return TRUE;
    case PP_BACK:
    case PP_FORE: OnColour(id, wParam, lParam); return TRUE;
    case PP_EDIT: OnEdit(); return TRUE;
    case PP_SMALL:
    case PP_MEDIUM:
    case PP_LARGE: {
      const int32_t size = (relative ? PP_PERCENTS : PP_SIZES)[id - PP_SMALL];
      SetSize(size, size);
      return TRUE;
    }
    case PP_WIDTH:
    case PP_HEIGHT:
    case PP_WIDTH_PERCENT:
    case PP_HEIGHT_PERCENT:
      if (code == VFN_COMMITTED && !m_setting) ReadSize(relative);
      return TRUE;
    case PP_RELATIVE:
      // The size comes from the fields of the mode turned to.
      if (::IsDlgButtonChecked(page, PP_RELATIVE) == BST_CHECKED)
        m_work.flags |= PATTERN_RELATIVE;
      else
        m_work.flags &= uint16_t(~PATTERN_RELATIVE);
      ReadSize(m_work.flags & PATTERN_RELATIVE);
      return TRUE;
    case PP_OFFSET_X:
    case PP_OFFSET_Y:
    case PP_SHIFT:
      if (code != VFN_COMMITTED || m_setting) return TRUE;
      m_work.offsetX = int16_t(Rounded(VfGetValue(page, PP_OFFSET_X, VF_INTERNAL)));
      m_work.offsetY = int16_t(Rounded(VfGetValue(page, PP_OFFSET_Y, VF_INTERNAL)));
      m_work.shift = int16_t(Rounded(VfGetValue(page, PP_SHIFT, VF_INTERNAL)));
      ::InvalidateRect(::GetDlgItem(page, PP_PREVIEW), nullptr, FALSE);
      return TRUE;
    case PP_ROWS:
    case PP_COLUMNS:
      if (id == PP_COLUMNS) m_work.flags |= PATTERN_SHIFT_COLUMNS;
      else m_work.flags &= uint16_t(~PATTERN_SHIFT_COLUMNS);
      ::InvalidateRect(::GetDlgItem(page, PP_PREVIEW), nullptr, FALSE);
      return TRUE;
    case PP_WITH_OBJECT:
      if (::IsDlgButtonChecked(page, PP_WITH_OBJECT) == BST_CHECKED)
        m_work.flags |= PATTERN_WITH_OBJECT;
      else
        m_work.flags &= uint16_t(~PATTERN_WITH_OBJECT);
      return TRUE;
    case PP_LIST:
      if (code == LBN_SELCHANGE) OnListSelection();
      return TRUE;
    case PP_IMPORT: OnImport(); return TRUE;
    case PP_DELETE: OnDelete(); return TRUE;
    case PP_MORE:
    case PP_LESS:
      g_expanded = id == PP_MORE;
      Layout();
      return TRUE;
    case PP_HELP: {
      AppShowHelpTopic(page, DLG_PATTERN_PAGE);
      return TRUE;
    }
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CPatternPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && wParam == PP_PREVIEW) {
    DrawPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (message == WM_DESTROY) {
    DlgSavePlacement(AppGetInstance(), m_hWnd, int(DLG_PATTERN_PAGE));
    ColorComboDetach(m_hWnd, PP_BACK);
    ColorComboDetach(m_hWnd, PP_FORE);
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// OK gives the current fill the tiles, and the kind's pattern: the two-colour one with its
// colours (without a chosen pattern the fill keeps its kind), or the image when it is a new
// one; the fill becomes a pattern fill of the kind.
void CPatternPage::OnOK() {
  FillSettings& fill = CurrentFillSettings();
  BitmapFillParams& p = fill.Pattern();
  PatternTilesCopy(&p, m_work);
  const bool two = m_kind == PP_TWO_COLOUR;
  if (two) {
    if (m_twoIndex >= 0) fill.SetTwoColour(m_twoIndex, m_fore, m_back);
  } else if (m_image && !m_borrowed) {
    fill.SetPattern(m_image, m_file);
    m_image = nullptr;  // the fill's now, or released
    if (m_index >= 0) PatternFileSetCurrent(m_index);
  } else if (fill.GetKind() == CURRENT_FILL_PATTERN) {
    fill.RebuildBitmap();
  } else {
    fill.SetKind(CURRENT_FILL_PATTERN);
  }
  fill.MarkChanged(two ? CURRENT_FILL_TWO_COLOUR : CURRENT_FILL_PATTERN);
  CurrentFillSwatch().Rebuild();
  NotifyFillChanged();
  EndDialog(IDOK);
}

void CPatternPage::OnCancel() {
  ReplaceImage(nullptr, false);
  EndDialog(IDCANCEL);
}

int PatternPageRun(HWND owner) {
  CPatternPage page(owner ? CWnd::FromHandle(owner) : nullptr);
  return page.DoModal() == IDOK ? 1 : 0;
}
