/*
 * Builds small Windows and enhanced metafiles in memory and records what an import of them draws.
 * The byte builders append records to a string, and their Bytes methods put a header in front
 * whose size field is worked out from those records unless the caller gives another. TraceImport
 * writes such bytes to a scratch file and hands it to TraceImportPath, which runs the import into
 * a hook chain. The hooks and the progress callback reach the same Trace through one Recorder, so
 * the events stay in drawing order.
 */
#include "record_trace.h"

#include <cstring>

#include "io/metafile/metafile_import.h"
#include "metafile_fixture.h"
#include "render/devices/clip_shape.h"
#include "render/hook_target.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"

// Keeps the low 16 bits, so negative coordinates come out in two's complement: -1 and 0xFFFF both
// give FF FF.
std::string Le16(int v) {
  std::string s(2, 0);
  s[0] = static_cast<char>(v & 0xFF), s[1] = static_cast<char>((v >> 8) & 0xFF);
  return s;
}

// The 64-bit parameter takes signed coordinates as well as unsigned values above 0x7FFFFFFF, such
// as the key 0x9AC6CDD7, and keeps their low 32 bits.
std::string Le32(int64_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>((v >> 16) & 0xFFFF)); }

std::vector<TraceEvent> Trace::Of(char kind) const {
  std::vector<TraceEvent> out;
  for (const TraceEvent& e : events)
    if (e.kind == kind) out.push_back(e);
  return out;
}

WmfBytes& WmfBytes::Rec(uint16_t function, const std::vector<int>& words) {
  // A record's size counts 16-bit words and includes its own head, two words of size and one of
  // function, so four parameters give 7.
  return Sized(function, static_cast<uint32_t>(3 + words.size()), words);
}

WmfBytes& WmfBytes::Sized(uint16_t function, uint32_t sizeWords, const std::vector<int>& words) {
  // The words are written in full whatever the size says, so a reader that steps by the size field
  // misses the next record when the two disagree.
  m_records += Le32(sizeWords) + Le16(function);
  for (int w : words) m_records += Le16(w);
  return *this;
}

WmfBytes& WmfBytes::Raw(uint16_t function, const std::string& bytes) {
  std::string padded = bytes;
  if (padded.size() % 2) padded += '\0';
  m_records += Le32(3 + padded.size() / 2) + Le16(function) + padded;
  return *this;
}

std::string WmfBytes::Bytes(int64_t headerWords, bool end) const {
  std::string records = m_records;
  if (end) records += Le32(3) + Le16(0);
  // Nine header words plus the records, with the end record if there is one: a RECTANGLE of 7
  // words gives 9 + 7 + 3 = 19. Only a negative argument selects this count, so 0 can be written
  // as a size.
  const int64_t words = headerWords >= 0 ? headerWords : 9 + static_cast<int64_t>(records.size() / 2);
  return Le16(1) + Le16(9) + Le16(0x300) + Le32(words) + Le16(0) + Le32(0) + Le16(0) + records;
}

EmfBytes::EmfBytes() = default;

EmfBytes& EmfBytes::Rec(uint32_t type, const std::vector<int32_t>& values) {
  std::string body;
  for (int32_t v : values) body += Le32(v);
  return Raw(type, body);
}

EmfBytes& EmfBytes::Raw(uint32_t type, const std::string& bytes) {
  std::string padded = bytes;
  while (padded.size() % 4) padded += '\0';
  // Here the size is in bytes, 8 for the type and size fields plus the padded body: a body of 5
  // bytes is padded to 8 and gives 16.
  m_records += Le32(type) + Le32(8 + padded.size()) + padded;
  return *this;
}

EmfBytes& EmfBytes::Description(const std::u16string& text) {
  m_description = text;
  return *this;
}

std::string EmfBytes::Bytes(int64_t headerBytes) const {
  std::string description;
  for (char16_t c : m_description) description += Le16(c);
  while (description.size() % 4) description += '\0';
  // The description sits between the fixed 108 bytes and the first record and belongs to the
  // header record: 3 characters take 6 bytes, padded to 8, for a header of 116.
  const size_t headerSize = 108 + description.size();
  const std::string end = Le32(14) + Le32(20) + Le32(0) + Le32(0) + Le32(20);
  const int64_t total = headerSize + m_records.size() + end.size();
  std::string h = Le32(1) + Le32(headerSize);
  h += Le32(bounds.x0) + Le32(bounds.top) + Le32(bounds.x1) + Le32(bounds.bottom);
  h += Le32(frame.x0) + Le32(frame.top) + Le32(frame.x1) + Le32(frame.bottom);
  h += Le32(0x464D4520) + Le32(0x10000) + Le32(headerBytes >= 0 ? headerBytes : total) + Le32(0);
  h += Le16(handles) + Le16(0) + Le32(m_description.size()) +
       Le32(m_description.empty() ? 0 : 108) + Le32(0);
  h += Le32(deviceX) + Le32(deviceY) + Le32(millimetresX) + Le32(millimetresY);
  h += Le32(0) + Le32(0) + Le32(0) + Le32(millimetresX * 1000) + Le32(millimetresY * 1000);
  return h + description + m_records + end;
}

std::string PackedDib(int width, int height, int bits, uint32_t rgb) {
  // Rows are padded to 32 bits: 4 pixels of 24 bits are 96 bits, so 12 bytes; 10 pixels of 1 bit
  // still take 4.
  const int stride = (width * bits + 31) / 32 * 4;
  std::string d = Le32(40) + Le32(width) + Le32(height) + Le16(1) + Le16(bits) + Le32(0) +
                  Le32(stride * height) + Le32(2835) + Le32(2835) + Le32(bits == 1 ? 2 : 0) +
                  Le32(0);
  std::string row(stride, '\0');
  if (bits == 1) {
    d += Le32(0) + Le32(rgb);  // entry 0 black, entry 1 the colour
    // The leftmost pixel is the highest bit, so x = 9 sets 0x40 in byte 1. The padding bits stay
    // 0.
    for (int x = 0; x < width; ++x) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
  } else {
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<char>((rgb >> 16) & 0xFF);
      row[3 * x + 1] = static_cast<char>((rgb >> 8) & 0xFF);
      row[3 * x + 2] = static_cast<char>(rgb & 0xFF);
    }
  }
  for (int y = 0; y < height; ++y) d += row;
  return d;
}

namespace {

struct Recorder {
  Trace* trace;
  int stopAfter;
};

// A missing fill or pen leaves the event's -1 defaults, which keeps "none passed" apart from kind
// 0.
void Style(TraceEvent* e, const StyleRec* style) {
  if (style->fill != nullptr) {
    e->fillKind = style->fill->kind;
    const uint8_t* bgr = style->fill->uniform.color.comp;
    e->fillRgb[0] = bgr[2], e->fillRgb[1] = bgr[1], e->fillRgb[2] = bgr[0];
  }
  if (style->pen != nullptr) {
    e->penFlags = style->pen->flags;
    e->penWidth = style->pen->width;
    if (style->pen->flags & PEN_DASHED)
      e->dashes.assign(style->pen->dashes, style->pen->dashes + style->pen->dashCount);
  }
}

Trace* TraceOf(void* user) { return static_cast<Recorder*>(user)->trace; }

int32_t OnPath(void* user, StyleRec* style, uint16_t count, const PointL* points,
               const uint8_t* types, const RectL* bounds, int32_t) {
  TraceEvent e;
  e.kind = 'P';
  e.points.assign(points, points + count);
  e.types.assign(types, types + count);
  if (bounds != nullptr) e.bounds = *bounds;
  Style(&e, style);
  TraceOf(user)->events.push_back(e);
  return 0;
}

int32_t OnText(void* user, StyleRec* style, int32_t font, int32_t, int32_t size, int32_t angle,
               const Matrix2D* matrix, const int32_t* positions, const uint16_t* text,
               int32_t length, const RectL* bounds) {
  TraceEvent e;
  e.kind = 'T';
  e.font = font, e.size = size, e.angle = angle;
  if (matrix != nullptr) e.matrix = *matrix;
  for (int32_t i = 0; i < length; ++i) e.points.push_back({positions[2 * i], positions[2 * i + 1]});
  e.codes.assign(text, text + length);
  if (bounds != nullptr) e.bounds = *bounds;
  Style(&e, style);
  TraceOf(user)->events.push_back(e);
  return 0;
}

int32_t OnImage(void* user, StyleRec* style, ImageRef*, int32_t mode, const RectL*,
                const Matrix2D* placement, const RectL* destination, intptr_t, intptr_t) {
  TraceEvent e;
  e.kind = 'I';
  e.clipMode = mode;
  if (placement != nullptr) e.matrix = *placement;
  if (destination != nullptr) e.bounds = *destination;
  Style(&e, style);
  TraceOf(user)->events.push_back(e);
  return 0;
}

int32_t OnPush(void* user, ClipShape* shape, int32_t mode) {
  TraceEvent e;
  e.kind = 'C';
  e.clipMode = mode;
  // Other shapes still leave a 'C' event, only without points, so pushes and pops can be paired.
  if (shape != nullptr && shape->state == CLIP_POLYGON) {
    e.points.assign(shape->points, shape->points + shape->count);
    e.types.assign(shape->types, shape->types + shape->count);
  }
  TraceOf(user)->events.push_back(e);
  return 0;
}

int32_t OnPop(void* user) {
  TraceEvent e;
  e.kind = 'O';
  TraceOf(user)->events.push_back(e);
  return 0;
}

int32_t OnProgress(int32_t percent, void* context) {
  auto* r = static_cast<Recorder*>(context);
  r->trace->progress.push_back(percent);
  // The report is stored before the answer is worked out, so a stopAfter of 1 already answers 0 to
  // the first one. A negative stopAfter lets the import run through.
  return r->stopAfter < 0 || static_cast<int>(r->trace->progress.size()) < r->stopAfter;
}

}  // namespace

Trace TraceImportPath(const std::string& path, const RectL& destination, int stopAfter,
                      int keepAspect) {
  Trace trace;
  Recorder recorder = {&trace, stopAfter};
  HookRecord record = {};
  record.drawPath = OnPath;
  record.drawText = OnText;
  record.drawImage = OnImage;
  record.pushClip = OnPush;
  record.popClip = OnPop;
  record.userData = &recorder;
  RpEngineStart();
  COutputDevice* chain = RpCreate(12, &record);
  MetafileSetProgressDisplay(OnProgress, &recorder);
  trace.result = MetafileImport(chain, path.c_str(), &destination, keepAspect);
  // The callback was given the address of a local Recorder, so it is taken out before this
  // function returns.
  MetafileSetProgressDisplay(nullptr, nullptr);
  RpDestroy(chain);
  RpEngineStop();
  return trace;
}

Trace TraceImport(const std::string& bytes, const RectL& destination, int stopAfter,
                  const std::string& name, int keepAspect) {
  const std::string path = ScratchPath(name);
  WriteWhole(path, bytes);
  Trace trace = TraceImportPath(path, destination, stopAfter, keepAspect);
  std::remove(path.c_str());
  return trace;
}
