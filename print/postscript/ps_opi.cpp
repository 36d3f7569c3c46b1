/*
 * Writes image placeholders as OPI comments, naming the image file in place of its pixels.
 * PsWriteOpiImage is the entry: it reads the file name, placement and pixel format, decides
 * whether the current plate shows the image, and either knocks the area out or writes a 1.3 block
 * followed by a 2.0 block. The 1.3 block opens an object that stays open around the 2.0 block and
 * is closed by the entry function. For TIFF files the 2.0 block also carries the identifier and
 * text tags, read from a mapped view of the file.
 */
#include "print/postscript/ps_opi.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/res_string.h"
#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "platform/base/handles.h"
#include "platform/kernel/filemap.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "print/plate_list.h"
#include "print/postscript/ps_image.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_texts.h"
#include "print/postscript/tiff_dir.h"
#include "print/print_job.h"
#include "raster/image_rec.h"
#include "raster/rect.h"
#include "render/image_handle.h"
#include "render/image_ref.h"

namespace {

enum : UINT {
  STR_OBJECT_BEGIN = 13081,
  STR_OBJECT_END = 13082,
  STR_OBJECT_KIND = 13090,
  STR_CONTINUED = 13071,
  STR_13_FILE = 13104,
  STR_13_DIMENSIONS = 13105,
  STR_13_CROP = 13106,
  STR_13_CROP_REALS = 13107,
  STR_13_POSITION = 13108,
  STR_13_TYPE = 13113,
  STR_20_BEGIN = 13184,
  STR_20_FILE = 13185,
  STR_20_IDENTIFIER = 13186,
  STR_20_TEXT_TAG = 13187,
  STR_20_DIMENSIONS = 13188,
  STR_20_CROP = 13189,
  STR_20_CLOSE_FIRST = 13190,  // to 13192
};

// The crop rectangle in pixels: the placement rectangle's edges over the pixel sizes.
struct Crop {
  double left, top, right, bottom;
};

// Divides the edges by the units per pixel: with a = 2000 and a width of 100 pixels one pixel is
// 20 units, so an edge at 1000 lies at pixel 50. Signs are dropped, so mirrored placements give
// positive pixels. The width and height must not be zero, which PsWriteOpiImage checks.
Crop CropOf(int a, int b, int width, int height, const RectL* rect) {
  const double sx = std::abs(double(a)) / width, sy = std::abs(double(b)) / height;
  return Crop{std::abs(double(rect->x0)) / sx, std::abs(double(rect->top)) / sy,
              std::abs(double(rect->x1)) / sx, std::abs(double(rect->bottom)) / sy};
}

// Fractions are cut off, not rounded: 49.9 is written as 49. The 1.3 block adds the exact values
// on a line of their own.
void WriteCropIntegers(PrintJob* job, UINT keyword, const Crop& c) {
  PsPrintf(job, PS_FMT_OPI_RECT, ResLoadString(keyword), int(c.left), int(c.top), int(c.right),
           int(c.bottom));
}

// A file mapped for reading, unmapped and closed again when it goes.
struct MappedFile {
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  explicit MappedFile(const char* name) {
    file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER bytes{};
    // An empty file cannot be mapped, and a size beyond 32 bits would not fit the size field.
    // Every early return leaves data null, which is what callers test.
    if (!GetFileSizeEx(file, &bytes) || bytes.QuadPart <= 0 || bytes.QuadPart > 0xFFFFFFFFll) return;
    mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping) return;
    data = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    if (data) size = uint32_t(bytes.QuadPart);
  }
  ~MappedFile() {
    // The view goes first, then the mapping, then the file, the reverse of their opening; each is
    // released only if it was obtained.
    if (data) UnmapViewOfFile(data);
    if (mapping) CloseHandle(mapping);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  // A copy would release the same view and handles a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
};

// The directories of the file in their order, each once: a chain that comes back to a
// directory already seen, or runs out of the file, ends there.
std::vector<uint32_t> Directories(const TiffView* view, uint32_t first) {
  std::vector<uint32_t> found;
  // An offset of 0 ends the chain. Without the search through the offsets already found, a file
  // whose last directory points back to its first would loop forever.
  for (uint32_t at = first; at;) {
    for (uint32_t seen : found)
      if (seen == at) return found;
    uint32_t next = 0;
    // A directory that cannot be read is left out, so the later passes see only those that were
    // readable here.
    if (TiffNextDirectory(view, at, &next) < 0) break;
    found.push_back(at);
    at = next;
  }
  return found;
}

// The text of a value up to its terminator.
std::string TextOf(const uint8_t* bytes, uint32_t count) {
  const auto* text = reinterpret_cast<const char*>(bytes);
  // The count bounds the search, as a value in the file may lack its terminator.
  return std::string(text, strnlen(text, count));
}

// A text tag as comment lines of at most PS_STRING_MAX characters, broken after the last blank
// before each boundary (at the boundary when there is none).
void WriteTextTag(PrintJob* job, uint16_t tag, const std::string& text) {
  const std::string first = std::string(ResLoadString(STR_20_TEXT_TAG)) + " " + std::to_string(tag);
  const char* continued = ResLoadString(STR_CONTINUED);
  size_t at = 0;
  bool firstLine = true;
  // The body runs at least once, so an empty text still gets its line with the tag number.
  do {
    size_t length = text.size() - at;
    size_t next = text.size();
    if (length > size_t(PS_STRING_MAX)) {
      // The search includes the character just past the limit, so a full line ending at a blank is
      // kept. If the limit were 10, "alpha beta gamma" would break at position 10 into "alpha
      // beta" and "gamma".
      const size_t blank = text.rfind(' ', at + PS_STRING_MAX);
      // A blank at the very start of the line does not count: it would give a length of 0 and an
      // empty line.
      length = blank != std::string::npos && blank > at ? blank - at : size_t(PS_STRING_MAX);
      // The blank at the break is dropped, so that the continued line does not begin with it.
      next = at + length + (text[at + length] == ' ' ? 1 : 0);
    }
    PsWriteCommentLine(job, firstLine ? first.c_str() : continued, text.substr(at, length).c_str());
    firstLine = false;
    at = next;
  } while (at < text.size());
}

// The identifier and the text tags of a TIFF file; nothing for other files.
void WriteTiffTags(PrintJob* job, const char* fileName) {
  MappedFile file(fileName);
  if (!file.data) return;
  TiffView view{file.data, file.size, false};
  const uint32_t first = TiffCheckHeader(&view);
  if (!first) return;
  const std::vector<uint32_t> directories = Directories(&view, first);
  bool identified = false;
  for (uint32_t at : directories) {
    uint32_t next = 0;
    // TiffNextDirectory answers the number of entries, and these are walked from the last to the
    // first. The first identifier with a readable value wins and ends both loops.
    for (int i = TiffNextDirectory(&view, at, &next) - 1; i >= 0 && !identified; --i) {
      const TiffEntry entry = TiffDirectoryEntry(&view, at, i);
      if (entry.tag != TIFF_TAG_IMAGE_ID) continue;
      uint32_t bytes = 0;
      const uint8_t* value = TiffEntryValue(&view, entry, &bytes);
      if (!value) continue;
      PsWriteCommentLine(job, ResLoadString(STR_20_IDENTIFIER), TextOf(value, bytes).c_str());
      identified = true;
    }
    if (identified) break;
  }
  for (uint32_t at : directories) {
    uint32_t next = 0;
    for (int i = TiffNextDirectory(&view, at, &next) - 1; i >= 0; --i) {
      const TiffEntry entry = TiffDirectoryEntry(&view, at, i);
      // Numeric tags have no text form here and are passed over.
      if (entry.type != TIFF_TYPE_ASCII) continue;
      uint32_t bytes = 0;
      const uint8_t* value = TiffEntryValue(&view, entry, &bytes);
      if (value) WriteTextTag(job, entry.tag, TextOf(value, bytes));
    }
  }
}

}  // namespace

// Needs the job's OPI flag and an image that names a file; an embedded image without a name fails
// the test.
bool PsOpiApplies(const PrintJob* job, const ImageRef* image) {
  return (job->colorFlags & PS_COLOR_OPI) && image && image->fileName[0];
}

// Reads the first four corners, so a closed path of five points may be passed. The object begun on
// its last line must be ended by the caller.
void PsWriteOpi13Block(PrintJob* job, const char* fileName, int a, int b, int width, int height,
                       int bits, int samples, const RectL* rect, const GeoPoint* corners) {
  const Crop crop = CropOf(a, b, width, height, rect);
  PsPrintf(job, "%s", PS_OPI_BEGIN_13);
  PsWriteCommentLine(job, ResLoadString(STR_13_FILE), fileName);
  PsPrintf(job, PS_FMT_OPI_PAIR, ResLoadString(STR_13_DIMENSIONS), width, height);
  WriteCropIntegers(job, STR_13_CROP, crop);
  PsPrintf(job, PS_FMT_OPI_REALS, ResLoadString(STR_13_CROP_REALS), crop.left, crop.top, crop.right,
           crop.bottom);
  PsPrintf(job, "%s ", ResLoadString(STR_13_POSITION));
  // The four points follow the keyword on one comment line, which the newline after the loop ends.
  for (int i = 0; i < 4; ++i) PsWritePoint(job, POINT{corners[i].x, corners[i].y}, 1.0);
  PsPrintf(job, "\n");
  PsPrintf(job, PS_FMT_OPI_PAIR, ResLoadString(STR_13_TYPE), samples, bits);
  PsPrintf(job, "%s %s\n", ResLoadString(STR_OBJECT_BEGIN), ResLoadString(STR_OBJECT_KIND));
}

// The matrix is the image's placement on the page, as worked out by PsImagePlacement. This block
// closes itself, unlike the 1.3 block.
void PsWriteOpi20Block(PrintJob* job, const char* fileName, const Matrix2D* matrix, int a, int b,
                       int width, int height, const RectL* rect) {
  PsPrintf(job, "%s\n", ResLoadString(STR_20_BEGIN));
  PsWriteCommentLine(job, ResLoadString(STR_20_FILE), fileName);
  WriteTiffTags(job, fileName);
  PsPrintf(job, PS_FMT_OPI_PAIR, ResLoadString(STR_20_DIMENSIONS), width, height);
  WriteCropIntegers(job, STR_20_CROP, CropOf(a, b, width, height, rect));
  PsPrintf(job, "%s", PS_OPI_SPACE);
  PsWriteMatrix(job, matrix, 0);
  PsPrintf(job, "%s", PS_OPI_SPACE_SET);
  // The three closing lines have consecutive string numbers, 13190 to 13192, and go out in that
  // order.
  for (UINT id = STR_20_CLOSE_FIRST; id < STR_20_CLOSE_FIRST + 3; ++id) PsPrintf(job, "%s\n", ResLoadString(id));
  PsPrintf(job, "%s", PS_OPI_END);
}

// Answers 0 before writing anything when the job is cancelled or the name, handle or size is
// unusable, and 1 when the image was written or knocked out.
int PsWriteOpiImage(PrintJob* job, ImageRef* image, int a, int b, const RectL* rect,
                    const Matrix2D* matrix, const FillDesc*, const PenDesc*) {
  if (job->cancelled) return 0;
  char fileName[IMAGE_REF_NAME_BYTES];
  // A name the comment could not hold whole would name another file.
  if (!ImageRefGetFileName(image, fileName, sizeof fileName) || !fileName[0] ||
      std::strlen(fileName) > size_t(PS_STRING_MAX))
    return 0;
  GeoPoint path[5];
  uint8_t types[5];
  Matrix2D toPage;
  // Fills the outline, which serves both the 1.3 position and the knock-out, and the matrix that
  // the 2.0 block writes.
  PsImagePlacement(job, rect, matrix, path, types, &toPage);
  ImgHandle* handle = ImageRefBestHandle(image);
  RectL bounds{};
  if (!handle || ImgHandleBounds(handle, &bounds) <= 0) return 0;
  const int width = RectWidth(bounds), height = RectHeight(bounds);
  if (width <= 0 || height <= 0) return 0;

  // Depths not listed below are described as three samples of 8 bits, like 24-bit colour.
  int bits = 8, samples = 3;
  bool coloured = true;
  switch (ImgHandleBitsPerPixel(handle)) {
    case 1: bits = 1, samples = 1, coloured = false; break;
    case 4: bits = 4, samples = 1, coloured = false; break;
    // A palette image has one sample per pixel but still counts as coloured; only true grey does
    // not.
    case 8: samples = 1, coloured = ImgHandleType(handle) != IMG_GRAY8; break;
    case 32: samples = 4; break;
    default: break;
  }
  // As the pixels would: colour leaves the spot plates white, the uncoloured print on the black
  // plates and composite pages only.
  const int plate = PrnCurrentPlateSlot(job, job->outputState);
  if ((coloured && plate == PLATE_SLOT_SPOT) ||
      (!coloured && plate != PLATE_BLACK && plate != PLATE_FIRST_INK + 3 && plate != PLATE_SLOT_COMPOSITE)) {
    // The area still has to be cleared on this plate, and since that finishes the image the answer
    // is 1.
    PsImageKnockOut(job, path, types);
    return 1;
  }
  // Set only once a block is certain to follow, so knocked-out images do not mark the job.
  job->colorFlags |= PS_COLOR_HAS_OPI;
  PsWriteOpi13Block(job, fileName, a, b, width, height, bits, samples, rect, path);
  PsWriteOpi20Block(job, fileName, &toPage, a, b, width, height, rect);
  PsPrintf(job, "%s\n%s", ResLoadString(STR_OBJECT_END), PS_OPI_END);
  // A failed write cancels the job, so this one test covers all the output above.
  return !job->cancelled;
}
