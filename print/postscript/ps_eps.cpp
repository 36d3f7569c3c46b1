#include "print/postscript/ps_eps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/file_path.h"
#include "foundation/res_string.h"
#include "foundation/temp_storage.h"
#include "platform/base/codepage.h"
#include "print/plate_list.h"
#include "print/postscript/eps_colors.h"
#include "print/postscript/eps_source.h"
#include "print/postscript/ps_fill.h"
#include "print/postscript/ps_image.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_plate_names.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "raster/rect.h"
#include "render/targets/gdi_target_data.h"

namespace {

enum : UINT {
  STR_BEGIN_DOCUMENT = 13095,
  STR_END_DOCUMENT = 13096,
  STR_PLATE_FILES = 13123,    // the plate's file, a comment per process plate
  STR_SAME_FILE = 13124,      // the plate's offset and length in the same file
  STR_PLATE_FILES_2 = 25413,  // the plate's file, a plate-file comment per plate
};

constexpr char kBoxComment[] = "%%BoundingBox:";
constexpr char kDeferred[] = "(atend)";
const char* const kPlateComments[4] = {"%%CyanPlate:", "%%MagentaPlate:", "%%YellowPlate:",
                                       "%%BlackPlate:"};
constexpr char kPlateFileComment[] = "%%PlateFile:";
constexpr char kSameFileMarker[] = "EPS #";
constexpr char kRangeSeparator = ' ';
// A box beyond this many points is no box of a page.
constexpr double kBoxLimit = 1.0e7;
constexpr double kToPoints = 72.0 / 254000.0;
constexpr int kProgressReports = 50;
constexpr int32_t kCopyChunkMin = 4096, kCopyChunkMax = 65536;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

const char* LineEnd(const char* at, const char* end) {
  while (at < end && !IsLineEnd(*at)) ++at;
  return at;
}

// Up to `count` words of the value's line.
int Words(const char* at, const char* end, std::string* words, int count) {
  end = LineEnd(at, end);
  int n = 0;
  while (n < count) {
    while (at < end && IsBlank(*at)) ++at;
    if (at == end) break;
    const char* first = at;
    while (at < end && !IsBlank(*at)) ++at;
    words[n++].assign(first, at);
  }
  return n;
}

// A whole word as a finite number of sensible size.
bool Number(const std::string& word, double* out) {
  char* stop = nullptr;
  *out = std::strtod(word.c_str(), &stop);
  return stop != word.c_str() && *stop == 0 && std::isfinite(*out) && std::fabs(*out) <= kBoxLimit;
}

// Leading blanks, then decimal digits up to the first other character; false without digits or
// beyond the largest length of a block.
bool Unsigned(const char* text, uint32_t* out) {
  while (IsBlank(*text)) ++text;
  uint64_t value = 0;
  const char* first = text;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + uint64_t(*text - '0');
    if (value > uint64_t(INT32_MAX)) return false;
  }
  *out = uint32_t(value);
  return text != first;
}

// The first bytes of the EPS (its PostScript section); empty when it cannot be read.
std::vector<char> Head(uint32_t eps, int32_t count) {
  EpsSource source;
  std::vector<char> head(static_cast<size_t>(count));
  if (!EpsSourceOpen(eps, &source)) return {};
  head.resize(size_t(EpsSourceRead(&source, 0, head.data(), count)));
  EpsSourceClose(&source);
  return head;
}

// The bounding box of the open EPS: the comment of its first bytes, or of its last ones when
// the first defers it.
int BoxOf(EpsSource* source, PsEpsBox* box) {
  *box = PsEpsBox{};
  std::vector<char> window(PS_EPS_BOX_SCAN);
  int32_t n = EpsSourceRead(source, 0, window.data(), PS_EPS_BOX_SCAN);
  const char* value = EpsFindComment(window.data(), size_t(n), kBoxComment, false);
  std::string words[4];
  int count = value ? Words(value, window.data() + n, words, 4) : 0;
  if (count > 0 && words[0] == kDeferred) {
    n = EpsSourceRead(source, source->size - PS_EPS_BOX_SCAN, window.data(), PS_EPS_BOX_SCAN);
    value = EpsFindComment(window.data(), size_t(n), kBoxComment, true);
    count = value ? Words(value, window.data() + n, words, 4) : 0;
  }
  double v[4];
  if (count < 4) return 0;
  for (int i = 0; i < 4; ++i)
    if (!Number(words[i], &v[i])) return 0;
  box->left = int32_t(std::trunc(std::min(v[0], v[2])));
  box->bottom = int32_t(std::trunc(std::min(v[1], v[3])));
  box->right = int32_t(std::ceil(std::max(v[0], v[2])));
  box->top = int32_t(std::ceil(std::max(v[1], v[3])));
  // A box without area cannot be scaled onto the image.
  return box->right > box->left && box->top > box->bottom;
}

// The job's cancel query, asked while an EPS is copied; a stop cancels the job.
void ReportProgress(PrintJob* job) {
  const auto* gdi = reinterpret_cast<const GdiTargetData*>(job->targetData);
  if (gdi && gdi->queryCancel && gdi->queryCancel(job)) job->cancelled = 1;
}

// The EPS's bytes into the stream but Ctrl-D and Ctrl-Z, which would end the job at the printer.
void CopyBody(PrintJob* job, EpsSource* source) {
  const int32_t chunk = std::clamp(source->size / kProgressReports, kCopyChunkMin, kCopyChunkMax);
  std::vector<char> in(static_cast<size_t>(chunk)), out(static_cast<size_t>(chunk));
  for (int32_t at = 0; at < source->size && !job->cancelled;) {
    const int32_t n = EpsSourceRead(source, at, in.data(), chunk);
    if (n <= 0) {
      job->cancelled = 1;  // a body cut short would leave the page's program broken
      return;
    }
    const auto kept = std::remove_copy_if(in.begin(), in.begin() + n, out.begin(),
                                          [](char c) { return c == 4 || c == 26; });
    PsWriteText(job, out.data(), int(kept - out.begin()));
    at += n;
    ReportProgress(job);
  }
}

}  // namespace

int PsPlaceEps(PrintJob* job, ImageRef* image, uint32_t eps, int a, int b, const RectL* rect,
               const Matrix2D* matrix, const FillDesc* fill, const PenDesc* pen,
               const char* fileName) {
  if (job->cancelled) return 0;
  int kind = PS_DCS_NONE, placed;
  if (!PsEpsDcsKind(eps, &kind))
    placed = PsCopyEps(job, eps, rect, matrix, fill, pen, fileName);
  else if (job->outputFlags & OUT_SEPARATIONS)
    placed = PsPlaceEpsPlate(job, eps, rect, matrix, fill, pen, kind, fileName);
  else
    placed = -1;  // composite: the preview's pixels
  if (placed < 0) return PsWriteImage(job, image, a, b, rect, matrix, fill, pen);
  return placed;
}

int PsEpsDcsKind(uint32_t eps, int* kind) {
  *kind = PS_DCS_NONE;
  if (!PrnGetIntSetting(PRN_SET_EPS_PLATES, 1)) return 0;
  const std::vector<char> head = Head(eps, PS_EPS_DCS_SCAN);
  for (const char* comment : kPlateComments)
    if (EpsFindComment(head.data(), head.size(), comment, false)) {
      *kind = PS_DCS_PLATE_FILES;
      return 1;
    }
  const char* value = EpsFindComment(head.data(), head.size(), kPlateFileComment, false);
  if (!value) return 0;
  const std::string line(value, LineEnd(value, head.data() + head.size()));
  *kind = line.find(kSameFileMarker) != std::string::npos ? PS_DCS_SAME_FILE : PS_DCS_PLATE_FILES_2;
  return 1;
}

int PsPlaceEpsPlate(PrintJob* job, uint32_t eps, const RectL* rect, const Matrix2D* matrix,
                    const FillDesc* fill, const PenDesc* pen, int kind, const char* fileName) {
  uint32_t block = 0;
  int owned = 0;
  if (!(job->outputFlags & OUT_SEPARATIONS) || !PsFindEpsPlate(job, eps, kind, fileName, &block, &owned))
    return 1;
  const int placed = PsCopyEps(job, block, rect, matrix, fill, pen, fileName);
  if (owned) TempBlockFree(block);
  return placed;
}

int PsFindEpsPlate(PrintJob* job, uint32_t eps, int kind, const char* fileName, uint32_t* block,
                   int* owned) {
  *block = 0;
  *owned = 0;
  std::string comment;
  if (!PsEpsPlateComment(job, kind, &comment)) return 0;
  const std::vector<char> head = Head(eps, PS_EPS_DCS_SCAN);
  const char* value = EpsFindComment(head.data(), head.size(), comment.c_str(), false);
  if (!value) return 0;
  const std::string text = PsCutValue(value, size_t(head.data() + head.size() - value));
  return PsOpenEpsPlate(eps, kind, text.c_str(), fileName, block, owned);
}

int PsEpsPlateComment(PrintJob* job, int kind, std::string* text) {
  const int32_t slot = PrnCurrentPlateSlot(job, job->outputState);
  UINT id = 0;
  switch (kind) {
    case PS_DCS_PLATE_FILES: id = slot >= PLATE_CYAN && slot <= PLATE_BLACK ? UINT(STR_PLATE_FILES) : 0u; break;
    case PS_DCS_SAME_FILE: id = STR_SAME_FILE; break;
    case PS_DCS_PLATE_FILES_2: id = STR_PLATE_FILES_2; break;
    default: break;
  }
  if (!id || slot == PLATE_SLOT_COMPOSITE) return 0;
  char name[PS_PLATE_NAME_BYTES] = {};
  PsPlateColorName(&job->outputState->plateColor, name);
  char line[RES_STRING_MAX + PS_PLATE_NAME_BYTES];
  std::snprintf(line, sizeof line, ResLoadString(id), name);
  *text = line;
  return 1;
}

int PsOpenEpsPlate(uint32_t eps, int kind, const char* value, const char* fileName,
                   uint32_t* block, int* owned) {
  *block = 0;
  *owned = 0;
  if (kind == PS_DCS_SAME_FILE) {
    // Offset and length of the plate inside the file, which must hold them.
    uint32_t offset = 0, length = 0;
    const char* rest = std::strchr(value, kRangeSeparator);
    if (!Unsigned(value, &offset) || !rest || !Unsigned(PsCutValue(rest, std::strlen(rest)).c_str(), &length) ||
        offset == 0 || length == 0)
      return 0;
    const int32_t size = EpsBlockLength(eps);
    if (size <= 0 || offset > uint32_t(size) || length > uint32_t(size) - offset) return 0;
    *block = TempBlockWindow(eps, offset, length);
  } else {
    // Only the file's own name counts, and only beside the EPS: a value never reaches another
    // folder.
    char own[MAX_PATH] = {}, folder[MAX_PATH] = {}, name[MAX_PATH] = {}, path[MAX_PATH] = {};
    if (fileName && fileName[0]) lstrcpynA(own, fileName, MAX_PATH);
    else TempBlockGetName(eps, own, MAX_PATH);
    FileSplitPath(value, nullptr, name);
    FileSplitPath(own, folder, nullptr);
    if (!own[0] || !name[0] || !std::strcmp(name, ".") || !std::strcmp(name, "..") ||
        !FileCombine(path, folder, name) || !TempFileExists(path))
      return 0;
    *block = TempBlockFromFileName(path);
  }
  *owned = *block != 0;
  return *owned;
}

std::string PsCutValue(const char* text, size_t length) {
  const char* end = LineEnd(text, text + length);
  while (text < end && IsBlank(*text)) ++text;
  while (end > text && IsBlank(end[-1])) --end;
  return std::string(text, end);
}

int PsCopyEps(PrintJob* job, uint32_t eps, const RectL* rect, const Matrix2D* matrix,
              const FillDesc* fill, const PenDesc* pen, const char* fileName) {
  EpsSource source;
  if (!EpsSourceOpen(eps, &source)) return -1;
  PsEpsBox box;
  if (!BoxOf(&source, &box)) {
    EpsSourceClose(&source);
    return -1;
  }
  // The image's placement on the page, then the box fitted onto the image's rectangle.
  PsPrintf(job, "%s", PS_EPS_BEGIN);
  PsPrintf(job, PS_FMT_TRANSLATE, job->imageRect.right * kToPoints, job->imageRect.top * kToPoints);
  PsWriteMatrix(job, matrix, 1);
  PsPrintf(job, "%s", PS_EPS_CONCAT);
  if (fill) PsWriteFill(job, fill);
  if (pen) PsWritePen(job, pen);
  const double sx = double(rect->x1 - rect->x0) / (box.right - box.left);
  const double sy = double(rect->top - rect->bottom) / (box.top - box.bottom);
  PsPrintf(job, PS_FMT_EPS_FIT, double(rect->x0), double(rect->bottom), sx, sy, -box.left, -box.bottom);
  PsWriteCommentLine(job, ResLoadString(STR_BEGIN_DOCUMENT), fileName ? fileName : "");
  CopyBody(job, &source);
  PsPrintf(job, "\n%s\n", ResLoadString(STR_END_DOCUMENT));
  PsPrintf(job, "%s", PS_EPS_END);
  EpsSourceClose(&source);
  return job->cancelled ? 0 : 1;
}

int PsEpsBoundingBox(uint32_t eps, PsEpsBox* box) {
  EpsSource source;
  *box = PsEpsBox{};
  if (!EpsSourceOpen(eps, &source)) return 0;
  const int found = BoxOf(&source, box);
  EpsSourceClose(&source);
  return found;
}
