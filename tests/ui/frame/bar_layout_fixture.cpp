/*
 * Builds toolbar and pane-bar layouts byte by byte and gives each test a private settings folder
 * to keep them in. StreamBytes appends numbers and texts, the record writers chain these into
 * items and bars, and the results serve either as files or, turned into resource script, as the
 * built-in layouts handed to the ToolbarTest constructor. SetUp points the program at the folder
 * and routes its reports into reports_; TearDown undoes this and resets the globals that loading
 * changed. The writers must keep the exact field order, since nothing in a stream marks where a
 * field begins.
 */
#include "tests/ui/frame/bar_layout_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "foundation/app_folders.h"
#include "foundation/res_module.h"
#include "tests/ui/frame/layout/layout_messages.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_module.h"

namespace fs = std::filesystem;

namespace {

// The writers below must agree with this table: CMD_PLAIN is a plain item and carries no text
// fields, while the two panes are text buttons and do.
const BarItemDesc KINDS[] = {
    {CMD_PLAIN, 0, CreateBarItem, 0, 5},
    {PANE_FIVE, 0, CreateTextButtonItem, 0, 6},
    {PANE_SIX, 0, CreateTextButtonItem, 0, 7},
};

// Commands of version 20 and before: one gone, one now CMD_B whose data a plain item kept.
const UiIdRemap REMAPS[] = {{OLD_REMOVED, 0, 0}, {OLD_MOVED, CMD_B, CMD_PLAIN}};

// The hook is a plain function with no object to write to, so SetUp lends it the running test's
// reports_ here. While this is null, Note drops the report.
std::vector<std::string>* g_notes = nullptr;
void Note(const char* text, const char* caption) {
  if (g_notes) g_notes->push_back(std::string(caption) + ": " + text);
}

// The hook in force before SetUp, put back by TearDown.
LayoutReportHook g_hookBefore = nullptr;

}  // namespace

// Low byte first, whatever the machine's own order: 30 becomes 1E 00 00 00. The cast to unsigned
// lets negative values and large flags or keys pass bit for bit.
StreamBytes& StreamBytes::I32(int32_t value) {
  for (int i = 0; i < 4; ++i) bytes += char(uint32_t(value) >> (8 * i));
  return *this;
}

// One length byte and no closing zero, so a text may have at most 255 bytes; 256 would write a
// length of 0.
StreamBytes& StreamBytes::Str(const std::string& text) {
  bytes += char(text.size());
  bytes += text;
  return *this;
}

StreamBytes& StreamBytes::Header(const std::string& name, uint32_t key, int version,
                                 const std::string& application) {
  Str(application).Str("Limner layout").Str(name).I32(int32_t(key));
  bytes += char(version & 0xFF);
  bytes += char(version >> 8);
  return *this;
}

void WriteOldRecord(StreamBytes& out, int version, const OldRecord& r) {
  out.I32(r.visible).I32(r.barId).I32(0);
  // Version 5 has one size code where later versions have a width and a height, so its records are
  // four bytes shorter here.
  if (version == 5) out.I32(r.sizeCode);
  else out.I32(r.width).I32(r.height);
  out.Str(r.name).I32(r.prevSide).I32(r.side);
  out.I32(r.dockedRect.left).I32(r.dockedRect.top).I32(r.dockedRect.right).I32(r.dockedRect.bottom);
  out.I32(r.floatPoint.x).I32(r.floatPoint.y);
  for (int value : r.flagValues) out.I32(value);
  for (int i = 0; i < 4; ++i) out.I32(0);
  // Two more numbers follow only when the fifth flag is set, which shifts all that comes after
  // them.
  if (r.flagValues[4]) out.I32(1).I32(0);
  // Counts ids, not twins: CMD_D is one item here although its fields are written twice.
  out.I32(int32_t(r.items.size()));
  for (UINT id : r.items) {
    out.I32(int32_t(id));
    // In version 5 an item is its id alone.
    if (version == 5) continue;
    // A button kept whether its text showed and whether it was its own, a plain item or a
    // separator nothing of that; then each its value and its length.
    for (int twin = 0; twin < (id == CMD_D ? 2 : 1); ++twin) {
      // OLD_MOVED is left out although it turns into CMD_B, a button: its data was kept by a plain
      // item. In bytes, CMD_B takes 20, a plain item 12 and CMD_D 36.
      if (id != 0 && id != CMD_PLAIN && id != OLD_MOVED && id != OLD_REMOVED) out.I32(0).I32(0);
      out.I32(0).I32(24);
    }
  }
}

// An id, then twelve numbers for a button or nine for a plain item or separator, twice over for
// CMD_D. So CMD_B takes 13 numbers or 52 bytes, CMD_PLAIN 40 bytes and CMD_D 100.
void WriteItem30(StreamBytes& out, UINT id) {
  out.I32(int32_t(id));
  for (int twin = 0; twin < (id == CMD_D ? 2 : 1); ++twin) {
    if (id != 0 && id != CMD_PLAIN) out.I32(0).I32(0).I32(0);  // text shown, own text, glyph
    out.I32(0);
    for (int i = 0; i < 8; ++i) out.I32(0);
  }
}

namespace {

// The part both record writers share. The flags come last, directly before the items or the sets.
void WriteFields30(StreamBytes& out, int barId, UINT flags) {
  out.I32(barId).I32(1).I32(0).I32(24).I32(22).Str("Bar").I32(1).I32(2);
  out.I32(0).I32(INT32_MIN).I32(0).I32(0).I32(0).I32(0).I32(int32_t(flags));
}

void WriteItems30(StreamBytes& out, const std::vector<UINT>& items) {
  out.I32(int32_t(items.size()));
  for (UINT id : items) WriteItem30(out, id);
}

}  // namespace

void WriteRecord30(StreamBytes& out, int barId, UINT flags, const std::vector<UINT>& items) {
  WriteFields30(out, barId, flags);
  WriteItems30(out, items);
}

void WriteMultiSetRecord30(StreamBytes& out, int barId, UINT flags,
                           const std::vector<std::pair<int, std::vector<UINT>>>& sets) {
  // The flag is added here, so callers need not pass it. It goes with the next number being a
  // count of sets instead of items.
  WriteFields30(out, barId, flags | TBD_MULTISET);
  out.I32(int32_t(sets.size()));
  // The key is written while the arguments are evaluated, so it lands before the item count. A set
  // 2 with one command gives 2, 1, then the item.
  for (const auto& [key, items] : sets) WriteItems30(out.I32(key), items);
}

std::string OldToolbarStream(int version, const std::vector<OldRecord>& records) {
  StreamBytes out;
  out.Header("Toolbars", LAYOUT_KEY_TOOLBARS, version);
  // Versions after 5 have two more numbers between the header and the record count.
  if (version > 5) out.I32(3).I32(1);
  out.I32(int32_t(records.size()));
  for (const OldRecord& r : records) WriteOldRecord(out, version, r);
  return out.bytes;
}

std::string LayoutResource(UINT id, const std::string& bytes) {
  std::string script = "data 21504 " + std::to_string(id) + " { u8";
  // The loop variable must be unsigned: as a signed char, the byte C9 would print as -55 instead
  // of 201.
  for (unsigned char b : bytes) script += " " + std::to_string(b);
  return script + " }\n";
}

std::string BuiltInLayouts() {
  OldRecord standard;
  standard.barId = BAR_STANDARD;
  standard.items = {CMD_A, CMD_B, CMD_D};
  StreamBytes pane;
  pane.Header("Pane bar", LAYOUT_KEY_PANEBAR, 30);
  pane.I32(0xE801).Str("").I32(0x10).I32(1).I32(16).I32(16).I32(0).I32(2).I32(0xE81B);
  for (int i = 0; i < 6; ++i) pane.I32(0);
  // One region, number 2, with one item: CMD_A at the left of row one.
  pane.I32(0).I32(1).I32(2).I32(1);
  WriteItem30(pane, CMD_A);
  // SetUp passes the same two numbers, 100 and 202, to UiSetLayer; change them together.
  return LayoutResource(100, OldToolbarStream(5, {standard})) + LayoutResource(202, pane.bytes);
}

BarLayoutTest::BarLayoutTest(const std::string& extra)
    : ToolbarTest(LAYOUT_STORE_MESSAGES + BuiltInLayouts() + extra) {}

void BarLayoutTest::SetUp() {
  ToolbarTest::SetUp();
  g_resModule = module_.handle();
  AddBarItemKinds(KINDS, int(std::size(KINDS)));
  const char* tmp = std::getenv("TEST_TMPDIR");
  root_ = fs::path(tmp ? tmp : "/tmp") / ("bar-layout-" + std::to_string(getpid()));
  // The process id keeps parallel runs apart, but tests in one process share the path, so
  // leftovers are cleared first.
  fs::remove_all(root_);
  // Made in advance because WriteLayout opens its file directly, and a stream does not create
  // folders.
  fs::create_directories(root_ / "limner" / "layouts");
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  AppFolders folders;
  AppFoldersClear(&folders);
  folders.title = "Limner";
  AppFoldersSet(&folders);
  ui_.UiManagerInit(0);
  ui_.UiSetLayer(3, 4000, 0, 202, REMAPS, int(std::size(REMAPS)));
  ui_.UiSetLayer(0, 100, 0, 0, nullptr, 0);
  g_notes = &reports_;
  g_hookBefore = LayoutSetReportHook(Note);
}

void BarLayoutTest::TearDown() {
  // Unhooked first, so that nothing reported while the frames close reaches reports_.
  LayoutSetReportHook(g_hookBefore);
  g_notes = nullptr;
  for (HWND frame : frames_)
    if (IsWindow(frame)) DestroyWindow(frame);
  g_uiEnv.ready = 0;
  g_toolbarMargin = 0;  // as the streams read left them
  g_floatingCaptions = 1;
  unsetenv("XDG_CONFIG_HOME");
  std::error_code ignored;
  // Gives back the write permission a read-only test took away. With the error code passed in, a
  // file that was never made does not throw.
  fs::permissions(LayoutPath("toolbars"), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::permissions(LayoutPath("panebar"), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(root_, ignored);
  g_resModule = 0;
  ToolbarTest::TearDown();
}

fs::path BarLayoutTest::LayoutPath(const char* base) const {
  return root_ / "limner" / "layouts" / (std::string(base) + ".lyt");
}

void BarLayoutTest::WriteLayout(const char* base, const std::string& bytes) const {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // caller loads it. Earlier content is replaced.
  std::ofstream(LayoutPath(base), std::ios::binary) << bytes;
}

std::string BarLayoutTest::ReadLayout(const char* base) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(LayoutPath(base), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

CMDIFrameBase* BarLayoutTest::NewFrame() {
  auto* frame = new CMDIFrameBase;
  EXPECT_TRUE(frame->LoadFrame(100));
  frame->MoveWindow(20, 20, 640, 480);
  frame->ShowWindow(SW_SHOW);
  frame->EnableDocking(CBRS_ALIGN_ANY);
  // The handle is kept, not the pointer, so TearDown can ask about a frame that is already gone.
  frames_.push_back(frame->m_hWnd);
  Pump();
  return frame;
}

std::vector<CAppToolbar*> BarLayoutTest::Bars(CFrameWnd* frame) {
  std::vector<CAppToolbar*> bars;
  if (FrameBarList* list = GetFrameBarList(frame))
    for (CControlBar* bar : list->bars) bars.push_back(static_cast<CAppToolbar*>(bar));
  return bars;
}

std::vector<UINT> BarLayoutTest::Commands(CAppToolbar* bar, int context) {
  std::vector<UINT> ids;
  CBarItemArray* set = bar->GetCurrentSet(context);
  // A context with no set gives an empty list, just like a set with no items. For a pane bar the
  // context is the region number.
  for (INT_PTR i = 0; set && i < set->GetSize(); ++i) ids.push_back(set->GetAt(i)->commandId);
  return ids;
}
