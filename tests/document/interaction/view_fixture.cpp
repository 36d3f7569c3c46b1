/*
 * Runs a document view without a real screen and reads back what was painted. SetUp starts the
 * shared services, Show then builds the record, document, context and view, and Pump delivers the
 * messages that paint it. The context reaches the interaction code through g_viewContext, which
 * ignores the view it is asked about, so one mapping serves at a time. Show is left to the test,
 * so the pointers stay null until then. TearDown takes the parts down again, the view before the
 * document and context it uses.
 */
#include "tests/document/interaction/view_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/doc_hooks.h"
#include "document/doc_record.h"
#include "document/interaction/interaction_hooks.h"
#include "document/interaction/marquee.h"
#include "foundation/res_module.h"
#include "foundation/settings.h"
#include "framework/doc/frame.h"
#include "framework/wnd/gdi.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/queue.h"
#include "platform/user/snapshot.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"

namespace interaction_test {

IMPLEMENT_DYNCREATE(CPlainView, CView)

void CPlainView::OnDraw(CDC* dc) {
  RECT r;
  GetClientRect(&r);
  // The document's image is never drawn, so any pixel that is not white comes from the code under
  // test.
  dc->FillSolidRect(&r, RGB(255, 255, 255));
}

namespace {

DrawContext* g_viewContext = nullptr;

DrawContext* Context(CView*) { return g_viewContext; }

InteractionHooks Hooks() {
  InteractionHooks h = {};
  h.viewContext = Context;
  return h;
}
const InteractionHooks kHooks = Hooks();

DocHooks DocumentHooks() {
  DocHooks h = {};
  DocClassFillHooks(&h);
  return h;
}
const DocHooks g_docHooks = DocumentHooks();

}  // namespace

DrawContext* ViewContextOf(CView*) { return g_viewContext; }

// The settings of a test, in a file of its own process.
std::string SettingsPath() {
  const char* folder = std::getenv("TEST_TMPDIR") ? std::getenv("TEST_TMPDIR") : "/tmp/";
  return std::string(folder) + "limner-interaction-" + std::to_string(getpid()) + ".ini";
}

void ViewTest::SetUp() {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  ASSERT_EQ(ImgEngineStart(), 1);
  ASSERT_TRUE(cache_.Start("interaction"));
  // The override must be set before LoadMarqueeSettings, which would otherwise read settings from
  // outside the test.
  IniSetPathOverride(SettingsPath().c_str(), 1);
  app_ = std::make_unique<CWinApp>("Interaction test");
  ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
  DocSetHooks(&g_docHooks);
  InteractionSetHooks(&kHooks);
  LoadMarqueeSettings();
  HeadlessClockStart(100000);
}

void ViewTest::TearDown() {
  MarqueeDetachView(view_);
  // Saved while the path override still holds, so that the values go to the scratch file that is
  // removed below.
  SaveMarqueeSettings();
  if (view_) view_->DestroyWindow();
  Pump();
  delete doc_;
  CtxFree(ctx_);
  g_viewContext = nullptr;
  HeadlessClockStop();
  InteractionSetHooks(nullptr);
  DocSetHooks(nullptr);
  app_.reset();
  CWnd::DeleteTempMap();
  IniSetPathOverride(SettingsPath().c_str(), 0);
  std::remove(SettingsPath().c_str());
  ImgEngineStop();
}

void ViewTest::Show(int32_t w, int32_t h, int32_t clientW, int32_t clientH, int32_t zoom) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  doc_ = new CImageDocument;
  doc_->m_bAutoDelete = FALSE;  // the test deletes it
  record_ = DocFromBitmap(ImgCreate(IMG_RGB24, w, h, 2834646, 2834646, IMG_STORE_TILES, &white,
                                    nullptr));
  doc_->record = record_;
  record_->document = doc_;
  ctx_ = CtxCreate();
  // The vertical scale is negative because image rows count upward and client rows downward. With
  // the origins below, the top row h - 1 lands on client row 0: for h = 60, image row 50 is at
  // client row 9.
  CtxSetScale(ctx_, zoom, zoom, 1, -1);
  const POINT imageOrigin = {0, h - 1}, deviceOrigin = {0, 0};
  CtxSetImageOrigin(nullptr, ctx_, &imageOrigin);
  CtxSetDeviceOrigin(nullptr, ctx_, &deviceOrigin);
  // Installed before the window exists, since creating and painting it may already ask for the
  // mapping.
  g_viewContext = ctx_;
  view_ = new CPlainView;
  CCreateContext context;
  context.m_pCurrentDoc = doc_;
  ASSERT_TRUE(view_->CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, clientW, clientH), nullptr, 0, &context));
  Pump();
}

void ViewTest::Pump() {
  MSG msg;
  // The limit ends the loop even if messages keep coming, as WM_PAINT does for a window that never
  // validates its update region.
  for (int limit = 10000; limit > 0 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); --limit) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void ViewTest::Advance(DWORD ms) {
  HeadlessClockAdvance(ms);
  Pump();
}

Surface ViewTest::Client() const {
  Surface s;
  EXPECT_TRUE(WindowSnapshot(view_->m_hWnd, true, &s));
  return s;
}

uint32_t ViewTest::PixelAt(int x, int y) const {
  const Surface s = Client();
  return SurfaceRow(s, y)[x] & 0xFFFFFF;
}

int ViewTest::Count(uint32_t colour) const {
  const Surface s = Client();
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) n += (SurfaceRow(s, y)[x] & 0xFFFFFF) == colour;
  return n;
}

}  // namespace interaction_test
