/*
 * Drives the filter layer from the tests and gives them something to compare its results with.
 * Saving and loading each run one FilterRequest through begin, a step for each page, and end; what
 * a page yields is moved from the request into a LoadedPage, which then owns the image. Pixels are
 * brought to one plain form, top-down rows without padding, so that they can be matched byte for
 * byte with the raw output of outside programs. Those programs run through a single spawn-and-read
 * routine, and the comparison returns a text that is empty when all is well.
 */
#include "tests/io/formats/format_harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <algorithm>
#include <cstring>
#include <sstream>

#include "foundation/memory/memory.h"
#include "platform/base/bytes.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

extern char** environ;

namespace {

// Rounds the row's bits up to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 gives
// 3. The width is widened first so that the product cannot overflow 32 bits.
int64_t PackedRowBytes(const ImageHeader* image) {
  return (int64_t{image->width} * image->bitsPerPixel + 7) / 8;
}

// The block starts with its own size as a little-endian 32-bit number. The copy begins at that
// number, so the size counts its own four bytes and the string keeps them.
std::string ExtraOf(const void* block) {
  if (block == nullptr) return "";
  const uint32_t bytes = LeGetU32(static_cast<const uint8_t*>(block));
  return std::string(static_cast<const char*>(block), bytes);
}

// Moves one page's results out of the request. The image pointer is cleared so that the LoadedPage
// alone holds it, and the extra block is copied before it is freed. Clearing both lets LoadAll use
// the same request for the next page.
void TakePage(FilterRequest* r, LoadedPage* page) {
  page->image = r->resultImage;
  r->resultImage = nullptr;
  page->kind = r->pageKind;
  page->formatId = r->formatId;
  page->pageCount = r->pageCount;
  page->xResolution = r->xResolution;
  page->yResolution = r->yResolution;
  page->extra = ExtraOf(r->extraBlock);
  MemFree(r->extraBlock);
  r->extraBlock = nullptr;
}

void TakeFailure(FilterRequest* r, LoadedPage* page) {
  page->code = r->errorCode;
  // A failure may come without a text, and a std::string must not be built from a null pointer.
  page->text = r->errorText ? r->errorText : "";
}

}  // namespace

uint32_t SaveFile(const std::string& path, int32_t formatId, const std::vector<SavePage>& pages,
                  int32_t formatOption) {
  FilterRequest r = IoRequest();
  std::string name = path;
  r.fileName = name.data();
  r.formatId = formatId;
  r.formatOption = formatOption;
  r.flags = FRQ_EXPORT;
  r.pageCount = int32_t(pages.size());
  // Zero means no failure so far; the loop stops at the first page that sets a code.
  uint32_t code = FltWriteBegin(&r) ? 0 : r.errorCode;
  for (size_t i = 0; i < pages.size() && code == 0; ++i) {
    // Pages are numbered from 1, while the vector counts from 0.
    r.page = int32_t(i + 1);
    r.pageKind = pages[i].kind;
    r.sourceImage = const_cast<ImageHeader*>(pages[i].image);
    r.colorModel = pages[i].image->type;
    r.width = pages[i].image->width;
    r.height = pages[i].image->height;
    r.bitsPerPixel = pages[i].image->bitsPerPixel;
    r.xResolution = pages[i].image->resolutionX;
    r.yResolution = pages[i].image->resolutionY;
    // The request wants a block it may write to, so the page's string is copied. The copy dies at
    // the end of this pass, which is why extraBlock is cleared right after the export.
    std::string extra = pages[i].extra;
    r.extraBlock = extra.empty() ? nullptr : extra.data();
    if (!FltExport(&r)) code = r.errorCode;
    r.extraBlock = nullptr;
  }
  // The end step runs even after a failed begin or page, but its code never replaces an earlier
  // one. If it fails without a code, 1 is returned so that the failure cannot be taken for
  // success.
  if (!FltWriteEnd(&r) && code == 0) code = r.errorCode ? r.errorCode : 1;
  IoFreeRequest(&r);
  return code;
}

LoadedPage::LoadedPage(LoadedPage&& other) noexcept { *this = std::move(other); }
LoadedPage& LoadedPage::operator=(LoadedPage&& other) noexcept {
  // Swapping hands this page's old image to the other one, whose destructor frees it, so no image
  // is lost or freed twice. In the move constructor the old image is null.
  std::swap(image, other.image);
  code = other.code;
  text = std::move(other.text);
  formatId = other.formatId;
  pageCount = other.pageCount;
  kind = other.kind;
  xResolution = other.xResolution;
  yResolution = other.yResolution;
  extra = std::move(other.extra);
  return *this;
}
LoadedPage::~LoadedPage() { ImgFree(image); }

LoadedPage LoadFile(const std::string& path, int32_t page) {
  LoadedPage loaded;
  FilterRequest r = IoRequest();
  std::string name = path;
  r.fileName = name.data();
  r.page = page;
  if (!FltBegin(&r)) {
    TakeFailure(&r, &loaded);
  } else if (!FltImport(&r)) {
    TakeFailure(&r, &loaded);
    // Begin has succeeded here, so the format it recognised is kept even though the page could not
    // be read.
    loaded.formatId = r.formatId;
  } else {
    TakePage(&r, &loaded);
  }
  FltEnd(&r);
  IoFreeRequest(&r);
  return loaded;
}

// A file that cannot be begun gives an empty vector. A page that fails still gets an entry with
// its code and text, so entry i is page i + 1.
std::vector<LoadedPage> LoadAll(const std::string& path) {
  std::vector<LoadedPage> pages;
  FilterRequest r = IoRequest();
  std::string name = path;
  r.fileName = name.data();
  if (FltBegin(&r)) {
    const int32_t count = r.pageCount;
    for (int32_t page = 1; page <= count; ++page) {
      LoadedPage loaded;
      r.page = page;
      if (FltImport(&r)) {
        TakePage(&r, &loaded);
      } else {
        TakeFailure(&r, &loaded);
      }
      pages.push_back(std::move(loaded));
    }
  }
  FltEnd(&r);
  IoFreeRequest(&r);
  return pages;
}

// The caller frees the image. The bits argument counts for paletted images alone; for other types
// the depth follows from the type, so 0 will do.
ImageHeader* PatternImage(int32_t type, int32_t width, int32_t height, int32_t bits, int seed,
                          int32_t resolution) {
  ImageHeader* image = nullptr;
  if (type == IMG_PALETTED) {
    const int count = 1 << bits;
    PaletteRec* palette = PalCreate(PAL_COLORS, count);
    // The third component, 255 - i, is different for each index up to 255, so no two entries are
    // equal and a wrong index shows up as a wrong colour. Entry 1 with seed 6 is 43, 91, 254.
    for (int i = 0; i < count; ++i) PalSetEntry(palette, i, (i * 37 + seed) & 255, (i * 91) & 255, 255 - i);
    image = ImgCreatePaletted(palette, width, height, bits, 1, resolution, resolution, 1, nullptr, nullptr);
    // With the flag cleared the palette belongs to the image, so callers have only the image to
    // free.
    image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  } else {
    image = ImgCreate(type, width, height, resolution, resolution, 1, nullptr, nullptr);
  }
  bits = image->bitsPerPixel;
  const int64_t rowBytes = image->rowBytes;
  // The rows must start as zeros, since the 1-bit and 4-bit patterns below are ORed into them.
  std::vector<uint8_t> rows(size_t(rowBytes * height), 0);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = rows.data() + y * rowBytes;
    for (int32_t x = 0; x < width; ++x) {
      if (bits == 1) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2, or 0x20, in byte 1.
        if ((x + 2 * y + seed) % 3 == 0) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
      } else if (bits == 4) {
        // Even pixels take the high half of the byte and odd ones the low half.
        row[x >> 1] |= uint8_t(((x + 3 * y + seed) & 15) << ((x & 1) ? 0 : 4));
      } else {
        // The term c * 31 sets the channels apart, so swapped channels show: x = 2, y = 1, c = 1
        // and seed 0 give 14 + 13 + 31 = 58. Sums past 255 wrap.
        for (int c = 0; c < bits / 8; ++c)
          row[x * (bits / 8) + c] = uint8_t(x * 7 + y * 13 + c * 31 + seed);
      }
    }
  }
  // Rows are given top-down: the buffer starts at the image's top row.
  ImgWriteRect(image, 0, 0, width, height, -int32_t(rowBytes), rows.data() + (height - 1) * rowBytes, 0x80000);
  return image;
}

// Reads the whole image in padded rows, then copies them last to first, because the read returns
// the bottom row first. An empty vector means that the read failed.
std::vector<uint8_t> PixelsOf(const ImageHeader* image) {
  const int64_t stride = ImgRowBytesFor(image->width, image->bitsPerPixel);
  std::vector<uint8_t> rows(size_t(stride * image->height));
  const ImgReadRequest read = {const_cast<ImageHeader*>(image), 0, 0, image->width, image->height,
                               rows.data()};
  if (!ImgReadRect(&read)) return {};
  const int64_t packed = PackedRowBytes(image);
  // Unused bits at the end of a row: 61 pixels of 1 bit take 8 bytes and leave 64 - 61 = 3, so the
  // last byte is masked with 0xF8. Without the mask, stray bits could make equal images compare as
  // different.
  const int spare = int(packed * 8 - int64_t{image->width} * image->bitsPerPixel);
  std::vector<uint8_t> out;
  for (int32_t y = image->height - 1; y >= 0; --y) {
    const uint8_t* row = rows.data() + y * stride;
    out.insert(out.end(), row, row + packed);
    if (spare) out.back() &= uint8_t(0xFF << spare);
  }
  return out;
}

// The last branch takes one byte a pixel as a grey level, so CMYK images have to be compared
// through PixelsOf instead.
std::vector<uint8_t> RgbOf(const ImageHeader* image) {
  const std::vector<uint8_t> pixels = PixelsOf(image);
  const int64_t packed = PackedRowBytes(image);
  const int bits = image->bitsPerPixel;
  std::vector<uint8_t> out;
  out.reserve(size_t(int64_t{image->width} * image->height * 3));
  for (int32_t y = 0; y < image->height; ++y) {
    const uint8_t* row = pixels.data() + y * packed;
    for (int32_t x = 0; x < image->width; ++x) {
      uint8_t r = 0, g = 0, b = 0;
      if (image->type == IMG_RGB24) {
        // Pixels are stored blue first; they come out red first, as ImageMagick's RGB map has
        // them.
        b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
      } else if (image->type == IMG_BITS1) {
        r = g = b = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (image->type == IMG_PALETTED) {
        // Picks the index out of its byte, leftmost pixel highest: at 4 bits, x = 3 is the low
        // half of byte 1.
        const int index = bits == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1
                          : bits == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                      : row[x];
        // Palette entries are three bytes each, also blue first.
        const uint8_t* e = PalEntries(image->palette) + 3 * index;
        b = e[0], g = e[1], r = e[2];
      } else {
        r = g = b = row[x];
      }
      out.insert(out.end(), {r, g, b});
    }
  }
  return out;
}

// The child's output goes through a pipe and its error output is thrown away. If no pipe can be
// made, *status is left as it was, so callers set it to -1 beforehand.
std::string RunProgram(const std::vector<std::string>& argv, int* status) {
  int out[2];
  if (pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The argument list has to end with a null pointer.
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or read would never report the end of
  // the output and the loop would hang.
  close(out[1]);
  std::string text;
  char buffer[65536];
  // All output is read before waiting: a child that has filled the pipe stops until someone reads,
  // so waiting first could block both sides.
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(out[0]);
  int code = -1;
  // The code is the exit status after a normal exit, and -1 when the program did not start or was
  // ended by a signal.
  if (spawned == 0 && waitpid(pid, &code, 0) == pid) code = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  if (status) *status = code;
  return text;
}

// The bare name is looked up on the PATH by posix_spawnp.
const char* MagickConvert() { return access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert"; }

std::string MagickPixels(const std::string& path, const char* map, int frame, bool fromSixteen) {
  std::vector<std::string> argv = {MagickConvert(), path + "[" + std::to_string(frame) + "]"};
  // The alpha channel is turned into a grey picture, so it is then written with the gray map.
  if (std::strcmp(map, "A") == 0) argv.insert(argv.end(), {"-alpha", "extract"});
  std::string out = std::strcmp(map, "A") == 0 ? "gray" : map;
  for (char& c : out) c = char(std::tolower(c));
  argv.insert(argv.end(), {"-depth", fromSixteen ? "16" : "8", "-endian", "MSB", out + ":-"});
  const std::string bytes = RunProgram(argv);
  if (!fromSixteen) return bytes;
  std::string rounded;
  // One 8-bit step is 257 of the 16-bit ones, and adding 128 rounds to the nearest: 32768 gives
  // 32896 / 257 = 128 and 65535 gives 255. The high byte comes first because MSB order was asked
  // for.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    rounded.push_back(char((((uint8_t(bytes[i]) << 8) | uint8_t(bytes[i + 1])) + 128) / 257));
  return rounded;
}

std::string SourcePicture(int width, int height, const std::string& name) {
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // True in slanting bands of cells 7 pixels wide and 5 high, where the green ramp runs the
      // other way and so makes the sharp edges. The max(1, ...) below keeps a side of one pixel
      // from dividing by zero.
      const bool edge = (x / 7 + y / 5) % 4 == 0;
      ppm.push_back(char(x * 255 / std::max(1, width - 1)));
      ppm.push_back(char(edge ? 255 - y * 255 / std::max(1, height - 1) : y * 255 / std::max(1, height - 1)));
      ppm.push_back(char((x * y) & 255));
    }
  return IoWriteFile(name, ppm);
}

bool MakePeerFile(std::vector<std::string> argv, const std::string& file) {
  // A file left by an earlier case must not be read in place of this one's.
  std::remove(file.c_str());
  for (std::string& a : argv) {
    const size_t at = a.find('@');
    // The first '@' of an argument is replaced and the text around it kept, so "@[Q=90]" becomes
    // the path followed by its option.
    if (at != std::string::npos) a = a.substr(0, at) + file + a.substr(at + 1);
  }
  int status = -1;
  RunProgram(argv, &status);
  return status == 0;
}

// The output is only checked here, not added to the command, so args must already name it.
bool MagickMake(const std::vector<std::string>& args, const std::string& output) {
  std::vector<std::string> argv = {MagickConvert()};
  argv.insert(argv.end(), args.begin(), args.end());
  int status = -1;
  RunProgram(argv, &status);
  return status == 0 && access(output.c_str(), R_OK) == 0;
}

std::vector<size_t> CutsAt(const std::vector<size_t>& offsets) {
  std::vector<size_t> cuts;
  // An offset of 10 gives cuts at 10, 11 and 15; they are not held to any file size.
  for (size_t at : offsets) cuts.insert(cuts.end(), {at, at + 1, at + 5});
  return cuts;
}

std::string Difference(const std::string& ours, const std::string& theirs, int tolerance) {
  if (ours.size() != theirs.size())
    return "sizes " + std::to_string(ours.size()) + " and " + std::to_string(theirs.size());
  // A first equal to the size means that no difference has been found yet.
  size_t first = ours.size(), count = 0;
  int worst = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    const int d = std::abs(int(uint8_t(ours[i])) - int(uint8_t(theirs[i])));
    if (d > tolerance) {
      if (first == ours.size()) first = i;
      ++count;
    }
    // The worst difference takes in bytes within the tolerance too, but is told only when some
    // byte exceeds it. With tolerance 1, the bytes 10, 20 against 11, 25 give one difference, at
    // 1, by at most 5.
    worst = std::max(worst, d);
  }
  if (count == 0) return "";
  return std::to_string(count) + " bytes differ, the first at " + std::to_string(first) + " (" +
         std::to_string(uint8_t(ours[first])) + " and " + std::to_string(uint8_t(theirs[first])) +
         "), by at most " + std::to_string(worst);
}
