// What the effect command tests share: documents over random pixels (the pixel undo tests'
// fixture), a scripted dialog runner, one log of every message the effects show (warnings,
// errors, notices, the fixed warning, the reporter's boxes) and of the progress reported, the
// current colours, a settings file of each test's own, the replay of a history through the
// automation server with the effects' method rows registered, the filter layer started, and
// probe effects of every base over a descriptor that
// inverts the bytes and counts its blocks and frees.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "automation/automation_server.h"
#include "color/color_rec.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "effects/effect_dialog.h"
#include "effects/engine/effect_desc.h"
#include "effects/filter_effect.h"
#include "effects/inplace_effect.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace fx_test {

// One shown message: its kind and text, kept without allocating (the tests run some steps
// with the allocator held at its ceiling).
enum Kind : char { WARNING = 'w', ERROR = 'e', NOTICE = 'n', FIXED = 'f', REPORT = 'r' };
struct Message {
  Kind kind;
  char text[240];
};
std::vector<Message>& Messages();
// The kinds in order, and whether a message of the kind shows string `id`'s text (a report:
// holds the code).
std::string Kinds();
bool Shown(Kind kind, UINT id);
bool Reported(int code);

// The percentages reported to the status bar or a job, in order.
std::vector<int>& Progress();

// The dialog's answer for a command and a template; the default cancels.
using DialogScript = std::function<int(CEffectCommand* command, UINT templateId)>;
DialogScript& Dialog();

// The current colours the hooks answer.
ColorRec& PaperColour();
ColorRec& PaintColour();

// The probe descriptor's counts and its answer: 0 inverts every byte of each block, any other
// value is answered as the engine's result without a change.
struct ProbeLog {
  std::atomic<int> made{0};
  std::atomic<int> freed{0};
  std::atomic<int> blocks{0};
  std::atomic<int> widest{0};
  std::atomic<int> tallest{0};
  int answer = 0;
};
ProbeLog& Probe();
EffectDesc* MakeProbe(int32_t type);

// Probe effects: the probe as the base's descriptor (the filter's also for masks and whole
// images when `withMasks`), and an undo record that cannot keep its data when `failUndo`.
template <class Base>
class CProbe : public Base {
 public:
  explicit CProbe(CImageDocument* document) : Base(document, 5241) {}
  int BeginApply() override;
  bool MakeAreaUndo(PaletteRec* palette, const RectL& rect) override;
  bool failUndo = false;
  bool withMasks = false;
};
using CProbeInPlace = CProbe<CInPlaceEffectCommand>;
using CProbeSource = CProbe<CSourceEffectCommand>;
using CProbeMasked = CProbe<CMaskedEffectCommand>;
using CProbeFilter = CProbe<CFilterEffectCommand>;

class EffectTest : public cmd_test::PixelUndoTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replays every entry of the document's history on `target` through a new server of the
  // program's own, committing: 0, or the error of the call that failed (the replay stops there).
  static int ReplayHistory(CImageDocument* from, CImageDocument* target);
  // The dispatch ids of the history's top level and their sub-lists, as cmd_test::Ids.
  static std::string HistoryIds(CImageDocument* doc);
  // The integer arguments of the history entry at `index`, of the newest one.
  static std::vector<int> Arguments(CImageDocument* doc, INT_PTR index);
  static std::vector<int> NewestArguments(CImageDocument* doc);
  // Runs a command with the flags and pumps until a background job of it finished.
  void RunAndWait(CCommand* command, int flags);
  // The background jobs finished so far in the test.
  static int JobsFinished();
  // The command `make` gives, run with the flags on a new width x height document of the type
  // (with a document mask over two rects when `masked`): the bytes of the base after the run
  // that differ from what `expected` makes of the base before over the area the effect
  // covers, inside the rects (everywhere without a mask), and from the base before elsewhere.
  int64_t RunDifferences(int32_t type, int32_t width, int32_t height, bool masked, int runFlags,
                         const std::function<CCommand*(CImageDocument*)>& make,
                         const std::function<ImagePtr(ImageHeader*, const RectL&)>& expected);

  // The command `make` gives, run with commit on a 160 x 120 RGB document through a document
  // mask (level 200 over a part) after the engine's generator was seeded: it changes the base,
  // Undo and Redo give back the bytes before and after, a replay of the history on a second
  // such document (seeded alike) makes the same pixels, and nothing is shown.
  void ExpectUndoRedoAndReplay(const char* name, uint64_t seed,
                               const std::function<CCommand*(CImageDocument*)>& make);

  std::string settings_;
  HWND jobWindow_ = 0;
};

// The hashes of every node's pixels and mask, from the base up, the document's palette aside.
std::string NodeHashes(CImageDocument* doc);
// A copy of an image's pixels (without its attachments; a paletted image's over its palette),
// and of the document's base bitmap.
ImagePtr CopyOfImage(ImageHeader* image);
ImagePtr CopyOfBase(CImageDocument* doc);
// Gives the document a mask at `level` over the rects (0 elsewhere), attached to its objects.
void SetDocumentMask(CImageDocument* doc, const RectL& rect, int level = 255);
void SetDocumentMaskOver(CImageDocument* doc, const std::vector<RectL>& rects, int level = 255);
// The bytes of an area of `bpp`-byte pixels (as cmd_test::AreaBytes gives them, the area's
// corner at `x0`, `bottom`) that differ in `now` from `want` inside the rects (every pixel when
// there are none) and from `was` outside them.
int64_t WrongBytes(const std::vector<uint8_t>& now, const std::vector<uint8_t>& want,
                   const std::vector<uint8_t>& was, const RectL& area, int32_t bpp,
                   const std::vector<RectL>& inside);
// The bytes of `now` that differ from `inside` within the rects (everywhere when there are
// none) and from `outside` elsewhere; the three images of one size and type.
int64_t BytesDiffering(ImageHeader* now, ImageHeader* inside, ImageHeader* outside,
                       const std::vector<RectL>& rects);
// The rows of a band of a tiled source effect's Do over the area of the source: as many of its
// tile rows as SOURCE_BAND_BYTES holds at the area's width, at least one.
int32_t BandHeight(const ImageHeader* source, const RectL& area);
// What a source effect's Do makes of the composite over `area`: a copy of the source with a
// result image of each block's size (the whole area, or with `tiled` each band of the source's
// tile rows in it, from the bottom) that `run` fills from the block of the source put back in.
using BlockRun = std::function<void(ImageHeader* result, ImageHeader* source, const RectL& block)>;
ImagePtr ResultByBlocks(ImageHeader* source, const RectL& area, bool tiled, const BlockRun& run);
// Sets the rect of an 8-bit image to the level.
void SetLevels(ImageHeader* image, const RectL& rect, int level);

}  // namespace fx_test
