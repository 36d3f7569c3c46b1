/*
 * Gives toolbar tests a loaded frame window, a small table of items and a script of bitmaps and
 * strings to draw them from. SetUp hands the item table and image strips to the toolbar module
 * before it loads the frame, and TearDown destroys the frame before it shuts the module down. In
 * between, MakeBar creates bars in that frame, Centre finds where to click an item, and
 * PostedCommands collects what the clicks posted.
 */
#include "tests/ui/frame/toolbar_fixture.h"

#include <iterator>
#include <new>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_module.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

const std::string IMAGES = std::string(LIMNER_TEST_DATA) + "/../../res/images/";

std::string Script() {
  std::string s;
  for (auto [id, file] : {std::pair{501, "glyphs_24.bmp"}, {502, "glyphs_16.bmp"},
                          {21763, "glyphs_24_shared.bmp"}, {21764, "glyphs_16_shared.bmp"},
                          {2930, "image_strip.bmp"}})
    s += "bitmap " + std::to_string(id) + " \"" + IMAGES + file + "\"\n";
  // The doubled backslashes leave a backslash and an n in the script's text; only the single "\n"
  // ends a script line.
  s += "strings {\n"
       "  41001 \"Prompt A\\nTip A\"\n"
       "  41002 \"No newline\"\n"
       "  41003 \"\\nRest of C\"\n"
       "  41004 \"D\\nTip\\nsecond line\"\n"
       "  41010 \"Toggles.\\nToggle\"\n"
       "  41011 \"\\nTool\"\n"
       "  41020 \"Long\\n" + std::string(200, 'x') + "\"\n"
       "  21766 \"Toolbars...\\nMore...\"\n"
       "  21767 \"Bar %d\"\n"
       "  21972 \"Customize...\"\n"
       "}\n";
  return s;
}

// The row with id 0 is the separator, so a 0 in a bar's id list puts one between buttons.
const BarItemDesc ITEMS[] = {
    {0, 0, CreateSeparatorItem, 0, 0},
    {CMD_A, 0, CreateTextButtonItem, 0, 0},
    {CMD_B, 0, CreateTextButtonItem, 0, 1},
    {CMD_C, 0, CreateTextButtonItem, 0, 2},
    {CMD_D, CMD_C, CreateTextButtonItem, 0, 3},
    {CMD_TOGGLE, 0, CreateToggleButtonItem, 1, 0},
    {CMD_TOOL, 0, CreateToolboxItem, 1, 1},
    {CMD_GROUP, 0, CreateGroupButton, 0, 4},
    {STR_LONG_TIP, 0, CreateTextButtonItem, 1, 2},
};
// The nonzero ids must each have a bitmap line in Script().
constexpr UINT STRIPS[5] = {501, 502, 0, 0, 2930};

}  // namespace

namespace {

class CGroupButtonItem : public CTextButtonItem {
 public:
  BOOL BeginsGroup() const override { return TRUE; }
};

}  // namespace

CBarItem* CreateGroupButton() { return new (std::nothrow) CGroupButtonItem; }

ToolbarTest::ToolbarTest(const std::string& extra) : DocTest(Script() + extra) {}

void ToolbarTest::SetUp() {
  DocTest::SetUp();
  g_autoUpdateCmdUI = 0;
  InitToolbarModule(ITEMS, int(std::size(ITEMS)), nullptr, 0, STRIPS, 0);
  frame_ = new CMDIFrameBase;
  ASSERT_TRUE(frame_->LoadFrame(100));
  frame_->MoveWindow(20, 20, 640, 480);
  frame_->ShowWindow(SW_SHOW);
  frame_->EnableDocking(CBRS_ALIGN_ANY);
  SetFrameBarList(frame_, frame_);
  Pump();
}

void ToolbarTest::TearDown() {
  // A failed LoadFrame ends SetUp early, yet TearDown still runs, so the window may not exist.
  if (frame_ && IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
  ShutdownToolbarModule();
  g_autoUpdateCmdUI = 1;
  DocTest::TearDown();
}

// Returns null when no bar has the id, since the EXPECT doesn't stop the test. Bars alive together
// need different barIds, as the new bar is looked up by its id.
CAppToolbar* ToolbarTest::MakeBar(const std::vector<int>& ids, int side, int barId) {
  CToolbarDesc desc;
  desc.barId = barId;
  desc.name = "Test bar";
  desc.dockBarId = DockBarOfSide(side);
  desc.dockedRect = {0, NO_POSITION, 0, 0};
  desc.floatPoint = {200, 200};
  desc.ids = ids;
  EXPECT_TRUE(ToolbarCreateFromDesc(frame_, &desc));
  frame_->RecalcLayout();
  Pump();
  CAppToolbar* bar = FindBarById(barId, frame_);
  // The test's commands have no handlers: the buttons are enabled by hand.
  for (INT_PTR i = 0; bar && i < bar->GetCurrentSet()->GetSize(); ++i) Item(bar, int(i))->Enable(TRUE);
  return bar;
}

POINT ToolbarTest::Centre(CBarItem* item) {
  RECT r;
  item->GetRect(&r, SIDE_OWN);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Removes what it reads, so a call before an action discards older commands.
std::vector<UINT> ToolbarTest::PostedCommands() {
  std::vector<UINT> ids;
  MSG msg;
  while (PeekMessageA(&msg, frame_->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    EXPECT_EQ(HIWORD(msg.wParam), 1) << "a bar's command";
    EXPECT_EQ(msg.lParam, 0);
    ids.push_back(LOWORD(msg.wParam));
  }
  return ids;
}

Surface ReadBitmap(HDC dc, HBITMAP bitmap, int width, int height) {
  Surface picture;
  SurfaceInit(&picture, width, height, 32);
  BITMAPINFO info = {};
  // The negative height asks for rows from the top down, matching the surface's y.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> rows(size_t(width) * size_t(height));
  GetDIBits(dc, bitmap, 0, UINT(height), rows.data(), &info, DIB_RGB_COLORS);
  // BI_RGB leaves the top byte unused, so it is set to opaque: 0x00112233 becomes 0xFF112233.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      SurfaceRow(picture, y)[x] = rows[size_t(y) * size_t(width) + size_t(x)] | 0xFF000000u;
  return picture;
}
