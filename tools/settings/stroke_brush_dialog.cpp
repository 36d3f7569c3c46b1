/*
 * Runs two modal dialogs, one choosing a stroke's brush with a live preview and one choosing a
 * stroke mode. The brush dialog keeps its state in a heap record in the window's user data, stored
 * before the tab pages are made because their procedures reach it through the parent window. A
 * page edits the record's choice and calls StrokeUpdatePreview, which copies the choice into a
 * stroke command and renders it for the owner-drawn well. OK copies the choice to the caller, and
 * WM_DESTROY frees the record after OK and Cancel alike.
 */
#include "tools/settings/stroke_brush_dialog.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/commands/stroke_command.h"
#include "document/composite.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/paths/path_collection.h"
#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/window_data.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/gdi/draw.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "tools/settings/stroke_brush_record.h"
#include "tools/settings/stroke_option_dlgs.h"
#include "tools/tool_settings.h"
#include "tools/tool_shell.h"
#include "tools/tool_state.h"
#include "ui/controls/tab_pages.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int HELP_BUTTON = 9;
constexpr UINT STR_NO_TAB_DATA = 2001;
constexpr int SUBPIXEL = 256;

// The arguments of RunDialog12052, carried in the dialog's lParam. OnInit copies what it needs
// into the record, so nothing reads this struct after WM_INITDIALOG.
struct StrokeCall {
  StrokeBrushChoice* choice;
  CStrokeCommand* command;
  int32_t areaMode;
  int background;
};

void ReportFailure(int line) { ReportNoMemoryAt(__FILE__, line); }

// Edges are inclusive, so this is one less than the pixel count: x0 10 and x1 19 give 9 for ten
// pixels. The clamp turns the empty rectangle's -1 into 0, the same result as for a single pixel.
int32_t AreaWidth(const RectL& r) { return std::max(0, r.x1 - r.x0); }
int32_t AreaHeight(const RectL& r) { return std::max(0, r.top - r.bottom); }

// The area of the mode over the document: the current path's bounds cut to the image, none,
// or the mask's rectangle.
RectL AreaOf(const DocRecord* record, int32_t mode) {
  RectL area = {0, -1, -1, 0};
  if (mode == STROKE_AREA_NONE) return area;
  if (mode != STROKE_AREA_PATH) return record->mask ? record->maskBounds : area;
  const CPathCollection* paths = record->currentPaths;
  GeoRect b = {0, 0, -1, 0};
  if (paths == nullptr) return area;
  paths->GetBounds(&b);
  if (b.right < b.left) return area;
  const int32_t unit = paths->scaled ? SUBPIXEL : 1;
  // The larger vertical bound becomes the top, whichever order they come in. Scaled bounds of 5120
  // to 30720 become 20 to 120.
  RectL path = {b.left / unit, std::max(b.top, b.bottom) / unit, b.right / unit,
                std::min(b.top, b.bottom) / unit};
  // In an image 100 pixels wide, 20 to 120 is cut to 20 to 99. A path well outside the image ends
  // with crossed edges, which the return turns into the empty area.
  path.x0 = std::max(path.x0, 0);
  path.bottom = std::max(path.bottom, 0);
  path.x1 = std::min(path.x1, record->width - 1);
  path.top = std::min(path.top, record->height - 1);
  return path.x1 < path.x0 || path.top < path.bottom ? area : path;
}

void PreviewSize(HWND dialog, int32_t* w, int32_t* h) {
  RECT r = {};
  GetClientRect(GetDlgItem(dialog, SBD_PREVIEW), &r);
  *w = r.right - r.left;
  *h = r.bottom - r.top;
}

TabPageSet* SetOf(HWND dialog) { return static_cast<TabPageSet*>(WndDataLock(dialog)); }

HWND PageOf(HWND dialog, int tab) {
  TabPageSet* set = SetOf(dialog);
  const HWND page = set && tab >= 0 && tab < set->pageCount ? set->pages[tab] : 0;
  WndDataUnlock(dialog);
  return page;
}

// Tabs and kinds part ways once the effect page is removed: the tools, kind 2, then sit at tab 1.
// Gives -1 when no tab has the kind.
int TabOfKind(const StrokeDialogRecord* r, int kind) {
  for (int i = 0; i < r->pageCount; ++i)
    if (r->pageKinds[i] == kind) return i;
  return -1;
}

// The page of the tab control's selection shown and its tool made the choice's.
void OnTab(HWND dialog) {
  StrokeDialogRecord* r = StrokeRecordOf(dialog);
  TabPagesSelect(dialog);
  const int tab = int(SendDlgItemMessageA(dialog, SBD_TABS, TCM_GETCURSEL, 0, 0));
  const HWND page = PageOf(dialog, tab);
  if (r == nullptr || page == 0) return;
  const int family = StrokePageFamily(r->pageKinds[tab]);
  // A brush page makes its family the chosen tool. The tools page takes the tool from its pressed
  // button and greys the variant buttons of the brush pages, which StrokeFamilyPageActivate
  // enables again when such a page is next shown.
  if (family) {
    StrokeFamilyPageActivate(page, family);
  } else {
    StrokeToolsPageActivate(page);
    for (int i = 0; i < r->pageCount; ++i)
      if (StrokePageFamily(r->pageKinds[i])) StrokeFamilyPageDisable(PageOf(dialog, i));
  }
  StrokeUpdatePreview(dialog);
}

// Needs the record in the window's user data with its choice filled in, as the pages read both in
// their WM_INITDIALOG.
bool MakePages(HWND dialog, StrokeDialogRecord* r, int oneBit) {
  auto* set = static_cast<TabPageSet*>(WndDataAlloc(dialog, sizeof(TabPageSet)));
  if (set == nullptr) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, ResLoadString(STR_NO_TAB_DATA), 1);
    return false;
  }
  set->tabCtrl = GetDlgItem(dialog, SBD_TABS);
  WndDataUnlock(dialog);
  TabPageDesc pages[3] = {{PAGE_STROKE_PAINT, StrokePaintPageProc, 0, ""},
                          {PAGE_STROKE_EFFECT, StrokeEffectPageProc, 0, ""},
                          {PAGE_STROKE_TOOLS, StrokeToolsPageProc, 0, ""}};
  const UINT captions[3] = {STR_STROKE_PAINT_TAB, STR_STROKE_EFFECT_TAB, STR_STROKE_TOOLS_TAB};
  for (int i = 0; i < 3; ++i) {
    // The empty initialisers zero the captions, so one cut at TAB_PAGE_CAPTION_MAX - 1 characters
    // still ends in a zero.
    std::strncpy(pages[i].caption, ResLoadString(captions[i]), TAB_PAGE_CAPTION_MAX - 1);
    r->pageKinds[i] = i;
  }
  r->pageCount = 3;
  if (!TabPagesCreate(dialog, pages, 3, 0, AppGetResourceModule())) return false;
  int tab = r->choice.toolId == TOOL_PAINT_FAMILY    ? STROKE_PAGE_PAINT
            : r->choice.toolId == TOOL_EFFECT_FAMILY ? STROKE_PAGE_EFFECT
                                                     : STROKE_PAGE_TOOLS;
  if (oneBit) {
    // A 1-bit image takes neither the effect brushes nor the colour replacer.
    TabPagesRemove(dialog, STROKE_PAGE_EFFECT);
    // From here tab 1 means the tools page, and the lookup of the button to hide relies on that.
    // The dialog then opens on the paint page whatever tool the choice came with.
    r->pageKinds[1] = STROKE_PAGE_TOOLS;
    r->pageCount = 2;
    ShowWindow(GetDlgItem(PageOf(dialog, 1), SBD_REPLACE), SW_HIDE);
    tab = STROKE_PAGE_PAINT;
  }
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so OnTab is called directly for the first page.
  SendDlgItemMessageA(dialog, SBD_TABS, TCM_SETCURSEL, WPARAM(TabOfKind(r, tab)), 0);
  OnTab(dialog);
  return true;
}

BOOL OnInit(HWND dialog, const StrokeCall* call) {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  DocRecord* record = doc ? doc->record : nullptr;
  RectL area = {0, -1, -1, 0};
  if (record)
    area = AreaOf(record, call->areaMode);
  else if (call->command)
    call->command->GetBounds(&area, 1);
  CStrokeCommand* own = nullptr;
  // Without a caller's command a sample stroke is made, a diagonal from the origin to the area's
  // far corner: an area 100 pixels wide puts the second point at 99 * 256 = 25344. It needs a
  // document; with neither, the dialog ends with 0.
  if (call->command == nullptr) {
    own = record ? new (std::nothrow) CStrokeCommand(doc, nullptr, nullptr) : nullptr;
    if (own == nullptr) {
      ReportFailure(__LINE__);
      EndDialog(dialog, 0);
      return TRUE;
    }
    own->AddPoint({0, 0});
    own->AddPoint({AreaWidth(area) * SUBPIXEL, AreaHeight(area) * SUBPIXEL});
  }
  int32_t boxW, boxH;
  PreviewSize(dialog, &boxW, &boxH);
  const int32_t aw = AreaWidth(area), ah = AreaHeight(area);
  // The image is only ever shrunk, by one factor in both directions. An area of 400 x 100 pixels
  // in a box of 200 x 100 gives sx 0.5 and sy 1.0, so the preview is 199.5 x 49.5 before rounding.
  const double sx = aw + 1 > boxW ? double(boxW) / (aw + 1) : 1.0;
  const double sy = ah + 1 > boxH ? double(boxH) / (ah + 1) : 1.0;
  auto* r = new (std::nothrow) StrokeDialogRecord();
  if (r == nullptr) {
    delete own;
    ReportFailure(__LINE__);
    EndDialog(dialog, 0);
    return TRUE;
  }
  r->choice = *call->choice;
  r->caller = call->choice;
  r->command = call->command ? call->command : own;
  // Kept apart from command because OnDestroy deletes only this one; a command passed in stays the
  // caller's.
  r->ownCommand = own;
  r->background = call->background;
  r->familyButton[0] = r->familyButton[1] = SBD_VARIANT_FIRST;
  r->area = area;
  r->scale = std::min(sx, sy);
  r->previewWidth = ToolRoundHalfAway(aw * r->scale);
  r->previewHeight = ToolRoundHalfAway(ah * r->scale);
  SetWindowLongPtrA(dialog, GWLP_USERDATA, LONG_PTR(r));
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, int(DLG_STROKE_BRUSH));
  // An empty area, or one a single pixel wide or high, has a size of 0 here and gets no background
  // image.
  if (record && r->previewWidth > 0 && r->previewHeight > 0)
    r->backImage = StrokeAreaImage(record, area, r->previewWidth, r->previewHeight);
  SetWindowTextA(dialog, ResLoadString(UINT(call->areaMode)));
  const int oneBit = record && record->colorMode == DOC_MODE_BITS;
  MakePages(dialog, r, oneBit);
  r->ready = 1;
  return TRUE;
}

void OnDestroy(HWND dialog) {
  // The placement is read while the window still exists, and the pages go before the record they
  // read through their parent. A null record means OnInit gave up before storing one.
  DlgSavePlacement(AppGetInstance(), dialog, int(DLG_STROKE_BRUSH));
  TabPagesDestroy(dialog);
  StrokeDialogRecord* r = StrokeRecordOf(dialog);
  if (r == nullptr) return;
  ImgFree(r->backImage);
  ImgFree(r->preview);
  delete r->ownCommand;
  delete r;
  SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
}

void ShowHelp(HWND dialog) {
  const StrokeDialogRecord* r = StrokeRecordOf(dialog);
  const int tab = int(SendDlgItemMessageA(dialog, SBD_TABS, TCM_GETCURSEL, 0, 0));
  const UINT pages[3] = {PAGE_STROKE_PAINT, PAGE_STROKE_EFFECT, PAGE_STROKE_TOOLS};
  // Topics are looked up by kind, not by tab: on a 1-bit image tab 1 has kind 2 and opens the
  // tools' topic. Without a valid tab the dialog's own topic is shown.
  const UINT topic =
      r && tab >= 0 && tab < r->pageCount ? pages[r->pageKinds[tab]] : DLG_STROKE_BRUSH;
  AppShowHelpTopic(dialog, topic);
}

bool SameChoice(const StrokeBrushChoice& a, const StrokeBrushChoice& b) {
  return a.toolId == b.toolId && a.variantId == b.variantId && a.brushIndex == b.brushIndex;
}

// The chosen tool's option dialog on its settings; after OK the brush family's named brush is
// the one the settings name, and the preview shows them.
void OnOptions(HWND dialog) {
  StrokeDialogRecord* r = StrokeRecordOf(dialog);
  if (r == nullptr || r->command == nullptr) return;
  ToolState state = {};
  state.toolId = r->choice.toolId;
  state.variantId = r->choice.variantId;
  state.presetIndex = r->choice.brushIndex;
  ToolStateLoad(&state, 0);
  const int ok = RunStrokeOptionDialog(r->command, &state, r->background, r->area, dialog);
  const int tab = int(SendDlgItemMessageA(dialog, SBD_TABS, TCM_GETCURSEL, 0, 0));
  const int family = tab >= 0 && tab < r->pageCount ? StrokePageFamily(r->pageKinds[tab]) : 0;
  if (ok && family && state.presetIndex != r->choice.brushIndex) {
    r->choice.brushIndex = state.presetIndex;
    StrokeFamilyPageShowChoice(PageOf(dialog, tab), family);
  }
  ToolStateFreeImages(&state);
  if (!ok) return;
  // The choice can equal the previewed one although its settings have changed. Unless the preview
  // is dropped first, StrokeUpdatePreview would return early and keep the old picture.
  ImgFree(r->preview);
  r->preview = nullptr;
  StrokeUpdatePreview(dialog);
}

}  // namespace

ImageHeader* StrokeAreaImage(DocRecord* record, const RectL& area, int32_t w, int32_t h) {
  // Saved because the composite is built with scope 0 below; the last DocBuildComposite call
  // rebuilds it with this scope on success and failure alike.
  const int32_t scope = record->compositeScope;
  ImageHeader* back = nullptr;
  if (DocBuildComposite(record, 0) && record->composite) {
    back = CreateImageLike(NodeGetBitmap(record, record->objects), w, h);
    DrawContext* ctx = back ? CtxCreate() : nullptr;
    if (ctx) CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
    // The + 1 turns inclusive edges into pixel counts. On failure the unfinished image is freed
    // and null returned; otherwise the caller owns the result, as OnInit does through backImage.
    if (ctx == nullptr ||
        !ImgComposite(ctx, back, 0, 0, w, h, nullptr, record->composite, area.x0, area.bottom,
                      AreaWidth(area) + 1, AreaHeight(area) + 1, nullptr, MERGE_NORMAL)) {
      ImgFree(back);
      back = nullptr;
    }
    CtxFree(ctx);
  }
  DocBuildComposite(record, scope);
  if (back == nullptr) ReportFailure(__LINE__);
  return back;
}


// Null until OnInit stores the record and again after OnDestroy clears it. Messages can arrive in
// both spans, so callers test the result.
StrokeDialogRecord* StrokeRecordOf(HWND dialog) {
  return reinterpret_cast<StrokeDialogRecord*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

void StrokeUpdatePreview(HWND dialog) {
  StrokeDialogRecord* r = StrokeRecordOf(dialog);
  if (r == nullptr || r->command == nullptr) return;
  // A failed rendering leaves the preview null, so the next call tries again even for the same
  // choice.
  if (r->preview && SameChoice(r->choice, r->previewed)) return;
  ImgFree(r->preview);
  r->preview = nullptr;
  CStrokeCommand* command = r->command;
  command->toolId = r->choice.toolId;
  command->variantId = r->choice.variantId;
  command->brushType = r->choice.brushIndex;
  int32_t w, h;
  PreviewSize(dialog, &w, &h);
  const RectL fit = {0, h - 1, w - 1, 0};
  const int tool = r->choice.toolId;
  // An eraser, colour replacer or effect brush changes pixels that are already there, so its
  // stroke needs the image beneath it. Other tools, and any nonzero background, are rendered
  // without it.
  const bool overImage = r->background == 0 && (tool == TOOL_ERASER || tool == TOOL_COLOR_REPLACE ||
                                                tool == TOOL_EFFECT_FAMILY);
  r->preview = command->RenderPreview(&fit, overImage ? r->backImage : nullptr, 0);
  r->previewed = r->choice;
  // No erasing is requested, as StrokeDrawPreviewWell fills its whole rectangle first.
  InvalidateRect(GetDlgItem(dialog, SBD_PREVIEW), nullptr, FALSE);
}

INT_PTR StrokeBrushDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<const StrokeCall*>(lParam));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != UINT_PTR(SBD_TABS) || header->code != UINT(TCN_SELCHANGE)) return FALSE;
      OnTab(dialog);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != UINT(SBD_PREVIEW)) return FALSE;
      const StrokeDialogRecord* r = StrokeRecordOf(dialog);
      StrokeDrawPreviewWell(item, r ? r->preview : nullptr);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (StrokeDialogRecord* r = StrokeRecordOf(dialog)) *r->caller = r->choice;
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case HELP_BUTTON: ShowHelp(dialog); return TRUE;
        case SBD_OPTIONS: OnOptions(dialog); return TRUE;
        default: return FALSE;
      }
    case WM_DESTROY: OnDestroy(dialog); return FALSE;
    default: return FALSE;
  }
}

const StrokeBrushChoice* StrokeBrushDialogChoice(HWND dialog) {
  const StrokeDialogRecord* r = StrokeRecordOf(dialog);
  return r ? &r->choice : nullptr;
}

// The record keeps ownership and the next preview update frees this image, so the pointer must be
// neither freed nor kept.
ImageHeader* StrokeBrushDialogPreview(HWND dialog) {
  const StrokeDialogRecord* r = StrokeRecordOf(dialog);
  return r ? r->preview : nullptr;
}

void StrokeDrawPreviewWell(const DRAWITEMSTRUCT* item, ImageHeader* preview) {
  RECT box = item->rcItem;
  FillRect(item->hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(item->hDC, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (preview) ToolShell().drawThumbnail(item->hDC, &box, preview, COLOR_BTNFACE, 0);
}

int RunDialog12052(StrokeBrushChoice* choice, CStrokeCommand* command, int32_t areaMode,
                   int background) {
  StrokeCall call = {choice, command, areaMode, background};
  return int(RunDialog(int(DLG_STROKE_BRUSH), GetActiveWindow(), StrokeBrushDialogProc,
                       LPARAM(&call)));
}

INT_PTR StrokeModeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // A button's position here is its mode value, for ticking as well as for reading back.
  constexpr int BUTTONS[] = {SMD_ON, SMD_INSIDE, SMD_OUTSIDE};
  switch (message) {
    case WM_INITDIALOG: {
      // The pointer itself is kept and OK writes through it, so the caller's mode must outlive the
      // dialog.
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(lParam));
      UiSetFontAll(dialog);
      DlgRestorePlacement(AppGetInstance(), dialog, int(DLG_STROKE_MODE));
      const int32_t mode = *reinterpret_cast<int32_t*>(lParam);
      for (int i = 0; i < 3; ++i)
        CheckDlgButton(dialog, BUTTONS[i], mode == i ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          auto* mode = reinterpret_cast<int32_t*>(GetWindowLongPtrA(dialog, DWLP_USER));
          // Counting down lets the lowest ticked button win.
          for (int i = 2; i >= 0; --i)
            if (IsDlgButtonChecked(dialog, BUTTONS[i]) == BST_CHECKED) *mode = i;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case HELP_BUTTON: {
          AppShowHelpTopic(dialog, DLG_STROKE_MODE);
          return TRUE;
        }
        default: return FALSE;
      }
    case WM_DESTROY: DlgSavePlacement(AppGetInstance(), dialog, int(DLG_STROKE_MODE)); return FALSE;
    default: return FALSE;
  }
}

int RunDialog12205(int32_t* mode) {
  return int(RunDialog(int(DLG_STROKE_MODE), GetActiveWindow(), StrokeModeDialogProc,
                       LPARAM(mode)));
}
