/*
 * Reads device profiles through the mmio chunk calls and copies chunks out to files.
 * CmsProfileOpen checks the form and yields the handle that the header and export calls work on;
 * each search goes back to the start of the file, so these calls need no fixed order.
 * CmsProfileExportTable remembers finished copies in flags that outlive the handle, while
 * CmsChunkToFile and CmsCopyBytes do the writing.
 */
#include "color/cms_profile_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "platform/kernel/files.h"
#include "platform/kernel/process.h"

namespace {

constexpr uint32_t COPY_BLOCK_BYTES = 32000;

// One flag for each table chunk, 15053 to 15056.
bool g_exported[4];

// With flags 0 the letters keep their case, and a text shorter than four characters is padded with
// blanks: "abc" gives the code "abc ".
FOURCC CodeOf(UINT stringId) { return mmioStringToFOURCCA(ResLoadString(stringId), 0); }

// Enters the profile's form from the start of the file.
bool EnterForm(HMMIO handle, MMCKINFO* form) {
  // Earlier reads and descents leave the position anywhere in the file, so the search has to start
  // from 0.
  if (mmioSeek(handle, 0, SEEK_SET) != 0) return false;
  form->fccType = CodeOf(CMS_STR_FORM);
  return mmioDescend(handle, form, nullptr, MMIO_FINDRIFF) == 0;
}

// Enters the form and the chunk with that id inside it.
bool EnterChunk(HMMIO handle, FOURCC id, MMCKINFO* form, MMCKINFO* chunk) {
  if (!EnterForm(handle, form)) return false;
  chunk->ckid = id;
  // Passing the form as parent keeps the search from running past its end.
  return mmioDescend(handle, chunk, form, MMIO_FINDCHUNK) == 0;
}

void ParseHeader(const uint8_t bytes[CMS_HEADER_BYTES], CmsProfileHeader* header) {
  for (int i = 0; i < CMS_HEADER_NAMES; ++i) {
    // Name 7 starts at 4 + 40 * 7 = 284 and ends just before the composite flag at 324. The extra
    // byte closes a name that fills its whole field.
    std::memcpy(header->names[i], bytes + 4 + CMS_HEADER_NAME_BYTES * i, CMS_HEADER_NAME_BYTES);
    header->names[i][CMS_HEADER_NAME_BYTES] = 0;
  }
  header->compositeFlag = static_cast<int32_t>(LeGetU32(bytes + 324));
  std::memcpy(header->groups, bytes + 328, 4);
  header->simulationFlag = static_cast<int32_t>(LeGetU32(bytes + 336));
}

}  // namespace

int CmsProfileOpen(const char* path, HMMIO* handle, int32_t* readOnly) {
  *handle = 0;
  // Whether the file is there is asked without opening it, so that a file that another
  // program holds counts as one that cannot be opened.
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return CMS_FILE_MISSING;
  *readOnly = 0;
  HMMIO h = mmioOpenA(path, nullptr, MMIO_ALLOCBUF | MMIO_READWRITE);
  if (!h) {
    h = mmioOpenA(path, nullptr, MMIO_ALLOCBUF | MMIO_READ);
    *readOnly = 1;
  }
  if (!h) return CMS_FILE_CANNOT_OPEN;
  MMCKINFO first = {};
  // Without a search flag this takes whatever chunk comes first, so a form further on in the file
  // does not count.
  if (mmioDescend(h, &first, nullptr, 0) != 0) {
    mmioClose(h, 0);
    return CMS_FILE_CANNOT_OPEN;
  }
  *handle = h;
  // The chunk id is tested as well because a LIST chunk also carries a type and could match on
  // that alone.
  return first.ckid == FOURCC_RIFF && first.fccType == CodeOf(CMS_STR_FORM)
             ? CMS_FILE_OK
             : CMS_FILE_NOT_PROFILE;
}

void CmsProfileClose(HMMIO handle) {
  if (handle) mmioClose(handle, 0);
}

int CmsProfileReadHeader(HMMIO handle, CmsProfileHeader* header) {
  if (!handle) return CMS_FILE_NOT_FOUND;
  MMCKINFO form = {}, chunk = {};
  // A shorter chunk is refused before reading, since the read would run on into the bytes after
  // it. A longer one is accepted and its tail ignored.
  if (!EnterChunk(handle, CodeOf(CMS_STR_HEADER_CHUNK), &form, &chunk) ||
      chunk.cksize < CMS_HEADER_BYTES) {
    return CMS_FILE_NOT_FOUND;
  }
  uint8_t bytes[CMS_HEADER_BYTES];
  const bool read = mmioRead(handle, reinterpret_cast<HPSTR>(bytes), CMS_HEADER_BYTES) ==
                    CMS_HEADER_BYTES;
  mmioAscend(handle, &form, 0);
  if (!read) return CMS_FILE_NOT_FOUND;
  ParseHeader(bytes, header);
  return CMS_FILE_OK;
}

int CmsProfileExportTable(HMMIO handle, UINT chunkStringId, const char* path) {
  const bool table = chunkStringId >= CMS_STR_DISPLAY_CHUNK && chunkStringId <= CMS_STR_PRINTER_CHUNK;
  // The flag stands for the chunk only, not for the handle or path: once 15055 is copied, flag 2
  // makes later calls return at once, even for another file. After a change of device profile the
  // flags must be cleared, as CmsLoadProfiles does.
  if (table && g_exported[chunkStringId - CMS_STR_DISPLAY_CHUNK]) return CMS_FILE_OK;
  const int result = CmsChunkToFile(handle, ResLoadString(chunkStringId), path);
  if (table && result == CMS_FILE_OK) g_exported[chunkStringId - CMS_STR_DISPLAY_CHUNK] = true;
  return result;
}

void CmsProfileClearExports() { std::fill(std::begin(g_exported), std::end(g_exported), false); }

int CmsChunkToFile(HMMIO handle, const char* chunkId, const char* path) {
  // The copy is written beside the old file and takes its place only when it is whole.
  const std::string part =
      std::string(path) + "." + std::to_string(GetCurrentProcessId()) + ".part";
  OFSTRUCT info;
  const HFILE out = OpenFile(part.c_str(), &info, OF_CREATE | OF_WRITE);
  if (out == HFILE_ERROR) return CMS_FILE_WRITE;
  MMCKINFO form = {}, chunk = {};
  int result = CMS_FILE_NOT_FOUND;
  if (EnterChunk(handle, mmioStringToFOURCCA(chunkId, 0), &form, &chunk)) {
    result = CmsCopyBytes(out, handle, chunk.cksize);
    mmioAscend(handle, &chunk, 0);
    mmioAscend(handle, &form, 0);
  }
  // The file has to be closed before it is renamed. A failed close turns success into a write
  // error but does not hide an earlier failure code.
  if (_lclose(out) == HFILE_ERROR && result == CMS_FILE_OK) result = CMS_FILE_WRITE;
  if (result == CMS_FILE_OK && !MoveFileExA(part.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    result = CMS_FILE_WRITE;
  }
  // The part file is created before the chunk is looked up, so even a missing chunk leaves one to
  // delete.
  if (result != CMS_FILE_OK) DeleteFileA(part.c_str());
  return result;
}

int CmsCopyBytes(HFILE destination, HMMIO source, uint32_t count) {
  if (count == 0) return CMS_FILE_OK;
  uint32_t block = std::min(count, COPY_BLOCK_BYTES);
  char* buffer;
  // Halves the block until an allocation succeeds: 32000, 16000, 8000 and so on down to 3, then
  // gives up. Smaller blocks only mean more rounds.
  while (!(buffer = static_cast<char*>(MemAlloc(block)))) {
    block /= 2;
    if (block <= 1) return CMS_FILE_NO_MEMORY;
  }
  int result = CMS_FILE_OK;
  for (uint32_t total = 0; total < count;) {
    // The last block is cut to what is left: 70000 bytes go as 32000, 32000 and 6000, so nothing
    // beyond the chunk is copied. A short but positive read just adds another round.
    const LONG want = static_cast<LONG>(std::min(block, count - total));
    const LONG got = mmioRead(source, buffer, want);
    if (got <= 0 || _lwrite(destination, buffer, static_cast<UINT>(got)) != static_cast<UINT>(got)) {
      result = CMS_FILE_WRITE;
      break;
    }
    total += static_cast<uint32_t>(got);
  }
  MemFree(buffer);
  return result;
}
