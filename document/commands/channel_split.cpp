/*
 * Turns the channels of a record's base image into new grey documents and opens each in its own
 * window. RGB, Lab and CMYK splits copy stored channels one document at a time, while HSB, HLS and
 * YIQ splits convert the pixels and fill three documents in one pass. Both ways keep the new
 * documents in a SplitDocuments, which frees those not yet handed to a window, so an early return
 * needs no cleanup of them. Progress has to be started before the documents are filled, since each
 * step takes its share of what is left.
 */
#include "document/commands/channel_split.h"

#include <cstdio>
#include <string>
#include <vector>

#include "color/convert.h"
#include "document/doc_hooks.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "foundation/res_string.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"

int32_t g_splitCounter = 1;
int32_t g_splitKindLeft = SPLIT_KIND_RGB;

namespace {

constexpr UINT STR_NO_WINDOW = 2041;
// Each FIRST id begins a run of consecutive strings: the split functions add 1, 2 and so on, so
// 5712 to 5715 have to stay in the order C, M, Y, K.
constexpr UINT STR_CMYK_FIRST = 5712;  // C, M, Y, K
constexpr UINT STR_RGB_FIRST = 5716;   // red, green, blue
constexpr UINT STR_LAB_FIRST = 5727;
constexpr UINT STR_HUE = 5719, STR_SATURATION = 5720, STR_BRIGHTNESS = 5721,
               STR_LIGHTNESS = 5722, STR_YIQ_FIRST = 5723;
constexpr double CMYK_COPY_SHARE = 20;

// The split's new documents: made, filled, then opened in order; those without a window are
// freed when the split ends.
class SplitDocuments {
 public:
  SplitDocuments(DocRecord* record, int count) : record_(record), made_(size_t(count), nullptr) {}
  // Runs on each way out of a split. Open clears the slots whose documents went to a window, so
  // only documents without one are freed here.
  ~SplitDocuments() {
    for (DocRecord*& made : made_) DocFree(&made);
  }
  // The grey document of the name string for slot i; false (reported by DocCreate) when it
  // cannot be made.
  bool Make(int i, UINT nameId) {
    char name[64];
    // The string resource is itself the format and takes the counter as its one int; a name longer
    // than 63 characters is cut.
    std::snprintf(name, sizeof name, ResLoadString(nameId), int(g_splitCounter));
    const int32_t w = record_->width, h = record_->height;
    // The row length is the width rounded up to a multiple of four: 5 pixels give 8 bytes, 8
    // pixels stay at 8.
    made_[size_t(i)] = DocCreate(name, DOC_FORMAT_DEFAULT, 0, DOC_MODE_GRAY, DOC_MODE_GRAY, w, h,
                                 8, 1, (w + 3) & ~3, record_->xResolution, record_->yResolution,
                                 nullptr, nullptr);
    return made_[size_t(i)] != nullptr;
  }
  ImageHeader* Image(int i) const { return made_[size_t(i)]->objects->bitmap; }
  // Marks every document modified and opens their windows in order; the split counter moves
  // on and the kind is left. False when a window cannot be opened.
  bool Open(int32_t kind) {
    for (DocRecord*& made : made_) DocSetModified(made, 1);
    // Moved on before the windows open, so that a split that opens only some of them does not
    // share its number with the next one.
    ++g_splitCounter;
    for (DocRecord*& made : made_) {
      if (!ShellHooksOf().openDocWindow(made)) {
        if (DocIsIdle(record_)) DocHooksOf().frameWarning(ResLoadString(STR_NO_WINDOW));
        return false;
      }
      // The window has the document now; a pointer left here would let the destructor free it
      // under the window.
      made = nullptr;
    }
    // Reached only when all windows opened; a split that stopped halfway leaves the earlier kind
    // in place.
    g_splitKindLeft = kind;
    return true;
  }

 private:
  DocRecord* record_;
  std::vector<DocRecord*> made_;
};

// The progress of a split: the document's, from 0 over 100.
void StartProgress(DocRecord* record) {
  DocSetProgressMode(record, 1);
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, 100);
}

// A context that reports to the split's progress; null when out of memory (reported).
DrawContext* SplitContext(DocRecord* record) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) {
    DocNoMemory();
    return nullptr;
  }
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
  StartProgress(record);
  return ctx;
}

// One grey document per channel of the source, each named by its string, sharing what is left
// of the progress.
int SplitByChannels(DocRecord* record, DrawContext* ctx, ImageHeader* source, const int* channels,
                    const UINT* names, int count, int32_t kind) {
  SplitDocuments docs(record, count);
  // Divides what earlier work left of the progress: after the CMYK copy has used 20, four channels
  // get (100 - 20) / 4 = 20 each.
  const double step = (100 - DocGetProgressBase(record)) / count;
  for (int i = 0; i < count; ++i) {
    if (!docs.Make(i, names[i])) return 0;
    DocSetProgressSpan(record, step);
    if (!ImgChannelToGray(ctx, docs.Image(i), 0, 0, source->width, source->height, source, 0, 0,
                          channels[i], 1)) {
      return 0;
    }
    DocAdvanceProgress(record, step);
  }
  return docs.Open(kind) ? 1 : 0;
}

// The three documents of a colour-model split, named by the strings.
int SplitByModel(DocRecord* record, int model, const UINT* names, int32_t kind) {
  StartProgress(record);
  SplitDocuments docs(record, 3);
  // All three documents must exist before the conversion, which writes a row to each of them in
  // turn.
  for (int i = 0; i < 3; ++i) {
    if (!docs.Make(i, names[i])) return 0;
  }
  ImageHeader* source = DocNodeShownImage(record, record->objects);
  if (!source || !ChannelSplitConvertRows(model, docs.Image(0), docs.Image(1), docs.Image(2),
                                          source, record)) {
    return 0;
  }
  return docs.Open(kind) ? 1 : 0;
}

}  // namespace

int SplitChannelsRgbLab(DocRecord* record) {
  DrawContext* ctx = SplitContext(record);
  if (!ctx) return 0;
  ImageHeader* source = DocNodeShownImage(record, record->objects);
  // Any mode but RGB is handled as Lab here, so the choice of this function for a record rests
  // with the caller.
  const bool rgb = record->colorMode == DOC_MODE_RGB;
  // RGB pixels are stored blue first, so index 2 comes first to match the string order red, green,
  // blue.
  static const int kRgb[] = {2, 1, 0}, kLab[] = {0, 1, 2};
  static const UINT kRgbNames[] = {STR_RGB_FIRST, STR_RGB_FIRST + 1, STR_RGB_FIRST + 2};
  static const UINT kLabNames[] = {STR_LAB_FIRST, STR_LAB_FIRST + 1, STR_LAB_FIRST + 2};
  const int done = source && SplitByChannels(record, ctx, source, rgb ? kRgb : kLab,
                                             rgb ? kRgbNames : kLabNames, 3,
                                             rgb ? SPLIT_KIND_RGB : SPLIT_KIND_LAB);
  CtxFree(ctx);
  return done;
}

int SplitChannelsCmyk(DocRecord* record) {
  DrawContext* ctx = SplitContext(record);
  if (!ctx) return 0;
  ImageHeader* shown = DocNodeShownImage(record, record->objects);
  ImageHeader* copy = nullptr;
  // A CMYK record is split straight from its own image. The copy then stays null, and freeing it
  // at the end never touches the record's pixels.
  ImageHeader* source = shown;
  if (shown && record->colorMode != DOC_MODE_CMYK) {
    // The CMYK copy takes a fifth of the progress.
    copy = ImgCreate(IMG_CMYK32, shown->width, shown->height, shown->resolutionX,
                     shown->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
    DocSetProgressSpan(record, CMYK_COPY_SHARE);
    if (!copy) DocNoMemory();
    // A failed copy or conversion leaves the source null, which skips the split but still reaches
    // the frees below.
    source = copy && ImgConvert(ctx, copy, 0, 0, shown, 0, 0, shown->width, shown->height)
                 ? copy
                 : nullptr;
    DocAdvanceProgress(record, CMYK_COPY_SHARE);
  }
  static const int kChannels[] = {0, 1, 2, 3};
  static const UINT kNames[] = {STR_CMYK_FIRST, STR_CMYK_FIRST + 1, STR_CMYK_FIRST + 2,
                                STR_CMYK_FIRST + 3};
  const int done =
      source && SplitByChannels(record, ctx, source, kChannels, kNames, 4, SPLIT_KIND_CMYK);
  ImgFree(copy);
  CtxFree(ctx);
  return done;
}

int SplitChannelsHsb(DocRecord* record) {
  static const UINT kNames[] = {STR_HUE, STR_SATURATION, STR_BRIGHTNESS};
  return SplitByModel(record, CLR_HSB, kNames, SPLIT_KIND_HSB);
}

int SplitChannelsHls(DocRecord* record) {
  // The names follow the component order of the model: lightness comes second here, where HSB has
  // saturation.
  static const UINT kNames[] = {STR_HUE, STR_LIGHTNESS, STR_SATURATION};
  return SplitByModel(record, CLR_HLS, kNames, SPLIT_KIND_HLS);
}

int SplitChannelsModel11(DocRecord* record) {
  static const UINT kNames[] = {STR_YIQ_FIRST, STR_YIQ_FIRST + 1, STR_YIQ_FIRST + 2};
  return SplitByModel(record, CLR_YIQ, kNames, SPLIT_KIND_YIQ);
}

int ChannelSplitConvertRows(int model, ImageHeader* a, ImageHeader* b, ImageHeader* c,
                            ImageHeader* source, DocRecord* record) {
  const int32_t w = source->width, h = source->height;
  // One row is held at a time, so the working memory grows with the width and not with the height.
  std::vector<uint8_t> rgb(size_t(ImgRowBytesFor(w, 24)));
  std::vector<uint8_t> grey[3];
  for (auto& row : grey) row.assign(size_t(ImgRowBytesFor(w, 8)), 0);
  ImageHeader* out[3] = {a, b, c};
  for (int32_t y = 0; y < h; ++y) {
    const ImgReadRequest read = {source, 0, y, w, 1, rgb.data()};
    if (!ImgReadRect(&read)) return 0;
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[size_t(x) * 3];
      const ColorRec pixel = ClrPlain(CLR_RGB, p[0], p[1], p[2], 0);
      ColorRec converted = {};
      ClrConvert(&converted, model, &pixel);
      if (model == CLR_YIQ) {
        for (int k = 0; k < 3; ++k) grey[k][size_t(x)] = converted.comp[k];
      } else {
        // The hue is a 16-bit word because degrees go past 255; it fills the first two component
        // bytes, so the others sit at 2 and 3. A hue of 120 gives 120 * 255 / 360 = 85, and 200
        // gives 141, the fraction dropped.
        grey[0][size_t(x)] = uint8_t(ClrGetWord(converted, 0) * 255 / 360);
        grey[1][size_t(x)] = converted.comp[2];
        grey[2][size_t(x)] = converted.comp[3];
      }
    }
    // Asked before the row is written: a cancel at row y leaves the images filled up to row y - 1,
    // and the caller drops them.
    if (!DocProgressCallbackPart(uint32_t(y), uint32_t(h), record)) return 0;
    for (int k = 0; k < 3; ++k) {
      if (!ImgWriteRect(out[k], 0, y, w, 1, int32_t(grey[k].size()), grey[k].data(), 0)) {
        DocNoMemory();
        return 0;
      }
    }
  }
  return 1;
}
