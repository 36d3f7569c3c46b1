// The automation server's state and conventions: its run flags, when it runs over frames, its
// colour ranges and fill, what it gives back when it goes, and how methods read colours, image
// types, tool sizes and resolutions.
#include <gtest/gtest.h>

#include <new>

#include "automation/auto_arguments.h"
#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/macro_script.h"
#include "automation/recording_driver.h"
#include "raster/fill.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

// What the hooks saw: a document with or without frames, the mask mode, the scale factors.
struct HookLog {
  int frames = 0;
  int maskMode = 33276;
  double scaleX = 0, scaleY = 0;
  int shown = -1;
};
HookLog g_log;

AutoServerHooks TestHooks() {
  AutoServerHooks h = {};
  h.hasFrames = [](CImageDocument*) { return g_log.frames; };
  h.setDocumentScale = [](CImageDocument*, double x, double y) {
    g_log.scaleX = x;
    g_log.scaleY = y;
  };
  h.maskMode = [] { return g_log.maskMode; };
  h.setMaskMode = [](int mode) { g_log.maskMode = mode; };
  h.showMainWindow = [](int show) { g_log.shown = show; };
  return h;
}
const AutoServerHooks kHooks = TestHooks();

// A document the server only passes around.
CImageDocument* FakeDocument() {
  static char doc;
  return reinterpret_cast<CImageDocument*>(&doc);
}

class Server : public testing::Test {
 protected:
  void SetUp() override {
    g_log = HookLog{};
    AutoSetServerHooks(&kHooks);
  }
  void TearDown() override {
    g_macroScript = nullptr;
    AutoSetServerHooks(nullptr);
  }
};

TEST_F(Server, RunFlagsAndFrameRangesFollowItsFlags) {
  MacroScript script = {};
  g_macroScript = &script;
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  struct Flags {
    int recordOnly, committing, flags;
  };
  for (const Flags& f : {Flags{0, 1, 0x82}, Flags{0, 0, 0x80}, Flags{1, 1, 2}, Flags{1, 0, 0}}) {
    script.recordOnly = f.recordOnly;
    server->SetCommitting(f.committing);
    EXPECT_EQ(server->GetRunFlags(), f.flags) << f.recordOnly << f.committing;
  }
  script.recordOnly = 0;
  // Both frames, a frame sequence, an internal player and committing, each of them needed.
  struct Range {
    int first, last, frames, external, committing;
    bool uses;
  };
  server->SetDocument(FakeDocument());
  for (const Range& r : {Range{2, 5, 1, 0, 1, true}, Range{0, 5, 1, 0, 1, false},
                         Range{2, 0, 1, 0, 1, false}, Range{2, 5, 0, 0, 1, false},
                         Range{2, 5, 1, 1, 1, false}, Range{2, 5, 1, 0, 0, false}}) {
    server->SetFrameRange(r.first, r.last);
    g_log.frames = r.frames;
    server->SetExternal(r.external);
    server->SetCommitting(r.committing);
    EXPECT_EQ(server->UsesFrameRange(), r.uses)
        << r.first << r.last << r.frames << r.external << r.committing;
  }
  server->GetIDispatch(FALSE)->Release();
}

TEST_F(Server, ANewServerHasFreeRangesAFillAndGivesBackTheMaskModeAndScales) {
  CAutomationServer* server = AutoServerCreate();
  ASSERT_NE(server, nullptr);
  for (int i = 0; i < AUTO_COLOUR_RANGES; ++i) {
    const AutoColourRange& range = server->ColourRange(i);
    EXPECT_EQ(range.inUse, 0);
    EXPECT_EQ(range.colour.model, CLR_RGB);
    for (int32_t t : range.tolerances) EXPECT_EQ(t, AUTO_DEFAULT_TOLERANCE);
  }
  ASSERT_NE(server->Fill(), nullptr);
  EXPECT_EQ(server->Fill()->kind, FILL_UNIFORM);
  EXPECT_EQ(server->Fill()->stopCount, 1u);
  // A mask tool of a script changes the program's mask mode; the server's end gives it back.
  g_log.maskMode = 33278;
  server->SetDocument(FakeDocument());
  server->SetScale(2.0, 3.0);
  server->GetIDispatch(FALSE)->Release();
  EXPECT_EQ(g_log.maskMode, 33276);
  EXPECT_EQ(g_log.scaleX, 1.0);
  EXPECT_EQ(g_log.scaleY, 1.0);
  EXPECT_EQ(g_log.shown, 5);  // a document was bound: the main window stays shown
}

TEST_F(Server, AServerWhoseFillCannotBeMadeRaises1000) {
  // The object's own memory is had first: only the fill meets the ceiling.
  void* room = ::operator new(sizeof(CAutomationServer));
  int code = 0;
  {
    MemoryCeiling ceiling;
    ceiling.Take({sizeof(FillRec) / 2, 256});
    try {
      new (room) CAutomationServer;
    } catch (const COleDispatchException& e) {
      code = e.m_wCode;
    }
  }
  ::operator delete(room);
  EXPECT_EQ(code, AUTO_ERROR_MEMORY);
}

struct ColourCase {
  int model;
  int c[4];
  bool taken;
  ColorRec expected;
};

TEST(Arguments, ColoursImageTypesSizesAndResolutions) {
  ColorRec bw = ClrPlain(CLR_BW, 0, 0, 0, 0);
  LePutU32(bw.comp, 0x01020304);
  const ColourCase colours[] = {
      {CLR_RGB, {10, 20, 30, 40}, true, ClrPlain(CLR_RGB, 30, 20, 10, 0)},
      {CLR_CMYK, {1, 2, 3, 4}, true, ClrPlain(CLR_CMYK, 1, 2, 3, 4)},
      {CLR_BW, {0x01020304, 9, 9, 9}, true, bw},
      {CLR_GRAY, {77, 9, 9, 9}, true, ClrPlain(CLR_GRAY, 77, 0, 0, 0)},
      {CLR_LAB, {5, 6, 7, 8}, true, ClrPlain(CLR_LAB, 5, 6, 7, 0)},
      {CLR_CMY, {1, 2, 3, 0}, false, {}},
      {CLR_HSB, {1, 2, 3, 0}, false, {}},
  };
  for (const ColourCase& c : colours) {
    VARIANT block[5];
    for (int i = 0; i < 5; ++i) {
      VariantInit(&block[i]);
      block[i].vt = VT_I4;
      block[i].lVal = i == 0 ? c.model : c.c[i - 1];
    }
    AutoArgs args;
    ASSERT_EQ(args.Take(VTS_COLOUR, block, 5, nullptr), S_OK);
    ColorRec got = {};
    ASSERT_EQ(AutoColourArgument(args, 0, AUTO_LAB_KEPT, &got), c.taken) << c.model;
    if (!c.taken) continue;
    EXPECT_EQ(got.model, c.expected.model) << c.model;
    EXPECT_EQ(got.kind, CLR_KIND_PLAIN);
    EXPECT_EQ(std::vector<uint8_t>(got.comp, got.comp + 4),
              std::vector<uint8_t>(c.expected.comp, c.expected.comp + 4))
        << c.model;
  }

  const std::pair<int, int> types[] = {{1, CLR_RGB},  {4, CLR_RGB},  {2, CLR_GRAY},
                                       {3, CLR_BW},   {5, CLR_CMYK}, {7, CLR_LAB_OFFSET},
                                       {6, CLR_NONE}, {0, CLR_NONE}, {8, CLR_NONE}};
  const int32_t components[4] = {10, 20, 30, 40};
  for (const auto& [type, model] : types) {
    ColorRec got = ClrPlain(CLR_NONE, 0, 0, 0, 0);
    EXPECT_EQ(AutoColourOfImageType(type, components, &got), model != CLR_NONE) << type;
    EXPECT_EQ(got.model, model) << type;
    // What a recording sends for it reads back as the same colour.
    int32_t sent[4];
    AutoImageTypeComponents(type, got, sent);
    ColorRec again = ClrPlain(CLR_NONE, 0, 0, 0, 0);
    AutoColourOfImageType(type, sent, &again);
    EXPECT_EQ(std::vector<uint8_t>(again.comp, again.comp + 4),
              std::vector<uint8_t>(got.comp, got.comp + 4))
        << type;
  }

  EXPECT_EQ(AutoScaledSize(5, 0.5, 0.5), 3);
  EXPECT_EQ(AutoScaledSize(10, 2.0, 2.5), 20);
  EXPECT_EQ(AutoResolutionArgument(72), 2834646);
  EXPECT_EQ(AutoMaskModeId(2), 33277);
}

}  // namespace
