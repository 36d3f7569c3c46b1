/*
 * Runs a small child window holding an image to paint on or pick colours from. WM_CREATE makes an
 * empty state and MixAreaAttach then supplies the image, cursors, draw context and nib; until then
 * the handlers find no image and do nothing with it. The image is also reachable through a slot of
 * the colour context, which loading and saving use, so the slot and the state must point to the
 * same image. Outside code works by dialog and control id, and several messages take that same
 * route. WM_DESTROY tells the parent, then releases everything the state holds.
 */
#include "color/ui/mix_area.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "color/cms_context.h"
#include "color/cms_context_settings.h"
#include "color/convert.h"
#include "color/pal_kind.h"
#include "color/ui/color_file.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/mix_bmp.h"
#include "foundation/install.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/nib.h"
#include "raster/nib_dab.h"
#include "raster/nib_rec.h"
#include "raster/painting/paint_rect.h"
#include "raster/pixel.h"
#include "raster/screen/display_draw.h"

namespace {

// Offset of the state pointer in the window's extra bytes; the window class must reserve these
// four bytes and a pointer after them.
constexpr int STATE_LONG = 4;
constexpr int CURSOR_PICK = 14338, CURSOR_PAINT = 14339, CURSOR_PICKING = 14337;
constexpr char DEFAULT_FILE_A[] = "mixa.bmp", DEFAULT_FILE_B[] = "mixb.bmp";

// One per window, zeroed at WM_CREATE and deleted at WM_DESTROY. The display and colour context
// are borrowed, while the draw context and the image are freed with the window.
struct MixAreaState {
  HMODULE module;
  HWND window;
  HCURSOR cursors[3];  // eyedropper up, paint, eyedropper down
  DisplayContext* display;
  DrawContext* ctx;
  ImageHeader* image;
  ColorContext* context;
  int which;  // 1 image A, 0 image B
  int16_t nibSize, nibParam5, nibParam6;
  // skipMove is set on attaching and swallows the first move with the button down in paint mode,
  // which then leaves no stamp.
  bool attached, painted, skipMove;
  int mode;
  int width, height;
  // The colour picked or set from outside; it reaches the nib only at the next press in paint
  // mode.
  ColorRec colour;
  // The colour the present nib was made in, which may differ from colour after Scatter; a change
  // of size or parameter rebuilds the nib from it.
  ColorRec nibColour;
  POINT press;
};

// Null for a window without state: before WM_CREATE, after WM_DESTROY, or when the dialog has no
// such item.
MixAreaState* StateOf(HWND window) {
  return window ? reinterpret_cast<MixAreaState*>(GetWindowLongPtrA(window, STATE_LONG)) : nullptr;
}

// Returns the slot itself, so callers can replace or clear the image in it. context->ui must not
// be null.
ImageHeader*& ContextImage(ColorContext* context, int which) {
  return which ? context->ui->mixA : context->ui->mixB;
}

// The image's point under a client point: rows count from the bottom.
POINT ImagePoint(const MixAreaState* s, POINT client) { return {client.x, s->image->height - 1 - client.y}; }

void Stamp(MixAreaState* s, POINT client) {
  // In an image 100 rows high, client row 0 is image row 99 and client row 99 is image row 0.
  const POINT p = ImagePoint(s, client);
  ImgStampNibAt(s->ctx, s->image, p.x, p.y);
  InvalidateRect(s->window, nullptr, FALSE);
}

void SetNib(MixAreaState* s, const ColorRec& colour) {
  s->nibColour = colour;
  NibRec* nib = ImgNibCreate(s->nibSize, 0, 100, 0, s->nibParam5, s->nibParam6, 3, &colour, nullptr);
  // CtxSetNib hands back the nib it replaces, which is freed here. If no new nib can be made, the
  // old one stays in use.
  if (nib) ImgNibFree(CtxSetNib(s->ctx, nib));
}

void FillWhite(ImageHeader* image, DrawContext* ctx) {
  // White is no ink at all in CMYK but full light in RGB.
  const ColorRec white = image->type == IMG_CMYK32 ? ClrPlain(CLR_CMYK, 0, 0, 0, 0) : ClrPlain(CLR_RGB, 255, 255, 255, 0);
  ImgPaintBox(ctx, image, 0, 0, image->width, image->height, &white);
}

void OnPaint(MixAreaState* s) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even without an image, otherwise the window would stay invalid and
  // WM_PAINT would keep coming.
  HDC dc = BeginPaint(s->window, &ps);
  if (s->attached && s->image) {
    // Right and bottom name the last pixel, not the one after it.
    const RECT dest = {0, 0, s->image->width - 1, s->image->height - 1};
    ImgDisplayDraw(s->display, dc, s->image, &dest, nullptr);
    s->painted = true;
  }
  EndPaint(s->window, &ps);
}

void OnButtonDown(MixAreaState* s, POINT client) {
  if (!s->image) return;
  if (s->mode == MIX_MODE_PAINT) {
    // Made anew at each press, since colour may have changed or Scatter may have left a nib in a
    // palette colour.
    SetNib(s, s->colour);
    Stamp(s, client);
    return;
  }
  const POINT p = ImagePoint(s, client);
  ImgGetPixel(&s->colour, s->image, p.x, p.y);
  PostMessageA(GetParent(s->window), MIX_NOTIFY_PICKED, 0, 0);
  s->press = client;
  // With the capture held, the release arrives here even when the pointer has left the window,
  // which is what makes dropping a colour elsewhere possible.
  SetCapture(s->window);
}

void OnButtonUp(MixAreaState* s, POINT client) {
  // A release without the capture does not belong to a pick made here and is ignored.
  if (s->mode != MIX_MODE_EYEDROPPER || GetCapture() != s->window) return;
  ReleaseCapture();
  // A release on the very point of the press is a plain click, already reported by
  // MIX_NOTIFY_PICKED.
  if (client.x == s->press.x && client.y == s->press.y) return;
  POINT screen = client;
  // Screen coordinates, because the drop point may lie outside this window.
  ClientToScreen(s->window, &screen);
  SendMessageA(GetParent(s->window), MIX_NOTIFY_DROPPED, WPARAM(screen.x), LPARAM(screen.y));
}

void OnMouseMove(MixAreaState* s, WPARAM keys, POINT client) {
  const bool down = keys & MK_LBUTTON;
  if (down && s->image && s->mode == MIX_MODE_PAINT) {
    if (s->skipMove) s->skipMove = false;
    else Stamp(s, client);
  }
  // Indexes the cursors array: 1 paint, 2 eyedropper with the button down, 0 eyedropper with it
  // up.
  const int cursor = s->mode == MIX_MODE_PAINT ? 1 : down ? 2 : 0;
  if (s->cursors[cursor]) SetCursor(s->cursors[cursor]);
}

// The custom palette's colours, each stamped at a random point over a white image.
void Scatter(MixAreaState* s) {
  if (!s->image || !s->context) return;
  FillWhite(s->image, s->ctx);
  const int count = PalKindCount(s->context, PAL_KIND_CUSTOM);
  for (int i = 0; i < count; ++i) {
    ColorRec colour;
    if (!PalKindEntry(s->context, PAL_KIND_CUSTOM, i, &colour, nullptr)) continue;
    // A stamp takes its colour from the nib, so each entry needs its own; the window's current
    // colour is not touched.
    SetNib(s, colour);
    // The division drops the low six bits and the remainder keeps the point inside: 12800 gives
    // 200, and in a width of 150 column 50.
    const int x = (std::rand() / 64) % s->image->width;
    const int y = (std::rand() / 64) % s->image->height;
    ImgStampNibAt(s->ctx, s->image, x, y);
  }
  InvalidateRect(s->window, nullptr, FALSE);
}

void OnDestroy(HWND window, MixAreaState* s) {
  // Sent before anything is released, so the parent can still read the colour or save the image
  // while handling it.
  SendMessageA(GetParent(window), MIX_NOTIFY_DESTROYED, 0, 0);
  CtxFree(s->ctx);
  if (s->image) {
    // Clears the slot before the image is freed, so the context is not left pointing at it.
    if (s->context && s->context->ui && ContextImage(s->context, s->which) == s->image)
      ContextImage(s->context, s->which) = nullptr;
    ImgFree(s->image);
  }
  for (HCURSOR c : s->cursors)
    if (c) DestroyCursor(c);
  delete s;
  // Messages that follow WM_DESTROY then find no state and go to DefWindowProcA.
  SetWindowLongPtrA(window, STATE_LONG, 0);
}

// The casts to short keep the sign: during capture the pointer can be left of or above the window,
// and 0xFFFB must read as -5.
POINT ClientPoint(LPARAM lParam) { return {short(LOWORD(lParam)), short(HIWORD(lParam))}; }

// The mixing image's file: the setting's path, else the default name beside the settings.
std::string BitmapPath(ColorContext* context, int which) {
  char path[MAX_PATH] = "";
  char text[MAX_PATH] = "";
  const int set = which ? ProfGetTextA(text, sizeof text, context->settingsFile)
                        : ProfGetTextB(text, sizeof text, context->settingsFile);
  if (set > 0) {
    if (which) CmsGetSettingPathA(context, path, sizeof path);
    else CmsGetSettingPathB(context, path, sizeof path);
    return path;
  }
  std::string folder = context->settingsFile;
  // Cuts after the last slash: "dir/x.ini" leaves "dir/". Without a slash find_last_of gives npos,
  // npos + 1 is 0, and the default name stands alone.
  folder.erase(folder.find_last_of('/') + 1);
  return folder + (which ? DEFAULT_FILE_A : DEFAULT_FILE_B);
}

// Fills the slot's existing image and keeps its size, so the slot must be set beforehand. White
// goes in first: if the file cannot be read, the result is 0 and a white image.
int LoadBitmap(ColorContext* context, int which) {
  if (!context || !context->ui) return 0;
  ImageHeader* image = ContextImage(context, which);
  if (!image) return 0;
  DrawContext* ctx = CtxCreate();
  if (!ctx) return 0;
  FillWhite(image, ctx);
  ImageHeader* picture = nullptr;
  const int code = BmpFileRead(BitmapPath(context, which).c_str(), &picture);
  if (code == BMP_OK) {
    // The whole picture scaled over the whole image.
    const RectL whole = {0, image->height - 1, image->width - 1, 0};
    const RectL from = {0, picture->height - 1, picture->width - 1, 0};
    ImgComposite(ctx, image, 0, 0, image->width, image->height, &whole, picture, 0, 0,
                 picture->width, picture->height, &from, 0);
    ImgFree(picture);
  }
  CtxFree(ctx);
  return code == BMP_OK;
}

// An image that is not RGB is first composited into a temporary RGB copy, which is what gets
// written; the image in the slot keeps its type.
int SaveBitmap(ColorContext* context, int which) {
  if (!context || !context->ui) return 0;
  ImageHeader* image = ContextImage(context, which);
  if (!image) return 0;
  ImageHeader* rgb = image;
  if (image->type != IMG_RGB24) {
    rgb = ImgCreate(IMG_RGB24, image->width, image->height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    if (!rgb) return 0;
    DrawContext* ctx = CtxCreate();
    ImgComposite(ctx, rgb, 0, 0, rgb->width, rgb->height, nullptr, image, 0, 0, image->width,
                 image->height, nullptr, 0);
    CtxFree(ctx);
  }
  const int code = BmpFileWrite(rgb, BitmapPath(context, which).c_str());
  // Only the temporary copy is freed here; otherwise rgb is the context's own image.
  if (rgb != image) ImgFree(rgb);
  return code == BMP_OK;
}

}  // namespace

LRESULT MixAreaWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* s = new (std::nothrow) MixAreaState{};
    // Returning -1 from WM_CREATE makes the creation of the window fail.
    if (!s) return -1;
    s->window = window;
    SetWindowLongPtrA(window, STATE_LONG, reinterpret_cast<LONG_PTR>(s));
    return 0;
  }
  MixAreaState* s = StateOf(window);
  if (!s) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY: OnDestroy(window, s); return 0;
    case WM_PAINT: OnPaint(s); return 1;
    // The click is still delivered, but the window is not activated by it.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE: OnMouseMove(s, wParam, ClientPoint(lParam)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(s, ClientPoint(lParam)); return 0;
    case WM_LBUTTONUP: OnButtonUp(s, ClientPoint(lParam)); return 0;
    case MIX_FILL:
      if (s->image) {
        // Works on a copy, so converting does not alter the sender's record. Without a record the
        // current colour is used.
        ColorRec colour = lParam ? *reinterpret_cast<const ColorRec*>(lParam) : s->colour;
        ClrConvert(&colour, CLR_RGB, &colour);
        ImgPaintBox(s->ctx, s->image, 0, 0, s->image->width, s->image->height, &colour);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    case MIX_SCATTER: Scatter(s); return 0;
    case MIX_GET_COLOR:
      if (lParam) *reinterpret_cast<ColorRec*>(lParam) = s->colour;
      return 0;
    case MIX_SET_COLOR:
      // Goes by way of the parent and the control id, so the window must be found under that id in
      // its parent.
      if (lParam) MixAreaSetColor(GetParent(window), GetDlgCtrlID(window), reinterpret_cast<const ColorRec*>(lParam));
      return 0;
    case MIX_GET_MODE: return s->mode;
    case MIX_SET_MODE: s->mode = int(wParam); return 1;
    case MIX_SET_NIB_PARAM6: return MixAreaSetNibParam6(GetParent(window), GetDlgCtrlID(window), int(wParam));
    case MIX_GET_NIB_PARAM6: return s->nibParam6;
    case MIX_SET_NIB_SIZE: return MixAreaSetNibSize(GetParent(window), GetDlgCtrlID(window), int(wParam));
    case MIX_GET_NIB_SIZE: return s->nibSize;
    case MIX_SET_NIB_PARAM5: return MixAreaSetNibParam5(GetParent(window), GetDlgCtrlID(window), int(wParam));
    case MIX_GET_NIB_PARAM5: return s->nibParam5;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Expects the window to exist already. Replaces the image in the context's slot with a new one of
// the window's size; a result of 0 means that state, context, image or draw context was lacking.
int MixAreaAttach(HWND dialog, int id, HMODULE module, ColorContext* context, int which) {
  HWND item = GetDlgItem(dialog, id);
  MixAreaState* s = StateOf(item);
  if (!s || !context || !context->ui) return 0;
  s->attached = s->skipMove = true;
  s->context = context;
  s->display = context->display;
  s->module = module;
  s->which = which;
  RECT r;
  GetWindowRect(item, &r);
  s->width = r.right - r.left;
  s->height = r.bottom - r.top;
  ImageHeader*& image = ContextImage(context, which);
  ImgFree(image);
  image = ImgCreate(IMG_RGB24, s->width, s->height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!image) return 0;
  // Finds the image through the slot, so it has to follow the assignment above. Its result is not
  // needed: without a readable file the area simply starts white.
  LoadBitmap(context, which);
  s->image = image;
  const int ids[3] = {CURSOR_PICK, CURSOR_PAINT, CURSOR_PICKING};
  for (int i = 0; i < 3; ++i) s->cursors[i] = LoadCursorA(module, MAKEINTRESOURCEA(ids[i]));
  s->ctx = CtxCreate();
  if (!s->ctx) return 0;
  // Size and parameters must be set before SetNib, which reads them.
  s->nibSize = 25;
  s->nibParam5 = s->nibParam6 = 50;
  SetNib(s, ClrPlain(CLR_RGB, 255, 0, 255, 0));
  s->mode = MIX_MODE_EYEDROPPER;
  return 1;
}

namespace {

// One of the nib's three values stored, and the nib made again in its colour.
int SetNibValue(HWND dialog, int id, int16_t MixAreaState::*field, int value) {
  MixAreaState* s = StateOf(GetDlgItem(dialog, id));
  if (!s) return 0;
  s->*field = static_cast<int16_t>(value);
  // Before attaching there is no draw context, so the value is merely stored, and MixAreaAttach
  // later overwrites it with its defaults.
  if (s->ctx) SetNib(s, s->nibColour);
  return 1;
}

}  // namespace

int MixAreaSetNibSize(HWND dialog, int id, int value) { return SetNibValue(dialog, id, &MixAreaState::nibSize, value); }
int MixAreaSetNibParam5(HWND dialog, int id, int value) {
  return SetNibValue(dialog, id, &MixAreaState::nibParam5, value);
}
int MixAreaSetNibParam6(HWND dialog, int id, int value) {
  return SetNibValue(dialog, id, &MixAreaState::nibParam6, value);
}

int MixAreaSetMode(HWND dialog, int id, int mode) {
  MixAreaState* s = StateOf(GetDlgItem(dialog, id));
  if (!s) return 0;
  s->mode = mode;
  return 1;
}

int MixAreaSetColor(HWND dialog, int id, const ColorRec* colour) {
  MixAreaState* s = StateOf(GetDlgItem(dialog, id));
  if (!s) return 0;
  // The colour is kept in a form that suits the image: CMYK percentages for a CMYK image, RGB for
  // an RGB one or when there is none yet.
  const bool cmyk = s->image && s->image->type == IMG_CMYK32;
  ClrConvert(&s->colour, cmyk ? CLR_CMYK_PERCENT : CLR_RGB, colour);
  return 1;
}

void MixAreaGetColor(HWND dialog, int id, ColorRec* out) {
  MixAreaState* s = StateOf(GetDlgItem(dialog, id));
  *out = s ? s->colour : ClrPlain(CLR_NONE, 0, 0, 0, 0);
}

int MixAreaSetImageType(HWND dialog, int id, int type) {
  MixAreaState* s = StateOf(GetDlgItem(dialog, id));
  // Asking for the type the image already has also gives 0.
  if (!s || !s->image || (type != IMG_RGB24 && type != IMG_CMYK32) || s->image->type == type) return 0;
  ImageHeader* converted = ImgCreate(type, s->image->width, s->image->height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!converted) return 0;
  // The new image is complete before the old one is given up, so a failure leaves the window as it
  // was.
  if (!ImgConvert(s->ctx, converted, 0, 0, s->image, 0, 0, s->image->width, s->image->height)) {
    ImgFree(converted);
    return 0;
  }
  // Has to come before the old image is freed and s->image changes, since the comparison needs the
  // old pointer and the slot must not keep it.
  if (s->context && s->context->ui && ContextImage(s->context, s->which) == s->image)
    ContextImage(s->context, s->which) = converted;
  ImgFree(s->image);
  s->image = converted;
  InvalidateRect(s->window, nullptr, FALSE);
  return 1;
}

int MixAreaFileDialog(HWND dialog, int id, int load) {
  const MixAreaState* s = StateOf(GetDlgItem(dialog, id));
  if (!s || !s->context) return 0;
  ColorContext* context = s->context;
  const int which = s->which;
  char current[MAX_PATH] = "";
  if (which) CmsGetSettingPathA(context, current, sizeof current);
  else CmsGetSettingPathB(context, current, sizeof current);
  char filter[COLOR_FILE_FILTER_BYTES], title[COLOR_FILE_TEXT_BYTES], extension[COLOR_FILE_TEXT_BYTES];
  ColorFileFilter(filter, title, extension, load ? COLOR_FILE_LOAD_BITMAP : COLOR_FILE_SAVE_BITMAP);
  char chosen[MAX_PATH] = "";
  if (!ColorFileDialog(current, dialog, title, filter, extension, load, 0, nullptr, chosen, nullptr)) return 0;
  // The chosen file stands in for the settings' one while it is read or written.
  char previous[MAX_PATH] = "";
  // Takes the setting's own text, not the resolved path in current, so that the same text can be
  // put back afterwards.
  if (which) ProfGetTextA(previous, sizeof previous, context->settingsFile);
  else ProfGetTextB(previous, sizeof previous, context->settingsFile);
  const auto setText = which ? CmsSetSettingTextA : CmsSetSettingTextB;
  // LoadBitmap and SaveBitmap take no file name; they look it up in this setting through
  // BitmapPath.
  setText(context, chosen);
  const int done = load ? LoadBitmap(context, which) : SaveBitmap(context, which);
  // Put back whether or not the transfer worked, so the choice lasts for this one operation.
  setText(context, previous);
  if (!done) ColorFileReportError(dialog, chosen, load ? 3 : 2);
  // Repaints after a failed load too, because LoadBitmap has whitened the image by then.
  if (load) InvalidateRect(s->window, nullptr, FALSE);
  return done;
}

// These four work on the context's slots alone; a window showing the image is not told to repaint.
int MixBitmapLoadA(ColorContext* context) { return LoadBitmap(context, 1); }
int MixBitmapLoadB(ColorContext* context) { return LoadBitmap(context, 0); }
int MixBitmapSaveA(ColorContext* context) { return SaveBitmap(context, 1); }
int MixBitmapSaveB(ColorContext* context) { return SaveBitmap(context, 0); }
