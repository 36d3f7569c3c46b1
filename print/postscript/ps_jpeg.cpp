/*
 * Compresses one image to JPEG in memory-bounded steps. PsJpegCompress checks the request,
 * allocates one row and sets up libjpeg, then Run pulls each row from the request's row source.
 * Coded bytes collect in a 4096-byte buffer that Deliver hands to the request's output whenever it
 * fills and once more at the end. Failures of libjpeg jump back into Run, while refusals and row
 * failures travel through the request's errorCode.
 */
#include "print/postscript/ps_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

namespace {

struct ErrorManager {
  // Must stay the first member: ErrorExit casts libjpeg's pointer to this member back to the whole
  // ErrorManager.
  jpeg_error_mgr base;
  jmp_buf jump;
};

// libjpeg requires that this handler does not return, so it jumps to the setjmp in Run, which then
// answers 0.
void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void SayNothing(j_common_ptr) {}

struct Destination {
  jpeg_destination_mgr base;
  PsJpegRequest* request;
  JOCTET* buffer;
};

// Keeps an error code that the output callback has already set, such as a cancel, and fills in the
// general one otherwise.
void SetRefused(PsJpegRequest* r) {
  if (r->errorCode == 0) r->errorCode = PS_JPEG_REFUSED;
}

int Deliver(Destination* d, int count, int percent) {
  PsJpegRequest* r = d->request;
  const int ok = r->output(d->buffer, r, count, percent, r->job);
  ++r->chunks;
  return ok;
}

void InitDestination(j_compress_ptr c) {
  auto* d = reinterpret_cast<Destination*>(c->dest);
  d->buffer = static_cast<JOCTET*>(
      (*c->mem->alloc_small)(reinterpret_cast<j_common_ptr>(c), JPOOL_IMAGE, PS_JPEG_CHUNK));
  d->base.next_output_byte = d->buffer;
  d->base.free_in_buffer = PS_JPEG_CHUNK;
}

boolean EmptyBuffer(j_compress_ptr c) {
  auto* d = reinterpret_cast<Destination*>(c->dest);
  const int height = std::max(1, d->request->height);
  // With a height of 200 and 50 rows taken, this reports 25 percent.
  const int percent = int(std::min<JDIMENSION>(c->next_scanline, JDIMENSION(height)) * 100 / height);
  if (!Deliver(d, PS_JPEG_CHUNK, percent)) {
    SetRefused(d->request);
    // FALSE suspends libjpeg, and the errorCode set just before makes Run stop after the current
    // row.
    return FALSE;
  }
  d->base.next_output_byte = d->buffer;
  d->base.free_in_buffer = PS_JPEG_CHUNK;
  return TRUE;
}

// The last delivery ends the stream also when no bytes are waiting, so that the receiver can
// close its encoding once.
void TermDestination(j_compress_ptr c) {
  auto* d = reinterpret_cast<Destination*>(c->dest);
  // Set before the delivery, because the receiver reads it during that call.
  d->request->final = 1;
  if (!Deliver(d, int(PS_JPEG_CHUNK - d->base.free_in_buffer), 100)) SetRefused(d->request);
}

struct Compressor {
  jpeg_compress_struct info;
  ErrorManager errors;
  Destination destination;
};

void SetDestination(Compressor* k, PsJpegRequest* request) {
  k->destination.base.init_destination = InitDestination;
  k->destination.base.empty_output_buffer = EmptyBuffer;
  k->destination.base.term_destination = TermDestination;
  k->destination.request = request;
  k->destination.buffer = nullptr;
  k->info.dest = &k->destination.base;
}

UINT16 Density(int32_t dpi) { return UINT16(std::clamp<int32_t>(dpi, 1, 65535)); }

// Everything between the jump's set-up and the library's error exit: no objects with
// destructors live here.
int Run(Compressor* k, PsJpegRequest* r, int quality, JSAMPLE* row) {
  if (setjmp(k->errors.jump)) return 0;
  jpeg_compress_struct& c = k->info;
  c.image_width = JDIMENSION(r->width);
  c.image_height = JDIMENSION(r->height);
  c.input_components = r->bitsPerPixel / 8;
  c.in_color_space = r->bitsPerPixel == 32 ? JCS_CMYK : r->bitsPerPixel == 24 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, PsJpegLibQuality(quality), TRUE);
  c.density_unit = 1;
  c.X_density = Density(r->resolutionX);
  c.Y_density = Density(r->resolutionY);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    r->rowSource(row, 0, int(c.next_scanline), r->width, 1, r);
    if (r->errorCode) return 0;
    if (jpeg_write_scanlines(&c, &row, 1) != 1 || r->errorCode) return 0;
  }
  jpeg_finish_compress(&c);
  return r->errorCode == 0;
}

}  // namespace

// For example 2 gives 101, held to 100; 128 gives 101 - 50 = 51; 255 gives 1.
int PsJpegLibQuality(int jobQuality) { return std::clamp(101 - 100 * jobQuality / 255, 1, 100); }

int PsJpegCompress(PsJpegRequest* request, int quality, int /*reserved*/) {
  request->errorCode = 0;
  request->chunks = 0;
  request->final = 0;
  const int components = request->bitsPerPixel / 8;
  if (request->width <= 0 || request->height <= 0 || (components != 1 && components != 3 && components != 4))
    return 0;
  std::vector<JSAMPLE> row;
  try {
    // Rounds the row up to a multiple of four bytes: 5 RGB pixels need 15 and get 16.
    row.resize((size_t(components) * size_t(request->width) + 3) & ~size_t(3));
  } catch (const std::bad_alloc&) {
    request->errorCode = PS_JPEG_NO_MEMORY;
    return 0;
  }
  Compressor k{};
  k.info.err = jpeg_std_error(&k.errors.base);
  k.errors.base.error_exit = ErrorExit;
  k.errors.base.output_message = SayNothing;
  jpeg_create_compress(&k.info);
  SetDestination(&k, request);
  const int ok = Run(&k, request, quality, row.data());
  // Reached after a jump too, since Run catches it; this also frees the chunk buffer, which comes
  // from libjpeg's image pool.
  jpeg_destroy_compress(&k.info);
  return ok;
}
