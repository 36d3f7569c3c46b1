#include "platform/gdi/png_codec.h"

#include <png.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/gdi/png_deflate.h"
#include "platform/gdi/png_inflated.h"

namespace {

// Errors end the coding at its set jump, without a word on the standard error; warnings say
// nothing either.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

struct MemoryInput {
  const uint8_t* next;
  size_t left;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (length > in->left) png_error(png, "the data end early");
  std::memcpy(data, in->next, length);
  in->next += length;
  in->left -= length;
}

// The bytes up to the first chunk other than the picture data that claims more data than
// follow it. The library clears a buffer of the claimed size before it finds the data missing,
// so a few damaged bytes would cost gigabytes; cut there, it finds the file ending early at
// the same point. An overlong picture data chunk is left alone: its data is read piece by piece.
size_t UsableBytes(const uint8_t* data, size_t bytes) {
  size_t at = 8;
  // Every chunk whose length and type are there, also one cut short before its data ends.
  while (bytes - at >= 8) {
    const uint8_t* c = data + at;
    const uint32_t length = uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3];
    const bool pictureData = std::memcmp(c + 4, "IDAT", 4) == 0;
    const bool end = std::memcmp(c + 4, "IEND", 4) == 0;
    if (size_t(length) + 4 > bytes - at - 8) return pictureData || end ? bytes : at;
    if (end) break;
    at += 12 + size_t(length);
  }
  return bytes;
}

// A read struct over the bytes; null when they are no PNG.
struct ReadSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  MemoryInput input{};
  ReadSession(const void* data, size_t bytes) {
    if (!PngSignatureAt(data, bytes)) return;
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (png) info = png_create_info_struct(png);
    const auto* start = static_cast<const uint8_t*>(data);
    input = {start, UsableBytes(start, bytes)};
    if (info) png_set_read_fn(png, &input, ReadBytes);
  }
  ~ReadSession() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  bool ok() const { return png && info; }
};

void ReadInflated(png_structp png, png_bytep data, png_size_t length) {
  if (!PngInflatedRead(static_cast<PngInflated*>(png_get_io_ptr(png)), data, length))
    png_error(png, "the data end early");
}

// The picture data of up to `mostBytes` inflated at once and the session reading through them;
// null (the session reads the bytes as they stand) when they cannot be.
PngInflatedPtr InflateForSession(ReadSession* s, const void* data, size_t bytes, size_t mostBytes) {
  PngInflatedPtr inflated = PngInflateAtOnce(static_cast<const uint8_t*>(data), bytes, mostBytes);
  if (inflated) {
    // Their CRCs and checksum are checked: the library copies the stored blocks through.
    png_set_read_fn(s->png, inflated.get(), ReadInflated);
    png_set_crc_action(s->png, PNG_CRC_QUIET_USE, PNG_CRC_DEFAULT);
    png_set_option(s->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  }
  return inflated;
}

void FillHeader(png_structp png, png_infop info, PngHeader* h) {
  std::memset(h, 0, sizeof *h);
  h->width = png_get_image_width(png, info);
  h->height = png_get_image_height(png, info);
  h->bitDepth = png_get_bit_depth(png, info);
  h->colorType = png_get_color_type(png, info);
  h->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  h->transparent = (h->colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count) && count > 0) {
    h->paletteCount = count > 256 ? 256 : count;
    for (int i = 0; i < h->paletteCount; ++i) {
      h->palette[i][0] = palette[i].red;
      h->palette[i][1] = palette[i].green;
      h->palette[i][2] = palette[i].blue;
    }
  }
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
    h->pixelsPerMetreX = x;
    h->pixelsPerMetreY = y;
  }
}

// The library's transformations for a form; the bytes a pixel then has (0 for the packed
// forms, whose rows are converted by hand).
int SetForm(png_structp png, const PngHeader& h, int form) {
  const bool packed = form == PNG_ROWS_PACKED;
  if (packed) return 0;
  png_set_scale_16(png);
  if (form == PNG_ROWS_GREY8) {
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_alpha(png);
    return 1;
  }
  if (form == PNG_ROWS_BGR8) {
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_strip_alpha(png);
  } else {
    png_set_expand(png);
    if (!(h.colorType & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  return form == PNG_ROWS_BGR8 ? 3 : 4;
}

// The row as the reader gets it: 2-bit palette indices widened to 4 bits, or the alpha bytes.
const uint8_t* ShapeRow(const PngHeader& h, int form, const uint8_t* row, std::vector<uint8_t>* out) {
  if (form == PNG_ROWS_ALPHA8) {
    for (uint32_t x = 0; x < h.width; ++x) (*out)[x] = row[4 * x + 3];
    return out->data();
  }
  if (form == PNG_ROWS_PACKED && h.bitDepth == 2) {
    std::fill(out->begin(), out->end(), 0);
    for (uint32_t x = 0; x < h.width; ++x) {
      const int index = (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
      (*out)[x >> 1] |= uint8_t(index << ((x & 1) ? 0 : 4));
    }
    return out->data();
  }
  return row;
}

// Reads the rows into `rows` (one buffer, or the whole picture when interlaced) and hands each
// complete one over. What an error may leave behind lives in the caller's frame.
struct ReadBuffers {
  std::vector<uint8_t> rows;
  std::vector<uint8_t> shaped;
  std::vector<png_bytep> pointers;
};

// Pictures of at least this many bytes of rows are decoded on a thread of their own while the
// caller takes the rows. The thread runs at most RING_BYTES of rows ahead of the caller, or
// AHEAD_BYTES when it started before its reader came; the rows wait in chunks of about
// CHUNK_BYTES, each kept for reuse (up to SPARE_CHUNKS) or freed once the caller has taken its
// rows.
constexpr size_t SPLIT_BYTES = size_t{1} << 20;
constexpr size_t RING_BYTES = size_t{4} << 20;
constexpr size_t AHEAD_BYTES = size_t{64} << 20;
constexpr size_t CHUNK_BYTES = size_t{256} << 10;
constexpr uint32_t RING_MIN_ROWS = 64;
constexpr size_t SPARE_CHUNKS = 4;
constexpr uint64_t AHEAD_MOST_PIXELS = uint64_t{1} << 30;
// A picture decoded ahead with at most this much data is inflated at once before its rows.
constexpr size_t INFLATE_MOST_BYTES = size_t{48} << 20;

// The rows of a non-interlaced picture from the decoding thread to the caller's: `made` rows
// are decoded, `taken` handed over; the decoder waits while `lead` rows wait for the caller.
// Chunk c of `chunkRows` rows lives in slot c % slots.size(): a chunk is given back before the
// decoder can reach the chunk after it in the same slot.
struct RowQueue {
  png_structp png = nullptr;
  uint32_t height = 0;
  size_t rowBytes = 0;
  uint32_t chunkRows = 1;
  uint32_t lead = 0;
  std::vector<std::unique_ptr<uint8_t[]>> slots;
  std::vector<std::unique_ptr<uint8_t[]>> spare;
  std::mutex lock;
  std::condition_variable changed;
  uint32_t made = 0, taken = 0;
  bool failed = false, stopped = false, ended = false;
  bool noMemory = false;  // a chunk could not be made: the decoder ended there
  bool decoderWaits = false, callerWaits = false;
};

void SetUpQueue(RowQueue* q, png_structp png, uint32_t height, size_t rowBytes, size_t leadBytes) {
  q->png = png;
  q->height = height;
  q->rowBytes = rowBytes;
  q->chunkRows = uint32_t(std::clamp<size_t>(CHUNK_BYTES / rowBytes, 1, height));
  q->lead = std::min<uint32_t>(height, uint32_t(std::clamp<size_t>(leadBytes / rowBytes, RING_MIN_ROWS, height)));
  q->slots.resize(q->lead / q->chunkRows + 2);
}

uint8_t* RowOf(RowQueue* q, uint32_t y) {
  return q->slots[(y / q->chunkRows) % q->slots.size()].get() + size_t(y % q->chunkRows) * q->rowBytes;
}

// The chunk that starts at row y, from the spare ones or new (left uncleared: each row is
// decoded before it is handed over); false when there is no memory for it.
bool StartChunk(RowQueue* q, uint32_t y) {
  std::unique_ptr<uint8_t[]> chunk;
  {
    std::lock_guard<std::mutex> hold(q->lock);
    if (!q->spare.empty()) {
      chunk = std::move(q->spare.back());
      q->spare.pop_back();
    }
  }
  if (!chunk) chunk.reset(new (std::nothrow) uint8_t[size_t(q->chunkRows) * q->rowBytes]);
  std::lock_guard<std::mutex> hold(q->lock);
  q->noMemory = !chunk;
  q->slots[(y / q->chunkRows) % q->slots.size()] = std::move(chunk);
  return !q->noMemory;
}

// Waits for room for row y: false when the caller stopped.
bool RoomFor(RowQueue* q, uint32_t y) {
  {
    std::unique_lock<std::mutex> hold(q->lock);
    q->decoderWaits = true;
    q->changed.wait(hold, [q] { return q->stopped || q->made - q->taken < q->lead; });
    q->decoderWaits = false;
    if (q->stopped) return false;
  }
  return y % q->chunkRows != 0 || StartChunk(q, y);
}

// Every row and the end of the data, or the rows until the caller stops; false after a library
// error, which jumps back here on the decoding thread, or without memory for the rows. No lock
// is held while the library runs.
bool DecodeAll(RowQueue* q) {
  png_structp png = q->png;
  if (setjmp(png_jmpbuf(png))) return false;
  for (uint32_t y = 0; y < q->height; ++y) {
    if (!RoomFor(q, y)) return !q->noMemory;
    png_read_row(png, RowOf(q, y), nullptr);
    std::lock_guard<std::mutex> hold(q->lock);
    ++q->made;
    if (q->callerWaits) q->changed.notify_all();
  }
  png_read_end(png, nullptr);
  return true;
}

// The decoding thread's rows.
void DecodeRows(RowQueue* q) {
  const bool ok = DecodeAll(q);
  std::lock_guard<std::mutex> hold(q->lock);
  q->failed = !ok;
  q->ended = true;
  q->changed.notify_all();
}

// Hands the rows over as the thread decodes them: 1 when all came, 0 when the data ended or
// failed first (after the rows before it), -1 when the reader stopped. The decoder stops too.
int TakeRows(RowQueue* q, const PngHeader& h, int form, const PngReader& reader,
             std::vector<uint8_t>* shaped) {
  int result = 1;
  for (uint32_t y = 0; y < q->height && result == 1; ++y) {
    const uint8_t* row = nullptr;
    {
      std::unique_lock<std::mutex> hold(q->lock);
      q->callerWaits = true;
      q->changed.wait(hold, [q, y] { return q->made > y || q->ended; });
      q->callerWaits = false;
      if (q->made <= y) {
        result = 0;
        break;
      }
      row = RowOf(q, y);
    }
    if (!reader.row(reader.context, y, ShapeRow(h, form, row, shaped))) result = -1;
    std::unique_ptr<uint8_t[]> freed;  // a chunk beyond the spare ones, freed after the lock
    std::lock_guard<std::mutex> hold(q->lock);
    ++q->taken;
    if (q->taken % q->chunkRows == 0 || q->taken == q->height) {
      std::unique_ptr<uint8_t[]>& done = q->slots[(y / q->chunkRows) % q->slots.size()];
      if (q->spare.size() < SPARE_CHUNKS)
        q->spare.push_back(std::move(done));
      else
        freed = std::move(done);
    }
    if (result != 1) q->stopped = true;
    if (q->decoderWaits || q->stopped) q->changed.notify_all();
  }
  std::lock_guard<std::mutex> hold(q->lock);
  q->stopped = true;
  q->changed.notify_all();
  return result;
}

// The rows of a picture whose form is set, decoded on a thread of their own.
int HandOverRows(png_structp png, const PngHeader& h, int form, size_t rowBytes,
                 const PngReader& reader, ReadBuffers* b) {
  RowQueue queue;
  SetUpQueue(&queue, png, h.height, rowBytes, RING_BYTES);
  std::thread decoder(DecodeRows, &queue);
  const int result = TakeRows(&queue, h, form, reader, &b->shaped);
  decoder.join();
  return result == 1 && queue.failed ? 0 : result;
}

int ReadPicture(ReadSession* s, uint32_t maxSide, const PngReader& reader, ReadBuffers* b,
                PngHeader* h) {
  png_structp png = s->png;
  png_infop info = s->info;
  if (setjmp(png_jmpbuf(png))) return 0;
  png_set_user_limits(png, maxSide, maxSide);
  png_read_info(png, info);
  FillHeader(png, info, h);
  const int form = reader.begin(reader.context, *h);
  if (form < 0) return -1;
  const bool packedOk = h->colorType == PNG_TYPE_PALETTE ||
                        (h->colorType == PNG_TYPE_GREY && h->bitDepth == 1);
  if (form == PNG_ROWS_PACKED && !packedOk) return 0;
  if (form == PNG_ROWS_GREY8 && (h->colorType & PNG_COLOR_MASK_COLOR)) return 0;
  SetForm(png, *h, form);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const size_t kept = passes > 1 ? size_t(h->height) : 1;
  b->shaped.assign(form == PNG_ROWS_ALPHA8 ? h->width : rowBytes * 2, 0);
  if (passes == 1 && rowBytes * h->height >= SPLIT_BYTES)
    return HandOverRows(png, *h, form, rowBytes, reader, b);
  b->rows.assign(rowBytes * kept, 0);
  if (passes > 1) {
    b->pointers.resize(h->height);
    for (uint32_t y = 0; y < h->height; ++y) b->pointers[y] = b->rows.data() + rowBytes * y;
    png_read_image(png, b->pointers.data());
    for (uint32_t y = 0; y < h->height; ++y)
      if (!reader.row(reader.context, y, ShapeRow(*h, form, b->pointers[y], &b->shaped))) return -1;
  } else {
    for (uint32_t y = 0; y < h->height; ++y) {
      png_read_row(png, b->rows.data(), nullptr);
      if (!reader.row(reader.context, y, ShapeRow(*h, form, b->rows.data(), &b->shaped))) return -1;
    }
  }
  png_read_end(png, nullptr);
  return 1;
}

}  // namespace

// A picture decoded from the start on a thread of its own, before its reader comes. The
// fields past `thread` are the thread's until `headerDone` is set under the queue's lock.
struct PngAhead {
  const void* data;
  size_t bytes;
  uint32_t maxSide;
  ReadSession session;
  RowQueue queue;
  std::thread thread;
  PngInflatedPtr inflated;  // the library's input when the data were inflated at once
  bool headerDone = false;  // the header is read: `header`, `form` and `usable` hold
  bool headerRead = false;  // the library read it (else the data are no whole header)
  bool usable = false;      // the rows come through the queue (not interlaced, not too large)
  PngHeader header{};
  int form = -1;
  size_t rowBytes = 0;
  PngAhead(const void* d, size_t n, uint32_t side) : data(d), bytes(n), maxSide(side), session(d, n) {}
};

namespace {

// The header and the rows' form on the thread; false after a library error.
bool ReadAheadHeader(PngAhead* a, int* passes) {
  png_structp png = a->session.png;
  png_infop info = a->session.info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, a->maxSide, a->maxSide);
  png_read_info(png, info);
  FillHeader(png, info, &a->header);
  // A picture beyond any the program stores is left to its reader, which refuses it.
  if (uint64_t{a->header.width} * a->header.height > AHEAD_MOST_PIXELS) return true;
  a->form = PngPictureForm(a->header);
  SetForm(png, a->header, a->form);
  *passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  a->rowBytes = png_get_rowbytes(png, info);
  return true;
}

void ReadAheadRun(PngAhead* a) {
  a->inflated = InflateForSession(&a->session, a->data, a->bytes, INFLATE_MOST_BYTES);
  int passes = 0;
  const bool read = ReadAheadHeader(a, &passes);
  const bool usable = read && passes == 1 && a->header.height > 0 && a->rowBytes > 0;
  if (usable) SetUpQueue(&a->queue, a->session.png, a->header.height, a->rowBytes, AHEAD_BYTES);
  {
    std::lock_guard<std::mutex> hold(a->queue.lock);
    a->headerDone = true;
    a->headerRead = read;
    a->usable = usable;
    a->queue.changed.notify_all();
  }
  if (usable) DecodeRows(&a->queue);
}

void StopAhead(PngAhead* a) {
  if (!a->thread.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(a->queue.lock);
    a->queue.stopped = true;
    a->queue.changed.notify_all();
  }
  a->thread.join();
}

// The picture read anew in the form its reader chose once already.
int ReadInForm(const void* data, size_t bytes, uint32_t maxSide, int form, const PngReader& reader) {
  struct Fixed {
    const PngReader* reader;
    int form;
  } fixed{&reader, form};
  PngReader again{};
  again.context = &fixed;
  again.begin = [](void* c, const PngHeader&) { return static_cast<Fixed*>(c)->form; };
  again.row = [](void* c, uint32_t y, const uint8_t* row) {
    const PngReader* r = static_cast<Fixed*>(c)->reader;
    return r->row(r->context, y, row);
  };
  ReadSession s(data, bytes);
  if (!s.ok()) return 0;
  ReadBuffers buffers;
  PngHeader header;
  return ReadPicture(&s, maxSide, again, &buffers, &header);
}

struct WriteSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  WriteSession() {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~WriteSession() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  const auto* w = static_cast<const PngWriter*>(png_get_io_ptr(png));
  if (!w->write(w->context, data, length)) png_error(png, "the output refused the bytes");
}
void FlushNothing(png_structp) {}

struct WriteBuffers {
  std::vector<png_color> palette;
};

bool WritePicture(WriteSession* s, const PngWriter& w, WriteBuffers* b) {
  png_structp png = s->png;
  png_infop info = s->info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, const_cast<PngWriter*>(&w), WriteBytes, FlushNothing);
  png_set_IHDR(png, info, w.width, w.height, w.bitDepth, w.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (w.colorType == PNG_TYPE_PALETTE) {
    b->palette.resize(size_t(w.paletteCount));
    for (int i = 0; i < w.paletteCount; ++i)
      b->palette[size_t(i)] = {w.paletteRgb[3 * i], w.paletteRgb[3 * i + 1], w.paletteRgb[3 * i + 2]};
    png_set_PLTE(png, info, b->palette.data(), w.paletteCount);
    if (w.transparencyCount > 0)
      png_set_tRNS(png, info, w.transparency, std::min(w.transparencyCount, w.paletteCount), nullptr);
  }
  if (w.pixelsPerMetreX && w.pixelsPerMetreY)
    png_set_pHYs(png, info, w.pixelsPerMetreX, w.pixelsPerMetreY, PNG_RESOLUTION_METER);
  // Rows of whole-byte grey and colour pixels are filtered by their left neighbour: files within
  // a few percent of a filter chosen row by row, in two thirds of the time. Palette indices and
  // packed pixels go unfiltered, as they compress best.
  const bool sub = w.filterRows && w.bitDepth >= 8 && w.colorType != PNG_TYPE_PALETTE;
  png_write_info(png, info);
  // The library has written the chunks before the picture data; the data and the end follow.
  const int channels = png_get_channels(png, info);
  const bool colour = w.colorType == PNG_TYPE_RGB || w.colorType == PNG_TYPE_RGBA;
  const PngRowCoding coding = {png_get_rowbytes(png, info), std::max(1, channels * w.bitDepth / 8),
                               sub, w.bgr && colour, w.compression};
  static const uint8_t END[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  return PngWriteImageData(w, coding) && w.write(w.context, END, sizeof END);
}

}  // namespace

bool PngSignatureAt(const void* data, size_t bytes) {
  return data != nullptr && bytes >= 8 && png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) == 0;
}

bool PngReadHeader(const void* data, size_t bytes, uint32_t maxSide, PngHeader* out) {
  ReadSession s(data, bytes);
  if (!s.ok()) return false;
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_user_limits(s.png, maxSide, maxSide);
  png_read_info(s.png, s.info);
  FillHeader(s.png, s.info, out);
  return true;
}

int PngReadRows(const void* data, size_t bytes, uint32_t maxSide, const PngReader& reader) {
  ReadSession s(data, bytes);
  if (!s.ok()) return 0;
  const PngInflatedPtr inflated =
      reader.inflateAtOnce ? InflateForSession(&s, data, bytes, reader.inflateAtOnce) : nullptr;
  ReadBuffers buffers;
  PngHeader header;
  return ReadPicture(&s, maxSide, reader, &buffers, &header);
}

bool PngWrite(const PngWriter& writer) {
  WriteSession s;
  if (!s.png || !s.info) return false;
  WriteBuffers buffers;
  return WritePicture(&s, writer, &buffers);
}

int PngPictureForm(const PngHeader& h) {
  if (h.colorType == PNG_TYPE_PALETTE || (h.colorType == PNG_TYPE_GREY && h.bitDepth == 1))
    return PNG_ROWS_PACKED;
  if (h.transparent) return PNG_ROWS_BGRA8;
  return (h.colorType & PNG_COLOR_MASK_COLOR) ? PNG_ROWS_BGR8 : PNG_ROWS_GREY8;
}

PngAhead* PngAheadStart(const void* data, size_t bytes, uint32_t maxSide) {
  std::unique_ptr<PngAhead> a(new (std::nothrow) PngAhead(data, bytes, maxSide));
  if (!a || !a->session.ok()) return nullptr;
  try {
    a->thread = std::thread(ReadAheadRun, a.get());
  } catch (const std::system_error&) {
    return nullptr;
  }
  return a.release();
}

int PngAheadRead(PngAhead* a, uint32_t maxSide, const PngReader& reader) {
  {
    std::unique_lock<std::mutex> hold(a->queue.lock);
    a->queue.changed.wait(hold, [a] { return a->headerDone; });
  }
  if (maxSide != a->maxSide || (a->headerRead && !a->usable)) {
    StopAhead(a);
    return PngReadRows(a->data, a->bytes, maxSide, reader);
  }
  if (!a->headerRead) {
    StopAhead(a);
    return 0;
  }
  const int form = reader.begin(reader.context, a->header);
  if (form != a->form) {
    StopAhead(a);
    return form < 0 ? -1 : ReadInForm(a->data, a->bytes, maxSide, form, reader);
  }
  std::vector<uint8_t> shaped(form == PNG_ROWS_ALPHA8 ? a->header.width : a->rowBytes * 2, 0);
  const int result = TakeRows(&a->queue, a->header, form, reader, &shaped);
  a->thread.join();
  return result == 1 && a->queue.failed ? 0 : result;
}

void PngAheadFree(PngAhead* a) {
  if (a == nullptr) return;
  StopAhead(a);
  delete a;
}
