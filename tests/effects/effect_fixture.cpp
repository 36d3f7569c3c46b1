/*
 * Keeps the state of an effect test in namespace globals: the hooks, message callbacks, dialog
 * runner and probe kernel installed during set-up write there, and accessor functions hand it to
 * the tests by reference. Commands then run directly or as background jobs whose finish message a
 * test window counts. Expected pixels are built apart from the command, and the comparison
 * functions count the bytes that differ. Rects are inclusive and y grows from `bottom` to `top`,
 * so a whole image is {0, height - 1, width - 1, 0}.
 */
#include "tests/effects/effect_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "automation/command_history.h"
#include "automation/script_run.h"
#include "document/commands/background_job.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "effects/effect_dialog.h"
#include "effects/effect_methods.h"
#include "effects/source_effect.h"
#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/window_filter.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "io/import/filter_layer.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/draw_context.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"

namespace fx_test {

namespace {

std::vector<Message> g_messages;
std::vector<int> g_progress;
DialogScript g_dialog;
ColorRec g_paper, g_paint;
ProbeLog g_probe;
int g_jobsFinished = 0;

// Stores by value into reserved space. Before SetUp has reserved it, size and capacity are both 0
// and the message is dropped, as is any that comes once the log is full.
void Note(Kind kind, const char* text) {
  // Within the capacity reserved at the start: no allocation.
  if (g_messages.size() == g_messages.capacity()) return;
  Message m = {kind, {}};
  // Cuts the text to 239 characters and a terminator. Shown compares whole strings, so it can only
  // match texts that fit.
  std::snprintf(m.text, sizeof m.text, "%s", text ? text : "");
  g_messages.push_back(m);
}

LRESULT Warning(LPCSTR text) {
  Note(WARNING, text);
  return 0;
}
LRESULT Error(LPCSTR text) {
  Note(ERROR, text);
  return 0;
}
// Logs the text loaded for the id, the same lookup Shown makes, so the two can be compared.
int Notice(HWND, UINT id, LPCSTR, LPCSTR) {
  Note(NOTICE, ResLoadString(id));
  return IDOK;
}
void Fixed(LPCSTR text, LPCSTR) { Note(FIXED, text); }
int Box(HWND, LPCSTR text, LPCSTR, UINT) {
  Note(REPORT, text);
  return IDOK;
}

DocHooks EffectDocHooks() {
  DocHooks h = {};
  // The class's hooks go in first; the assignments below then replace single entries, and the
  // reverse order could overwrite them.
  DocClassFillHooks(&h);
  h.frameWarning = [](LPCSTR text) { Note(WARNING, text); };
  h.statusProgressStep = [](int percent) {
    g_progress.push_back(percent);
    return 1;
  };
  h.getCurrentColor = [](int which, ColorRec* out) { *out = which ? g_paint : g_paper; };
  return h;
}
// Static because DocSetHooks is handed its address. The lambdas read the colours when called, so a
// test may change them after SetUp.
const DocHooks g_hooks = EffectDocHooks();

// An empty std::function would throw when called, so an unset script answers cancel instead.
int RunDialog(CEffectCommand* command, UINT id) {
  return g_dialog ? g_dialog(command, id) : FX_DIALOG_CANCEL;
}

// The probe: every byte inverted, its blocks counted.
int ProbeRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
              int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
              const RectL*, FxProgress* progress, EffectDesc* desc) {
  ++g_probe.blocks;
  // An atomic maximum: a failed exchange reloads `w`. With widest 64 and width 100, another thread
  // may store 120 first; `w` then becomes 120, 100 > 120 is false and the loop ends without
  // lowering it.
  for (int w = g_probe.widest; width > w && !g_probe.widest.compare_exchange_weak(w, width);) {
  }
  for (int h = g_probe.tallest;
       height > h && !g_probe.tallest.compare_exchange_weak(h, height);) {
  }
  // Leaves before the first write, so the destination block stays as it was, though the block has
  // been counted.
  if (g_probe.answer) return g_probe.answer;
  const int32_t bpp = desc->bytesPerPixel;
  FxKernelProgress report;
  FxKernelBegin(&report, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    // The source is addressed from the image's origin, the destination from the block's own. With
    // x 10, y 2, a stride of 480 and 3 bytes per pixel, reading starts at 2 * 480 + 30 = 990. The
    // 64-bit products keep large images from overflowing.
    const uint8_t* s = src + int64_t{y + j} * srcStride + int64_t{x} * bpp;
    uint8_t* d = dst + int64_t{j} * dstStride;
    for (int32_t i = 0; i < width * bpp; ++i) d[i] = uint8_t(255 - s[i]);
    // Reports rows completed, hence j + 1. A zero answer stops here and leaves the remaining rows
    // unwritten.
    if (!FxKernelAt(&report, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// Frees nothing, because the owned pointer is the static g_probe; it only counts the release.
void ProbeFreed(void*) { ++g_probe.freed; }

LRESULT JobWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_JOB_FINISHED) {
    JobFinish(reinterpret_cast<CBackgroundJob*>(lParam));
    // Raised after JobFinish returns, so RunAndWait's loop leaves only when the job has been
    // finished.
    ++g_jobsFinished;
    return 0;
  }
  if (message == WM_JOB_PROGRESS) return 0;
  if (message == WM_JOB_CANCEL_QUERY) return 1;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Doubles lose their fraction toward zero (2.9 gives 2), and a true VARIANT_BOOL, stored as -1,
// becomes 1. Other types give 0, so such an argument still keeps its place in the list.
int32_t ArgumentInt(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_R8: return int32_t(v.dblVal);
    case VT_BOOL: return v.boolVal ? 1 : 0;
    default: return 0;
  }
}

}  // namespace

std::vector<Message>& Messages() { return g_messages; }

std::string Kinds() {
  std::string out;
  for (const Message& m : g_messages) out += char(m.kind);
  return out;
}

bool Shown(Kind kind, UINT id) {
  const std::string text = ResLoadString(id);
  for (const Message& m : g_messages)
    if (m.kind == kind && text == m.text) return true;
  return false;
}

bool Reported(int code) {
  // The decimal digits may stand anywhere in the report's text.
  const std::string number = std::to_string(code);
  for (const Message& m : g_messages)
    if (m.kind == REPORT && std::strstr(m.text, number.c_str())) return true;
  return false;
}

std::vector<int>& Progress() { return g_progress; }
DialogScript& Dialog() { return g_dialog; }
ColorRec& PaperColour() { return g_paper; }
ColorRec& PaintColour() { return g_paint; }
ProbeLog& Probe() { return g_probe; }

EffectDesc* MakeProbe(int32_t type) {
  EffectDesc* desc = FxCreate(70, type);
  if (!desc) return nullptr;
  desc->rowKernel = ProbeRows;
  desc->mapping = FxMappingSame;
  // External ownership with a release callback lets a test compare `made` with `freed` to see
  // whether each descriptor was released.
  desc->ownedKind = FX_OWN_EXTERNAL;
  desc->owned = &g_probe;
  desc->releaseOwned = ProbeFreed;
  ++g_probe.made;
  return desc;
}

// Puts the probe descriptors in place before handing over to the base's BeginApply. A descriptor
// that can't be made ends the call with EFFECT_NO_MEMORY, and the base's step is not run.
template <class Base>
int CProbe<Base>::BeginApply() {
  // Decided at compile time: the branch not taken is not instantiated, so the members it names
  // need not exist in that base.
  if constexpr (std::is_base_of_v<CSourceEffectCommand, Base>) {
    if (!(this->sourceDesc = MakeProbe(this->sourceType))) return EFFECT_NO_MEMORY;
    if constexpr (std::is_base_of_v<CFilterEffectCommand, Base>) {
      if (withMasks) {
        // The engine's mean for masks and whole images: it honours attached masks.
        if (!(this->maskDesc = FxMakeWindowMean(IMG_MASK8, 1, 100))) return EFFECT_NO_MEMORY;
        if (!(this->wholeDesc = FxMakeWindowMean(this->sourceType, 1, 100))) {
          return EFFECT_NO_MEMORY;
        }
        FxSetWholeImage(this->wholeDesc);
      }
    }
  } else {
    if (!(this->desc = MakeProbe(this->workType))) return EFFECT_NO_MEMORY;
  }
  return Base::BeginApply();
}

// An undo record that never keeps its data.
class CLostUndo : public CUndoRecord {
 public:
  using CUndoRecord::CUndoRecord;
  bool Save() override { return false; }
};

template <class Base>
bool CProbe<Base>::MakeAreaUndo(PaletteRec* palette, const RectL& rect) {
  // Swaps in a record whose Save fails, which lets a test follow the path of an effect that can't
  // keep its undo data.
  if (failUndo) return this->KeepPending(new CLostUndo(this->document, nullptr, 5241));
  return Base::MakeAreaUndo(palette, rect);
}

// The template's bodies are in this source file, so each base the tests use must be instantiated
// here or linking fails.
template class CProbe<CInPlaceEffectCommand>;
template class CProbe<CSourceEffectCommand>;
template class CProbe<CMaskedEffectCommand>;
template class CProbe<CFilterEffectCommand>;

void EffectTest::SetUp() {
  PixelUndoTest::SetUp();
  g_messages.clear();
  // Note never grows the vector, so this sets how many messages a test can log: at least 64.
  g_messages.reserve(64);
  g_progress.clear();
  g_dialog = nullptr;
  g_paper = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  g_paint = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  g_probe.made = g_probe.freed = g_probe.blocks = g_probe.widest = g_probe.tallest = 0;
  g_probe.answer = 0;
  g_jobsFinished = 0;
  DocSetHooks(&g_hooks);
  ShellSetServices(nullptr, Warning);
  ShellSetFrameError(Error);
  ShellSetNoticeServices(Notice, Fixed);
  ReportErrorInit();
  ReportSetMessageBox(Box);
  EffectSetDialogRunner(RunDialog);
  g_effectSwitchComposite = -1;
  g_automationServerClass = nullptr;  // the real server
  EffectsRegisterMethods();
  char path[] = "/tmp/limner-effects-XXXXXX";
  // mkstemp writes the chosen name into `path`, which therefore has to be a writable array, and
  // creates the file. Only the name is needed, so the descriptor is closed.
  const int fd = mkstemp(path);
  // A failure here returns from SetUp at once: the settings override, the filter layer and the job
  // window are then not set up, yet TearDown still runs.
  ASSERT_GE(fd, 0);
  close(fd);
  settings_ = path;
  IniSetPathOverride(settings_.c_str(), 1);
  // The image-file effects read their pictures through the filter layer.
  ASSERT_EQ(FilterLayerInit(nullptr), 1);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = JobWindowProc;
  wc.lpszClassName = "LimnerEffectJobs";
  // TearDown destroys the window but leaves its class registered, so the class from an earlier
  // test in this process is removed before it is registered again.
  UnregisterClassA(wc.lpszClassName, 0);
  RegisterClassA(&wc);
  jobWindow_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, 0, 0, 0, 0);
}

void EffectTest::TearDown() {
  FilterLayerExit();
  PixelUndoTest::TearDown();
  // The override is lifted before the file is deleted, so settings are not directed at a removed
  // file.
  IniSetPathOverride(settings_.c_str(), 0);
  std::remove(settings_.c_str());
  EffectSetDialogRunner(nullptr);
  ReportSetMessageBox(nullptr);
  ShellSetNoticeServices(nullptr, nullptr);
  ShellSetFrameError(nullptr);
  ShellSetServices(nullptr, nullptr);
  DestroyWindow(jobWindow_);
}

void EffectTest::RunAndWait(CCommand* command, int flags) {
  CImageDocument* doc = command->document;
  if (flags & RUN_BACKGROUND) {
    cmd_test::Shell().background = 1;
    // Sends the job's messages to JobWindowProc, which counts the finish that the loop below waits
    // for.
    doc->jobBlock->window = jobWindow_;
  }
  // Taken before Run, so a job that finishes during the call is noticed too and the loop doesn't
  // wait for a second one.
  const int finished = g_jobsFinished;
  // There is nothing to wait for when Run fails or the work was done within the call. The document
  // pointer was read earlier, and the command is not touched after this.
  const bool job = command->Run(flags) && doc->IsBusy();
  MSG msg;
  // GetMessageA gives 0 on WM_QUIT and -1 on an error; both end the wait.
  while (job && g_jobsFinished == finished && GetMessageA(&msg, 0, 0, 0) > 0) {
    DispatchMessageA(&msg);
  }
  cmd_test::Shell().background = 0;
}

int EffectTest::JobsFinished() { return g_jobsFinished; }

int64_t EffectTest::RunDifferences(
    int32_t type, int32_t width, int32_t height, bool masked, int runFlags,
    const std::function<CCommand*(CImageDocument*)>& make,
    const std::function<ImagePtr(ImageHeader*, const RectL&)>& expected) {
  CImageDocument* doc = NewImageDocument(type, width, height, 17);
  // The rects overlap in x 120 to 150 and y 150 to 200. Together they span x 20 to 270 and y 40 to
  // 260, so a masked document should be at least 271 x 261 to hold them.
  const RectL first = {20, 200, 150, 40}, second = {120, 260, 270, 150};
  RectL area = {0, height - 1, width - 1, 0};
  if (masked) {
    SetDocumentMaskOver(doc, {first, second});
    // The mask's bounds also take in pixels outside both rects, such as (30, 250); the comparison
    // expects those unchanged.
    area = doc->record->maskBounds;
  }
  // Both the copy and the expected image must be made before the run, which changes the base
  // bitmap.
  ImagePtr before = CopyOfBase(doc);
  ImagePtr want = expected(before.get(), area);
  RunAndWait(make(doc), runFlags);
  const int64_t wrong =
      BytesDiffering(doc->record->objects->bitmap, want.get(), before.get(),
                     masked ? std::vector<RectL>{first, second} : std::vector<RectL>{});
  Close(doc);
  return wrong;
}

// A tile row of 100 pixels at 24 bits and tile height 64 takes 100 * 3 * 64 = 19200 bytes; a
// budget of 50000 would hold 2 of them, a band of 128 rows. The clamp gives one tile row even when
// the budget is smaller than that.
int32_t BandHeight(const ImageHeader* source, const RectL& area) {
  const int64_t rowBytes =
      int64_t{RectWidth(area)} * ((source->bitsPerPixel + 7) / 8) * source->tileHeight;
  return source->tileHeight * int32_t(std::clamp<int64_t>(SOURCE_BAND_BYTES / rowBytes, 1,
                                                          source->tilesDown));
}

ImagePtr ResultByBlocks(ImageHeader* source, const RectL& area, bool tiled, const BlockRun& run) {
  ImagePtr out = CopyOfImage(source);
  const int32_t h = tiled ? BandHeight(source, area) : RectHeight(area);
  // With tile height 64, a band of 128 and an area from y 40 to 200, the first block covers 40 to
  // 127 and the second 128 to 200. Only the first band is shortened to meet the tile grid, and the
  // last is cut at the area's top.
  for (int32_t y = area.bottom; y <= area.top;) {
    // Bands begin at the tile row of the area's bottom.
    const int32_t top = tiled ? std::min(area.top, (y / source->tileHeight) * source->tileHeight + h - 1)
                              : area.top;
    const RectL block = {area.x0, top, area.x1, y};
    const int32_t bw = RectWidth(block), bh = RectHeight(block);
    ImagePtr result(CreateImageLike(source, bw, bh));
    // Reads from the untouched source, not from `out`, so a block never sees the results of
    // earlier ones.
    run(result.get(), source, block);
    EXPECT_TRUE(ImgComposite(nullptr, out.get(), block.x0, block.bottom, bw, bh, nullptr,
                             result.get(), 0, 0, bw, bh, nullptr, 0));
    y = top + 1;
  }
  return out;
}

void EffectTest::ExpectUndoRedoAndReplay(const char* name, uint64_t seed,
                                         const std::function<CCommand*(CImageDocument*)>& make) {
  // Same size and same seed, so both documents start from the same pixels and their hashes can be
  // compared after the replay.
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 9);
  CImageDocument* replayed = NewImageDocument(IMG_RGB24, 160, 120, 9);
  SetDocumentMask(doc, {10, 100, 140, 20}, 200);
  SetDocumentMask(replayed, {10, 100, 140, 20}, 200);
  // This pointer is hashed again after Run, Undo and Redo, so the test relies on the document
  // keeping the same bitmap object throughout.
  ImageHeader* base = doc->record->objects->bitmap;
  const uint64_t before = cmd_test::ImageHash(base);
  FxRandomSeed(seed);
  EXPECT_EQ(make(doc)->Run(RUN_COMMIT), 1) << name;
  const uint64_t after = cmd_test::ImageHash(base);
  // Without a real change, the undo and redo checks below would pass without proving anything.
  EXPECT_NE(after, before) << name;
  EXPECT_EQ(doc->Undo(), 1) << name;
  EXPECT_EQ(cmd_test::ImageHash(base), before) << name;
  EXPECT_EQ(doc->Redo(), 1) << name;
  EXPECT_EQ(cmd_test::ImageHash(base), after) << name;
  // Seeded again because the first run advanced the generator; a random effect must draw the same
  // numbers in the replay.
  FxRandomSeed(seed);
  EXPECT_EQ(ReplayHistory(doc, replayed), 0) << name;
  EXPECT_EQ(cmd_test::ImageHash(replayed->record->objects->bitmap), after) << name;
  EXPECT_EQ(Kinds(), "") << name;
  Close(doc);
  Close(replayed);
}

int EffectTest::ReplayHistory(CImageDocument* from, CImageDocument* target) {
  const ReplayPolicy stopAtAny = {nullptr, [](DISPID) { return true; }};
  ReplayFailure failure;
  if (AutoPlayList(*from->history, target, nullptr, stopAtAny, &failure)) return 0;
  // A failure that carries no code becomes -1, so it can't be taken for the 0 of success.
  return failure.code ? failure.code : -1;
}

std::string EffectTest::HistoryIds(CImageDocument* doc) { return cmd_test::Ids(doc->history); }

std::vector<int> EffectTest::NewestArguments(CImageDocument* doc) {
  return Arguments(doc, doc->history->GetCount() - 1);
}

// An argument that can't be read is left out, which moves the later ones down by one. An index
// without an entry gives an empty list.
std::vector<int> EffectTest::Arguments(CImageDocument* doc, INT_PTR index) {
  std::vector<int> out;
  CHistoryEntry* entry = doc->history->EntryAt(index);
  if (!entry) return out;
  for (UINT i = 0; i < entry->ArgumentCount(); ++i) {
    VARIANT v;
    VariantInit(&v);
    if (entry->GetArgument(i, &v)) out.push_back(ArgumentInt(v));
    // Releases what the variant may hold, such as a string; VariantInit above makes this valid
    // even when GetArgument stored nothing.
    VariantClear(&v);
  }
  return out;
}

// A comma ends a node's pixels and a semicolon its mask, so "11,22;33," is a masked node followed
// by one without a mask. Gaining or losing a mask therefore changes the result.
std::string NodeHashes(CImageDocument* doc) {
  std::string out;
  for (const ObjectNode* n = doc->record->objects; n; n = n->next) {
    out += std::to_string(cmd_test::ImageHash(n->bitmap)) + ",";
    if (n->nodeMask) out += std::to_string(cmd_test::ImageHash(n->nodeMask)) + ";";
  }
  return out;
}

ImagePtr CopyOfBase(CImageDocument* doc) { return CopyOfImage(doc->record->objects->bitmap); }

ImagePtr CopyOfImage(ImageHeader* base) {
  ImageHeader* copy = CreateImageLike(base, base->width, base->height);
  ImgComposite(nullptr, copy, 0, 0, base->width, base->height, nullptr, base, 0, 0, base->width,
               base->height, nullptr, COMP_PLAIN);
  return ImagePtr(copy);
}

void SetLevels(ImageHeader* image, const RectL& rect, int level) {
  DrawContext* ctx = CtxCreate();
  const ColorRec grey = ClrPlain(CLR_GRAY, level, 0, 0, 0);
  ImgPaintBox(ctx, image, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect), &grey);
  CtxFree(ctx);
}

void SetDocumentMask(CImageDocument* doc, const RectL& rect, int level) {
  SetDocumentMaskOver(doc, {rect}, level);
}

void SetDocumentMaskOver(CImageDocument* doc, const std::vector<RectL>& rects, int level) {
  DocRecord* record = doc->record;
  ImageHeader* mask = ImgCreate(IMG_MASK8, record->width, record->height, 0, 0, IMG_STORE_TILES,
                                nullptr, nullptr);
  // Clears the mask first, so pixels outside the rects are 0. Where rects overlap the level is set
  // again, not added.
  ImgFill(mask, 0);
  for (const RectL& rect : rects) SetLevels(mask, rect, level);
  DocPrepareMaskOutline(record, mask);
  // Comes after the new mask has been handed to the record, so that the update works from it.
  DocMaskChanged(record);
}

int64_t WrongBytes(const std::vector<uint8_t>& now, const std::vector<uint8_t>& want,
                   const std::vector<uint8_t>& was, const RectL& area, int32_t bpp,
                   const std::vector<RectL>& inside) {
  const int32_t w = RectWidth(area), h = RectHeight(area);
  int64_t wrong = 0;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // Rects are in image coordinates, while the byte index below counts from the area's corner;
      // hence the offset.
      const POINT at = {area.x0 + x, area.bottom + y};
      bool in = inside.empty();
      for (const RectL& r : inside) in = in || RectContainsPoint(&r, &at);
      for (int32_t k = 0; k < bpp; ++k) {
        // Rows are packed without padding: with width 4 and 3 bytes per pixel, pixel (2, 1) starts
        // at (4 + 2) * 3 = 18. All three vectors must hold width * height * bpp bytes.
        const size_t i = (size_t(y) * w + x) * bpp + k;
        // Counts bytes, not pixels: an RGB pixel wrong in all its channels adds 3.
        wrong += now[i] != (in ? want[i] : was[i]);
      }
    }
  }
  return wrong;
}

int64_t BytesDiffering(ImageHeader* now, ImageHeader* inside, ImageHeader* outside,
                       const std::vector<RectL>& rects) {
  const RectL all = {0, now->height - 1, now->width - 1, 0};
  return WrongBytes(cmd_test::AreaBytes(now, all), cmd_test::AreaBytes(inside, all),
                    cmd_test::AreaBytes(outside, all), all, ImgBytesPerPixel(now->type), rects);
}

}  // namespace fx_test
