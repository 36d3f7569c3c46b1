#include "io/export/eps_writer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "color/convert.h"
#include "color/pal_kind.h"
#include "color/cms_context.h"
#include "color/tone_curve_files.h"
#include "color/tone_curves.h"
#include "document/composite.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_types.h"
#include "document/paths/path_collection.h"
#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/temp_storage.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "io/export/eps_clip.h"
#include "io/export/export_run.h"
#include "io/filter/filter_api.h"
#include "io/filter/format_entry.h"
#include "io/import/file_paths.h"
#include "platform/base/bytes.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

namespace {

constexpr UINT STR_APP_NAME = 4500;
constexpr UINT STR_OPTIONS_SECTION = 4155;
constexpr UINT STR_KEY_PREVIEW = 4156;
constexpr UINT STR_KEY_PREVIEW_DEPTH = 4158;  // 0 1 bit, 1 4-bit grey, 2 4 bits, 3 8-bit grey, 4 8 bits
constexpr UINT STR_KEY_PREVIEW_DPI = 4159;
constexpr UINT STR_KEY_CLIP = 4160;
constexpr UINT STR_PROCESS_NAMES = 7659;   // 7659..7662, the inks' names of the four plates
constexpr UINT STR_PROCESS_PLATES = 7663;  // 7663..7666, the plates' names in the program
constexpr UINT STR_SETUP_PROLOG = 4164;    // the two prolog files
constexpr UINT STR_IMAGE_PROLOG = 4165;
constexpr int32_t TIFF_FORMAT_ID = 772;
constexpr double CURVE_SCALE = 1000.0 / 100.0;  // a coverage percent on the 0..1000 scale
constexpr int WEIGHT = 1;                       // of an ink in the combined curve
constexpr int COPY_BYTES = 10000;
constexpr int MAX_INK_NAME = 40;

// Lines of the program, each ended by a line feed and written at once.
struct Writer {
  HMMIO out;
  bool ok = true;
  void Put(const char* bytes, size_t count) {
    if (ok && count) ok = mmioWrite(out, bytes, LONG(count)) == LONG(count);
  }
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text - 1, format, args);
    va_end(args);
    size_t length = n < 0 ? 0 : std::min<size_t>(size_t(n), sizeof text - 2);
    text[length++] = '\n';
    Put(text, length);
  }
};

// A name as a PostScript string: backslashes and parentheses escaped, cut to 40 characters.
std::string PsString(const std::string& text) {
  std::string out = "(";
  for (char c : text.substr(0, MAX_INK_NAME)) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

std::vector<EpsInk> InksOf(const ToneCurveSet* set) {
  std::vector<EpsInk> inks;
  for (int i = 0; i < set->inkCount && i < TONE_MAX_INKS; ++i) {
    const ColorRec& color = set->channels[i].inkColor;
    inks.push_back(EpsInkPlate(PalColorName(CmsCurrentContext(), color.kind & 0xff, &color)));
  }
  return inks;
}

int Points(int32_t pixels, int32_t resolution) {
  const double dpi = std::lround(double(resolution) * 0.0254 / 1000.0);
  return dpi > 0 ? int(std::lround(double(pixels) / dpi * 72.0)) : pixels;
}

// 41 samples of a curve, 11, 10, 10 and 10 to a line, each 1000 less its value.
void Samples(Writer* w, const int (&values)[EPS_CURVE_SAMPLES]) {
  std::string line;
  for (int k = 0; k < EPS_CURVE_SAMPLES; ++k) {
    line += std::to_string(1000 - values[k]);
    if (k == 10 || k == 20 || k == 30 || k == 40) {
      w->Line("%s", line.c_str());
      line.clear();
    } else {
      line += ' ';
    }
  }
}

// Copies a prolog file of the configuration folder (else of the installation) unchanged;
// nothing when it cannot be read whole.
void CopyProlog(Writer* w, UINT nameId) {
  char folder[MAX_PATH], path[MAX_PATH];
  std::vector<char> bytes;
  for (int (*dir)(LPSTR, int) : {InstGetConfigDir, InstGetSharedDir}) {
    if (!dir(folder, sizeof folder) || !InstMakePath(folder, ResLoadString(nameId), path, sizeof path)) continue;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) continue;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool whole = !std::ferror(file);
    std::fclose(file);
    if (whole) {
      w->Put(bytes.data(), bytes.size());
      return;
    }
    bytes.clear();
  }
}

bool CopyAll(HMMIO from, HMMIO to, LONG length) {
  std::vector<char> chunk(COPY_BYTES);
  while (length > 0) {
    const LONG n = std::min<LONG>(length, COPY_BYTES);
    if (mmioRead(from, chunk.data(), n) != n || mmioWrite(to, chunk.data(), n) != n) return false;
    length -= n;
  }
  return true;
}

LONG Measure(HMMIO h) {
  const LONG length = mmioSeek(h, 0, SEEK_END);
  mmioSeek(h, 0, SEEK_SET);
  return length;
}

// The clip path: every path of more than two nodes, its points scaled from the image's pixels
// into the box, as moves, lines and curves (a control node begins a curve of three points);
// a curve's end met alone is passed over by the step before it.
void WriteClip(Writer* w, const CPathCollection* clip, int32_t width, int32_t height, int W, int H) {
  int points = 0;
  for (const CPathPoints* p = clip->paths; p; p = p->next)
    if (p->count > 2) points += p->count;
  const double sx = double(W) / width, sy = double(H) / height;
  w->Line("%% clip path");
  w->Line("%d", points);
  w->Line("newpath");
  for (const CPathPoints* p = clip->paths; p; p = p->next) {
    if (p->count <= 2) continue;
    auto at = [&](int k) { return std::to_string(p->points[k].x * sx) + " " + std::to_string(p->points[k].y * sy); };
    int step = 1;
    for (int i = 0; i < p->count; i += step) {
      const uint8_t role = NodeRole(p->types[i]);
      if (i == 0 || role == NODE_MOVE) {
        w->Line("%s moveto", at(i).c_str());
        step = 1;
      } else if (role == NODE_LINE) {
        w->Line("%s lineto", at(i).c_str());
        step = 1;
      } else if (role == NODE_CONTROL) {
        if (i + 2 >= p->count) break;
        w->Line("%s %s %s curveto", at(i).c_str(), at(i + 1).c_str(), at(i + 2).c_str());
        step = 3;
      }
    }
    if (p->types[p->count - 1] & NODE_CLOSED) w->Line("closepath");
  }
  w->Line("clip");
  w->Line("newpath");
}

// A preview image of the size: 8-bit grey, white; or paletted over a copy of the record's
// palette, of level 0.
ImageHeader* NewPreview(const DocRecord* record, bool paletted, int32_t width, int32_t height, int32_t resolution) {
  if (!paletted) {
    const ColorRec paper = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    return ImgCreate(IMG_GRAY8, width, height, resolution, resolution, IMG_STORE_TILES, &paper, nullptr);
  }
  PaletteRec* palette = PalCopy(record->palette);
  ImageHeader* image = palette ? ImgCreatePaletted(palette, width, height, 8, 1, resolution, resolution,
                                                   IMG_STORE_TILES, nullptr, nullptr)
                               : nullptr;
  if (image) image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  else PalFree(palette);
  return image;
}

}  // namespace

EpsInk EpsInkPlate(const std::string& colorName) {
  for (int p = 0; p < 4; ++p)
    if (colorName == ResLoadString(STR_PROCESS_NAMES + UINT(p))) return {ResLoadString(STR_PROCESS_PLATES + UINT(p)), p + 1};
  return {colorName, 0};
}

int EpsWriteHex(HMMIO out, const uint8_t* data, uint32_t count) {
  static const char DIGITS[] = "0123456789ABCDEF";
  char line[2 * EPS_HEX_LINE_BYTES + 1];
  for (uint32_t at = 0; at < count; at += EPS_HEX_LINE_BYTES) {
    const uint32_t n = std::min<uint32_t>(EPS_HEX_LINE_BYTES, count - at);
    for (uint32_t i = 0; i < n; ++i) {
      line[2 * i] = DIGITS[data[at + i] >> 4];
      line[2 * i + 1] = DIGITS[data[at + i] & 15];
    }
    line[2 * n] = '\n';
    if (mmioWrite(out, line, LONG(2 * n + 1)) != LONG(2 * n + 1)) return 0;
  }
  return 1;
}

int EpsWriteBody(DocRecord* record, HMMIO out) {
  const ToneCurveSet* set = record->toneCurves;
  if (set == nullptr) return 0;
  Writer w{out};
  const int32_t width = record->width, height = record->height;
  const int W = Points(width, record->xResolution), H = Points(height, record->yResolution);
  const std::vector<EpsInk> inks = InksOf(set);
  const int n = int(inks.size());

  // Header comments.
  const std::time_t now = std::time(nullptr);
  std::string date = std::ctime(&now);
  if (!date.empty() && date.back() == '\n') date.pop_back();
  w.Line("%%!PS-Adobe-3.0 EPSF-3.0");
  w.Line("%%%%Creator: %s", ResLoadString(STR_APP_NAME));
  w.Line("%%%%Title: %s", record->fileName);
  w.Line("%%%%CreationDate: %s", date.c_str());
  w.Line("%%%%BoundingBox: 0 0 %d %d", W, H);
  w.Line("%%%%HiResBoundingBox: 0 0 %d %d", W, H);
  w.Line("%%%%LanguageLevel: 2");

  // The inks: process plates, then the spot inks with their CMYK values.
  std::string process = "%%DocumentProcessColors:";
  for (const EpsInk& ink : inks)
    if (ink.plate) process += " " + ink.name;
  w.Line("%s", process.c_str());
  bool first = true;
  for (const EpsInk& ink : inks)
    if (!ink.plate) {
      w.Line("%s %s", first ? "%%DocumentCustomColors:" : "%%+", PsString(ink.name).c_str());
      first = false;
    }
  first = true;
  for (int i = 0; i < n; ++i) {
    if (inks[size_t(i)].plate) continue;
    ColorRec cmyk = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
    ClrConvert(&cmyk, CLR_CMYK_PERCENT, &set->channels[i].inkColor);
    w.Line("%s %.4f %.4f %.4f %.4f %s", first ? "%%CMYKCustomColor:" : "%%+", cmyk.comp[0] / 100.0,
           cmyk.comp[1] / 100.0, cmyk.comp[2] / 100.0, cmyk.comp[3] / 100.0,
           PsString(inks[size_t(i)].name).c_str());
    first = false;
  }

  // The ink data: the flat tone-curve block, 59 bytes to a line.
  uint8_t* block = ToneCurvesToBlock(set);
  if (block == nullptr) return 0;
  w.Line("%%%%LimnerInkData: %u", TONE_BLOCK_BYTES);
  for (uint32_t at = 0; at < TONE_BLOCK_BYTES && w.ok; at += EPS_INK_LINE_BYTES) {
    w.Put("%", 1);
    w.ok = w.ok && EpsWriteHex(out, block + at, std::min<uint32_t>(EPS_INK_LINE_BYTES, TONE_BLOCK_BYTES - at));
  }
  MemFree(block);
  for (const char* line : {"%%EndComments", "%%BeginProlog", "%%EndProlog", "/LimnerSave save def", "/LimnerEps 64 dict def",
                           "LimnerEps begin"})
    w.Line("%s", line);
  w.Line("%%ImageData: %d %d 8 1 %d %d %d 2", width, height, record->xResolution, record->yResolution, width);
  CopyProlog(&w, STR_SETUP_PROLOG);

  // Plates.
  for (int j = 1; j <= n; ++j) {
    const EpsInk& ink = inks[size_t(j - 1)];
    if (ink.plate) {
      w.Line("%d ProcessInk", ink.plate);
    } else {
      w.Line("[");
      w.Line("%s", PsString(ink.name).c_str());
      w.Line("/Separation");
      w.Line("]");
      w.Line("SpotInk");
    }
    w.Line("%d InkDone", j);
  }

  // Transfer curves: 41 samples of each ink's table.
  w.Line("%% transfer curves, 1000 less the coverage");
  w.Line("/Transfers %d array def", n > 0 ? n : 1);
  for (int j = 1; j <= n; ++j) {
    w.Line("%d", j);
    w.Line("InkTransfer");
    int values[EPS_CURVE_SAMPLES];
    for (int k = 0; k < EPS_CURVE_SAMPLES; ++k)
      values[k] = int(std::lround(set->channels[j - 1].table[EpsCurveIndex(k)] * CURVE_SCALE));
    Samples(&w, values);
  }
  for (const char* line : {"%% transfer curves end", "%", "%", "%", "%", "%"}) w.Line("%s", line);

  // The combined curve: the darkest coverage of the inks that are not white.
  w.Line("%% combined curve");
  w.Line("CombinedTransfer");
  int combined[EPS_CURVE_SAMPLES] = {};
  for (int j = 0; j < n; ++j) {
    ColorRec grey = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    ClrConvert(&grey, CLR_GRAY, &set->channels[j].inkColor);
    const int white = grey.comp[0] == 255 ? 1 : 0;
    for (int k = 0; k < EPS_CURVE_SAMPLES; ++k) {
      const int value = int(std::lround((WEIGHT - white) * set->channels[j].table[EpsCurveIndex(k)] * CURVE_SCALE));
      combined[k] = std::max(combined[k], std::min(value, 1000));
    }
  }
  Samples(&w, combined);
  w.Line("%% combined curve end");

  // Plate flags of the process inks, names of the spot inks.
  for (const EpsInk& ink : inks) {
    if (ink.plate) {
      w.Line("PlateFlags");
      w.Line("%d %d %d %d", ink.plate == 1, ink.plate == 2, ink.plate == 3, ink.plate == 4);
    } else {
      w.Line("/SpotName");
      w.Line("%s", PsString(ink.name).c_str());
      w.Line("def");
    }
    w.Line("%%");
    w.Line("%%");
  }
  w.Line("ImageSize");
  w.Line("%d", height);
  w.Line("%d", width);
  if (IniGetInt(ResLoadString(STR_OPTIONS_SECTION), ResLoadString(STR_KEY_CLIP), 0) && record->currentPaths)
    WriteClip(&w, record->currentPaths, width, height, W, H);

  w.Line("%d %d scale", W, H);
  w.Line("%% samples in a row");
  w.Line("%d", width);
  CopyProlog(&w, STR_IMAGE_PROLOG);
  w.Line("%s", "");

  // The display colours of the levels, then the levels, top row first.
  uint8_t rgb[TONE_LEVELS][3];
  ToneCurvesDisplayColors(set, rgb);
  w.Line("LimnerPalette");
  w.ok = w.ok && EpsWriteHex(out, &rgb[0][0], sizeof rgb);
  int used = 0, frees = 0;
  ImageHeader* image = DocGetOutputImage(record, &used, &frees);
  if (image == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  // The levels are one byte a pixel, of the record's size.
  if (image->bitsPerPixel != 8 || image->width != width || image->height != height) {
    if (frees) ImgFree(image);
    return 0;
  }
  w.Line("%%%%BeginData: %lld Hex Bytes", (long long)width * height);
  w.Line("LimnerImage");
  const int32_t stride = ((width + 3) / 4) * 4;
  std::vector<uint8_t> row(static_cast<size_t>(stride));
  // The rows take what is left of the document's progress.
  DocSetProgressSpan(record, 100 - DocGetProgressBase(record));
  for (int32_t y = height - 1; y >= 0 && w.ok; --y) {
    const ImgReadRequest read = {image, 0, y, width, 1, row.data()};
    w.ok = ImgReadRect(&read) && EpsWriteHex(out, row.data(), uint32_t(width));
    DocProgressCallbackPart(uint32_t(height - y), uint32_t(height), record);
  }
  if (frees) ImgFree(image);
  w.Line("%%%%EndData");
  w.Line("end LimnerSave restore");
  w.Line("%%%%EOF");
  return w.ok ? 1 : 0;
}

int ExportEpsPreview(DocRecord* record, const char* tempName, int* isMetafile) {
  *isMetafile = 0;
  const std::string section = ResLoadString(STR_OPTIONS_SECTION);
  const int depth = IniGetInt(section.c_str(), ResLoadString(STR_KEY_PREVIEW_DEPTH), 3);
  const int dpi = IniGetInt(section.c_str(), ResLoadString(STR_KEY_PREVIEW_DPI), 72);
  const int32_t resolution = dpi > 0 ? int32_t(std::lround(dpi / 0.0254 * 1000.0)) : record->xResolution;
  const int32_t width = record->width, height = record->height;
  int used = 0, frees = 0;
  ImageHeader* levels = DocGetOutputImage(record, &used, &frees);
  if (levels == nullptr || levels->bitsPerPixel != 8 || levels->width != width || levels->height != height) {
    if (levels && frees) ImgFree(levels);
    return 0;
  }

  // The preview's byte of each level: the level itself over the display palette (the colour
  // depths), or the grey of its display colour (the grey depths and 1 bit).
  const bool paletted = depth == 2 || depth == 4;
  uint8_t rgb[TONE_LEVELS][3], value[TONE_LEVELS];
  ToneCurvesDisplayColors(record->toneCurves, rgb);
  for (int v = 0; v < TONE_LEVELS; ++v) {
    ColorRec grey = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    const ColorRec color = ClrPlain(CLR_RGB, rgb[v][2], rgb[v][1], rgb[v][0], 0);
    ClrConvert(&grey, CLR_GRAY, &color);
    value[v] = paletted ? uint8_t(v) : grey.comp[0];
  }
  ImageHeader* preview = NewPreview(record, paletted, width, height, resolution);
  bool ok = preview != nullptr;
  const int32_t stride = ((width + 3) / 4) * 4;
  std::vector<uint8_t> row(static_cast<size_t>(stride));
  for (int32_t y = 0; ok && y < height; ++y) {
    const ImgReadRequest read = {levels, 0, y, width, 1, row.data()};
    ok = ImgReadRect(&read) != 0;
    for (int32_t x = 0; ok && x < width; ++x) row[size_t(x)] = value[row[size_t(x)]];
    ok = ok && ImgWriteRect(preview, 0, y, width, 1, stride, row.data(), 0);
  }
  if (frees) ImgFree(levels);
  // Clipped, the preview is the clip's bounds, the paper outside the path.
  CPathCollection* clip = record->currentPaths;
  if (ok && clip && IniGetInt(section.c_str(), ResLoadString(STR_KEY_CLIP), 0)) {
    GeoRect bounds{};
    clip->GetBounds(&bounds);
    ImageHeader* clipped = bounds.right > bounds.left && bounds.top > bounds.bottom
                               ? NewPreview(record, paletted, bounds.right - bounds.left, bounds.top - bounds.bottom,
                                            resolution)
                               : nullptr;
    ok = clipped && ExportRenderPathMask(preview, clipped, clip);
    ImgFree(preview);
    preview = clipped;
  }
  if (!ok) {
    ImgFree(preview);
    return 0;
  }
  DocRecord* plain = DocFromBitmap(preview);
  if (plain == nullptr) return 0;
  plain->xResolution = plain->yResolution = resolution;
  ok = ExportFile(tempName, nullptr, TIFF_FORMAT_ID, 0, plain, 0, 0) != 0;
  DocFree(&plain);
  return ok ? 1 : 0;
}

int ExportEpsFile(DocRecord* record, const char* fileName) {
  if (record == nullptr || record->toneCurves == nullptr) return 0;
  TEMPID tempId = 0;
  HMMIO body = TempFileCreate(&tempId, 0);
  if (body == 0) return 0;
  DocSetProgressBase(record, 0);
  DocSetProgressSpan(record, 100);
  // With the clip option the record is clipped to a collection made for the file.
  const std::string section = ResLoadString(STR_OPTIONS_SECTION);
  CPathCollection* const kept = record->currentPaths;
  CPathCollection* clip = nullptr;
  bool ok = true;
  if (IniGetInt(section.c_str(), ResLoadString(STR_KEY_CLIP), 0)) {
    clip = ExportMakeClipPath(record);
    ok = clip != nullptr;
    if (ok) record->currentPaths = clip;
  }
  ok = ok && EpsWriteBody(record, body) != 0;
  const LONG bodyLength = ok ? Measure(body) : 0;

  // The preview, when the options ask for one.
  std::string previewPath;
  LONG previewLength = 0;
  int isMetafile = 0;
  HMMIO preview = 0;
  if (ok && IniGetInt(section.c_str(), ResLoadString(STR_KEY_PREVIEW), 0)) {
    char folder[MAX_PATH], name[MAX_PATH];
    ok = GetTempPathA(sizeof folder, folder) && GetTempFileNameA(folder, "eps", 0, name);
    if (ok) previewPath = name;
    ok = ok && ExportEpsPreview(record, name, &isMetafile);
    preview = ok ? mmioOpenA(const_cast<char*>(previewPath.c_str()), nullptr, MMIO_READ) : 0;
    ok = preview != 0;
    if (ok) previewLength = Measure(preview);
  }

  // The wrapper, the program and the preview into a twin of the target, then over it.
  char twin[MAX_PATH];
  ok = ok && FileMakeTempName(fileName, twin);
  HMMIO target = ok ? mmioOpenA(twin, nullptr, MMIO_CREATE | MMIO_WRITE) : 0;
  ok = ok && target != 0;
  if (ok) {
    uint8_t head[EPS_HEADER_BYTES] = {0xC5, 0xD0, 0xD3, 0xC6};
    LePutU32(head + 4, EPS_HEADER_BYTES);
    LePutU32(head + 8, uint32_t(bodyLength));
    const uint32_t previewAt = preview ? EPS_HEADER_BYTES + uint32_t(bodyLength) : 0;
    LePutU32(head + (isMetafile ? 12 : 20), previewAt);
    LePutU32(head + (isMetafile ? 16 : 24), uint32_t(previewLength));
    LePutU16(head + 28, 0xFFFF);
    mmioSeek(body, 0, SEEK_SET);
    ok = mmioWrite(target, reinterpret_cast<const char*>(head), EPS_HEADER_BYTES) == LONG(EPS_HEADER_BYTES) &&
         CopyAll(body, target, bodyLength) && (preview == 0 || CopyAll(preview, target, previewLength));
  }
  if (target && mmioClose(target, 0) != MMSYSERR_NOERROR) ok = false;
  ok = ok && MoveFileExA(twin, fileName, MOVEFILE_REPLACE_EXISTING);
  if (!ok && target) DeleteFileA(twin);
  mmioClose(body, 0);
  TempBlockFree(tempId);
  if (preview) mmioClose(preview, 0);
  if (!previewPath.empty()) DeleteFileA(previewPath.c_str());
  record->currentPaths = kept;
  delete clip;
  DocSetProgressBase(record, 100);
  DocSetProgressSpan(record, 0);
  if (!ok) return 0;

  // The record is saved. It takes EPS as its file and format only when EPS can be read back:
  // else its name stays that of its own file, which a later Save must not overwrite with an
  // EPS.
  const bool remembered = ExportFormatReopens(EPS_FORMAT_ID);
  FormatEntry entry = {};
  char* text = nullptr;
  if (remembered && FltGetFormatInfo(EPS_FORMAT_ID, &entry) && entry.infoText[0]) {
    text = static_cast<char*>(MemAlloc(std::strlen(entry.infoText[0]) + 1));
    if (text == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return 0;
    }
    std::strcpy(text, entry.infoText[0]);
  }
  DocSetModified(record, 0);
  record->saveFailed = 0;
  // A document never saved has no file of its own yet: a Save still asks for one.
  if (!remembered) return 1;
  record->savedToFile = 1;
  record->formatOptions = 0;
  record->formatId = int16_t(EPS_FORMAT_ID);
  MemFree(record->formatNameText);
  record->formatNameText = text;
  MemFree(record->formatText3);
  record->formatText3 = nullptr;
  return 1;
}
