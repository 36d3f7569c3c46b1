/*
 * Lets a test act inside a modal dialog, although the call that opens it does not return until the
 * dialog closes. WhenTheDialogRuns queues a function and posts WM_DRIVE to a hidden window; the
 * modal loop dispatches that message, and DriverProc hands the active dialog to the function at
 * the front of the queue. The queue and the last dialog handled are file-wide state, so TearDown
 * drops whatever a test leaves. The other helpers send dialogs the messages a user would cause,
 * drain the message queue, and copy or compare pixels in rows padded to four bytes.
 */
#include "tests/effects/dialogs/dialog_fixture.h"

#include <deque>
#include <fstream>
#include <iterator>

#include "color/color_rec.h"
#include "document/coverage.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "framework/wnd/wnd.h"
#include "document/commands/command.h"
#include "document/docclass/image_document.h"
#include "effects/dialogs/effect_dialogs.h"
#include "effects/dialogs/effect_dlg.h"
#include "foundation/ui/slider.h"
#include "framework/thread/thread.h"
#include "platform/backend/headless/headless.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/rect.h"
#include "raster/transfer.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/shell/road/photo.h"

namespace {

constexpr UINT WM_DRIVE = WM_APP + 7;
std::deque<std::function<void(HWND)>> g_dialogSteps;
HWND g_lastDialog = 0;

// Each step waits for a dialog of its own: while the window in front is the main window or the
// dialog the step before had, the message comes again.
LRESULT CALLBACK DriverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DRIVE) return DefWindowProcA(window, message, wParam, lParam);
  // A step that queues another posts WM_DRIVE itself, and so does the end of this procedure, so a
  // message can arrive with no step left.
  if (g_dialogSteps.empty()) return 0;
  const HWND front = GetActiveWindow();
  const CWnd* main = AfxGetMainWnd();
  if (front == g_lastDialog || (main && front == main->m_hWnd) || !IsWindow(front)) {
    PostMessageA(window, WM_DRIVE, 0, 0);
    return 0;
  }
  // The step leaves the queue before it runs: it may open a nested dialog whose loop comes back
  // into this procedure, and it may push further steps.
  auto step = std::move(g_dialogSteps.front());
  g_dialogSteps.pop_front();
  g_lastDialog = front;
  step(front);
  // Posted only after the step returns, so a Serve inside the step does not meet the message of a
  // step still waiting.
  if (!g_dialogSteps.empty()) PostMessageA(window, WM_DRIVE, 0, 0);
  return 0;
}

}  // namespace

void EffectDialogTest::SetUp() {
  EffectDialogsInstall();
  MainRoad::SetUp();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DriverProc;
  wc.lpszClassName = "EffectDialogDriver";
  // The class outlives the window, so a second test in the same process would find the name taken.
  UnregisterClassA(wc.lpszClassName, 0);
  RegisterClassA(&wc);
  driver_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
}

void EffectDialogTest::TearDown() {
  // Steps that never met a dialog often capture locals of the finished test by reference and must
  // not run in the next one.
  g_dialogSteps.clear();
  DestroyWindow(driver_);
  MainRoad::TearDown();
}

CImageDocument* EffectDialogTest::OpenPhoto(int width, int height) {
  const std::string path = (folder_ / "photo.png").string();
  if (!WritePhoto(path, width, height)) return nullptr;
  // The application is started once per fixture; a second photo opens in the running one.
  if (!started_ && !Start()) return nullptr;
  CImageDocument* doc = Open(path, false);
  Pump();
  return doc;
}

void EffectDialogTest::WhenTheDialogRuns(std::function<void(HWND)> steps) {
  g_dialogSteps.push_back(std::move(steps));
  // Makes the dialog now in front count as new. A step that queues another must therefore open the
  // next dialog before it pumps messages, or the queued function gets the current dialog.
  g_lastDialog = 0;
  if (g_dialogSteps.size() == 1) PostMessageA(driver_, WM_DRIVE, 0, 0);
}

void EffectDialogTest::Serve() {
  // Ends only when the queue is empty. A waiting step reposts WM_DRIVE each time, so do not call
  // this while a step waits for a dialog that is yet to open.
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
    if (FwPreTranslateMessage(&msg)) continue;
    // The platform's own dialogs take their keys as their loop does.
    const HWND front = GetActiveWindow();
    if (front && IsDialogMessageA(front, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void EffectDialogTest::Tick(unsigned ms) {
  HeadlessClockAdvance(ms);
  Serve();
}

void EffectDialogTest::WaitIdle(CImageDocument* doc) {
  // GetMessageA blocks, so IsBusy is looked at again only after a message has been dispatched.
  // WM_QUIT or an error also ends the wait.
  MSG msg;
  while (doc->IsBusy() && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
  Serve();
}

int EffectDialogTest::RunCommand(CCommand* command, int flags) {
  // Read first, because the command may be deleted before the wait. After an answer of 0 the
  // caller's pointer is dead.
  CImageDocument* doc = command->document;
  const int answer = command->Run(flags);
  if (!answer) delete command;
  WaitIdle(doc);
  return answer;
}

CEffectDlg* EffectDialogOf(HWND dialog) {
  return dynamic_cast<CEffectDlg*>(CWnd::FromHandlePermanent(dialog));
}

void EffectDialogTest::AnswerFileDialog(const std::string& path) {
  WhenTheDialogRuns([path](HWND files) {
    SetDlgItemTextA(files, edt1, path.c_str());
    // Posted, not sent, so the dialog closes from its own loop after the step has returned.
    PostMessageA(files, WM_COMMAND, IDOK, 0);
  });
}

std::string ItemText(HWND dialog, int id) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               std::streamsize(bytes.size()));
}

// Only the notification is sent; the button's check state does not change. Where a handler reads
// that state, set it first with CheckRadioButton or CheckDlgButton.
void ClickItem(HWND dialog, int id) { Command(dialog, id, BN_CLICKED); }

void Command(HWND dialog, int id, int code) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(GetDlgItem(dialog, id)));
}

int Requests(HWND dialog) {
  int n = 0;
  // Takes the requests out of the queue without dispatching them, so no preview is built for them.
  // A Serve beforehand would have consumed them.
  for (MSG msg; PeekMessageA(&msg, dialog, FXD_MSG_PREVIEW, FXD_MSG_PREVIEW, PM_REMOVE);) ++n;
  return n;
}

void TypeInto(HWND dialog, int id, const char* text) {
  SetFocus(GetDlgItem(dialog, id));
  // Selects the whole text, so the typed characters replace it.
  SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
  HeadlessType(text);
  HeadlessPress(VK_TAB);
  EffectDialogTest::Serve();
}

void SlideItem(HWND dialog, int id, int value) {
  SliderSetValue(dialog, id, value);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::vector<uint8_t> ImageBytes(ImageHeader* image) {
  // Rows round up to whole 32-bit words: 199 pixels of 24 bits are 4776 bits, which gives 150
  // words or 600 bytes.
  const int32_t rowBytes = (image->width * image->bitsPerPixel + 31) / 32 * 4;
  std::vector<uint8_t> bytes(size_t(rowBytes) * image->height);
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, bytes.data()};
  if (!ImgReadRect(&read)) bytes.clear();
  return bytes;
}

ImageHeader* ImageOfBytes(int32_t type, int32_t width, int32_t height,
                          const std::vector<uint8_t>& bytes) {
  ImageHeader* image = ImgCreate(type, width, height, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  // The bytes are read with the image's own row length, so they must hold height times rowBytes,
  // padding included, as ImageBytes returns them.
  if (image && !ImgWriteRect(image, 0, 0, width, height, image->rowBytes, bytes.data(), 0)) {
    ImgFree(image);
    image = nullptr;
  }
  return image;
}

long PreviewDifferences(HWND dialog, const std::vector<uint8_t>& expected, int width,
                        int bytesPerPixel) {
  CEffectDlg* dlg = EffectDialogOf(dialog);
  if (!dlg || !dlg->previewImage) return -1;
  RectL visible;
  ImageViewGetVisibleRect(dialog, dlg->sourceViewId, &visible);
  const std::vector<uint8_t> shown = ImageBytes(dlg->previewImage);
  const int pw = dlg->previewImage->width, ph = dlg->previewImage->height;
  if (pw != RectWidth(visible) || ph != RectHeight(visible)) return -1;
  const size_t shownRow = size_t(pw * bytesPerPixel + 3) / 4 * 4;
  // Source rows have the same padding as ImageBytes gives. With 199 RGB pixels a row is 600 bytes,
  // so a visible part starting at x 10, y 5 is compared from byte 5 * 600 + 30 = 3030. Padding is
  // not compared, and each differing byte counts, so one RGB pixel can add up to three.
  const size_t fullRow = size_t(width * bytesPerPixel + 3) / 4 * 4;
  long wrong = 0;
  for (int j = 0; j < ph; ++j)
    for (int i = 0; i < pw * bytesPerPixel; ++i)
      wrong += shown[size_t(j) * shownRow + size_t(i)] !=
               expected[size_t(visible.bottom + j) * fullRow +
                        size_t(visible.x0) * bytesPerPixel + size_t(i)];
  return wrong;
}

void AddObjectOverLockedBase(CImageDocument* doc, ImageHeader* pixels, ImageHeader* shape) {
  DocRecord* r = doc->record;
  ObjectNode* node = NodeCreate(pixels);
  // Corners are inclusive with y upwards: 40 by 30 pixels give left 0, top 29, right 39, bottom 0.
  node->rect = node->box = {0, pixels->height - 1, pixels->width - 1, 0};
  node->editable = 1;
  node->nodeMask = shape;
  DocAppendObject(r, node);
  DocAttachMask(r, node);
  DocUpdateCoverage(r, nullptr);
  r->objects->editable = 0;
}

void SelectRects(CImageDocument* doc, std::initializer_list<RectL> rects) {
  DrawContext* ctx = CtxCreate();
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImageHeader* mask = DocGetMask(doc->record, 1, 0);
  // Each rectangle is painted at the full 255, so overlapping ones form a union.
  for (const RectL& rect : rects) ImgPaintRect(ctx, mask, &rect, &open);
  CtxFree(ctx);
  DocRedrawMaskAnew(nullptr, doc->record, 0);
  DocMaskChanged(doc->record);
}

uint32_t RgbAt(const std::vector<uint8_t>& bytes, int width, int x, int y) {
  const size_t rowBytes = size_t(width * 3 + 3) / 4 * 4;
  const uint8_t* p = bytes.data() + size_t(y) * rowBytes + size_t(x) * 3;
  // Pixels are stored blue, green, red: the bytes 10 20 30 (hex) give 0x302010.
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

std::string DialogShot(HWND dialog, const char* name) {
  // A fixed focus keeps the focus mark in the same place in each golden.
  SetFocus(GetDlgItem(dialog, IDOK));
  SendMessageA(dialog, WM_COMMAND, FXD_PREVIEW_1, 0);
  EffectDialogTest::Serve();
  // Paints the dialog and its children at once, after the preview command has been served, so the
  // shot does not depend on paint messages still queued.
  RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EffectDialogTest::Serve();
  return CompareWindowGolden(dialog, "effects/dialogs", name);
}
