// The host side of the plug-in filters with filters registered in-process: the filter cases,
// the data buffers and their checks, the rows as the interface has them, the parameters of a
// script, one filter at a time, and filters that invert an image with their undo and redo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "automation/command_history.h"
#include "automation/dispatch_ids.h"
#include "document/commands/plugin_filter_command.h"
#include "document/doc_mask.h"
#include "document/doc_types.h"
#include "document/floating.h"
#include "foundation/res_string.h"
#include "io/plugins/plugin_filters.h"
#include "io/plugins/plugin_pixels.h"
#include "io/plugins/plugins.h"
#include "platform/kernel/sync.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/paint_rect.h"
#include "tests/document/docclass/tool_command_fixture.h"
#include "tests/platform/gdi/canvas.h"

namespace cmd_test {
namespace {

// What the test filter saw, and what it is to do.
struct FilterLog {
  // The case chosen by the run, as written at the filter's start; 0 also stands for a run that
  // never reached that start, because SetUp clears the log.
  int filterCase = 0;
  RectL filterRect = {};
  std::vector<int> answers;  // of the data calls the filter was told to make
  std::vector<uint8_t> parameters;
  size_t inputSize = 0;      // the input buffer's bytes, and where the rows began in it
  ptrdiff_t inputOffset = 0;
};
// Shared by the filter and the test bodies, and cleared by SetUp, not by a run. Answers from
// several runs in one test therefore pile up, while the other fields hold the last run's values.
FilterLog g_log;
// Extra calls the filter makes at its start: {first, last} plane ranges, or a host extension
// block without the signature (first -1).
std::vector<std::pair<int, int>> g_probes;
std::vector<uint8_t> g_setParameters;  // the filter's own parameters, set at its start
bool g_withMask = false;                // the filter asks for the object's mask as a plane
// A pixel map the filter shows at its start on the device, with its answer.
struct Shown {
  const PlugInPixelMap* map = nullptr;
  HDC device = 0;
  std::vector<int> answers;
};
// The map is only pointed to, so a test must keep the map and its pixels alive until Run returns.
// A null map means that nothing is shown.
Shown g_shown;

// The rect of the filter in the callbacks' coordinates.
RectL CallbackRect(const PlugInFilterRequest* r) {
  // The request's rect counts rows from the top and leaves out x1 and bottom, while the callbacks
  // count from the bottom and include all four edges. With a height of 30, {6, 9, 26, 21} becomes
  // {6, 20, 25, 9}.
  const int32_t h = r->imageHeight;
  return {r->filterRect.x0, h - 1 - r->filterRect.top, r->filterRect.x1 - 1,
          h - r->filterRect.bottom};
}

// Called once per selector. The start records the request and makes the extra calls a test asked
// for, the continue step does the inversion, and other selectors answer 0 without doing anything.
// A test steers it through the globals above because the signature has no room for test data.
int InvertRgb(PlugInFilterRequest* r, const PlugInFilterEntry* entry, int selector) {
  const PlugInCallbacks& cb = r->callbacks;
  if (selector == PLUGIN_START) {
    g_log.filterCase = r->filterCase;
    g_log.filterRect = r->filterRect;
    const RectL rect = CallbackRect(r);
    for (auto [first, last] : g_probes) {
      uint8_t* out = nullptr;
      int32_t rowBytes = 0;
      if (first < 0) {
        // All sixteen words are zero, so the block carries no signature and the host has to refuse
        // it.
        uint32_t bare[16] = {};
        g_log.answers.push_back(cb.hostExtension(r->userData, 1, bare));
      } else {
        g_log.answers.push_back(
            cb.inputData(r->userData, &out, &rowBytes, &rect, first, last, 1, 0));
      }
    }
    if (g_shown.map) {
      // First the map's own bounds, then a rect one column wider, so that the second call differs
      // from the first in nothing but leaving the map. The 2 is the device row and the 5 the
      // device column of the upper left pixel.
      const RectL all = g_shown.map->bounds;
      g_shown.answers.push_back(cb.displayPixels(r->userData, g_shown.map, &all, 2, 5, g_shown.device));
      const RectL outside = {all.x0, all.top, all.x1 + 1, all.bottom};
      g_shown.answers.push_back(
          cb.displayPixels(r->userData, g_shown.map, &outside, 2, 5, g_shown.device));
    }
    if (!g_setParameters.empty()) {
      // The bytes are copied into a handle issued by the host, which is then attached to the
      // filter by its index. The filter does not free the handle afterwards.
      const PlugInHandle h = PlugInNewHandle(g_setParameters.size());
      std::memcpy(PlugInHandleData(h), g_setParameters.data(), g_setParameters.size());
      PlugInSetFilterParameters(r->filterIndex, h);
    }
    const uint8_t* p = PlugInHandleData(entry->parameters);
    // Copied out during the call, so the test can compare the bytes after the run without holding
    // on to the handle.
    g_log.parameters.assign(p, p + PlugInHandleSize(entry->parameters));
    return 0;
  }
  if (selector != PLUGIN_CONTINUE) return 0;
  const RectL rect = CallbackRect(r);
  uint8_t* rows = nullptr;
  int32_t rowBytes = 0;
  // Planes are interleaved, so the pixel step equals the number of planes asked for: 3 for the
  // colours alone, 4 when the mask comes along as plane 3.
  const int last = g_withMask ? 3 : 2, step = last + 1;
  if (cb.inputData(r->userData, &rows, &rowBytes, &rect, 0, last, 1, 0)) return -1;
  // The request's user data is the running command itself, which lets the filter look at the
  // host's input buffer directly. The cast holds only for requests made by CPlugInFilterCommand.
  auto* c = static_cast<CPlugInFilterCommand*>(r->userData);
  g_log.inputSize = c->userData.input.bytes.size();
  // Has to be taken while the buffer is still held, before the closing data call at the end of
  // this step.
  g_log.inputOffset = rows - c->userData.input.bytes.data();
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t b = 0; b < 3; ++b) {
        // The inner loop stops at three bytes even when the step is 4, so the mask byte goes back
        // unchanged. An object's mask must therefore be identical after the run.
        uint8_t& v = rows[y * rowBytes + x * step + b];
        v = uint8_t(~v);
      }
  // The rows were changed in place, so the pointer, row length, rect and plane range from the
  // input call are handed back as they are. A different range would put bytes into the wrong
  // planes.
  if (cb.writeOutput(r->userData, rows, rowBytes, &rect, 0, last, 1, 0)) return -1;
  // The closing data call: no pointers and a last argument of 1, where the calls that fetch rows
  // pass 0. Its answer is not looked at.
  cb.inputData(r->userData, nullptr, nullptr, nullptr, 0, 0, 0, 1);
  return 0;
}

// Builds an entry that runs InvertRgb under the category "Tests", the name by which a played
// script entry finds it again. Without a kind it is an old one, which knows cases 1 to 3 only.
PlugInFilterEntry Filter(const char* title, int kind = PLUGIN_KIND_OLD) {
  PlugInFilterEntry e = {};
  std::snprintf(e.title, sizeof e.title, "%s", title);
  std::snprintf(e.category, sizeof e.category, "Tests");
  e.kind = kind;
  // Modes are bits numbered by image mode, and RGB is mode 3.
  e.modes = 1u << 3;  // RGB
  // A first byte of 1 accepts the case and 0 refuses it. All are accepted here, and a test that
  // needs refusals clears them itself.
  for (PlugInCaseEntry& c : e.cases) c.bytes[0] = 1;
  e.run = InvertRgb;
  return e;
}

// Filters, the running flag and the last command are globals of the process, so each test starts
// from a clean set. The registry is emptied both before and after, which is why the first filter a
// test registers gets index 0.
class PlugInFilter : public ToolCommandTest {
 protected:
  void SetUp() override {
    ToolCommandTest::SetUp();
    PlugInFreeFilters();
    g_log = {};
    g_probes.clear();
    g_setParameters.clear();
    g_withMask = false;
    g_shown = {};
    // Left at 1 by a failed test, this flag would make the host refuse the runs of the tests that
    // follow.
    g_filterRunning = 0;
    g_plugInLastCommand = 0;
  }
  void TearDown() override {
    PlugInFreeFilters();
    ToolCommandTest::TearDown();
  }
  // A document whose mask opens the rect.
  CImageDocument* Masked(const RectL& rect) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 7);
    DocRecord* record = doc->record;
    // Grey 255 is fully open, so the pixels inside the rect are selected completely and the
    // inversion is not blended at the edges.
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    DrawContext* ctx = CtxCreate();
    ImgPaintRect(ctx, DocGetMask(record, 1, 0), &rect, &open);
    CtxFree(ctx);
    DocRedrawMaskAnew(nullptr, record, 0);
    DocMaskChanged(record);
    return doc;
  }
  // A command that answers 0 was not taken and still belongs to the caller, so it is deleted here.
  // After any other answer it is left alone, since the document may need it for undo and redo.
  static int Run(CImageDocument* doc, int commandId) {
    auto* command = new CPlugInFilterCommand(doc);
    command->commandId = commandId;
    const int result = command->Run(RUN_COMMIT);
    if (!result) delete command;
    return result;
  }
};

// The choice needs only the record, so the record, its base, floating object and mask are empty
// structures on the stack, of which little more than presence and the editable flag matters.
TEST_F(PlugInFilter, TheCaseFollowsTheDocument) {
  ObjectNode base = {};
  DocRecord record = {};
  record.objects = &base;
  ObjectNode floating = {};
  ImageHeader mask = {};
  struct Case {
    int kind;
    bool floating, mask, baseEditable, objectMode;
    std::vector<int> accepted;  // empty: all
    int expected;
  };
  // An old filter gets 3 with a floating object, else 2 with a mask, else 1. The newer kind also
  // starts with 3, then takes 1 for an editable base, 4 for a locked base in object mode and 6 for
  // a locked base otherwise, each one higher with a mask. A refused case falls back to a simpler
  // one: 7 with {1, 2} accepted gives 2.
  const Case cases[] = {
      {PLUGIN_KIND_OLD, true, true, true, false, {}, 3},
      {PLUGIN_KIND_OLD, false, true, true, false, {}, 2},
      {PLUGIN_KIND_OLD, false, false, false, true, {}, 1},
      {PLUGIN_KIND_CASES, true, false, true, false, {}, 3},
      {PLUGIN_KIND_CASES, false, false, false, true, {}, 4},
      {PLUGIN_KIND_CASES, false, true, false, true, {}, 5},
      {PLUGIN_KIND_CASES, false, false, false, false, {}, 6},
      {PLUGIN_KIND_CASES, false, true, false, false, {}, 7},
      {PLUGIN_KIND_CASES, false, true, true, false, {}, 2},
      {PLUGIN_KIND_CASES, false, false, true, false, {}, 1},
      {PLUGIN_KIND_CASES, true, false, true, false, {1}, 1},  // 3 refused: the next one
      {PLUGIN_KIND_CASES, false, true, false, false, {1, 2}, 2},
      {PLUGIN_KIND_CASES, false, true, true, false, {5}, 0},  // none accepted
      {64, false, false, true, false, {}, 0},                 // an unknown kind
  };
  for (const Case& c : cases) {
    PlugInFilterEntry entry = Filter("case", c.kind);
    if (!c.accepted.empty()) {
      for (PlugInCaseEntry& e : entry.cases) e.bytes[0] = 0;
      // Cases are numbered from 1 and the array from 0; case 0 means that no case fits and has no
      // entry.
      for (int a : c.accepted) entry.cases[a - 1].bytes[0] = 1;
    }
    record.floating = c.floating ? &floating : nullptr;
    record.mask = c.mask ? &mask : nullptr;
    base.editable = c.baseEditable;
    EXPECT_EQ(CPlugInFilterCommand::ChooseFilterCase(entry, &record, c.objectMode), c.expected)
        << &c - cases;
  }
}

TEST_F(PlugInFilter, BuffersRowsAndPlanes) {
  // Rows are filled up to a multiple of 4 bytes: 9 bits need 2 bytes and take 4, 33 bits need 5
  // and take 8, and 5 pixels of 3 planes need 15 and take 16.
  EXPECT_EQ(CPlugInFilterCommand::BufferRowBytes(IMG_BITS1, 9, 1), 4);
  EXPECT_EQ(CPlugInFilterCommand::BufferRowBytes(IMG_BITS1, 33, 1), 8);
  EXPECT_EQ(CPlugInFilterCommand::BufferRowBytes(IMG_RGB24, 5, 3), 16);
  EXPECT_EQ(CPlugInFilterCommand::BufferRowBytes(IMG_RGB24, 5, 1), 8);
  EXPECT_EQ(CPlugInFilterCommand::BufferRowBytes(IMG_CMYK32, 3, 5), 16);
  const struct {
    int type, planes, mode;
  } types[] = {{IMG_RGB24, 3, 3},   {IMG_CMYK32, 4, 4}, {IMG_GRAY8, 1, 1}, {IMG_BITS1, 1, 0},
               {IMG_PALETTED, 1, 2}, {IMG_LAB24, 3, 9}, {IMG_MASK8, 1, -1}};
  for (const auto& t : types) {
    EXPECT_EQ(ImageTypePlanes(t.type), t.planes) << t.type;
    EXPECT_EQ(PsModeFromImageType(t.type), t.mode) << t.type;
    // The way back is tested only where it is expected to be exact: the mask type has no mode of
    // its own (-1), and the paletted type is left out.
    if (t.mode >= 0 && t.type != IMG_PALETTED) { EXPECT_EQ(ImageTypeFromPsMode(t.mode), t.type); }
  }
  // The filter's data calls: a plane count other than 1, g or g + 1, or a first plane past g,
  // is refused with 1349; g + 1 needs an object mask, which a flat image has not.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 20, 10, 3);
  // With g = 3 these are counts of 3, 1, 2, 4, 1 and 0. The first two pass. Two planes are neither
  // one nor all, four need the mask, {4, 4} begins past plane 3, and {3, 2} is empty.
  g_probes = {{0, 2}, {1, 1}, {0, 1}, {0, 3}, {4, 4}, {3, 2}};
  ASSERT_GE(PlugInRegisterFilter(Filter("probe")), 0);
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  EXPECT_EQ(g_log.answers, (std::vector<int>{0, 0, -1, -1, -1, -1}));
  const std::string bad = ResLoadString(PLUGIN_MSG_BAD_RECT);
  // Each refusal warns again, so four refused calls give the same message four times.
  EXPECT_EQ(Shell().warnings, std::vector<std::string>(4, bad));
  // Top-down rows: 8 spare rows, the rows starting 4 in.
  const int32_t rowBytes = CPlugInFilterCommand::BufferRowBytes(IMG_RGB24, 20, 3);
  // 20 pixels of 3 bytes make rows of 60 bytes, so the buffer has 60 * 18 = 1080 bytes and the
  // rows begin at byte 240.
  EXPECT_EQ(g_log.inputSize, size_t(rowBytes) * (10 + 8));
  EXPECT_EQ(g_log.inputOffset, 4 * rowBytes);
}

TEST_F(PlugInFilter, TheFilterShowsItsPixelsOnTheDevice) {
  // Red, green, blue, a spare byte each: 3 x 2 pixels, rows top-down.
  uint8_t pixels[2][12];
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = &pixels[y][4 * x];
      // Red depends on the column alone and green on the row alone, so exchanged channels,
      // mirrored rows or a wrong pixel step would each show up in the comparison below.
      p[0] = uint8_t(40 * x + 10), p[1] = uint8_t(100 * y + 20), p[2] = 200, p[3] = 0;
    }
  // The bounds leave out their right and bottom edge: 3 columns and 2 rows. Then come 3 planes, 12
  // bytes to the next row, 4 to the next pixel and 1 to the next plane.
  const PlugInPixelMap map = {{0, 0, 3, 2}, 3, 12, 4, 1, &pixels[0][0], nullptr};
  Canvas canvas(16, 8);
  g_shown.map = &map;
  g_shown.device = canvas.dc;
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 12, 8, 5);
  ASSERT_GE(PlugInRegisterFilter(Filter("show")), 0);
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  EXPECT_EQ(g_shown.answers, (std::vector<int>{0, -1})) << "a rect outside the map is refused";
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(GetPixel(canvas.dc, 5 + x, 2 + y), RGB(40 * x + 10, 100 * y + 20, 200))
          << x << ", " << y;
  // The pixel just left of the picture is still white, so the drawing kept to its place.
  EXPECT_EQ(GetPixel(canvas.dc, 4, 2), RGB(255, 255, 255));
  // Columns of 5 bytes are no interleaved RGB.
  const PlugInPixelMap wide = {{0, 0, 2, 2}, 3, 12, 5, 1, &pixels[0][0], nullptr};
  // Also clears the answers of the first run, which would otherwise stand before the new ones.
  g_shown = {};
  g_shown.map = &wide;
  g_shown.device = canvas.dc;
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  EXPECT_EQ(g_shown.answers, (std::vector<int>{-1, -1}));
}

TEST_F(PlugInFilter, RowsConvertBothWays) {
  const uint8_t rgb[2][8] = {{1, 2, 3, 4, 5, 6, 0, 0}, {7, 8, 9, 10, 11, 12, 0, 0}};
  uint8_t rows[2][8];
  std::memcpy(rows, rgb, sizeof rows);
  // Exchanges the rows top to bottom and red with blue in each pixel, in place; the two filling
  // bytes at the end of a row are not pixels. Doing it twice restores the rows, so one function
  // serves both directions.
  FlipRowsAndOrder(&rows[0][0], 8, 2, 2, IMG_RGB24, 3);
  const uint8_t flipped[2][8] = {{9, 8, 7, 12, 11, 10, 0, 0}, {3, 2, 1, 6, 5, 4, 0, 0}};
  EXPECT_EQ(std::memcmp(rows, flipped, sizeof rows), 0);
  FlipRowsAndOrder(&rows[0][0], 8, 2, 2, IMG_RGB24, 3);
  EXPECT_EQ(std::memcmp(rows, rgb, sizeof rows), 0);
  const uint8_t cmyk[3][4] = {{0, 1, 2, 255}, {10, 20, 30, 40}, {5, 6, 7, 8}};
  uint8_t inks[3][4];
  std::memcpy(inks, cmyk, sizeof inks);
  // CMYK keeps its channel order but each ink becomes 255 minus itself: 5, 6, 7, 8 turns into 250,
  // 249, 248, 247. Of three rows the middle one has no partner and must still be inverted, 10
  // becoming 245.
  FlipRowsAndOrder(&inks[0][0], 4, 3, 1, IMG_CMYK32, 4);
  const uint8_t inverted[3][4] = {{250, 249, 248, 247}, {245, 235, 225, 215}, {255, 254, 253, 0}};
  EXPECT_EQ(std::memcmp(inks, inverted, sizeof inks), 0);
  FlipRowsAndOrder(&inks[0][0], 4, 3, 1, IMG_CMYK32, 4);
  EXPECT_EQ(std::memcmp(inks, cmyk, sizeof inks), 0);
  // Grey rows are only exchanged.
  uint8_t grey[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  FlipRowsAndOrder(&grey[0][0], 4, 2, 4, IMG_GRAY8, 1);
  EXPECT_EQ(grey[0][0], 5);
  EXPECT_EQ(grey[1][3], 4);
}

TEST_F(PlugInFilter, ParametersAsHexadecimalText) {
  struct Case {
    const char* text;
    int32_t length;
    bool taken;
  };
  // The text must hold exactly two hexadecimal digits for each byte of the stated length, in
  // either case of letters, and a length of 0 is refused. "0A1BFF" is 3 bytes, so both 2 and 4
  // fail.
  const Case cases[] = {
      {"0A1bFF", 3, true}, {"0A1", 2, false},  {"0A1BF", 3, false}, {"0G1BFF", 3, false},
      {"", 0, false},      {"0A1BFF", 2, false}, {"0A1BFF", 4, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(CPlugInFilterCommand::DecodeParameters(c.text, c.length, &bytes), c.taken) << c.text;
    if (c.taken) { EXPECT_EQ(bytes, (std::vector<uint8_t>{0x0A, 0x1B, 0xFF})); }
  }
  std::vector<uint8_t> bytes;
  // The text fits its length both times, so only the limit decides: 2048 bytes are the most that
  // is taken.
  EXPECT_FALSE(CPlugInFilterCommand::DecodeParameters(std::string(4098, '0'), 2049, &bytes));
  EXPECT_TRUE(CPlugInFilterCommand::DecodeParameters(std::string(4096, 'f'), 2048, &bytes));
  const uint8_t three[3] = {0xab, 0x01, 0xf0};
  EXPECT_EQ(CPlugInFilterCommand::EncodeParameters(three, 3), "AB01F0");
  // A handle the host did not issue is no handle.
  const PlugInHandle issued = PlugInNewHandle(4);
  EXPECT_TRUE(PlugInIsHostHandle(issued));
  EXPECT_FALSE(PlugInIsHostHandle(issued + 1000));
  EXPECT_EQ(PlugInHandleData(0xDEADBEEF), nullptr);
  PlugInFreeHandle(issued);
  EXPECT_FALSE(PlugInIsHostHandle(issued));
}

TEST_F(PlugInFilter, RecordsItsParametersOrNothing) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 12, 8, 5);
  ASSERT_GE(PlugInRegisterFilter(Filter("Negative")), 0);
  g_setParameters = {0x12, 0xAB, 0x00};
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  std::vector<Call> calls = Calls(doc->history);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].id, AUTO_ID_PLUGIN_FILTER);
  EXPECT_EQ(calls[0].args[2], 1);
  // Argument 3 is the number of parameter bytes and argument 4 their text, two digits to a byte,
  // hence 6 characters for 3 bytes.
  EXPECT_EQ(calls[0].args[3], 3);
  CRecordedCommand* entry = doc->history->GetList().GetHead();
  VARIANT text;
  VariantInit(&text);
  ASSERT_TRUE(entry->GetArgument(4, &text));
  ASSERT_EQ(text.vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(text.bstrVal), 6u);
  VariantClear(&text);
  // 2049 bytes: no script entry, no history entry.
  g_setParameters.assign(2049, 7);
  const int count = int(doc->history->GetCount());
  ASSERT_EQ(Run(doc, 0), 1) << "0: the last filter";
  EXPECT_EQ(int(doc->history->GetCount()), count);
  // Played from the script by its name, the parameters come back.
  g_setParameters.clear();
  auto* played = new CPlugInFilterCommand(doc);
  // With 0 the filter is looked up by category and title, so no command id is set.
  played->byCommandId = 0;
  played->category = "Tests";
  played->title = "Negative";
  played->paramLength = 3;
  played->paramText = "12AB00";
  ASSERT_EQ(played->Run(RUN_COMMIT), 1);
  EXPECT_EQ(g_log.parameters, (std::vector<uint8_t>{0x12, 0xAB, 0x00}));
  // Five digits for three bytes, a character that is no digit, and four digits that make only two
  // bytes. Each is refused before the filter can run to success.
  for (const char* text : {"12AB0", "12AB0Z", "12AB"}) {
    auto* refused = new CPlugInFilterCommand(doc);
    refused->byCommandId = 0;
    refused->category = "Tests";
    refused->title = "Negative";
    refused->paramLength = 3;
    refused->paramText = text;
    EXPECT_EQ(refused->Run(RUN_COMMIT), 0) << text;
    delete refused;
  }
  // The refused runs must leave the flag clear as well, or no later filter could start.
  EXPECT_EQ(g_filterRunning, 0);
}

// The idle event as a filter's start sees it.
DWORD g_idleAtStart = 0;

TEST_F(PlugInFilter, TheIdleEventIsResetWhileAFilterRuns) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 12, 8, 5);
  PlugInFilterEntry entry = Filter("idle");
  // The lambda captures nothing and reports through a global. The wait of 0 milliseconds only asks
  // for the event's state and cannot block the run.
  entry.run = [](PlugInFilterRequest*, const PlugInFilterEntry*, int selector) {
    if (selector == PLUGIN_START) g_idleAtStart = WaitForSingleObject(g_plugInIdleEvent, 0);
    return 0;
  };
  ASSERT_EQ(PlugInRegisterFilter(entry), 0);
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  // Checked before the results are read, because a wait on a null handle fails and says nothing
  // about the event.
  ASSERT_NE(g_plugInIdleEvent, HANDLE(0));
  EXPECT_EQ(g_idleAtStart, WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(g_plugInIdleEvent, 0), WAIT_OBJECT_0);
}

TEST_F(PlugInFilter, OneAtATimeAndTheLastOneKept) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 12, 8, 5);
  const std::string longTitle(100, 'x');
  ASSERT_EQ(PlugInRegisterFilter(Filter("first")), 0);
  ASSERT_EQ(PlugInRegisterFilter(Filter(longTitle.c_str())), 1);
  EXPECT_FALSE(CPlugInFilterCommand::CanRun(doc, 0)) << "no filter ran yet";
  // Stands in for a filter in progress; both the query and the run itself have to respect it.
  g_filterRunning = 1;
  EXPECT_FALSE(CPlugInFilterCommand::CanRun(doc, PLUGIN_FIRST_COMMAND));
  EXPECT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 0) << "refused at once";
  g_filterRunning = 0;
  EXPECT_TRUE(CPlugInFilterCommand::CanRun(doc, PLUGIN_FIRST_COMMAND + 1));
  EXPECT_EQ(Run(doc, PLUGIN_FIRST_COMMAND + 5), 0) << "outside the list";
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND + 1), 1);
  EXPECT_EQ(g_plugInLastCommand, PLUGIN_FIRST_COMMAND + 1);
  // The title has 100 characters, of which the host keeps the first 79.
  EXPECT_EQ(std::string(g_lastFilterTitle), longTitle.substr(0, 79));
  EXPECT_EQ(g_filterRunning, 0);
  EXPECT_TRUE(CPlugInFilterCommand::CanRun(doc, 0));
  // A host extension block without the signature is told once a run.
  g_probes = {{-1, 0}, {-1, 0}};
  ASSERT_EQ(Run(doc, 0), 1);
  EXPECT_EQ(g_log.answers, (std::vector<int>{-1, -1}));
  EXPECT_EQ(Shell().warnings, (std::vector<std::string>{ResLoadString(PLUGIN_MSG_NO_SIGNATURE)}));
}

TEST_F(PlugInFilter, InvertsTheMaskedAreaAndUndoes) {
  // Corners are included and rows count from the bottom, so this is 20 by 12 pixels.
  const RectL inside = {6, 20, 25, 9};
  CImageDocument* doc = Masked(inside);
  DocRecord* record = doc->record;
  ImageHeader* base = record->objects->bitmap;
  const RectL whole = {0, 29, 39, 0};
  const uint64_t before = ImageHash(base);
  const std::vector<uint8_t> area = AreaBytes(base, inside);
  ASSERT_GE(PlugInRegisterFilter(Filter("Negative")), 0);
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  EXPECT_EQ(g_log.filterCase, 2);
  // Over the mask's bounds in the interface's top-down form.
  EXPECT_EQ(g_log.filterRect.x0, 6);
  EXPECT_EQ(g_log.filterRect.top, 29 - 20);
  EXPECT_EQ(g_log.filterRect.x1, 26);
  EXPECT_EQ(g_log.filterRect.bottom, 30 - 9);
  std::vector<uint8_t> inverted = area;
  for (uint8_t& b : inverted) b = uint8_t(~b);
  EXPECT_EQ(AreaBytes(base, inside), inverted);
  const uint64_t filtered = ImageHash(base);
  // Outside the mask nothing changed: undo the inside and compare the whole.
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageHash(base), before);
  const std::vector<uint8_t> all = AreaBytes(base, whole);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ImageHash(base), filtered);
  // Every pixel outside the mask is as it was before.
  const std::vector<uint8_t> now = AreaBytes(base, whole);
  int changed = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const bool in = x >= inside.x0 && x <= inside.x1 && y >= inside.bottom && y <= inside.top;
      // The bytes are packed without filling, bottom row first, at 40 * 3 = 120 a row: pixel (6,
      // 9) is at 9 * 120 + 18 = 1098.
      const size_t at = size_t(y) * 120 + size_t(x) * 3;
      if (!in && std::memcmp(&all[at], &now[at], 3) != 0) ++changed;
    }
  EXPECT_EQ(changed, 0);
}

TEST_F(PlugInFilter, AnEditableObjectIsFilteredWithItsMaskAsAPlane) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30, 7);
  DocRecord* record = doc->record;
  ObjectNode* object = AddRandomObject(record, {8, 22, 27, 6}, 9, true);
  // Object mode together with a locked base leads to case 4; the document itself has no mask,
  // which would make it 5.
  doc->objectModeFlags = 2;
  record->objects->editable = 0;
  const uint64_t base = ImageHash(record->objects->bitmap), before = ImageHash(object->bitmap);
  const uint64_t mask = ImageHash(object->nodeMask);
  ASSERT_GE(PlugInRegisterFilter(Filter("Negative", PLUGIN_KIND_CASES)), 0);
  // Asks for planes 0 to 3, one more than the image has, which is allowed here because the object
  // carries a mask.
  g_withMask = true;
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  EXPECT_EQ(g_log.filterCase, 4);
  const uint64_t filtered = ImageHash(object->bitmap);
  EXPECT_NE(filtered, before);
  EXPECT_EQ(ImageHash(object->nodeMask), mask) << "the mask plane came back as it went";
  EXPECT_EQ(ImageHash(record->objects->bitmap), base) << "the base is not editable";
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageHash(object->bitmap), before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ImageHash(object->bitmap), filtered);
}

TEST_F(PlugInFilter, AFloatingSelectionIsFilteredAtTheOrigin) {
  const RectL inside = {4, 14, 13, 5};
  CImageDocument* doc = Masked(inside);
  DocRecord* record = doc->record;
  ASSERT_EQ(DocFloatSelection(record, 0), 1);
  ASSERT_NE(record->floating, nullptr);
  ImageHeader* lifted = record->floating->bitmap;
  // Both hashes are taken after the lifting, so changes made by the lifting itself are not
  // mistaken for the filter's.
  const uint64_t before = ImageHash(lifted), base = ImageHash(record->objects->bitmap);
  const std::vector<uint8_t> pixels = AreaBytes(lifted, {0, 9, 9, 0});
  ASSERT_GE(PlugInRegisterFilter(Filter("Negative")), 0);
  ASSERT_EQ(Run(doc, PLUGIN_FIRST_COMMAND), 1);
  EXPECT_EQ(g_log.filterCase, 3);
  // The lifted bitmap has its own coordinates: the selection at {4, 14, 13, 5} is 10 by 10 pixels,
  // and the filter sees it from 0 to 10 both ways.
  EXPECT_EQ(g_log.filterRect.x0, 0);
  EXPECT_EQ(g_log.filterRect.top, 0);
  EXPECT_EQ(g_log.filterRect.x1, 10);
  EXPECT_EQ(g_log.filterRect.bottom, 10);
  std::vector<uint8_t> inverted = pixels;
  for (uint8_t& b : inverted) b = uint8_t(~b);
  // Read through the record again and not through the earlier pointer, so the check does not
  // depend on the bitmap staying the same one.
  EXPECT_EQ(AreaBytes(record->floating->bitmap, {0, 9, 9, 0}), inverted);
  EXPECT_EQ(ImageHash(record->objects->bitmap), base) << "only the floating object changes";
  const uint64_t filtered = ImageHash(record->floating->bitmap);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(ImageHash(record->floating->bitmap), before);
  ASSERT_EQ(doc->Redo(), 1);
  EXPECT_EQ(ImageHash(record->floating->bitmap), filtered);
}

}  // namespace
}  // namespace cmd_test
