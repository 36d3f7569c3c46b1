/*
 * Turns an image into the operands, data rows and closing text of a PostScript image operator.
 * PsWriteImage picks a layout with PsImageState, opens an ImageSource and pulls one row at a time
 * through ConvertRow into a hexadecimal, ASCII85, run-length or JPEG writer; PsWriteBitmapImage
 * sends its one-bit rows unconverted. Inside a procedure body the data goes out before the header,
 * as an array of strings; elsewhere the header comes first. When a row fails, both writers go on
 * with zero bytes, so the operator still gets its full count of rows, and report the failure in
 * the return value.
 */
#include "print/postscript/ps_image.h"

#include <algorithm>
#include <vector>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/cms_device_rows.h"
#include "color/color_rec.h"
#include "color/spot_lab.h"
#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "print/plate_list.h"
#include "print/postscript/ps_encode.h"
#include "print/postscript/ps_fill.h"
#include "print/postscript/ps_jpeg.h"
#include "print/postscript/ps_opi.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_path.h"
#include "print/postscript/ps_plate_names.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "raster/image.h"
#include "render/fill_desc.h"
#include "render/image_ref.h"
#include "render/output_device.h"
#include "render/style_rec.h"

namespace {

// Lengths are held at 254000 units to the inch and PostScript counts 72 points to the inch, so
// 2100000 units become about 595.28 points.
constexpr double kToPoints = 72.0 / 254000.0;
constexpr int kRowsPerBreak = 30;
// Images of more pixels than this go out DCT compressed when the job asks for it.
constexpr int64_t kJpegMinPixels = 1024;
constexpr int kJpegQualityMin = 2, kJpegQualityMax = 255;

bool Separations(const PrintJob* job) { return job->outputFlags & OUT_SEPARATIONS; }
bool SixColour(const PrintJob* job) { return job->markFlags & MARK_SIX_COLOUR; }
// Every layout but CMYK and RGB is one byte a pixel, the plate layouts included.
int Components(int state) { return state == PS_IMAGE_CMYK ? 4 : state == PS_IMAGE_RGB ? 3 : 1; }

// One row of the work image converted in place (into `out`) for the state.
int ConvertRow(PrintJob* job, int state, int type, const uint8_t* row, int w, uint8_t* out,
               uint8_t* scratch) {
  // A result of 0 means a colour conversion failed and `out` is not to be used; the callers send
  // zeros instead. Both `out` and `scratch` need four bytes a pixel whatever the state.
  const ColorContext* ctx = job->colorContext;
  const int plate = PrnCurrentPlateSlot(job, job->outputState);
  switch (state) {
    case PS_IMAGE_GREY:
      std::copy(row, row + w, out);
      return 1;
    case PS_IMAGE_GREY_FROM_COLOUR: {
      // The greying works in place on three bytes a pixel. A CMYK row therefore goes to RGB first,
      // and `out` must hold 3 * w bytes although only w of them are the result.
      const uint8_t* rgb = row;
      if (type == IMG_CMYK32) {
        if (!CmsConvertRows(ctx, row, CLR_CMYK, scratch, CLR_RGB, w, 1)) return 0;
        rgb = scratch;
      }
      std::copy(rgb, rgb + 3 * w, out);
      PsRgbRowToGrey(out, w);
      return 1;
    }
    case PS_IMAGE_PLATE_COMPONENT:
    case PS_IMAGE_CMYK: {
      const uint8_t* cmyk = row;
      if (type != IMG_CMYK32) {
        // A source that is already CMYK skips this conversion and keeps its own ink values. Others
        // take the composite kind only when all four inks go out together on an unseparated page.
        const int kind = state == PS_IMAGE_CMYK && !Separations(job)
                             ? CMS_KIND_COMPOSITE_SEPARATION
                             : CMS_KIND_SEPARATION;
        if (!CmsConvertRows(ctx, row, CLR_RGB, scratch, kind, w, 1)) return 0;
        cmyk = scratch;
      }
      if (state == PS_IMAGE_PLATE_COMPONENT) {
        // A slot outside the process plates falls back to black, which keeps the index within the
        // pixel's four bytes. The ink amount is inverted because a one-component image counts 0 as
        // dark: ink 200 goes out as 55.
        const int k = plate >= 0 && plate <= PLATE_BLACK ? plate : PLATE_BLACK;
        for (int x = 0; x < w; ++x) out[x] = uint8_t(255 - cmyk[4 * x + k]);
        return 1;
      }
      std::copy(cmyk, cmyk + 4 * w, out);
      // Here a plate keeps all four components but only its own may carry ink: on plate 1 the
      // pixel (10, 20, 30, 40) becomes (0, 20, 0, 0).
      if (Separations(job) && (job->outputFlags & OUT_COLOR_OPTION) && plate <= PLATE_BLACK)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 4; ++k)
            if (k != plate) out[4 * x + k] = 0;
      return 1;
    }
    case PS_IMAGE_RGB:
      if (!CmsConvertRows(ctx, row, CLR_RGB, out, CMS_KIND_PRINTER, w, 1)) return 0;
      PsSwapRgbRow(out, w);
      return 1;
    default: {
      // The current ink plate's ink of the six-ink separation, inverted.
      const int ink = plate >= PLATE_FIRST_INK && plate < PLATE_FIRST_SPOT
                          ? PS_PLATE_INKS[plate - PLATE_FIRST_INK]
                          : PS_PLATE_INKS[3];
      // Each pixel is separated into six inks on its own, as a ColorRec, instead of by a row
      // conversion. A slot that is no ink plate uses the fourth entry of the ink table.
      const int bytes = type == IMG_CMYK32 ? 4 : 3;
      for (int x = 0; x < w; ++x) {
        ColorRec pixel = type == IMG_CMYK32
                             ? ClrPlain(CLR_CMYK, row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3])
                             : ClrPlain(CLR_RGB, row[bytes * x], row[bytes * x + 1], row[bytes * x + 2], 0);
        ClrSixInk inks{};
        PsInksOf(&pixel, &inks);
        // The ink amounts are percentages: 40 gives 40 * 255 / 100 = 102 and goes out as 153,
        // while 100 gives 0.
        out[x] = uint8_t(255 - inks.comp[ink] * 255 / 100);
      }
      return 1;
    }
  }
}

// Where the pixels of the best handle are, and a one-row work image of their width.
struct ImageSource {
  // The handle is borrowed from the image reference; only `work` is owned and freed here. A copy
  // of this struct would free the same work image twice, so it is handed on by pointer.
  ImgHandle* handle = nullptr;
  RectL bounds{};
  int w = 0, h = 0;
  ImageHeader* work = nullptr;
  ~ImageSource() { ImgFree(work); }
  bool Open(ImageRef* image, int workType) {
    handle = image ? ImageRefBestHandle(image) : nullptr;
    if (!handle || ImgHandleBounds(handle, &bounds) <= 0) return false;
    w = RectWidth(bounds);
    h = RectHeight(bounds);
    // Past this test there is at least one row and one column, which the writers rely on: their
    // last row is what ends the encoded data.
    if (w <= 0 || h <= 0) return false;
    work = ImgCreate(workType, w, 1, 72, 72, IMG_STORE_STRIP, nullptr, nullptr);
    return work != nullptr;
  }
  const uint8_t* Row(int r) {
    // Rows count from 0 at the top while image coordinates grow upwards, so with a top of 100, row
    // 3 is read at 97. The address returned is that of the single work row, which the next call
    // overwrites.
    if (!ImgHandleCopyOut(work, 0, 0, w, 1, handle, bounds.x0, bounds.top - r)) return nullptr;
    return ImgPixelAddress(work, 0, 0);
  }
};

// The set-up common to colour and one-bit images: save, bounds, fill and pen.
void ImageSetup(PrintJob* job, const RectL* rect, const FillDesc* fill, const PenDesc* pen) {
  PsPrintf(job, "%s", PS_IMAGE_SAVE);
  if (job->outputState->procDepth) PsPrintf(job, "%s", PS_IMAGE_IN_PROC);
  // PostScript takes operands before their operator, so the two opposite corners must precede the
  // bounds text.
  PsWritePoint(job, POINT{rect->x0, rect->top}, 1.0);
  PsWritePoint(job, POINT{rect->x1, rect->bottom}, 1.0);
  PsPrintf(job, "%s", PS_IMAGE_BOUNDS);
  if (fill) PsWriteFill(job, fill);
  if (pen) PsWritePen(job, pen);
}

void WriteImageHeader(PrintJob* job, int w, int h, int bits, int comps, int a, int b, int fillGiven,
                 int penGiven, const RectL* rect, const Matrix2D* toPage) {
  // This writes operands only. The caller has to follow it with the text that names the operator,
  // and the matrix stays the last operand.
  PsPrintf(job, PS_FMT_IMAGE_HEAD, w, h, bits, comps, a, b, fillGiven, penGiven, rect->x0,
           rect->bottom, rect->x1, rect->top);
  PsWriteMatrix(job, toPage, 0);
}

// Inside a procedure body the rows cannot be read from the file: they become strings of an
// array, which the header after them hands to the image text `kind`.
void BeginRowArray(PrintJob* job) {
  PsPrintf(job, "%s%s%s", PS_GROUP_OPEN, PS_IMAGE_ROWS_NOTE, PS_GROUP_CLOSE);
  PsPrintf(job, "%s", PS_IMAGE_ROWS_OPEN);
}

void EndRowArray(PrintJob* job, int w, int h, int bits, int comps, int a, int b, int fillGiven,
                 int penGiven, const RectL* rect, const Matrix2D* toPage, const char* kind) {
  PsPrintf(job, "%s%s", PS_IMAGE_ROWS_CLOSE, PS_GROUP_OPEN);
  // The rows are already in the stream at this point, so the header follows them. Its height is
  // negated, unlike in the header that precedes rows read from the file.
  WriteImageHeader(job, w, -h, bits, comps, a, b, fillGiven, penGiven, rect, toPage);
  PsPrintf(job, "%s%s%s", kind, PS_IMAGE_FROM_ROWS, PS_GROUP_CLOSE);
}

// One row of hexadecimal text: a string of the array inside a procedure body, with a break
// every 30 rows.
void WriteHexRow(PrintJob* job, const uint8_t* row, int bytes, int r) {
  const bool inProc = job->outputState->procDepth != 0;
  if (inProc) PsPrintf(job, "%s", PS_IMAGE_ROW_OPEN);
  PsWriteHexRow(job, row, bytes);
  if (inProc) PsPrintf(job, "%s", PS_IMAGE_ROW_CLOSE);
  PsPrintf(job, "%s", PS_IMAGE_ROW_END);
  // The test holds for row 0 too, so breaks follow rows 0, 30, 60 and so on.
  if (inProc && r % kRowsPerBreak == 0) PsPrintf(job, "%s", PS_IMAGE_ROW_BREAK);
}

// What the JPEG driver's row source reads: the image, the layout, and buffers of four bytes a
// pixel for the conversion and its result (which passes through three bytes a pixel on its way
// to grey).
struct JpegRows {
  PrintJob* job;
  ImageSource* source;
  int state, type;
  uint8_t* scratch;
  uint8_t* converted;
  bool failed;
};

// The rows of the compressed image, converted as the text rows are; a row that cannot be had
// goes in as zeros and fails the image.
int PsImageRowForJpeg(uint8_t* out, int /*x*/, int y, int width, int /*rows*/, PsJpegRequest* request) {
  // `rows` carries the JpegRows of PsWriteImage through the driver. Once `failed` is set the
  // source is not read again, and each later row is zeros.
  auto* rows = static_cast<JpegRows*>(request->rows);
  const int bytes = Components(rows->state) * width;
  const uint8_t* row = rows->failed ? nullptr : rows->source->Row(y);
  if (row && ConvertRow(rows->job, rows->state, rows->type, row, width, rows->converted, rows->scratch)) {
    std::copy(rows->converted, rows->converted + bytes, out);
    return 1;
  }
  rows->failed = true;
  std::fill(out, out + bytes, 0);
  return 0;
}

// The coded bytes as one ASCII85 stream, ended with the last delivery.
int PsJpegChunkOut(const uint8_t* bytes, PsJpegRequest* request, int count, int /*percent*/, PrintJob* job) {
  // The first chunk opens the ASCII85 data and the final one closes it; the chunks between must
  // continue the same stream, not start their own.
  const int ok = PsWriteAscii85(job, bytes, count, request->chunks == 0, request->final);
  if (job->cancelled) {
    request->errorCode = PS_JPEG_CANCELLED;
    return 0;
  }
  return ok;
}

}  // namespace

void PsImagePlacement(const PrintJob* job, const RectL* rect, const Matrix2D* matrix,
                      GeoPoint* path, uint8_t* types, Matrix2D* toPage) {
  // The path stays in document units and only `toPage` is scaled to points. All five path points
  // are transformed, the repeated corner included, so the outline still closes.
  PsImageRectPath(path, types, rect);
  MtxTransformPoints(path, matrix, 5);
  *toPage = *matrix;
  // Document coordinates are moved by the right and top edges of the image rectangle: with a right
  // edge of 1050000, x = -1050000 lands on 0 and x = 0 on about 297.64 points. The move has to
  // come before the scaling, since the edges are in document units.
  toPage->m2 += job->imageRect.right;
  toPage->m5 += job->imageRect.top;
  // The six matrix members are walked as one array, so Matrix2D must keep them as adjacent doubles
  // in this order.
  double* m = &toPage->m0;
  for (int i = 0; i < 6; ++i) m[i] *= kToPoints;
}

void PsImageKnockOut(PrintJob* job, GeoPoint* path, uint8_t* types) {
  FillDesc white{};
  white.kind = FILL_DESC_UNIFORM;
  white.uniform.color = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  GeoRect box;
  // The bounds are taken from the transformed points, so they also enclose a rotated or skewed
  // image.
  GeoRectOfPoints(path, 5, &box);
  const RectL bounds{box.left, box.top, box.right, box.bottom};
  PsWriteShape(job, 5, path, types, &white, nullptr, &bounds, 0);
}

void PsImageRectPath(GeoPoint* points, uint8_t* types, const RectL* rect) {
  // The first corner is repeated as the fifth point to close the outline, so both arrays need room
  // for five entries.
  points[0] = GeoPoint{rect->x0, rect->bottom};
  points[1] = GeoPoint{rect->x0, rect->top};
  points[2] = GeoPoint{rect->x1, rect->top};
  points[3] = GeoPoint{rect->x1, rect->bottom};
  points[4] = GeoPoint{rect->x0, rect->bottom};
  types[0] = NODE_MOVE | NODE_CLOSED;
  for (int i = 1; i < 5; ++i) types[i] = NODE_LINE;
}

int PsImageState(const PrintJob* job, int imageType) {
  // Grey images keep their layout on every plate; whether they print there at all is decided in
  // PsWriteImage.
  if (imageType == IMG_GRAY8) return PS_IMAGE_GREY;
  int state = PS_IMAGE_CMYK;
  if (imageType != IMG_CMYK32 && (job->colorFlags & PS_COLOR_RGB_IMAGES) && !Separations(job))
    state = PS_IMAGE_RGB;
  const int mode = PrnOutputMode(job);
  // The order of the tests matters: a grey request in file mode wins even over separations, and
  // the composite grey case comes before the plate layouts.
  if (mode == PRN_MODE_FILE && (job->outputFlags & OUT_PS_OPTION_29)) return PS_IMAGE_GREY_FROM_COLOUR;
  if (mode != PRN_MODE_FILE && PrnCurrentPlateSlot(job, job->outputState) == PLATE_SLOT_COMPOSITE &&
      !(job->deviceFlags & DEV_COLOR_PRINTER) && (job->colorFlags & PS_COLOR_GREY_IMAGES))
    return PS_IMAGE_GREY_FROM_COLOUR;
  if (Separations(job) && !(job->outputFlags & OUT_COLOR_OPTION) && !SixColour(job))
    return PS_IMAGE_PLATE_COMPONENT;
  // Separations with OUT_COLOR_OPTION and without six inks match neither plate case. They keep the
  // CMYK layout, and ConvertRow clears the other plates' components.
  if (Separations(job) && SixColour(job)) return PS_IMAGE_PLATE_INK;
  return state;
}

int PsWriteImage(PrintJob* job, ImageRef* image, int a, int b, const RectL* rect,
                 const Matrix2D* matrix, const FillDesc* fill, const PenDesc* pen) {
  if (job->cancelled) return 0;
  if (PsOpiApplies(job, image)) return PsWriteOpiImage(job, image, a, b, rect, matrix, fill, pen);
  ColorContext* ctx = job->colorContext;
  // The former table setting is kept because each return from here on has to put it back.
  const int wasOn = CmsEnableTable(ctx, 1);
  GeoPoint path[5];
  uint8_t types[5];
  Matrix2D toPage;
  PsImagePlacement(job, rect, matrix, path, types, &toPage);

  ImgHandle* best = image ? ImageRefBestHandle(image) : nullptr;
  const int type = best ? ImgHandleType(best) : 0;
  // Any type other than CMYK and 8-bit grey is read through an RGB work row, and the layout is
  // then chosen for that work type, not for the stored one.
  const int workType = type == IMG_CMYK32 || type == IMG_GRAY8 ? type : IMG_RGB24;
  ImageSource source;
  if (!source.Open(image, workType)) {
    CmsEnableTable(ctx, wasOn);
    return 0;
  }
  const int state = PsImageState(job, workType);

  // Where the image does not print, its area is knocked out.
  const int plate = PrnCurrentPlateSlot(job, job->outputState);
  // Colour images are knocked out on spot plates only. Grey ones print just on black, on the
  // fourth ink plate and on a composite page. A knocked-out image counts as written.
  if ((state != PS_IMAGE_GREY && plate == PLATE_SLOT_SPOT) ||
      (state == PS_IMAGE_GREY && plate != PLATE_BLACK && plate != PLATE_FIRST_INK + 3 &&
       plate != PLATE_SLOT_COMPOSITE)) {
    PsImageKnockOut(job, path, types);
    CmsEnableTable(ctx, wasOn);
    return 1;
  }

  const bool inProc = job->outputState->procDepth != 0;
  // Rows inside a procedure body are separate strings, so they stay hexadecimal even when
  // compression is on.
  const bool ascii85 = (job->colorFlags & PS_COLOR_COMPRESSED) && !inProc;
  const int comps = Components(state);
  const int w = source.w, h = source.h;
  // DCT decoding needs a level 2 printer; without one the request for JPEG data is dropped.
  const bool jpegAsked = ascii85 && (job->colorFlags & PS_COLOR_JPEG) && (job->outputFlags & OUT_PS_OPTION_28);
  // A 32 by 32 image has exactly 1024 pixels and stays uncompressed; 33 by 32 qualifies. The
  // product is taken in 64 bits so that large sides cannot overflow it. An image that misses these
  // limits goes out as ASCII85 without run-length packing, because `pack` looks at the request and
  // not at this result.
  const bool jpeg = jpegAsked && int64_t(w) * h > kJpegMinPixels && w <= PS_JPEG_MAX_SIDE && h <= PS_JPEG_MAX_SIDE;
  // One-component rows in ASCII85 text are run-length packed unless JPEG data was asked for.
  const bool pack = ascii85 && !jpegAsked && comps == 1;
  std::vector<uint8_t> packed;
  if (pack) {
    // Packing can lengthen a row that has no runs, so the buffer is sized for the worst case.
    packed.resize(size_t(PsRunLengthBound(w * comps)));
    PsPrintf(job, "%s", PS_IMAGE_RUN_LENGTH);
  }
  if (jpeg) PsPrintf(job, "%s", PS_IMAGE_DCT);
  ImageSetup(job, rect, fill, pen);
  if (inProc) {
    BeginRowArray(job);
  } else {
    WriteImageHeader(job, w, h, 8, comps, a, b, fill != nullptr, pen != nullptr, rect, &toPage);
    PsPrintf(job, "%s", ascii85 ? PS_IMAGE_A85 : PS_IMAGE_HEX);
  }

  std::vector<uint8_t> out(size_t(4 * w) + 4), scratch(size_t(4 * w) + 4);
  bool failed = false;
  if (jpeg) {
    JpegRows rows{job, &source, state, workType, scratch.data(), out.data(), false};
    PsJpegRequest request{};
    request.width = w;
    request.height = h;
    request.bitsPerPixel = 8 * comps;
    request.resolutionX = source.work->resolutionX;
    request.resolutionY = source.work->resolutionY;
    request.state = state;
    request.rowSource = PsImageRowForJpeg;
    request.output = PsJpegChunkOut;
    request.job = job;
    request.rows = &rows;
    // A value outside 2 to 255 becomes 2, also when it was too high. It is stored in the job, so
    // later images use it as well.
    if (job->deviceValue < kJpegQualityMin || job->deviceValue > kJpegQualityMax)
      job->deviceValue = kJpegQualityMin;
    // The flag is tested besides the result, so a row sent as zeros fails the image whatever the
    // compressor returns.
    failed = !PsJpegCompress(&request, job->deviceValue, 0) || rows.failed;
    // A stream that broke off is closed, so that the printer's filter finds the end of its data.
    if (!request.final || request.errorCode) PsWriteAscii85(job, nullptr, 0, 0, 1);
    PsPrintf(job, "%s", PS_IMAGE_DCT_END);
  }
  // A row that cannot be had or converted ends the picture: it and the rows after it go out as
  // zero bytes, so that the image operator still finds all its data and its end.
  for (int r = 0; r < h && !jpeg && !job->cancelled; ++r) {
    const uint8_t* row = failed ? nullptr : source.Row(r);
    if (!row || !ConvertRow(job, state, workType, row, w, out.data(), scratch.data())) {
      failed = true;
      std::fill(out.begin(), out.end(), 0);
    }
    const int bytes = w * comps;
    if (pack) {
      // Each row is packed by itself, and only the last one carries the end of the data for both
      // the packing and the ASCII85 text.
      const int n = PsPackRunLength(out.data(), bytes, packed.data(), r == h - 1);
      PsWriteAscii85(job, packed.data(), n, r == 0, r == h - 1);
    } else if (ascii85) {
      PsWriteAscii85(job, out.data(), bytes, r == 0, r == h - 1);
    } else {
      WriteHexRow(job, out.data(), bytes, r);
    }
  }
  if (inProc)
    EndRowArray(job, w, h, 8, comps, a, b, fill != nullptr, pen != nullptr, rect, &toPage,
                PS_IMAGE_KIND_COLOUR);
  if (pack) PsPrintf(job, "%s", PS_IMAGE_RUN_LENGTH_END);
  PsPrintf(job, "%s", PS_IMAGE_END);
  CmsEnableTable(ctx, wasOn);
  return !job->cancelled && !failed;
}

int PsWriteBitmapImage(PrintJob* job, ImageRef* image, int a, int b, const RectL* rect,
                       const Matrix2D* matrix, const FillDesc* fill, const PenDesc* pen) {
  if (job->cancelled) return 0;
  if (PsOpiApplies(job, image)) return PsWriteOpiImage(job, image, a, b, rect, matrix, fill, pen);
  GeoPoint path[5];
  uint8_t types[5];
  Matrix2D toPage;
  PsImagePlacement(job, rect, matrix, path, types, &toPage);
  ImgHandle* best = image ? ImageRefBestHandle(image) : nullptr;
  // Deeper images are refused before anything is written, so the caller can still send them
  // another way.
  if (!best || ImgHandleBitsPerPixel(best) != 1) return 0;
  ImageSource source;
  if (!source.Open(image, IMG_BITS1)) return 0;
  // The fill is painted as a plain shape first and the bits go on top, which is why the set-up and
  // header below are told of no fill.
  if (fill) {
    GeoRect box;
    GeoRectOfPoints(path, 5, &box);
    const RectL bounds{box.left, box.top, box.right, box.bottom};
    PsWriteShape(job, 5, path, types, fill, nullptr, &bounds, 0);
  }
  ImageSetup(job, rect, nullptr, nullptr);
  const bool inked = PenHasOutline(pen);
  if (inked) {
    PsPrintf(job, "%s", PS_BITMAP_PEN);
    PsWriteColor(job, &pen->color, 1, 1);
  }
  const bool inProc = job->outputState->procDepth != 0;
  if (inProc) {
    BeginRowArray(job);
  } else {
    WriteImageHeader(job, source.w, source.h, 1, 1, a, b, 0, inked, rect, &toPage);
    PsPrintf(job, "%s", PS_BITMAP_TEXT);
  }
  // One-bit rows are padded to whole bytes: 17 pixels take (17 + 7) / 8 = 3 bytes.
  const int bytes = (source.w + 7) / 8;
  const std::vector<uint8_t> blank(size_t(bytes) + 1, 0);
  bool failed = false;
  for (int r = 0; r < source.h && !job->cancelled; ++r) {
    const uint8_t* row = failed ? nullptr : source.Row(r);
    if (!row) {
      failed = true;
      row = blank.data();
    }
    WriteHexRow(job, row, bytes, r);
  }
  if (inProc)
    EndRowArray(job, source.w, source.h, 1, 1, a, b, 0, inked, rect, &toPage, PS_IMAGE_KIND_BITMAP);
  PsPrintf(job, "%s", PS_IMAGE_END);
  return !job->cancelled && !failed;
}
