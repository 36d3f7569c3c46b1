/*
 * Runs the modal dialog in which a document's inks and their curves are edited. MultiInkDialogRun
 * shows it, OnInit fills the shared g_multiInk with a copy of the document's curves (or a new set)
 * and two palettes, and the controls on the pages edit that copy. Changes are reported through
 * MultiInkUpdate, which brings tables, lists, palette and controls up to date in that order. On
 * OK, End passes the copy to the runner through g_handed, and WM_DESTROY frees what is left. As
 * this state exists once, one dialog can be open at a time.
 */
#include "effects/dialogs/multi_ink_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "color/convert.h"
#include "color/tone_curve_files.h"
#include "document/composite.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "effects/dialogs/image_view_ctl.h"
#include "effects/dialogs/multi_ink_state.h"
#include "foundation/app_folders.h"
#include "foundation/app_handles.h"
#include "foundation/ui/window_data.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "platform/comctl/header.h"
#include "platform/comctl/tab.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/tone_palette.h"
#include "ui/controls/tab_pages.h"
#include "ui/options/app_globals.h"
#include "ui/shell/image_view.h"

MultiInkModule g_multiInk = {};

namespace {

constexpr UINT STR_TAB_FIRST = 7648;  // inks, curves, overprints
constexpr UINT STR_SET_LOAD = 7651, STR_SET_SAVE = 7652, STR_CURVE_LOAD = 7653,
               STR_CURVE_SAVE = 7654;
constexpr UINT STR_SET_FILES = 7655, STR_SET_EXTENSION = 7656, STR_CURVE_FILES = 7657,
               STR_CURVE_EXTENSION = 7658;
constexpr UINT STR_FOLDERS = 7667, STR_SET_FOLDER = 7668, STR_CURVE_FOLDER = 7669;
constexpr int FILE_NAME_CHARS = 300;
constexpr int PREVIEW_INSET = 2;

ToneCurveSet* g_handed = nullptr;  // the set OK gave out, until the runner takes it

void ReportNoMemory(int line) { ReportError(REPORT_CODE_GENERAL, __FILE__, line, g_errorText, 1); }

HWND Page(int tab) {
  const MultiInkState* s = g_multiInk.state;
  if (!s) return 0;
  return tab == 0 ? s->inkPage : tab == 1 ? s->curvePage : s->overprintPage;
}

void Invalidate(HWND page, int id) {
  if (HWND item = page ? GetDlgItem(page, id) : 0) InvalidateRect(item, nullptr, FALSE);
}

// The grey levels of the document fitted into the view, read through the before palette.
void BuildPreview(HWND dialog) {
  MultiInkModule& g = g_multiInk;
  if (!g.record || !IsWindowEnabled(GetDlgItem(dialog, INK_ID_PREVIEW))) return;
  int compositeUsed = 0, callerFrees = 0;
  ImageHeader* source = DocGetOutputImage(g.record, &compositeUsed, &callerFrees);
  RECT room = {};
  ImageViewGetInnerRect(dialog, INK_ID_PREVIEW, &room);
  const int roomW = room.right - room.left - 2 * PREVIEW_INSET;
  const int roomH = room.bottom - room.top - 2 * PREVIEW_INSET;
  ImageHeader* preview = nullptr;
  if (source && roomW > 0 && roomH > 0) {
    // The width first; a height that then does not fit is held and the width follows.
    int w = roomW;
    // A source of 200 x 400 in a room of 100 x 100 gives h = 200, which is too tall, so h becomes
    // 100 and w 50.
    int h = int(std::lround(double(source->height) * w / source->width));
    if (h > roomH) {
      h = roomH;
      w = int(std::lround(double(source->width) * h / source->height));
    }
    // Rounding can take a very flat or narrow image to 0: a source of 1000 x 2 at a width of 100
    // works out at a height of 0.2.
    w = std::max(w, 1);
    h = std::max(h, 1);
    preview = ImgCreate(IMG_GRAY8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    DrawContext* ctx = preview ? CtxCreate() : nullptr;
    RectL to, from;
    RectOfImage(&to, preview);
    RectOfImage(&from, source);
    const bool done = ctx && ImgComposite(ctx, preview, 0, 0, w, h, &to, source, 0, 0,
                                          source->width, source->height, &from, COMP_PLAIN);
    CtxFree(ctx);
    if (!done) {
      ImgFree(preview);
      preview = nullptr;
    }
  }
  // What DocGetOutputImage asked for in its two flags is settled before the failure return below,
  // so it happens whether or not a preview was made.
  if (callerFrees) ImgFree(source);
  if (compositeUsed) DocBuildComposite(g.record, g.record->compositeScope);
  if (!preview) {
    ReportNoMemory(__LINE__);
    return;
  }
  // The levels stay as they are; the palette says what they look like.
  preview->type = IMG_PALETTED;
  preview->palette = g.before;
  // Both palettes belong to g_multiInk, which frees them itself, so the image is marked as not
  // owning the one it points to.
  preview->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  g.preview = preview;
  ImageViewSetImage(dialog, INK_ID_PREVIEW, preview, ShellDisplay());
}

void ShowPreviewPalette() {
  MultiInkModule& g = g_multiInk;
  if (!g.preview) return;
  g.preview->palette = g.state->previewOn ? g.after : g.before;
  InvalidateRect(GetDlgItem(g.state->dialog, INK_ID_PREVIEW), nullptr, FALSE);
}

bool MakePages(HWND dialog) {
  auto* set = static_cast<TabPageSet*>(WndDataAlloc(dialog, sizeof(TabPageSet)));
  if (!set) return false;
  set->tabCtrl = GetDlgItem(dialog, INK_ID_TABS);
  WndDataUnlock(dialog);
  TabPageDesc pages[3] = {{UINT(INK_PAGE_INKS), MultiInkInksPageProc, 0, ""},
                          {UINT(INK_PAGE_CURVES), MultiInkCurvePageProc, 0, ""},
                          {UINT(INK_PAGE_OVERPRINTS), MultiInkOverprintPageProc, 0, ""}};
  for (int i = 0; i < 3; ++i)
    std::strncpy(pages[i].caption, ResLoadString(STR_TAB_FIRST + UINT(i)), TAB_PAGE_CAPTION_MAX - 1);
  if (!TabPagesCreate(dialog, pages, 3, 0, AppGetResourceModule())) return false;
  // The pointer from WndDataAlloc is given up at the unlock, so the data is locked again to read
  // the page handles that TabPagesCreate stored.
  auto* made = static_cast<TabPageSet*>(WndDataLock(dialog));
  MultiInkState* s = g_multiInk.state;
  s->inkPage = made->pages[0];
  s->curvePage = made->pages[1];
  s->overprintPage = made->pages[2];
  WndDataUnlock(dialog);
  return true;
}

// Also runs on a half-built module, and runs again at WM_DESTROY after OnInit has failed. The
// reset at the end leaves null pointers for that second run, and the null state lets
// MultiInkDialogRun open the dialog again.
void FreeModule() {
  MultiInkModule& g = g_multiInk;
  if (g.grid) DeleteObject(g.grid);
  if (g.preview) g.preview->palette = nullptr;
  ImgFree(g.preview);
  delete g.state;
  PalFree(g.before);
  PalFree(g.after);
  ToneCurvesFree(g.set);
  g = {};
}

BOOL OnInit(HWND dialog, DocRecord* record) {
  MultiInkModule& g = g_multiInk;
  g = {};
  g.record = record;
  g.before = PalCreate(PAL_GRAY_RAMP, TONE_LEVELS);
  g.state = new (std::nothrow) MultiInkState{};
  const bool inks = record && record->colorMode == DOC_MODE_INKS && record->toneCurves;
  // The document's set is copied so that Cancel leaves it as it was. The set is made only when the
  // before palette and the state exist, and the after palette only when the set does, so a null
  // g.after below stands for a failure at any of these steps.
  if (g.before && g.state) g.set = inks ? ToneCurvesCopy(record->toneCurves) : ToneCurvesCreate();
  if (g.set) g.after = PalCreate(PAL_COLORS, TONE_LEVELS);
  if (!g.after) {
    ReportNoMemory(__LINE__);
    FreeModule();
    EndDialog(dialog, 0);
    return TRUE;
  }
  MultiInkState* s = g.state;
  s->dialog = dialog;
  if (inks) ToneCurvesApplyToPalette(g.set, g.before);
  // Only grey levels show through inks.
  if (!record || (record->colorMode != DOC_MODE_GRAY && record->colorMode != DOC_MODE_INKS)) {
    EnableWindow(GetDlgItem(dialog, INK_ID_PREVIEW), FALSE);
    EnableWindow(GetDlgItem(dialog, INK_ID_SHOW_NEW), FALSE);
  }
  ToneCurvesApplyToPalette(g.set, g.after);
  // Drag and ButtonUp need a current point for the ink they work on, so each ink starts with its
  // first point chosen.
  for (int i = 0; i < TONE_MAX_INKS; ++i) s->currentPoint[i] = g.set->channels[i].first;
  if (!MakePages(dialog)) {
    ReportNoMemory(__LINE__);
    TabPagesDestroy(dialog);
    FreeModule();
    EndDialog(dialog, 0);
    return TRUE;
  }
  MultiInkFillInks();
  MultiInkFillPoints();
  MultiInkFillOverprints();
  MultiInkShowInkButtons();
  BuildPreview(dialog);
  return TRUE;
}

// The pages are told first, while the set is still in the module. On OK the set then moves to
// g_handed, and clearing g.set keeps FreeModule from freeing what the runner is about to give out.
void End(HWND dialog, bool ok) {
  MultiInkModule& g = g_multiInk;
  TabPagesBroadcast(dialog, ok ? INK_MSG_OK : INK_MSG_CANCEL, 0, 0);
  if (ok) {
    g_handed = g.set;
    g.set = nullptr;
  }
  EndDialog(dialog, ok ? 1 : 0);
}

}  // namespace

ToneCurveChannel* MultiInkChannel() {
  return &g_multiInk.set->channels[g_multiInk.state->currentInk];
}

COLORREF MultiInkRgbOf(const ColorRec& colour) {
  ColorRec rgb = {};
  ClrConvert(&rgb, CLR_RGB, &colour);
  // The converted record has blue in comp[0] and red in comp[2], the reverse of the order RGB
  // takes.
  return RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]);
}

void MultiInkRebuildAfter() {
  MultiInkModule& g = g_multiInk;
  ToneCurvesApplyToPalette(g.set, g.after);
  g.paletteStale = false;
  if (g.state->previewOn) ShowPreviewPalette();
}

// Where a code uses `a`, it is passed on as the ink's index, but for INK_OVERPRINT_RESET as the
// overprint's. The order matters: curve tables and overprints come first, then the lists, then the
// palette made from the set, and the repaints last. A call without a state or a set does nothing.
void MultiInkUpdate(int code, int a) {
  MultiInkModule& g = g_multiInk;
  MultiInkState* s = g.state;
  ToneCurveSet* set = g.set;
  if (!s || !set) return;
  switch (code) {
    case INK_SET_LOADED:
      for (ToneCurveChannel& channel : set->channels) ToneCurveBuildTable(&channel);
      break;
    case INK_CURVE_LOADED:
      ToneCurveBuildTable(&set->channels[a]);
      ToneCurvesResetOverprints(set, a, -1);
      break;
    case INK_COLOUR_CHANGED: ToneCurvesResetOverprints(set, a, -1); break;
    case INK_POINT_EDITED:
    case INK_CURVE_RESET:
    case INK_POINT_DELETED: ToneCurveBuildTable(&set->channels[a]); break;
    case INK_OVERPRINT_RESET: ToneCurvesResetOverprints(set, -1, a); break;
    case INK_OVERPRINTS_RESET: ToneCurvesResetOverprints(set, a, -1); break;
    default: break;
  }
  if (code == INK_SET_LOADED || code == INK_COUNT_CHANGED) {
    MultiInkFillInks();
    MultiInkFillOverprints();
    MultiInkShowInkButtons();
  }
  if (code == INK_SET_LOADED || code == INK_COUNT_CHANGED || code == INK_CURVE_LOADED ||
      code == INK_CURRENT_CHANGED || code == INK_CURVE_RESET || code == INK_POINT_DELETED)
    MultiInkFillPoints();
  if (code == INK_OVERPRINT_RESET || code == INK_OVERPRINTS_RESET) MultiInkFillOverprints();
  if (code == INK_CURRENT_CHANGED && s->inkPage)
    SendDlgItemMessageA(s->inkPage, INK_ID_INKS, LB_SETCURSEL, WPARAM(s->currentInk), 0);
  // Choosing another ink changes no colour, so the palette stays as it is.
  if (code != INK_CURRENT_CHANGED) MultiInkRebuildAfter();

  // What shows the changed data, by the codes that change it (bit n: code n).
  struct Shown {
    HWND page;
    int id;
    uint32_t codes;
  };
  // B({1, 3, 7}) gives 2 + 8 + 128 = 138, and code 7 matches it because 1 << 7 is 128. The lists
  // below name the codes by number, so giving an INK_ code another value means changing them too.
  constexpr auto B = [](std::initializer_list<int> codes) {
    uint32_t bits = 0;
    for (int c : codes) bits |= 1u << c;
    return bits;
  };
  const Shown shown[] = {
      {s->inkPage, INK_ID_GRAPH, B({1, 3, 7})},
      {s->inkPage, INK_ID_RAMP, B({1, 3, 7, 11, 12, 13})},
      {s->inkPage, INK_ID_INKS, B({3})},
      {s->curvePage, INK_ID_GRAPH, B({1, 2, 3, 5, 6, 8, 9, 10})},
      {s->curvePage, INK_ID_RAMP, B({1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 13})},
      {s->curvePage, INK_ID_POINTS, B({1, 5, 10})},
      {s->overprintPage, INK_ID_OVERPRINTS, B({4, 11, 12})},
      {s->overprintPage, INK_ID_RAMP_DOWN, B({4, 11, 12, 13})},
  };
  for (const Shown& each : shown)
    if (each.codes & (1u << code)) Invalidate(each.page, each.id);
  if (code == INK_CURRENT_CHANGED || code == INK_COLOUR_CHANGED)
    for (int i = 0; i < TONE_MAX_INKS; ++i) Invalidate(s->curvePage, INK_ID_BUTTON_FIRST + i);
}

// `path` must have room for MAX_PATH characters and is written only on success. False covers a
// cancelled dialog as well as a filter or a path that is too long.
bool MultiInkFileDialog(HWND owner, bool save, bool curve, char* path) {
  const UINT title = curve ? (save ? STR_CURVE_SAVE : STR_CURVE_LOAD) : (save ? STR_SET_SAVE : STR_SET_LOAD);
  const UINT key = curve ? STR_CURVE_FOLDER : STR_SET_FOLDER;
  char titleText[128], extension[16], filter[192], folder[MAX_PATH], section[64], keyText[64];
  lstrcpynA(titleText, ResLoadString(title), sizeof titleText);
  lstrcpynA(extension, ResLoadString(curve ? STR_CURVE_EXTENSION : STR_SET_EXTENSION), sizeof extension);
  lstrcpynA(section, ResLoadString(STR_FOLDERS), sizeof section);
  lstrcpynA(keyText, ResLoadString(key), sizeof keyText);
  // The description, then the pattern of the extension, each ended by a zero.
  const int length = std::snprintf(filter, sizeof filter - 1, "%s%c*.%s",
                                   ResLoadString(curve ? STR_CURVE_FILES : STR_SET_FILES), 0, extension);
  if (length <= 0 || size_t(length) >= sizeof filter - 1) return false;
  // The zero inside the text counts towards the length, so snprintf's own zero is at
  // filter[length] and this second one ends the list. "Sets" with the extension "ink" gives 4 + 1
  // + 5 = 10, with zeros at 10 and 11.
  filter[length + 1] = '\0';
  // The dialog starts in the folder last used for this kind of file, or in the configuration
  // folder when none is stored.
  IniGetString(section, keyText, g_uiEnv.configFolder.GetString(), folder, sizeof folder);
  char name[FILE_NAME_CHARS] = "";
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = owner;
  block.hInstance = AppGetResourceModule();
  block.lpstrFilter = filter;
  block.nFilterIndex = 1;
  block.lpstrFile = name;
  block.nMaxFile = sizeof name;
  block.lpstrInitialDir = folder;
  block.lpstrTitle = titleText;
  block.lpstrDefExt = extension;
  block.Flags = save ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY
                     : OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!(save ? GetSaveFileNameA(&block) : GetOpenFileNameA(&block))) return false;
  // A path longer than the program's paths is refused rather than cut.
  if (std::strlen(name) >= MAX_PATH) return false;
  std::strcpy(path, name);
  if (block.nFileOffset > 0 && block.nFileOffset < MAX_PATH) {
    std::memcpy(folder, name, block.nFileOffset);
    folder[block.nFileOffset] = '\0';
    IniSetString(section, keyText, folder);
  }
  return true;
}

INT_PTR CALLBACK MultiInkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  MultiInkState* s = g_multiInk.state;
  // Help goes to the page shown.
  if (message == WM_COMMAND && LOWORD(wParam) == 9 && s) {
    SendMessageA(Page(s->currentTab), WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  bool handled = false;
  const INT_PTR answer =
      DialogCommonMessage(dialog, message, wParam, lParam, MULTI_INK_DIALOG, &handled);
  // WM_DESTROY goes on even when it has been handled, because the pages and the module are freed
  // below.
  if (handled && message != WM_DESTROY) return answer;
  switch (message) {
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<DocRecord*>(lParam));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!s || header->idFrom != UINT_PTR(INK_ID_TABS) || header->code != UINT(TCN_SELCHANGE))
        return FALSE;
      TabPagesSelect(dialog);
      // Page and GraphProc go by this index: 0 is the inks page, 1 the curves, 2 the overprints.
      s->currentTab = int(SendDlgItemMessageA(dialog, INK_ID_TABS, TCM_GETCURSEL, 0, 0));
      Invalidate(Page(s->currentTab), INK_ID_GRAPH);
      return TRUE;
    }
    case WM_COMMAND:
      if (!s) return FALSE;
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        End(dialog, LOWORD(wParam) == IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == INK_ID_SHOW_NEW) {
        s->previewOn = IsDlgButtonChecked(dialog, INK_ID_SHOW_NEW) == BST_CHECKED;
        ShowPreviewPalette();
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // The pages go first, while the state and curves that their controls read still exist.
      TabPagesDestroy(dialog);
      FreeModule();
      return TRUE;
    default: return FALSE;
  }
}

// Returns 1 with a set the caller owns in `*edited`, or 0 with null there, which covers Cancel, a
// failed start and a dialog that is already open.
int MultiInkDialogRun(DocRecord* record, ToneCurveSet** edited) {
  *edited = nullptr;
  if (g_multiInk.state) return 0;  // one at a time
  if (!TabRegisterClass() || !HeaderRegisterClass()) return 0;
  const bool registered = ImageViewRegister();
  const INT_PTR answer = RunDialog(MULTI_INK_DIALOG, GetActiveWindow(), MultiInkDlgProc,
                                   LPARAM(record));
  if (registered) ImageViewUnregister();
  // By now WM_DESTROY has emptied the module, and g_handed is what remains of it. It is cleared
  // here so that the next run starts without a set, and a set that came with an answer other than
  // 1 is freed.
  ToneCurveSet* handed = g_handed;
  g_handed = nullptr;
  if (answer != 1 || !handed) {
    ToneCurvesFree(handed);
    return 0;
  }
  *edited = handed;
  return 1;
}
