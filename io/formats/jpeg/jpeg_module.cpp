// JPEG (format 0x306) over libjpeg-turbo: grey, RGB and CMYK (Adobe's inverted CMYK too),
// baseline and progressive, are read, the JFIF density giving the resolution; the three are
// written at the quality of the option chosen, with their density. The library's errors come back
// through a jump; a file it has to patch up (cut short, damaged data) is refused.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <jpeglib.h>
#include <jerror.h>

#include "io/formats/module_kit.h"

namespace {

constexpr int DEFAULT_QUALITY = 90;
// The quality of each option, in the order the filter list gives the format's options: the
// option word is the position of the one chosen; any other word writes the default quality.
constexpr int QUALITIES[] = {95, 90, 75, 50};
// From this quality up the colour keeps the full resolution; below it, it is halved both ways.
constexpr int FULL_CHROMA_QUALITY = 90;
constexpr size_t OUTPUT_BYTES = 65536;
constexpr int32_t BAND_ROWS = 64;

// The library's errors end the call at the jump; warnings about the data count as errors.
struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
  bool damaged;
};

void ErrorExit(j_common_ptr info) {
  auto* e = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, e->text);
  std::longjmp(e->jump, 1);
}

void EmitMessage(j_common_ptr info, int level) {
  auto* e = reinterpret_cast<ErrorManager*>(info->err);
  if (level < 0 && !e->damaged) {
    (*info->err->format_message)(info, e->text);
    e->damaged = true;
  }
}

void SayNothing(j_common_ptr) {}

void UseErrors(ErrorManager* e) {
  jpeg_std_error(&e->base);
  e->base.error_exit = ErrorExit;
  e->base.emit_message = EmitMessage;
  e->base.output_message = SayNothing;
  e->text[0] = 0;
  e->damaged = false;
}

int FailFrom(FilterRequest* r, const ErrorManager& e) {
  if (r->errorCode) return 0;  // progress or the host stopped it, with its own code
  return ModFailLogged(r, MOD_ERR_DAMAGED, "The JPEG file is damaged or incomplete.", e.text);
}

int32_t ResolutionOf(const jpeg_decompress_struct& d, uint16_t density) {
  if (d.density_unit == 1) return ModResFromDpi(density);
  if (d.density_unit == 2) return ModResFromDpi(density * 2.54);
  return 0;
}

struct Source {
  int32_t type;
  int32_t bits;
  J_COLOR_SPACE space;
  bool inverted;
};

// The image a file becomes.
bool SourceOf(FilterRequest* r, const jpeg_decompress_struct& d, Source* s) {
  switch (d.num_components) {
    case 1:
      *s = {IMG_GRAY8, 8, JCS_GRAYSCALE, false};
      return true;
    case 3:
      *s = {IMG_RGB24, 24, JCS_EXT_BGR, false};
      return true;
    case 4:
      *s = {IMG_CMYK32, 32, JCS_CMYK, d.saw_Adobe_marker != 0};
      return true;
    default:
      return ModFail(r, MOD_ERR_UNSUPPORTED, "JPEG files of this number of channels are not read.");
  }
}

// The option a file was written at: the first whose quality gives the file's first
// quantisation table, as our writer makes it; -1 for none.
int OptionOf(const jpeg_decompress_struct& d) {
  const JQUANT_TBL* table = d.quant_tbl_ptrs[0];
  if (table == nullptr) return -1;
  struct Tables {
    jpeg_compress_struct info;
    ErrorManager errors;
  } t{};
  t.info.err = &t.errors.base;
  UseErrors(&t.errors);
  volatile int found = -1;
  if (setjmp(t.errors.jump) == 0) {
    jpeg_create_compress(&t.info);
    t.info.in_color_space = JCS_RGB;
    t.info.input_components = 3;
    jpeg_set_defaults(&t.info);
    for (int q = 0; found < 0 && q < int(std::size(QUALITIES)); ++q) {
      jpeg_set_quality(&t.info, QUALITIES[q], TRUE);
      const UINT16* ours = t.info.quant_tbl_ptrs[0]->quantval;
      if (std::equal(ours, ours + DCTSIZE2, table->quantval)) found = q;
    }
  }
  jpeg_destroy_compress(&t.info);
  return found;
}

void Describe(FilterRequest* r, const jpeg_decompress_struct& d, const Source& s) {
  const int option = OptionOf(d);
  ModLeaveSubFormat(r, option >= 0 ? MOD_STR_BEST_QUALITY + uint32_t(option) : 0);
  r->pageCount = 1;
  r->pageKind = FPK_IMAGE;
  r->width = int32_t(d.image_width);
  r->height = int32_t(d.image_height);
  r->bitsPerPixel = s.bits;
  r->outBitsPerPixel = s.bits;
  r->xResolution = ResolutionOf(d, d.X_density);
  r->yResolution = ResolutionOf(d, d.Y_density);
  r->colorModel = 5;
}

// Reading: what an error may leave behind is held here, outside the jumping frame.
struct Reader {
  jpeg_decompress_struct info;
  ErrorManager errors;
  ModRowWriter rows;
};

int ReadHeader(FilterRequest* r, Reader* k, Source* s) {
  if (setjmp(k->errors.jump)) return 0;
  jpeg_mem_src(&k->info, static_cast<const unsigned char*>(r->view), r->view ? r->fileSize : 0);
  jpeg_read_header(&k->info, TRUE);
  return SourceOf(r, k->info, s) ? 1 : -1;
}

int ReadPixels(FilterRequest* r, Reader* k, const Source& s) {
  if (setjmp(k->errors.jump)) return 0;
  jpeg_decompress_struct& d = k->info;
  d.out_color_space = s.space;
  // The decoder takes its buffers (a whole image's coefficients for a progressive file) as it
  // starts: an image too large for memory is refused before.
  if (!ModSizeFits(r, d.image_width, d.image_height, s.bits, ModColourMode(s.type))) return -1;
  jpeg_start_decompress(&d);
  if (!ModPageBegin(&k->rows, r, s.type, int32_t(d.output_width), int32_t(d.output_height), s.bits,
                    nullptr, 0))
    return -1;
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = ModRowsNext(&k->rows);
    jpeg_read_scanlines(&d, &row, 1);
    if (s.inverted)
      for (JDIMENSION i = 0; i < d.output_width * 4; ++i) row[i] = JSAMPLE(255 - row[i]);
    if (k->errors.damaged) return 0;
    if (!ModRowsPut(&k->rows)) return -1;
  }
  jpeg_finish_decompress(&d);
  if (k->errors.damaged) return 0;
  return ModPageEnd(&k->rows) ? 1 : -1;
}

int Read(FilterRequest* r, bool pixels) {
  Reader k{};
  k.info.err = &k.errors.base;
  UseErrors(&k.errors);
  jpeg_create_decompress(&k.info);
  Source s{};
  int result = ReadHeader(r, &k, &s);
  if (result == 1 && ModPage(r) > 1) result = ModFail(r, MOD_ERR_PAGE, "The file has no such page.") - 1;
  if (result == 1) Describe(r, k.info, s);
  if (result == 1 && s.type == IMG_GRAY8 && !ModSetGreyRamp(r)) result = -1;
  if (result == 1 && pixels) result = ReadPixels(r, &k, s);
  jpeg_destroy_decompress(&k.info);
  ModRowsFree(&k.rows);
  if (result != 1) return result == 0 ? FailFrom(r, k.errors) : 0;
  return 1;
}

// Writing: the coded bytes go out through the request's writer in blocks.
struct Destination {
  jpeg_destination_mgr base;
  FilterRequest* request;
  JOCTET* buffer;
  int percent;
  bool failed;
};

void InitDestination(j_compress_ptr c) {
  auto* d = reinterpret_cast<Destination*>(c->dest);
  d->base.next_output_byte = d->buffer;
  d->base.free_in_buffer = OUTPUT_BYTES;
}

boolean EmptyBuffer(j_compress_ptr c) {
  auto* d = reinterpret_cast<Destination*>(c->dest);
  if (!ModWrite(d->request, d->buffer, OUTPUT_BYTES, d->percent)) {
    d->failed = true;
    ERREXIT(c, JERR_FILE_WRITE);
  }
  InitDestination(c);
  return TRUE;
}

void TermDestination(j_compress_ptr c) {
  auto* d = reinterpret_cast<Destination*>(c->dest);
  const size_t left = OUTPUT_BYTES - d->base.free_in_buffer;
  if (left && !ModWrite(d->request, d->buffer, left, 100)) {
    d->failed = true;
    ERREXIT(c, JERR_FILE_WRITE);
  }
}

struct Writer {
  jpeg_compress_struct info;
  ErrorManager errors;
  Destination destination;
  uint8_t* band;
};

int QualityOf(int32_t option) {
  return option >= 0 && option < int32_t(std::size(QUALITIES)) ? QUALITIES[option] : DEFAULT_QUALITY;
}

int Compress(FilterRequest* r, Writer* k, const Source& s, const ImageHeader* image) {
  if (setjmp(k->errors.jump)) return 0;
  jpeg_compress_struct& c = k->info;
  c.dest = &k->destination.base;
  c.image_width = JDIMENSION(image->width);
  c.image_height = JDIMENSION(image->height);
  c.input_components = s.bits / 8;
  c.in_color_space = s.space;
  jpeg_set_defaults(&c);
  const int quality = QualityOf(r->formatOption);
  jpeg_set_quality(&c, quality, TRUE);
  if (quality >= FULL_CHROMA_QUALITY)
    for (int i = 0; i < c.num_components; ++i)
      c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  // The density goes into a JFIF marker, for CMYK files too.
  c.write_JFIF_header = TRUE;
  c.density_unit = 1;
  const double dpiX = ModDpiFromRes(image->resolutionX), dpiY = ModDpiFromRes(image->resolutionY);
  c.X_density = UINT16(dpiX >= 1 && dpiX <= 65535 ? dpiX + 0.5 : 72);
  c.Y_density = UINT16(dpiY >= 1 && dpiY <= 65535 ? dpiY + 0.5 : 72);
  jpeg_start_compress(&c, TRUE);
  const int64_t stride = ImgRowBytesFor(image->width, s.bits);
  while (c.next_scanline < c.image_height) {
    const int32_t top = int32_t(c.next_scanline);
    const int32_t rows = std::min<int32_t>(BAND_ROWS, image->height - top);
    if (!ModReadRows(r, top, rows, k->band, int32_t(stride))) return -1;
    k->destination.percent = int(int64_t{top} * 100 / image->height);
    for (int32_t i = 0; i < rows; ++i) {
      JSAMPROW row = k->band + i * stride;
      if (s.inverted)
        for (int32_t x = 0; x < image->width * 4; ++x) row[x] = JSAMPLE(255 - row[x]);
      jpeg_write_scanlines(&c, &row, 1);
    }
  }
  jpeg_finish_compress(&c);
  return 1;
}

int Write(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  if (image == nullptr) return ModFail(r, MOD_ERR_HOST, "There is no image to write.");
  Source s{};
  switch (image->type) {
    case IMG_GRAY8:
    case IMG_MASK8:
      s = {image->type, 8, JCS_GRAYSCALE, false};
      break;
    case IMG_RGB24:
      s = {IMG_RGB24, 24, JCS_EXT_BGR, false};
      break;
    case IMG_CMYK32:
      // Stored as Adobe writes it: inverted, with its marker.
      s = {IMG_CMYK32, 32, JCS_CMYK, true};
      break;
    default:
      return ModFail(r, MOD_ERR_UNSUPPORTED, "JPEG files hold no images of this type.");
  }
  Writer k{};
  k.info.err = &k.errors.base;
  UseErrors(&k.errors);
  jpeg_create_compress(&k.info);
  k.destination.base.init_destination = InitDestination;
  k.destination.base.empty_output_buffer = EmptyBuffer;
  k.destination.base.term_destination = TermDestination;
  k.destination.request = r;
  k.destination.buffer = static_cast<JOCTET*>(ModAlloc(r, OUTPUT_BYTES));
  k.band = static_cast<uint8_t*>(ModAlloc(r, size_t(ImgRowBytesFor(image->width, s.bits) * BAND_ROWS)));
  int result = k.destination.buffer && k.band ? Compress(r, &k, s, image)
                                              : ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.") - 1;
  jpeg_destroy_compress(&k.info);
  ModFree(r, k.destination.buffer);
  ModFree(r, k.band);
  if (result == 0 && !k.destination.failed) FailFrom(r, k.errors);
  return result == 1 ? 1 : 0;
}

int Begin(FilterRequest* r) { return Read(r, false); }
int ReadPage(FilterRequest* r) { return Read(r, true); }

constexpr ModSteps STEPS = {Begin, ReadPage, FWC_RGB | FWC_CMYK | FWC_GREY | FWC_IMAGE_MAPS, Write,
                            nullptr, nullptr};

}  // namespace

MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
