// Document windows in the started application on the headless screen: document shells, the
// hidden document, the records new documents take, and the drawing view's zoom and scrolling
// with golden pictures of the screen.
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "document/commands/background_job.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/doc_mask.h"
#include "document/interaction/interaction_hooks.h"
#include "document/interaction/marquee.h"
#include "document/edit_modes.h"
#include "document/mask_channel_list.h"
#include "document/mask_channels.h"
#include "document/object_node.h"
#include "framework/core/list.h"
#include "framework/doc/mdi.h"
#include "framework/thread/thread.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"
#include "foundation/memory/memory.h"
#include "platform/help/help.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/gdi/screen.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_transfer.h"
#include "raster/kernels/merge_codes.h"
#include "raster/transfer.h"
#include "raster/view_map.h"
#include "raster/workers.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/pixel.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "tools/settings/fill_settings.h"
#include "ui/shell/main_frame.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/view_paint.h"
#include "ui/shell/view_paint_work.h"

namespace {

TEST_F(DocWindowTest, AShellOpensAtOnceInAWindowSizedForTheRealImage) {
  CImageDocument* doc = NewDocumentShell(nullptr, 3000, 2000, RES_96DPI, RES_96DPI, 0);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->record, nullptr);
  EXPECT_EQ(doc->record->width, 3000);
  EXPECT_EQ(doc->record->height, 2000);
  ImageHeader* placeholder = doc->record->objects->bitmap;
  EXPECT_EQ(placeholder->width, 2);
  EXPECT_EQ(ImgGetByte(placeholder, 1, 1), 191);
  // Untitled, and the window fills the MDI client (an image this large is held to it).
  EXPECT_NE(doc->record->fileName[0], 0);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument(), doc);
  RECT frame, client;
  ::GetWindowRect(view->GetParentFrame()->m_hWnd, &frame);
  auto* main = static_cast<CMDIFrameWnd*>(g_app->m_pMainWnd);
  ::GetWindowRect(main->m_hWndMDIClient, &client);
  EXPECT_GE(frame.right - frame.left, (client.right - client.left) * 9 / 10);
  EXPECT_EQ(view->GetRatio().device, 1);
  EXPECT_TRUE(view->m_hScrollShown && view->m_vScrollShown);
  // While the file is read the window shows the placeholder's grey, never an unpainted area.
  Pump();
  RECT inside;
  ::GetClientRect(view->m_hWnd, &inside);
  Surface screen;
  ASSERT_TRUE(HeadlessScreenshot(&screen));
  for (POINT at : {POINT{inside.left + 1, inside.top + 1},
                   POINT{inside.right / 2, inside.bottom / 2},
                   POINT{inside.right - 2, inside.bottom - 2}}) {
    ::ClientToScreen(view->m_hWnd, &at);
    EXPECT_EQ(SurfaceRow(screen, at.y)[at.x] & 0xFFFFFF, 0xBFBFBFu) << at.x << "," << at.y;
  }
}

TEST_F(DocWindowTest, TheHiddenDocumentIsTwoByTwoGrey) {
  CImageDocument* doc = NewHiddenDocument();
  ASSERT_NE(doc, nullptr);
  ImageHeader* image = doc->record->objects->bitmap;
  ColorRec c;
  ASSERT_TRUE(ImgGetPixelRgb(&c, image, 1, 0));
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(c.comp[0], 191);
  EXPECT_EQ(c.comp[1], 191);
  EXPECT_EQ(c.comp[2], 191);
  EXPECT_EQ(doc->record->document, doc);
  doc->OnCloseDocument();
}

TEST_F(DocWindowTest, AnOpenedRecordIsShownAndZooms) {
  DocRecord* record = TestRecord();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(OpenDocWindow(record), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(static_cast<CImageDocument*>(view->GetDocument())->record, record);
  // Smaller than the client: centred, without bars.
  EXPECT_FALSE(view->m_hScrollShown || view->m_vScrollShown);
  const int before = g_paintShortPaths;
  EXPECT_EQ(Screen("view_zoom_100"), "");
  EXPECT_GT(g_paintShortPaths, before);
  // As the zoom commands do, the zoom box follows.
  SetZoom(view, 1, 4, nullptr);
  RefreshZoomBox();
  EXPECT_EQ(Screen("view_zoom_25"), "");
  SetZoom(view, 4, 1, nullptr);
  RefreshZoomBox();
  EXPECT_EQ(view->GetRatio().device, 4);
  EXPECT_EQ(Screen("view_zoom_400"), "");
}

TEST_F(DocWindowTest, F2AndF3ZoomInAndOutAboutTheCentre) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  ::SendMessageA(view->m_hWnd, WM_KEYDOWN, VK_F2, 1);
  EXPECT_EQ(view->GetRatio().device, 2);
  ::SendMessageA(view->m_hWnd, WM_KEYDOWN, VK_F3, 1);
  ::SendMessageA(view->m_hWnd, WM_KEYDOWN, VK_F3, 1);
  EXPECT_EQ(view->GetRatio().device, 1);
  EXPECT_EQ(view->GetRatio().image, 2);
  // A repeated key does nothing.
  ::SendMessageA(view->m_hWnd, WM_KEYDOWN, VK_F3, 1 | (1 << 30));
  EXPECT_EQ(view->GetRatio().image, 2);
  // The zoom commands reach the view through the frame.
  SendFrameCommand(ID_VIEW_ZOOM_1600);
  EXPECT_EQ(view->GetRatio().device, 16);
}

// The view of a white 640 x 480 photo opened in its window; null when it does not open.
CImageView* OpenWhitePhoto() {
  DocRecord* record = PlainRecord(1, 640, 480, ClrPlain(CLR_RGB, 255, 255, 255, 0), "photo.png");
  return record && OpenDocWindow(record) == 1 ? ActiveImageView() : nullptr;
}

// The frame fitted to the image leaves its view no more than the slack of its size, so Zoom to
// Fit of a window that shows the whole image keeps the zoom, however often it is chosen.
TEST_F(DocWindowTest, ZoomToFitOfAFittedWindowKeepsItsZoom) {
  CImageView* view = OpenWhitePhoto();
  ASSERT_NE(view, nullptr);
  for (UINT step : {ID_VIEW_ZOOM_25, ID_VIEW_ZOOM_50, ID_VIEW_ZOOM_100}) {
    SendFrameCommand(step);
    const int percent = ZoomPercent(view->GetRatio());
    for (int i = 0; i < 3; ++i) {
      SendFrameCommand(ID_VIEW_ZOOM_FIT);
      EXPECT_EQ(ZoomPercent(view->GetRatio()), percent) << step << " fit " << i;
    }
  }
}

// A zoom that grows or shrinks the fitted frame keeps the point it zooms about in the middle of
// the client the view has afterwards, not of the one it had.
TEST_F(DocWindowTest, AZoomThatResizesTheFrameKeepsItsCentreInTheMiddle) {
  CImageView* view = OpenWhitePhoto();
  ASSERT_NE(view, nullptr);
  const struct { UINT from, to; } cases[] = {
      {ID_VIEW_ZOOM_50, ID_VIEW_ZOOM_200},   // the frame grows to the MDI client, with bars
      {ID_VIEW_ZOOM_25, ID_VIEW_ZOOM_100},   // the frame grows, the whole image shown
      {ID_VIEW_ZOOM_1600, ID_VIEW_ZOOM_25},  // the frame shrinks
  };
  for (const auto& c : cases) {
    SendFrameCommand(c.from);
    RECT client;
    view->GetClientRect(&client);
    const POINT before = {client.right / 2, client.bottom / 2};
    POINT centre;
    CtxDeviceToImage(&centre, view->m_ctx, &before);
    SendFrameCommand(c.to);
    view->GetClientRect(&client);
    const POINT after = {client.right / 2, client.bottom / 2};
    POINT shown;
    CtxDeviceToImage(&shown, view->m_ctx, &after);
    const int slack = 100 / ZoomPercent(view->GetRatio()) + 1;
    EXPECT_NEAR(shown.x, centre.x, slack) << c.from << " to " << c.to;
    EXPECT_NEAR(shown.y, centre.y, slack) << c.from << " to " << c.to;
  }
}

TEST_F(DocWindowTest, ScrollingHoldsToTheRange) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  SetZoom(view, 16, 1, nullptr);
  ASSERT_TRUE(view->m_hScrollShown);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(view->GetBarInfo(SB_HORZ, &info));
  view->ScrollBy(info.nMax + 1000, 0, 1, 0);
  view->GetBarInfo(SB_HORZ, &info);
  EXPECT_EQ(info.nPos, info.nMax + 1 - (int)info.nPage);
  view->ScrollBy(info.nMin - 1000, 0, 1, 0);
  view->GetBarInfo(SB_HORZ, &info);
  EXPECT_EQ(info.nPos, info.nMin);
  // Each scroll code moves to where it says.
  ::SendMessageA(view->m_hWnd, WM_HSCROLL, SB_BOTTOM, 0);
  view->GetBarInfo(SB_HORZ, &info);
  EXPECT_EQ(info.nPos, info.nMax + 1 - (int)info.nPage);
  ::SendMessageA(view->m_hWnd, WM_HSCROLL, SB_TOP, 0);
  view->GetBarInfo(SB_HORZ, &info);
  EXPECT_EQ(info.nPos, info.nMin);
  ::SendMessageA(view->m_hWnd, WM_HSCROLL, SB_PAGEDOWN, 0);
  view->GetBarInfo(SB_HORZ, &info);
  EXPECT_GT(info.nPos, info.nMin);
}

}  // namespace

namespace {

// The test image with its base hidden and a half transparent 48 x 32 blue object at (24, 16).
DocRecord* HiddenBaseWithObject() {
  DocRecord* record = TestRecord();
  const ColorRec blue = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ObjectNode* node = NodeCreate(ImgCreate(1, 48, 32, RES_96DPI, RES_96DPI, 2, &blue, nullptr));
  node->rect = {24, 16 + 31, 24 + 47, 16};
  node->opacity = 50;
  node->visible = 1;
  record->objects->visible = 0;
  record->objects->next = node;
  node->prev = record->objects;
  return record;
}

TEST_F(DocWindowTest, TheCheckerShowsThroughAndStaysWithTheImage) {
  ASSERT_EQ(OpenDocWindow(HiddenBaseWithObject()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  SetZoom(view, 16, 1, nullptr);
  RefreshZoomBox();
  const int composites = g_paintComposites, shortPaths = g_paintShortPaths;
  EXPECT_EQ(Screen("view_checker"), "");
  EXPECT_GT(g_paintComposites, composites);
  EXPECT_EQ(g_paintShortPaths, shortPaths);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  view->GetBarInfo(SB_HORZ, &info);
  view->ScrollBy(info.nPos - 37, 0, 1, 0);
  EXPECT_EQ(Screen("view_checker_scrolled"), "");
}

// Display mode 3 on a grey ramp: the selected middle shows unchanged, the rest half-way red.
// The mask's outline is drawn band by band, letting waiting messages through between bands. A
// zoom taken there lays the view out anew: the drawing goes no further with the outline of the
// old zoom, which would land where the view no longer is.
CImageView* g_zoomInPump = nullptr;
int g_pumpsAfterZoom = 0;
int ZoomingPump() {
  if (CImageView* view = std::exchange(g_zoomInPump, nullptr)) return SetZoom(view, 1, 2, nullptr);
  ++g_pumpsAfterZoom;
  return 1;
}

TEST_F(DocWindowTest, AnOutlineDrawingStopsWhenAZoomLaysTheViewOutUnderIt) {
  DocRecord* record = TestRecord();
  ASSERT_NE(record, nullptr);
  ASSERT_NE(DocGetMask(record, 1, 255), nullptr);
  ASSERT_EQ(OpenDocWindow(record), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(DocRedrawMaskAnew(view, record, 0), 1);
  ViewRebuildMarquees(view);
  Pump();
  ASSERT_GT(record->height, 2 * MARQUEE_BAND_ROWS) << "an outline of several bands";

  InteractionHooks hooks = InteractionHooksOf();
  const InteractionHooks shell = hooks;
  hooks.pumpMessage = ZoomingPump;
  InteractionSetHooks(&hooks);
  g_zoomInPump = view;
  g_pumpsAfterZoom = 0;
  g_marquee.current = MARQUEE_MASK;
  g_marquee.band = 0;
  RECT client;
  view->GetClientRect(&client);
  EXPECT_TRUE(MarqueeDraw(&g_marquee, &client, true));
  InteractionSetHooks(&shell);
  EXPECT_EQ(g_zoomInPump, nullptr) << "the drawing let the zoom through";
  EXPECT_EQ(g_pumpsAfterZoom, 0) << "bands of the old outline drawn after the zoom";
  EXPECT_EQ(view->GetRatio().image, 2);
}

TEST_F(DocWindowTest, TheMaskOverAGreyImageTintsWhatIsNotSelected) {
  const ColorRec black = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  ImageHeader* grey = ImgCreate(IMG_GRAY8, 96, 64, RES_96DPI, RES_96DPI, 2, &black, nullptr);
  ImageHeader* mask = ImgCreate(IMG_MASK8, 96, 64, RES_96DPI, RES_96DPI, 2, &black, nullptr);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 96; ++x) {
      *ImgPixelAddress(grey, x, y) = (uint8_t)(x * 255 / 95);
      *ImgPixelAddress(mask, x, y) = x >= 24 && x < 72 && y >= 16 && y < 48 ? 255 : 0;
    }
  DocRecord* record = DocFromBitmap(grey);
  DocSetFileName(record, "ramp.png");
  record->mask = mask;
  ASSERT_TRUE(DocSetDisplayMode(record, DOC_SHOW_MASK_OVER_IMAGE));
  ASSERT_EQ(OpenDocWindow(record), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  SetZoom(view, 4, 1, nullptr);
  RefreshZoomBox();
  EXPECT_EQ(Screen("view_overlay_grey"), "");
  // A red overlay: an unselected white pixel becomes (255, 128, 128).
  ColorRec overlay;
  GetMaskOverlayColor(&overlay);
  EXPECT_EQ(overlay.comp[2], 255);
  EXPECT_EQ(overlay.comp[0], 0);
}

TEST_F(DocWindowTest, AFailingWorkImageReportsAndRestores) {
  ASSERT_EQ(OpenDocWindow(HiddenBaseWithObject()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  Pump();
  g_boxes.clear();
  SetChannelTint(1);
  g_paintFailHook = [](const char* step) { return std::string(step) == "work"; };
  HDC dc = ::GetDC(view->m_hWnd);
  const RECT all = {0, 0, 400, 300};
  EXPECT_EQ(PaintDocumentView(view, dc, &all, &view->m_geometry, 1), 0);
  EXPECT_EQ(view->m_display->channelTint, 0);
  EXPECT_EQ(g_boxes.size(), 1u);
  g_paintFailHook = [](const char* step) { return std::string(step) == "composite"; };
  EXPECT_EQ(PaintDocumentView(view, dc, &all, &view->m_geometry, 1), 0);
  SetChannelTint(0);
  // As an ink document on a 256-colour screen: the dither mode and the lent ink palette come
  // back too.
  DocRecord* record = view->GetRecord();
  DisplayContext* display = view->m_display;
  const int32_t depth = display->depth, dither = ImgDisplayGetDither(display);
  display->depth = 8;
  record->colorMode = DOC_MODE_INKS;
  record->palette = ImgDisplayMakePalette16();
  ASSERT_TRUE(ImgDisplaySetDither(display, 3));
  EXPECT_EQ(PaintDocumentView(view, dc, &all, &view->m_geometry, 1), 0);
  EXPECT_EQ(ImgDisplayGetDither(display), 3);
  for (ObjectNode* node = record->objects; node; node = node->next)
    EXPECT_EQ(node->bitmap->palette, nullptr);
  ImgDisplaySetDither(display, dither);
  display->depth = depth;
  record->colorMode = DOC_MODE_RGB;
  g_paintFailHook = nullptr;
  // A rectangle wholly outside the image paints the border only: nothing is composited.
  const int composites = g_paintComposites;
  RECT client;
  view->GetClientRect(&client);
  const RECT outside = {client.right - 2, client.bottom - 2, client.right, client.bottom};
  EXPECT_EQ(PaintDocumentView(view, dc, &outside, &view->m_geometry, 1), 1);
  EXPECT_EQ(g_paintComposites, composites);
  ::ReleaseDC(view->m_hWnd, dc);
}

TEST(ViewPaint, ChannelTintCodes) {
  struct Case {
    int mode, channel, grey, on, code;
  } cases[] = {
      {DOC_MODE_RGB, 0, 1, 1, 1},  {DOC_MODE_RGB, 2, 1, 1, 3},  {DOC_MODE_RGB, -1, 1, 1, 0},
      {DOC_MODE_CMYK, 0, 1, 1, 4}, {DOC_MODE_CMYK, 3, 1, 1, 0}, {DOC_MODE_CMYK, -1, 1, 1, 0},
      {DOC_MODE_LAB, 1, 1, 1, 7},  {DOC_MODE_LAB, 0, 1, 1, 0},  {DOC_MODE_GRAY, 0, 1, 1, 0},
      {DOC_MODE_RGB, 0, 0, 1, 0},  {DOC_MODE_RGB, 0, 1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChannelTintCode(c.mode, c.channel, c.grey, c.on), c.code)
        << c.mode << " " << c.channel;
}

// An image of `type` whose bytes tell its pixels apart, in tiles where the cache makes them.
ImageHeader* Varied(int32_t type, int32_t w, int32_t h, int salt) {
  ImageHeader* image = ImgCreate(type, w, h, RES_96DPI, RES_96DPI, 1, nullptr, nullptr);
  const int bytes = ImgBytesPerPixel(type);
  std::vector<uint8_t> row((size_t)image->rowBytes);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x)
      for (int k = 0; k < bytes; ++k)
        row[(size_t)(x * bytes + k)] = (uint8_t)(x * (3 + k + salt) + y * (5 - k) + (x ^ y) * salt);
    ImgWriteRect(image, 0, y, w, 1, image->rowBytes, row.data(), 0);
  }
  return image;
}

void Link(DocRecord* record, ObjectNode* node, RectL rect, int opacity, int mergeMode) {
  node->rect = rect;
  node->opacity = (int16_t)opacity;
  node->mergeMode = mergeMode;
  node->visible = 1;
  ObjectNode* last = record->objects;
  while (last->next) last = last->next;
  last->next = node;
  node->prev = last;
}

// A 2400 x 1600 base of `type` under four objects: half transparent, one multiplied in and
// partly off the image, one through a round mask (unless left out), one hidden.
DocRecord* Layered(int32_t type, bool withMask = true) {
  DocRecord* record = DocFromBitmap(Varied(type, 2400, 1600, 0));
  DocSetFileName(record, "layered.png");
  Link(record, NodeCreate(Varied(type, 700, 500, 1)), {150, 1300 + 499, 150 + 699, 1300}, 50,
       MERGE_NORMAL);
  Link(record, NodeCreate(Varied(type, 600, 400, 2)), {2000, 100 + 399, 2000 + 599, 100}, 100,
       MERGE_MULTIPLY);
  ObjectNode* masked = NodeCreate(Varied(type, 500, 500, 3));
  masked->nodeMask = ImgCreate(IMG_MASK8, 500, 500, RES_96DPI, RES_96DPI, 1, nullptr, nullptr);
  for (int32_t y = 0; y < 500; ++y)
    for (int32_t x = 0; x < 500; ++x) {
      const int32_t r2 = (x - 250) * (x - 250) + (y - 250) * (y - 250);
      const uint8_t level = r2 < 200 * 200 ? (uint8_t)(255 - r2 / 160) : 0;
      ImgWriteRect(masked->nodeMask, x, y, 1, 1, 4, &level, 0);
    }
  if (withMask)
    Link(record, masked, {900, 600 + 499, 900 + 499, 600}, 80, MERGE_NORMAL);
  else
    NodeFree(&masked);
  ObjectNode* hidden = NodeCreate(Varied(type, 300, 300, 4));
  Link(record, hidden, {1000, 1000 + 299, 1000 + 299, 1000}, 100, MERGE_NORMAL);
  hidden->visible = 0;
  return record;
}

DocRecord* LayeredOverHiddenBase() {
  DocRecord* record = Layered(IMG_RGB24);
  record->objects->visible = 0;
  return record;
}

// A grey base and objects with the mask shown over them: drawn in colour, tinted.
DocRecord* LayeredGreyUnderTheMask() {
  DocRecord* record = Layered(IMG_GRAY8);
  record->mask = Varied(IMG_MASK8, 2400, 1600, 5);
  DocSetDisplayMode(record, DOC_SHOW_MASK_OVER_IMAGE);
  return record;
}

DocRecord* LayeredRgb() { return Layered(IMG_RGB24); }

// A view to paint: the record it opens, its zoom and its scroll.
struct PaintCase {
  const char* what;
  DocRecord* (*record)();
  int32_t device, image, scroll;
};

// Opens each case's record, zooms and scrolls its view, and paints the whole client and a part
// of it twice: through a cell hook, which keeps the paint in one piece and makes the display
// send cell by cell, and without it. Both give the same pixels, of more than `colors` colours
// (something was painted), and `counter` rises by one with the second paint only.
void ExpectHookedPaintsMatch(const std::vector<PaintCase>& cases, const int& counter,
                             ptrdiff_t colors) {
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(OpenDocWindow(c.record()), 1);
    CImageView* view = ActiveImageView();
    ASSERT_NE(view, nullptr);
    SetZoom(view, c.device, c.image, nullptr);
    if (c.scroll) view->ScrollBy(c.scroll, c.scroll / 2, 1, 1);
    RECT client;
    view->GetClientRect(&client);
    for (const RECT& rect : {client, RECT{3, 5, client.right - 7, client.bottom - 2}}) {
      DisplayContext* display = view->m_display;
      const int before = counter;
      display->cellHook = [](DisplayTransfer* t, BlitBand* band, void*) {
        return t->cellRoutine(t, band);
      };
      const std::vector<uint32_t> whole = Painted(view, rect);
      display->cellHook = nullptr;
      EXPECT_EQ(counter, before);
      const std::vector<uint32_t> other = Painted(view, rect);
      EXPECT_EQ(counter, before + 1);
      size_t differ = 0;
      for (size_t i = 0; i < whole.size(); ++i) differ += whole[i] != other[i];
      EXPECT_EQ(differ, 0u);
      std::vector<uint32_t> sorted(whole);
      std::sort(sorted.begin(), sorted.end());
      EXPECT_GT(std::unique(sorted.begin(), sorted.end()) - sorted.begin(), colors);
    }
    static_cast<CImageDocument*>(view->GetDocument())->OnCloseDocument();
    Pump();
  }
}

// A reduced view of several objects paints from the points the screen shows exactly what it
// paints from the work image of the whole area.
TEST_F(DocWindowTest, AReducedViewOfObjectsPaintsTheSamePixelsFromItsPointsAlone) {
  ExpectHookedPaintsMatch({{"objects at 1:3", LayeredRgb, 1, 3, 0},
                           {"objects at 2:5, scrolled", LayeredRgb, 2, 5, 37},
                           {"objects at 1:7", LayeredRgb, 1, 7, 0},
                           {"checker at 1:3, scrolled", LayeredOverHiddenBase, 1, 3, 53},
                           {"tinted grey at 1:3", LayeredGreyUnderTheMask, 1, 3, 11}},
                          g_paintSampledPaths, 1000);
}

DocRecord* PlainRgb() { return DocFromBitmap(Varied(IMG_RGB24, 2400, 1600, 0)); }
DocRecord* PlainGrey() { return DocFromBitmap(Varied(IMG_GRAY8, 2400, 1600, 0)); }
DocRecord* LayeredUnmasked() { return Layered(IMG_RGB24, false); }
DocRecord* LayeredUnmaskedOverHiddenBase() {
  DocRecord* record = Layered(IMG_RGB24, false);
  record->objects->visible = 0;
  return record;
}

// A large box paints in bands on the worker pool, on one thread or several, exactly the pixels
// it paints in one piece: the base alone and objects, one through its mask, over a shown or
// hidden base, reduced, one to one and enlarged, scrolled.
TEST_F(DocWindowTest, ALargeViewPaintsInBandsThePixelsOfOnePiece) {
  for (const int32_t threads : {1, 4}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    ImgWorkersSetCount(threads);
    ExpectHookedPaintsMatch({{"base at 1:3", PlainRgb, 1, 3, 0},
                             {"base at 1:1, scrolled", PlainRgb, 1, 1, 41},
                             {"grey base at 3:1, scrolled", PlainGrey, 3, 1, 29},
                             {"base wholly shown at 1:5", PlainRgb, 1, 5, 0},
                             {"objects at 2:5, scrolled", LayeredUnmasked, 2, 5, 37},
                             {"objects at 1:1, scrolled", LayeredUnmasked, 1, 1, 301},
                             {"objects at 3:1", LayeredUnmasked, 3, 1, 0},
                             {"masked objects at 2:5, scrolled", LayeredRgb, 2, 5, 37},
                             {"masked objects at 1:1, scrolled", LayeredRgb, 1, 1, 301},
                             {"checker at 1:1, scrolled", LayeredUnmaskedOverHiddenBase, 1, 1, 53}},
                            g_paintBandedPaths, 200);  // of 256 greys at most
  }
  ImgWorkersSetCount(0);
}

// The paint composites an object through its mask, alone or over coverage, while a background
// job works through what the object's image carries: the image keeps the document mask and no
// record all the while.
TEST_F(DocWindowTest, ThePaintLeavesWhatAnObjectImageCarriesForABackgroundJob) {
  DocRecord* record = DocFromBitmap(Varied(IMG_RGB24, 60, 40, 0));
  ObjectNode* masked = NodeCreate(Varied(IMG_RGB24, 20, 20, 3));
  masked->nodeMask = Varied(IMG_MASK8, 20, 20, 1);
  Link(record, masked, {10, 10 + 19, 10 + 19, 10}, 70, MERGE_NORMAL);
  ASSERT_NE(DocGetMask(record, 1, 128), nullptr);
  DocAttachMask(record, nullptr);
  ImageHeader* image = masked->bitmap;
  const ImageHeader* documentMask = record->mask;
  ASSERT_EQ(image->mask, documentMask);

  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::thread paint([&] {
    DrawContext* ctx = CtxCreate();
    ImageHeader* work = ImgCreate(IMG_RGB24, 60, 40, RES_96DPI, RES_96DPI, 1, nullptr, nullptr);
    ImageHeader* coverage = Varied(IMG_MASK8, 60, 40, 2);
    for (int i = 0; i < 10000; ++i) {
      if (!CompositeNode(ctx, work, i % 2 ? coverage : nullptr, masked, false, image,
                         masked->nodeMask, 10, 10, 0, 0, 20, 20))
        ++failures;
    }
    ImgFree(coverage);
    ImgFree(work);
    CtxFree(ctx);
    done = true;
  });
  int changed = 0;
  const auto seen = [](auto& field) { return std::atomic_ref(field).load(); };
  while (!done) changed += seen(image->mask) != documentMask || seen(image->transparency) != nullptr;
  paint.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(changed, 0) << "times the object's image was seen carrying another mask or a record";
  DocFree(&record);
}

// The colour (0xRRGGBB) of image point (x, y) in a paint of the whole client of the view.
uint32_t PaintedAt(CImageView* view, const std::vector<uint32_t>& painted, int32_t x, int32_t y) {
  RECT client;
  view->GetClientRect(&client);
  POINT device;
  const POINT point = {x, y};
  CtxImageToDevice(&device, view->m_ctx, &point);
  return painted[(size_t)device.y * (size_t)client.right + (size_t)device.x] & 0xFFFFFF;
}

// Tinted half-way toward the overlay's red: red full, green and blue at about 128.
bool TintedRed(uint32_t rgb) {
  return (rgb >> 16) == 0xFF && ((rgb >> 8) & 0xFF) < 160 && (rgb & 0xFF) < 160;
}

// The mask or a saved channel edited as an image and shown over the image (a selection of
// everything) is tinted where the image beneath is dark: the image of the record's own nodes,
// objects and all, whether it is grey or in colour, never the edited image itself. The image
// is black on its left half and white on its right; a white object covers its left quarter.
TEST_F(DocWindowTest, AnImageUnderTheEditedMaskOrChannelTintsIt) {
  struct Case {
    const char* what;
    int32_t type;
    bool object;
    int edit;
  };
  const Case cases[] = {
      {"mask over a colour image", IMG_RGB24, false, DOC_EDIT_MASK},
      {"mask over a colour image with an object", IMG_RGB24, true, DOC_EDIT_MASK},
      {"mask over a grey image", IMG_GRAY8, false, DOC_EDIT_MASK},
      {"mask over a grey image with an object", IMG_GRAY8, true, DOC_EDIT_MASK},
      {"channel over a colour image", IMG_RGB24, false, DOC_EDIT_CHANNEL},
      {"channel over a grey image with an object", IMG_GRAY8, true, DOC_EDIT_CHANNEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int model = c.type == IMG_GRAY8 ? CLR_GRAY : CLR_RGB;
    const ColorRec black = ClrPlain(model, 0, 0, 0, 0), white = ClrPlain(model, 255, 255, 255, 0);
    ImageHeader* image = ImgCreate(c.type, 96, 64, RES_96DPI, RES_96DPI, 1, &black, nullptr);
    const RectL right = {48, 63, 95, 0};
    ASSERT_EQ(ImgPaintRectSolid(nullptr, image, &right, &white), 1);
    DocRecord* record = DocFromBitmap(image);
    DocSetFileName(record, "halves.png");
    if (c.object) {
      ObjectNode* node = NodeCreate(ImgCreate(c.type, 24, 64, RES_96DPI, RES_96DPI, 1, &white, nullptr));
      Link(record, node, {0, 63, 23, 0}, 100, MERGE_NORMAL);
      node->box = node->rect;
    }
    ASSERT_NE(DocGetMask(record, 1, 255), nullptr);
    if (c.edit == DOC_EDIT_CHANNEL) {
      ASSERT_NE(MaskChannelSaveMask(record), nullptr);
      MaskChannelShow(record, 0);
    }
    ASSERT_EQ(OpenDocWindow(record), 1);
    CImageView* view = ActiveImageView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(DocSetEditMode(record, c.edit), 1);
    ASSERT_EQ(DocSetDisplayMode(record, c.edit | DOC_SHOW_IMAGE), 1);
    RECT client;
    view->GetClientRect(&client);
    const std::vector<uint32_t> painted = Painted(view, client);
    auto at = [&](int32_t x) { return PaintedAt(view, painted, x, 32); };
    EXPECT_TRUE(TintedRed(at(36))) << std::hex << at(36);
    EXPECT_EQ(at(84), 0xFFFFFFu);
    if (c.object) {
      EXPECT_EQ(at(12), 0xFFFFFFu);
    } else {
      EXPECT_TRUE(TintedRed(at(12))) << std::hex << at(12);
    }
    DocSetEditMode(record, DOC_EDIT_IMAGE);
    static_cast<CImageDocument*>(view->GetDocument())->OnCloseDocument();
    Pump();
  }
}

// A saved channel shown over the image being edited tints it by the channel's levels: fully
// where the channel is 0 (its left half), not at all where it is 255.
TEST_F(DocWindowTest, AChannelShownOverTheImageTintsItByItsLevels) {
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  DocRecord* record =
      DocFromBitmap(ImgCreate(IMG_RGB24, 96, 64, RES_96DPI, RES_96DPI, 1, &white, nullptr));
  DocSetFileName(record, "white.png");
  ImageHeader* mask = DocGetMask(record, 1, 0);
  ASSERT_NE(mask, nullptr);
  const RectL right = {48, 63, 95, 0};
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ASSERT_EQ(ImgPaintRectSolid(nullptr, mask, &right, &full), 1);
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  MaskChannelShow(record, 0);
  ASSERT_EQ(OpenDocWindow(record), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  // The channel's display bit is its edit mode's.
  ASSERT_EQ(DocSetDisplayMode(record, DOC_SHOW_IMAGE | int(DOC_EDIT_CHANNEL)), 1);
  RECT client;
  view->GetClientRect(&client);
  const std::vector<uint32_t> painted = Painted(view, client);
  EXPECT_TRUE(TintedRed(PaintedAt(view, painted, 12, 32)));
  EXPECT_EQ(PaintedAt(view, painted, 84, 32), 0xFFFFFFu);
  static_cast<CImageDocument*>(view->GetDocument())->OnCloseDocument();
  Pump();
}

}  // namespace

namespace {

TEST_F(DocWindowTest, FrameInputTheViewMenuByAltKeysZooms) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  Pump();
  // Alt+V, then 4 (400%).
  MenuItem('V', '4');
  EXPECT_EQ(view->GetRatio().device, 4);
  EXPECT_EQ(Screen("view_zoom_400"), "");
  // Alt+V, I: zoom in to 600%; F3 back to 400%, F3 again to 300%, F2 to 400%.
  MenuItem('V', 'I');
  EXPECT_EQ(view->GetRatio().device, 6);
  PressKey(VK_F3);
  PressKey(VK_F3);
  EXPECT_EQ(view->GetRatio().device, 3);
  PressKey(VK_F2);
  EXPECT_EQ(Screen("view_zoom_400"), "");
}

TEST_F(DocWindowTest, FrameInputCtrlF6AndCtrlTabSwitchWindows) {
  DocRecord* first = TestRecord();
  DocRecord* second = TestRecord();
  DocSetFileName(second, "second.png");
  ASSERT_EQ(OpenDocWindow(first), 1);
  ASSERT_EQ(OpenDocWindow(second), 1);
  Pump();
  ASSERT_NE(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveDocument()->record, second);
  EXPECT_EQ(Screen("frame_two_documents"), "");
  const struct {
    UINT key;
    DocRecord* active;
  } steps[] = {{VK_F6, first}, {VK_TAB, second}, {VK_TAB, first}};
  for (const auto& step : steps) {
    HeadlessKey(VK_CONTROL, true);
    HeadlessPress(step.key);
    HeadlessKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(GetActiveDocument()->record, step.active) << "key " << step.key;
  }
}

}  // namespace

namespace {

TEST_F(DocWindowTest, AGridOfNoSpacingDrawsEveryPixel) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  static_cast<CImageDocument*>(view->GetDocument())->origin[0] = 0;
  static_cast<CImageDocument*>(view->GetDocument())->origin[1] = 0;
  SetZoom(view, 8, 1, nullptr);
  RefreshZoomBox();
  SendFrameCommand(ID_VIEW_GRID);
  EXPECT_TRUE(view->m_showGrid);
  EXPECT_EQ(Screen("view_grid_zoom8"), "");
}

// A window behind another repaints (after Tile, or when a dialog over it closes) with the grid
// its View menu still checks.
TEST_F(DocWindowTest, AWindowThatIsNotActiveKeepsItsGrid) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  SetZoom(view, 8, 1, nullptr);
  RECT client;
  view->GetClientRect(&client);
  const std::vector<uint32_t> plain = Painted(view, client);
  SendFrameCommand(ID_VIEW_GRID);
  const std::vector<uint32_t> active = Painted(view, client);
  EXPECT_NE(active, plain);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  ASSERT_NE(ActiveImageView(), view);
  EXPECT_EQ(Painted(view, client), active);
}

// The grid lies on the pixels the image is drawn on and leaves the border around them as it
// is, also zoomed out by a ratio that draws the image on fewer rows than its height times it.
TEST_F(DocWindowTest, TheGridStaysOnThePixelsOfTheImage) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  auto* doc = static_cast<CImageDocument*>(view->GetDocument());
  doc->origin[0] = doc->origin[1] = 0;
  const ZoomRatio zooms[] = {{2, 3}, {1, 2}, {3, 1}};
  for (const ZoomRatio& zoom : zooms) {
    SetZoom(view, zoom.device, zoom.image, nullptr);
    Pump();
    RECT client;
    view->GetClientRect(&client);
    view->m_showGrid = 0;
    const std::vector<uint32_t> plain = Painted(view, client);
    view->m_showGrid = 1;
    const std::vector<uint32_t> grid = Painted(view, client);
    const RectL& shown = view->m_geometry.deviceRect;
    ASSERT_GT(shown.x0, 0) << zoom.device << ":" << zoom.image << ": a border shows";
    int inside = 0, outside = 0;
    for (LONG y = 0; y < client.bottom; ++y)
      for (LONG x = 0; x < client.right; ++x) {
        const size_t at = size_t(y) * size_t(client.right) + size_t(x);
        if (plain[at] == grid[at]) continue;
        const bool in = x >= shown.x0 && x <= shown.x1 && y >= shown.bottom && y <= shown.top;
        ++(in ? inside : outside);
      }
    EXPECT_GT(inside, 0) << zoom.device << ":" << zoom.image;
    EXPECT_EQ(outside, 0) << zoom.device << ":" << zoom.image;
  }
}

}  // namespace

namespace {

LRESULT SendFrame(UINT message, WPARAM w, LPARAM l) {
  return ::SendMessageA(g_app->m_pMainWnd->m_hWnd, message, w, l);
}

TEST_F(DocWindowTest, ProgramMessagesOfTheMainFrame) {
  ActiveViewAnswer answer = {};
  // Without a document: no active view; the job asking to go on is told to stop.
  EXPECT_EQ(SendFrame(WM_APP_ACTIVE_VIEW, 0, (LPARAM)&answer), 0);
  EXPECT_EQ(SendFrame(WM_JOB_CANCEL_QUERY, 0, 0), 0);
  EXPECT_EQ(SendFrame(WM_APP_MAKE_SERVER_ITEM, 0, 0), 0);
  // Sent, the record opens in a window and stays the document's.
  DocRecord* record = TestRecord();
  EXPECT_EQ(SendFrame(WM_APP_OPEN_DOC_WINDOW, 0, (LPARAM)record), 1);
  ASSERT_NE(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveDocument()->record, record);
  EXPECT_EQ(SendFrame(WM_APP_ACTIVE_VIEW, 0, (LPARAM)&answer), 1);
  EXPECT_EQ(answer.view, GetActiveView());
  EXPECT_EQ(answer.document, GetActiveDocument());
  EXPECT_EQ(SendFrame(WM_APP_RESCALE_ITEMS, 0, (LPARAM)answer.document), 1);
  // The current colours: the status bar's three colour panes.
  ClearSwatchBits();
  EXPECT_EQ(SendFrame(WM_APP_COLORS_CHANGED, 0, 0), 0);
  EXPECT_EQ(DirtySwatchBits(), 7);
  // Colour correction: the documents' screen palettes go.
  record->screenPalette = ImgDisplayMakePalette16();
  ASSERT_NE(record->screenPalette, nullptr);
  EXPECT_EQ(SendFrame(WM_APP_CORRECTION_CHANGED, 0, 0), 0);
  EXPECT_EQ(record->screenPalette, nullptr);
  // A progress message of a job that is not the active document's is ignored.
  CBackgroundJob stranger;
  EXPECT_EQ(SendFrame(WM_JOB_PROGRESS, 0, (LPARAM)&stranger), 0);
  EXPECT_EQ(StatusProgressActive(), 0);
  // Warnings and errors show their boxes.
  g_boxes.clear();
  SendFrame(WM_APP_WARNING, 0, (LPARAM) "careful");
  SendFrame(WM_APP_ERROR, 0, (LPARAM) "broken");
  ASSERT_EQ(g_boxes.size(), 2u);
  EXPECT_NE(g_boxes[0].find("careful"), std::string::npos);
  EXPECT_NE(g_boxes[1].find("broken"), std::string::npos);
}

TEST_F(DocWindowTest, ChildFramesAreCounted) {
  const int before = g_docWindowCount;
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  EXPECT_EQ(g_docWindowCount, before + 2);
  SendFrameCommand(ID_FILE_CLOSE);
  Pump();
  EXPECT_EQ(g_docWindowCount, before + 1);
  SendFrameCommand(ID_FILE_CLOSE);
  Pump();
  EXPECT_EQ(g_docWindowCount, before);
  EXPECT_EQ(GetActiveDocument(), nullptr);
}

}  // namespace

namespace {

TEST_F(DocWindowTest, TheActivatingClickGoesOnlyWithSeveralWindows) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CWnd* frame = GetActiveView()->GetParentFrame();
  // One window: the click reaches the tool.
  g_activationClickPending = 1;
  EXPECT_EQ(frame->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  // Two: the activation posted the colour and palette messages and the click is discarded.
  EXPECT_EQ(DirtySwatchBits() & 7, 7);
  g_activationClickPending = 1;
  frame = GetActiveView()->GetParentFrame();
  EXPECT_EQ(frame->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATEANDEAT);
  EXPECT_EQ(g_activationClickPending, 0);
  EXPECT_EQ(frame->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATE);
  // Another application active: activate and discard.
  g_appActive = 0;
  EXPECT_EQ(frame->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_ACTIVATEANDEAT);
  g_appActive = 1;
}

TEST_F(DocWindowTest, TheSystemMenuShowsTheDocumentAndIsGreyedWhileBusy) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  auto* doc = static_cast<CImageDocument*>(GetActiveView()->GetDocument());
  CWnd* frame = GetActiveView()->GetParentFrame();
  const HMENU menu = ::GetSystemMenu(frame->m_hWnd, FALSE);
  ASSERT_NE(GetMenuState(menu, ID_DOCUMENT_INFO, MF_BYCOMMAND), ~0u);
  std::string name;
  Steps({WaitFor("Document Information"),
         [&](HWND dialog) {
           char text[64] = {};
           GetDlgItemTextA(dialog, 100, text, sizeof text);
           name = text;
         },
         Press(VK_RETURN)});
  frame->SendMessage(WM_SYSCOMMAND, ID_DOCUMENT_INFO, 0);
  EXPECT_EQ(name, "squares.png");
  EXPECT_FALSE(GetMenuState(menu, ID_DOCUMENT_INFO, MF_BYCOMMAND) & MF_GRAYED);
  doc->busy = 1;
  frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(GetMenuState(menu, ID_DOCUMENT_INFO, MF_BYCOMMAND) & MF_GRAYED);
  doc->busy = 0;
}

}  // namespace

namespace {

TEST(MainFrame, AMinimisedFrameThatRestoresMaximisedIsSavedMaximised) {
  struct Case {
    UINT showCmd, flags;
    int maximised;
  } cases[] = {{SW_SHOWNORMAL, 0, 0},
               {SW_SHOWMAXIMIZED, 0, 1},
               {SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED, 1},
               {SW_SHOWMINIMIZED, 0, 0}};
  for (const Case& c : cases) {
    WINDOWPLACEMENT wp = {};
    wp.showCmd = c.showCmd;
    wp.flags = c.flags;
    wp.rcNormalPosition = {10, 20, 410, 320};
    const MainPlacement p = MainPlacementOf(wp, 1);
    EXPECT_EQ(p.maximised, c.maximised) << c.showCmd << " " << c.flags;
    EXPECT_EQ(p.left, 10);
    EXPECT_EQ(p.top, 20);
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 300);
    EXPECT_EQ(p.secondFlag, 1);
  }
}

TEST_F(DocWindowTest, TheFrameMayGrowByTwiceTheCaptionAndTheMenu) {
  MINMAXINFO info = {};
  info.ptMaxTrackSize = {1000, 900};
  SendFrame(WM_GETMINMAXINFO, 0, (LPARAM)&info);
  EXPECT_EQ(info.ptMaxTrackSize.y,
            900 + 2 * (GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU)));
  EXPECT_EQ(info.ptMaxTrackSize.x, 1000);
}

std::vector<std::pair<UINT, ULONG_PTR>> g_helpAsked;
BOOL NoteHelp(HWND, LPCSTR, UINT command, ULONG_PTR data) {
  g_helpAsked.emplace_back(command, data);
  return TRUE;
}

// What each highlighted item leaves for F1, and the help F1 then asks for.
TEST_F(DocWindowTest, F1AsksHelpForTheItemHighlightedLast) {
  auto* frame = static_cast<CMainFrame*>(g_app->m_pMainWnd);
  const HMENU menu = ::GetMenu(frame->m_hWnd);
  struct Case {
    UINT item, flags;
    UINT last;           // the item remembered for F1
    UINT command;        // the help command F1 gives
    ULONG_PTR data;
  } cases[] = {
      {33911, MF_HILITE, 33911, 8, 33911},
      {33912, MF_HILITE | MF_BITMAP, 33911, 8, 33911},  // a bitmap item keeps the last
      {ID_HELP_INDEX, MF_HILITE, ID_HELP_INDEX, HELP_FINDER, 0},
      {2, MF_HILITE | MF_POPUP, 0, 8, 0},  // a pop-up: help for item 0
      {33912, MF_HILITE, 33912, 8, 33912},
      {0, 0xFFFF, 33912, 8, 33912},  // the menu closing keeps it
      {SC_CLOSE, MF_HILITE | MF_SYSMENU, 0, 8, 0},
      {33601, MF_HILITE, 33601, 0, 0},  // a plug-in filter: no help of the program's
  };
  const AppHelpProc before = g_appHelp;
  g_appHelp = NoteHelp;
  for (const Case& c : cases) {
    SendFrame(WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), c.flags == 0xFFFF ? 0 : (LPARAM)menu);
    EXPECT_EQ(frame->m_lastMenuItem, c.last) << c.item;
    g_helpAsked.clear();
    SendFrame(WM_COMMAND, ID_HELP, 0);
    if (c.command == 0) {
      EXPECT_TRUE(g_helpAsked.empty()) << c.item;
    } else {
      ASSERT_EQ(g_helpAsked.size(), 1u) << c.item;
      EXPECT_EQ(g_helpAsked[0], std::make_pair(c.command, c.data)) << c.item;
    }
  }
  g_appHelp = before;
}

TEST_F(DocWindowTest, CloseAllStopsAtADocumentThatRefuses) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageDocument* refusing = GetActiveDocument();
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  EXPECT_EQ(g_docWindowCount, 3);
  refusing->busy = 1;  // a busy document refuses to close
  g_boxes.clear();
  SendFrameCommand(ID_WINDOW_CLOSE_ALL);
  Pump();
  EXPECT_EQ(g_docWindowCount, 2);
  EXPECT_EQ(GetActiveDocument(), refusing);
  EXPECT_EQ(g_boxes.size(), 1u);
  refusing->busy = 0;
  SendFrameCommand(ID_WINDOW_CLOSE_ALL);
  Pump();
  EXPECT_EQ(g_docWindowCount, 0);
  EXPECT_EQ(GetActiveDocument(), nullptr);
}

// A record that comes changed (a duplicate, a paste as a new document, a handed-over file)
// keeps its window's document changed, so that closing it asks before the image is lost.
TEST_F(DocWindowTest, AWindowOpenedForAChangedRecordAsksBeforeItCloses) {
  for (const int changed : {0, 1}) {
    SCOPED_TRACE(changed);
    DocRecord* record = TestRecord();
    DocSetModified(record, changed);
    ASSERT_EQ(OpenDocWindow(record), 1);
    Pump();
    EXPECT_EQ(GetActiveDocument()->IsModified() ? 1 : 0, changed);
    g_boxes.clear();
    app_->answers = {IDNO};
    SendFrameCommand(ID_FILE_CLOSE);
    Pump();
    EXPECT_EQ(g_boxes.size(), size_t(changed));
    EXPECT_EQ(g_docWindowCount, 0);
  }
}

// A record whose freeing is seen: it owns an object that counts its own deletion.
int g_recordsFreed = 0;
struct FreedMarker : CFwObject {
  ~FreedMarker() override { ++g_recordsFreed; }
};
DocRecord* MarkedRecord() {
  DocRecord* record = TestRecord();
  record->pathCollections->AddTail(new FreedMarker);
  return record;
}

// Message 1245 for a window that cannot be made, dispatched at once: its answer.
LRESULT OpenFailing(WPARAM posted, DocRecord* record) {
  const HWND frame = g_app->m_pMainWnd->m_hWnd;
  if (!posted) return ::SendMessageA(frame, WM_APP_OPEN_DOC_WINDOW, 0, (LPARAM)record);
  MSG msg;
  if (!::PostMessageA(frame, WM_APP_OPEN_DOC_WINDOW, 1, (LPARAM)record) ||
      !PeekMessageA(&msg, frame, WM_APP_OPEN_DOC_WINDOW, WM_APP_OPEN_DOC_WINDOW, PM_REMOVE))
    return -1;
  return DispatchMessageA(&msg);
}

TEST_F(DocWindowTest, AWindowThatFailsFreesAPostedRecordOnly) {
  g_failSteps = {"document frame layout"};
  g_recordsFreed = 0;
  // Sent: the sender keeps the record.
  DocRecord* record = MarkedRecord();
  EXPECT_EQ(OpenFailing(0, record), 0);
  EXPECT_EQ(g_recordsFreed, 0);
  DocFree(&record);
  EXPECT_EQ(g_recordsFreed, 1);
  // Posted: the frame owns it and frees it, once.
  record = MarkedRecord();
  EXPECT_EQ(OpenFailing(1, record), 0);
  EXPECT_EQ(g_recordsFreed, 2);
  g_failSteps.clear();
  EXPECT_EQ(g_docWindowCount, 0);
  // A window that opens keeps it.
  record = MarkedRecord();
  EXPECT_EQ(OpenFailing(1, record), 1);
  EXPECT_EQ(g_recordsFreed, 2);
  EXPECT_EQ(GetActiveDocument()->record, record);
}

TEST_F(DocWindowTest, DocumentInfoIsGreyedWhileCustomisingAndABusyDocumentShowsTheStartingCursor) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CMDIChildWnd* first = static_cast<CMDIFrameWnd*>(g_app->m_pMainWnd)->MDIGetActive();
  auto* doc = static_cast<CImageDocument*>(GetActiveView()->GetDocument());
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  const HMENU menu = ::GetSystemMenu(first->m_hWnd, FALSE);
  g_app->m_customising = 1;
  first->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(GetMenuState(menu, ID_DOCUMENT_INFO, MF_BYCOMMAND) & MF_GRAYED);
  g_app->m_customising = 0;
  first->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(GetMenuState(menu, ID_DOCUMENT_INFO, MF_BYCOMMAND) & MF_GRAYED);
  // Activated while its job runs: the application-starting cursor.
  doc->busy = 1;
  static_cast<CMDIFrameWnd*>(g_app->m_pMainWnd)->MDIActivate(first);
  Pump();
  EXPECT_EQ(::GetCursor(), ::LoadCursorA(0, IDC_APPSTARTING));
  doc->busy = 0;
}

}  // namespace

namespace {

TEST_F(DocWindowTest, FileAndWindowCommandsAreGreyedWhileCustomisingOrWithoutAWindow) {
  EXPECT_EQ(EnabledState(ID_FILE_NEW), 1);
  EXPECT_EQ(EnabledState(ID_FILE_OPEN), 1);
  EXPECT_EQ(EnabledState(ID_WINDOW_CLOSE_ALL), 0);
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  EXPECT_EQ(EnabledState(ID_WINDOW_CLOSE_ALL), 1);
  EXPECT_EQ(EnabledState(ID_WINDOW_CLOSE_DOC), 1);
  g_app->m_customising = 1;
  for (UINT id : {(UINT)ID_FILE_NEW, (UINT)ID_FILE_OPEN, ID_WINDOW_CLOSE_ALL, ID_WINDOW_CLOSE_DOC})
    EXPECT_EQ(EnabledState(id), 0) << id;
  g_app->m_customising = 0;
}

// The zoom and display switches belong to the drawing view: with the last window closed they are
// greyed and unchecked, so that no bar button stays pressed for the closed view.
TEST_F(DocWindowTest, TheViewsCommandsAreGreyAndUncheckedWithoutAView) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  SendFrameCommand(ID_VIEW_ZOOM_50);
  SendFrameCommand(ID_VIEW_RULERS);
  EXPECT_EQ(UpdatedState(ID_VIEW_ZOOM_50).checked, 1);
  EXPECT_EQ(UpdatedState(ID_VIEW_RULERS).checked, 1);
  SendFrameCommand(ID_WINDOW_CLOSE_ALL);
  Pump();
  ASSERT_EQ(ActiveImageView(), nullptr);
  for (UINT id : {ID_VIEW_ZOOM_50, ID_VIEW_ZOOM_IN, ID_VIEW_GRID, ID_VIEW_SNAP_GRID, ID_VIEW_RULERS,
                  ID_VIEW_GUIDES, ID_VIEW_GUIDE_DIALOG, ID_VIEW_MASK_OUTLINE,
                  ID_VIEW_OBJECT_OUTLINES}) {
    const NotedState state = UpdatedState(id);
    EXPECT_EQ(state.enabled, 0) << id;
    EXPECT_EQ(state.checked, 0) << id;
  }
}

TEST_F(DocWindowTest, TheZoomBoxTextZoomsTheView) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  Pump();
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(ZoomBoxGetText(), "100%");
  ZoomFromText(view, "155");
  EXPECT_EQ(view->GetRatio().device * 100 / view->GetRatio().image, 150);
  EXPECT_STREQ(ZoomBoxGetText(), "150%");
  ZoomFromText(view, "33");
  EXPECT_EQ(view->GetRatio().image, 3);
  ZoomFromText(view, "");  // the view's own
  EXPECT_EQ(view->GetRatio().image, 3);
  // The image's inches as the screen's calibration measures them.
  ZoomFromText(view, "Actual Size");
  const ZoomRatio actual =
      ZoomActualOnScreen(static_cast<CImageDocument*>(view->GetDocument())->record);
  EXPECT_EQ(view->GetRatio().device, actual.device);
  EXPECT_EQ(view->GetRatio().image, actual.image);
  EXPECT_EQ(ZoomBoxGetText(), std::to_string(ZoomPercent(actual)) + "%");
  SendFrameCommand(ID_VIEW_ZOOM_1600);
  EXPECT_STREQ(ZoomBoxGetText(), "1600%");
  ZoomFromText(view, "Fit");
  EXPECT_LT(ZoomPercent(view->GetRatio()), 1600);
  EXPECT_EQ(ZoomBoxGetText(), std::to_string(ZoomPercent(view->GetRatio())) + "%");
}

}  // namespace

// A whole-image change (a canvas grown by a rotation, say) and its undo hand the document a
// record of another size: the view maps its image anew, top row at the top, and lays its bars
// out for it.
TEST_F(DocWindowTest, AReplacedRecordOfAnotherSizeIsFittedAgain) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  auto* doc = static_cast<CImageDocument*>(view->GetDocument());
  const ColorRec grey = ClrPlain(CLR_RGB, 128, 128, 128, 0);
  DocRecord* big =
      DocFromBitmap(ImgCreate(1, 1600, 1200, RES_96DPI, RES_96DPI, 2, &grey, nullptr));
  ASSERT_NE(big, nullptr);
  // The image's top row lies at the device origin's row, wherever the view is scrolled to.
  auto topRowAtOrigin = [&] {
    POINT origin, top;
    CtxGetDeviceOrigin(&origin, view->m_ctx);
    const POINT topLeft = {0, doc->record->height - 1};
    CtxImageToDevice(&top, view->m_ctx, &topLeft);
    return top.y == origin.y;
  };
  DocRecord* small = nullptr;
  ASSERT_EQ(doc->ReplaceRecordKeepName(big, &small), 1);
  Pump();
  EXPECT_TRUE(view->m_hScrollShown && view->m_vScrollShown);
  EXPECT_TRUE(topRowAtOrigin());
  DocRecord* back = nullptr;
  ASSERT_EQ(doc->ReplaceRecordKeepName(small, &back), 1);
  Pump();
  EXPECT_EQ(back, big);
  EXPECT_FALSE(view->m_hScrollShown || view->m_vScrollShown);
  EXPECT_TRUE(topRowAtOrigin());
  DocFree(&back);
}

// The view draws with the current fill but leaves it to the fill settings: once they saved it
// and made another (the block it had now someone else's), closing the view frees neither.
TEST_F(DocWindowTest, AClosedViewFreesNoFillOfTheSettingsEvenAfterTheyMadeAnother) {
  ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(GetCurrentFill(), nullptr);
  EXPECT_EQ(CtxGetFill(view->m_ctx), GetCurrentFill());
  FillSettingsExit();
  void* taken = MemCalloc(1, sizeof(FillRec));
  ASSERT_NE(taken, nullptr);
  ASSERT_EQ(FillSettingsStartup(), 1);
  static_cast<CImageDocument*>(view->GetDocument())->OnCloseDocument();
  Pump();
  EXPECT_EQ(MemArenaVerifyPtr(nullptr, taken), 1) << "the block is still in use";
  EXPECT_EQ(MemHeapCheck(), MEMHEAP_OK);
  MemFree(taken);
}
