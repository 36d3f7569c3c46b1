/*
 * Converts a fountain record to and from its fixed little-endian bytes, puts a name in front to
 * make a list item, and reads and writes a whole list of such items as one file. Loading runs from
 * the file through FountainPresetsParse to FountainPresetOfItem and FountainUnstore, which check
 * each item before its bytes go into the list unchanged. Saving copies the items out as they lie
 * in the list, without decoding them. The layout offsets appear in both FountainStore and
 * FountainUnstore, so a change to one needs the same change in the other.
 */
#include "tools/settings/fountain_presets.h"

#include <cstdio>
#include <cstring>

#include "color/color_rec.h"
#include "foundation/memory/tag_list.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "platform/profile/folders.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/fountain_desc.h"

namespace {

// The stored record: type, 2 spare, the 16-byte halftone block, edge pad, 2 spare, angle,
// centre x and y, steps, blend, midpoint flag, midpoint, stop count, 2 spare, then the stops,
// 16 bytes each: the 12-byte colour record, the position, 2 spare.
constexpr int32_t HEAD_BYTES = 48;
constexpr int32_t STOP_BYTES = 16;
// With two stops an item takes 32 + 48 + 32 = 112 bytes, the least that FountainPresetOfItem
// takes.
constexpr int32_t MIN_ITEM_BYTES = FOUNTAIN_PRESET_NAME_BYTES + HEAD_BYTES + 2 * STOP_BYTES;
constexpr int32_t MAX_ITEM_BYTES =
    FOUNTAIN_PRESET_NAME_BYTES + HEAD_BYTES + FOUNTAIN_MAX_STOPS * STOP_BYTES;
constexpr char FILE_TYPE[4] = {'f', 'f', 'l', 'l'};
constexpr size_t FILE_HEAD_BYTES = 12;  // type, version, count

int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(LeGetU16(p)); }
int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(LeGetU32(p)); }
// Keeps the low 16 bits: -1 is stored as 0xFFFF, and GetI16 turns it back into -1 through its
// signed cast.
void PutI16(uint8_t* p, int v) { LePutU16(p, static_cast<uint16_t>(v)); }
void PutI32(uint8_t* p, int32_t v) { LePutU32(p, static_cast<uint32_t>(v)); }

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

}  // namespace

// Two stops give 48 + 2 * 16 = 80 bytes, three give 96.
int32_t FountainStoredBytes(const FountainDesc& fountain) {
  return HEAD_BYTES + int32_t{fountain.stopCount} * STOP_BYTES;
}

// `out` must have room for FountainStoredBytes(f) bytes. Nothing is checked here; the rules on
// type, blend and stops are applied when the record is read back.
void FountainStore(const FountainDesc& f, uint8_t* out) {
  // Clearing first gives the spare bytes at 2, 22 and 46, and those after each stop's position, a
  // fixed value, as no line below writes them.
  std::memset(out, 0, size_t(FountainStoredBytes(f)));
  PutI16(out, f.type);
  PutI32(out + 4, f.screen.wordA);
  PutI32(out + 8, f.screen.wordB);
  PutI32(out + 12, f.screen.angle);
  PutI16(out + 16, f.screen.frequency);
  PutI16(out + 18, f.screen.reserved);
  PutI16(out + 20, f.edgePad);
  PutI32(out + 24, f.angle);
  PutI32(out + 28, f.centerX);
  PutI32(out + 32, f.centerY);
  PutI16(out + 36, f.steps);
  PutI16(out + 38, f.blend);
  PutI16(out + 40, f.midpointOn);
  PutI16(out + 42, f.midpoint);
  PutI16(out + 44, f.stopCount);
  for (int i = 0; i < f.stopCount; ++i) {
    // Stop 2, the third, starts at 48 + 2 * 16 = 80 and has its position 12 bytes on, at 92.
    uint8_t* s = out + HEAD_BYTES + i * STOP_BYTES;
    ClrRecordWrite(f.stops[i].color, s);
    PutI16(s + CLR_RECORD_BYTES, f.stops[i].position);
  }
}

// Checks the length, stop count, type, blend and stop positions; angle, centre, steps, midpoint
// and colours are taken as they come. The record is built in a local and copied to `out` last,
// which is what leaves `out` alone on a refusal.
bool FountainUnstore(const uint8_t* in, int32_t length, FountainDesc* out) {
  // Must come before the count is read at offset 44; below 80 bytes even the smallest record does
  // not fit.
  if (length < HEAD_BYTES + 2 * STOP_BYTES) return false;
  const int count = GetI16(in + 44);
  // The length must match the count exactly: three stops need 96 bytes, and 100 are refused. This
  // also keeps the loops below inside both `in` and the stops array.
  if (count < 2 || count > FOUNTAIN_MAX_STOPS || length != HEAD_BYTES + count * STOP_BYTES)
    return false;
  // The type is read unsigned and the blend signed, so stored bytes FF FF mean 65535 for the one
  // and -1 for the other.
  const int type = LeGetU16(in), blend = GetI16(in + 38);
  if (type < FOUNTAIN_LINEAR || type > FOUNTAIN_BOX || blend < FILL_BLEND_DIRECT ||
      blend > FILL_BLEND_STOPS)
    return false;
  // The stops run from 0 to 100, each past the one before.
  for (int i = 0; i < count; ++i) {
    const int position = GetI16(in + HEAD_BYTES + i * STOP_BYTES + CLR_RECORD_BYTES);
    // The -1 before the first stop lets position 0 pass the ascending test. Positions 0, 50, 50,
    // 100 fail at the third stop, since 50 is not past 50.
    const int before = i ? GetI16(in + HEAD_BYTES + (i - 1) * STOP_BYTES + CLR_RECORD_BYTES) : -1;
    if (position <= before || (i == 0 && position != 0) || (i == count - 1 && position != 100))
      return false;
  }
  FountainDesc f{};
  f.type = uint16_t(type);
  f.screen.wordA = GetI32(in + 4);
  f.screen.wordB = GetI32(in + 8);
  f.screen.angle = GetI32(in + 12);
  f.screen.frequency = GetI16(in + 16);
  f.screen.reserved = GetI16(in + 18);
  f.edgePad = GetI16(in + 20);
  f.angle = GetI32(in + 24);
  f.centerX = GetI32(in + 28);
  f.centerY = GetI32(in + 32);
  f.steps = GetI16(in + 36);
  f.blend = int16_t(blend);
  f.midpointOn = GetI16(in + 40);
  f.midpoint = GetI16(in + 42);
  f.stopCount = int16_t(count);
  for (int i = 0; i < count; ++i) {
    const uint8_t* s = in + HEAD_BYTES + i * STOP_BYTES;
    f.stops[i] = {ClrRecordRead(s), GetI16(s + CLR_RECORD_BYTES)};
  }
  *out = f;
  return true;
}

std::string FountainPresetItem(const char* name, const FountainDesc& fountain) {
  // The zero fill also pads the name field after its terminator, so all 32 bytes that
  // FountainPresetOfItem later copies are defined.
  std::string item(size_t(FOUNTAIN_PRESET_NAME_BYTES + FountainStoredBytes(fountain)), '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(item.data());
  // Writes at most 31 bytes of the name and a terminator, which FountainPresetOfItem insists on.
  std::snprintf(item.data(), FOUNTAIN_PRESET_NAME_BYTES, "%s", name);
  FountainStore(fountain, bytes + FOUNTAIN_PRESET_NAME_BYTES);
  return item;
}

// The length is tested before memchr so that the 32 name bytes are there to search. A name without
// a terminator within them is refused, so a preset's name can be used as a C string. `out` is
// written only after the record has passed too.
bool FountainPresetOfItem(const uint8_t* item, int32_t length, FountainPreset* out) {
  if (length < MIN_ITEM_BYTES || length > MAX_ITEM_BYTES ||
      std::memchr(item, 0, FOUNTAIN_PRESET_NAME_BYTES) == nullptr)
    return false;
  FountainDesc fountain;
  if (!FountainUnstore(item + FOUNTAIN_PRESET_NAME_BYTES, length - FOUNTAIN_PRESET_NAME_BYTES,
                       &fountain))
    return false;
  std::memcpy(out->name, item, FOUNTAIN_PRESET_NAME_BYTES);
  out->fountain = fountain;
  return true;
}

MemBlock* FountainPresetsDefault() {
  MemBlock* list = TagListNew();
  if (list == nullptr) return nullptr;
  FountainDesc f;
  FountainInit(&f);
  // Full black ink and no other for the first stop, no ink at all for the last.
  f.stops[0].color = ClrPlain(CLR_CMYK, 0, 0, 0, 255);
  f.stops[1].color = ClrPlain(CLR_CMYK, 0, 0, 0, 0);
  const std::string item = FountainPresetItem(ResLoadString(STR_FOUNTAIN_DEFAULT_PRESET), f);
  // If the preset cannot be added the list is released, so the caller gets either a filled list or
  // null.
  if (TagListAppend(list, item.data(), int32_t(item.size())) < 0) {
    TagListRelease(list);
    return nullptr;
  }
  return list;
}

// All or nothing: one bad item, or bytes left after the last, drops the whole list. A count of 0
// with nothing after it is accepted and gives an empty list.
MemBlock* FountainPresetsParse(const std::string& bytes) {
  const uint8_t* b = Bytes(bytes);
  if (bytes.size() < FILE_HEAD_BYTES || std::memcmp(b, FILE_TYPE, 4) != 0 ||
      LeGetU32(b + 4) != FOUNTAIN_PRESETS_VERSION)
    return nullptr;
  // The smallest item with its length word takes 116 bytes. A file of 244 bytes has 232 after its
  // head, so a count of 2 may pass and a count of 3 is refused before a list is made.
  const uint32_t count = LeGetU32(b + 8);
  size_t at = FILE_HEAD_BYTES;
  // Each item takes its length word and at least the smallest item.
  if (count > (bytes.size() - at) / (4 + MIN_ITEM_BYTES)) return nullptr;
  MemBlock* list = TagListNew();
  if (list == nullptr) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    FountainPreset preset;
    const uint32_t length = bytes.size() - at >= 4 ? LeGetU32(b + at) : 0;
    // The order matters: the length word must be there, then the length must fit the bytes left,
    // and only then is the item read. `preset` serves just to test the item; the list receives the
    // raw bytes.
    if (bytes.size() - at < 4 || length > bytes.size() - at - 4 ||
        !FountainPresetOfItem(b + at + 4, int32_t(length), &preset) ||
        TagListAppend(list, b + at + 4, int32_t(length)) < 0) {
      TagListRelease(list);
      return nullptr;
    }
    at += 4 + length;
  }
  if (at != bytes.size()) {
    TagListRelease(list);
    return nullptr;
  }
  return list;
}

// One two-stop preset gives 12 + 4 + 112 = 128 bytes, which FountainPresetsParse reads back.
std::string FountainPresetsBytes(MemBlock* list) {
  std::string out(FILE_HEAD_BYTES, '\0');
  auto* head = reinterpret_cast<uint8_t*>(out.data());
  std::memcpy(head, FILE_TYPE, 4);
  LePutU32(head + 4, FOUNTAIN_PRESETS_VERSION);
  void* block = MemBlockLock(list);
  const int32_t count = block ? TagListCount(block) : 0;
  LePutU32(head + 8, uint32_t(count));
  for (int32_t i = 0; i < count; ++i) {
    int32_t length = 0;
    const auto* item = static_cast<const char*>(TagListItemAt(block, i, &length));
    uint8_t word[4];
    LePutU32(word, uint32_t(length));
    out.append(reinterpret_cast<const char*>(word), 4);
    out.append(item, size_t(length));
  }
  return out;
}

// The folder is joined as it stands, so it must end in its own separator.
std::string FountainPresetsPath() {
  const std::string folder = FillFolder();
  return folder.empty() ? std::string() : folder + "fountains.ffl";
}

// No path, a failed read and a refused parse all leave `list` null and lead to the default. A
// sound file with no presets gives an empty list instead.
MemBlock* FountainPresetsLoad() {
  std::string bytes;
  const std::string path = FountainPresetsPath();
  MemBlock* list = nullptr;
  if (!path.empty() && ProfileReadFile(path, bytes) == PROFILE_READ_OK)
    list = FountainPresetsParse(bytes);
  return list ? list : FountainPresetsDefault();
}

// The steps run in order and stop at the first failure: the folder has to exist before the file is
// replaced in it.
bool FountainPresetsSave(MemBlock* list) {
  const std::string path = FountainPresetsPath();
  return list && !path.empty() && ProfileMakeFolders(FillFolder()) &&
         ProfileReplaceFile(path, FountainPresetsBytes(list));
}

// Compares at most 31 bytes, the length to which FountainPresetItem cuts names, so a longer name
// still finds its stored form. Among presets of equal name the first wins.
int32_t FountainPresetFind(MemBlock* list, const char* name) {
  void* block = MemBlockLock(list);
  const int32_t count = block ? TagListCount(block) : 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t length = 0;
    const auto* item = static_cast<const char*>(TagListItemAt(block, i, &length));
    if (length >= FOUNTAIN_PRESET_NAME_BYTES &&
        std::strncmp(item, name, FOUNTAIN_PRESET_NAME_BYTES - 1) == 0)
      return i;
  }
  return -1;
}

// The item is decoded and checked again, so false can mean a bad index as well as an item that is
// no preset.
bool FountainPresetAt(MemBlock* list, int32_t index, FountainPreset* out) {
  void* block = MemBlockLock(list);
  if (block == nullptr || index < 0 || index >= TagListCount(block)) return false;
  int32_t length = 0;
  const auto* item = static_cast<const uint8_t*>(TagListItemAt(block, index, &length));
  return FountainPresetOfItem(item, length, out);
}
