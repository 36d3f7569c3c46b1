/*
 * Builds and tears down the interface side of a colour context, and registers the window classes
 * and starts the services that the colour controls share. ColorUiContextCreate makes the engine's
 * context, registers the classes if no context holds them yet, then lets ColorUiContextInit attach
 * the display record and the images; ColorUiContextFree undoes this, the context's own parts first
 * and the shared ones last. The global g_colorCtrlRefs ties the two levels together: it counts the
 * contexts in use, and the shared parts go when the last one is freed.
 */
#include "color/ui/color_ui_context.h"

#include <new>

#include "color/cms_context.h"
#include "color/ui/mix_area.h"
#include "color/ui/pal_bar.h"
#include "color/ui/pal_grid.h"
#include "color/ui/picker_state.h"
#include "color/ui/picker_wnd.h"
#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "foundation/ui/ui_classes.h"
#include "foundation/ui/ui_startup.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/screen/display_context.h"
#include "ui/controls/value_field_api.h"

int g_colorCtrlRefs = 0;
HCURSOR g_paletteDragCursor = 0;
WNDPROC g_buttonClassProc = nullptr;
int g_palBarHeight = 0;
int g_palBarButtonWidth = 0;

namespace {

// The classes of the colour controls, each given its procedure.
WNDCLASSA ClassOf(LPCSTR name, UINT style, int extra, HBRUSH background) {
  WNDCLASSA wc = {};
  wc.style = style;
  // A placeholder: each caller puts its own procedure in before it registers the class.
  wc.lpfnWndProc = DefWindowProcA;
  wc.cbWndExtra = extra;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return wc;
}

// Windows takes a system colour index plus one in place of a class brush; there is no brush object
// to delete.
HBRUSH FaceBrush() { return HBRUSH(COLOR_BTNFACE + 1); }

// Window longs of pointer size at byte offsets: the state pointer at 4 needs 4 more bytes than
// the pointer itself.
constexpr int POINTER_AT_4 = 4 + int(sizeof(void*));

bool Register(const WNDCLASSA& wc) { return UiRegisterClassFor(wc, AppGetResourceModule()); }

ImageHeader* WhiteImage(SIZE size) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  return ImgCreate(IMG_RGB24, size.cx, size.cy, 0, 0, IMG_STORE_STRIP, &white, nullptr);
}

void FreeImage(ImageHeader** image) {
  ImgFree(*image);
  *image = nullptr;
}

}  // namespace

int PickerRegister() {
  WNDCLASSA wc = ClassOf(COLOR_PICKER_CLASS, CS_HREDRAW | CS_VREDRAW, POINTER_AT_4, 0);
  wc.lpfnWndProc = PickerWndProc;
  // Without a class cursor Windows does not set the arrow on each mouse move, which leaves the
  // cursor to the window's own code.
  wc.hCursor = 0;
  const HINSTANCE resources = AppGetResourceModule(), instance = AppGetInstance();
  if (!UiRegisterClassFor(wc, resources)) return 0;
  // The class is registered for both modules when they differ; for one and the same module a
  // second registration would fail as a duplicate.
  if (instance != resources && !UiRegisterClassFor(wc, instance)) return 0;
  WNDCLASSA button;
  if (!GetClassInfoA(0, "Button", &button)) return 0;
  g_buttonClassProc = button.lpfnWndProc;
  return 1;
}

int PalBarRegister() {
  g_palBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  g_palBarButtonWidth = GetSystemMetrics(SM_CXHSCROLL);
  if (InstGetColorUiFlag()) {
    // One border is taken off before doubling: a scroll bar height of 17 with a border of 1 gives
    // 32.
    g_palBarHeight = (g_palBarHeight - GetSystemMetrics(SM_CYBORDER)) * 2;
    g_palBarButtonWidth = (g_palBarButtonWidth - GetSystemMetrics(SM_CXBORDER)) * 2;
  }
  WNDCLASSA bar = ClassOf(PAL_BAR_CLASS, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, int(sizeof(void*)),
                          FaceBrush());
  bar.lpfnWndProc = PalBarWndProc;
  return Register(bar);
}

int ColorCtrlRegisterAll() {
  // Returns without counting: further contexts are counted by ColorUiContextCreate, and only the
  // first registration below raises the count itself, from 0 to 1.
  if (g_colorCtrlRefs != 0) return 1;
  WNDCLASSA grid = ClassOf(PAL_GRID_CLASS, CS_DBLCLKS, int(sizeof(void*)),
                           HBRUSH(GetStockObject(WHITE_BRUSH)));
  grid.lpfnWndProc = PalGridWndProc;
  if (!Register(grid)) return 0;
  if (!PickerRegister()) return 0;
  WNDCLASSA mix = ClassOf(MIX_AREA_CLASS, CS_HREDRAW | CS_VREDRAW, POINTER_AT_4, FaceBrush());
  mix.lpfnWndProc = MixAreaWndProc;
  if (!Register(mix)) return 0;
  if (!PalBarRegister()) return 0;
  // The drop-down keeps a picker state at 4 and its owner at 12.
  WNDCLASSA popup = ClassOf(PAL_POPUP_CLASS, CS_HREDRAW | CS_VREDRAW, 12 + int(sizeof(void*)) + 4,
                            FaceBrush());
  popup.lpfnWndProc = PalPopupWndProc;
  if (!Register(popup)) return 0;
  if (!UiStartup()) return 0;
  if (!VfRegisterClass()) {
    // UiStartup has already succeeded at this point, so it is undone before giving up.
    UiShutdown();
    return 0;
  }
  ImgEngineStart();
  g_paletteDragCursor = LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(CURSOR_PALETTE_DRAG));
  ++g_colorCtrlRefs;
  return 1;
}

void ColorCtrlUnregisterAll() {
  // Acts only for the last holder, and must run while the count is still 1, since it lowers it to
  // 0 itself. Windows refuses to unregister a class that still has windows, so the controls have
  // to be destroyed first.
  if (g_colorCtrlRefs != 1) return;
  const HINSTANCE resources = AppGetResourceModule(), instance = AppGetInstance();
  UnregisterClassA(COLOR_PICKER_CLASS, resources);
  if (instance != resources) UnregisterClassA(COLOR_PICKER_CLASS, instance);
  for (LPCSTR name : {MIX_AREA_CLASS, PAL_BAR_CLASS, PAL_POPUP_CLASS, PAL_GRID_CLASS})
    UnregisterClassA(name, resources);
  if (g_paletteDragCursor) DestroyCursor(g_paletteDragCursor);
  g_paletteDragCursor = 0;
  ImgEngineStop();
  VfUnregisterClass();
  UiShutdown();
  --g_colorCtrlRefs;
}

void ColorUiMixSizes(LONG baseUnits, SIZE* a, SIZE* b) {
  // The low word is the horizontal base unit, a quarter of which is one dialog unit; the high word
  // is the vertical one, in eighths. Base units of 8 and 16 give 148 x 144 and 180 x 122 pixels.
  // Multiplying before dividing keeps the fraction: at 7, 74 * 7 / 4 is 129, not 74.
  const int bx = LOWORD(baseUnits), by = HIWORD(baseUnits);
  *a = {74 * bx / 4, 72 * by / 8};
  *b = {90 * bx / 4, 61 * by / 8};
}

ColorContext* ColorUiContextCreate(HWND owner, const char* settingsPath, int paletteKind,
                                   DisplayContext* display) {
  ColorContext* context = CmsContextCreate(settingsPath, owner, paletteKind);
  if (!context) return nullptr;
  if (g_colorCtrlRefs == 0) {
    if (!ColorCtrlRegisterAll()) {
      // `display` has not been attached yet, so on a null result it still belongs to the caller.
      CmsContextFree(context);
      return nullptr;
    }
  } else {
    ++g_colorCtrlRefs;
  }
  ColorUiContextInit(context, display);
  return context;
}

void ColorUiContextFree(ColorContext* context) {
  if (!context) return;
  // The images go first, while the context that holds them exists and the image engine still runs;
  // the engine may be stopped at the end of this function.
  ColorUiContextRelease(context);
  ImgDisplayFree(context->display);
  context->display = nullptr;
  CmsContextFree(context);
  if (g_colorCtrlRefs == 1) ColorCtrlUnregisterAll();
  else if (g_colorCtrlRefs > 0) --g_colorCtrlRefs;
}

int ColorUiContextInit(ColorContext* context, DisplayContext* display) {
  // The braces zero every field, so after a failure part way ColorUiContextRelease meets null
  // pointers for whatever was not made.
  auto* ui = new (std::nothrow) ColorUiFields{};
  if (!ui) return 0;
  context->ui = ui;
  context->display = display;
  ui->swatchCtx = CtxCreate();
  context->colorView = 0;
  if (!context->display) context->display = ImgDisplayCreate();
  if (context->display) {
    context->display->monitorTransform = context->table;
    ImgDisplaySetFlagA(context->display, InstGetColorFlagA());
    ImgDisplaySetFlagB(context->display, InstGetColorFlagB());
  }
  // The mixing images, white where their files give no picture.
  SIZE a, b;
  ColorUiMixSizes(GetDialogBaseUnits(), &a, &b);
  // Both images must exist before the loaders run, as a loader that finds no picture leaves the
  // white one showing.
  ui->mixA = WhiteImage(a);
  if (!ui->mixA) return 0;
  ui->mixB = WhiteImage(b);
  if (!ui->mixB) return 0;
  MixBitmapLoadA(context);
  MixBitmapLoadB(context);
  return 1;
}

void ColorUiContextRelease(ColorContext* context) {
  if (!context || !context->ui) return;
  ColorUiFields* ui = context->ui;
  FreeImage(&ui->mixA);
  FreeImage(&ui->mixB);
  FreeImage(&ui->swatchRgb);
  FreeImage(&ui->swatchCmyk);
  FreeImage(&ui->swatchLab);
  CtxFree(ui->swatchCtx);
  delete ui;
  // Makes a second release do nothing, through the test at the top.
  context->ui = nullptr;
}

int ColorCtrlRedraw(HWND dialog, int id) {
  if (HWND item = GetDlgItem(dialog, id)) InvalidateRect(item, nullptr, FALSE);
  return 1;
}

void ColorUiNotifyOwner(ColorContext* context) {
  // SendMessageA returns only after the owner has handled the message, so the context must stay
  // alive until then.
  SendMessageA(context->owner, COLOR_DIALOG_CLOSED, COLOR_CONTEXT_WPARAM, 0);
}

// Hands out the context's own storage, not a copy: writing through the pointer changes the path,
// and it is valid only as long as the context.
char* PalCustomFileName(ColorContext* context) { return context->customList.path; }
