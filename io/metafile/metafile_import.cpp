/*
 * Brings a metafile from a path into a device chain, trying it as an enhanced metafile first and
 * falling back to a Windows one. Both walks work on a MetafileImportState that lives on the
 * caller's stack and reaches each record callback as its user data. A Windows metafile is loaded
 * by MetafileLoadWmf, then MetafilePlayWmf hands its records one by one to the interpreter, which
 * draws through the output table. Progress goes to a display set per thread, and its answer can
 * end the walk.
 */
#include "io/metafile/metafile_import.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/temp_storage.h"
#include "io/metafile/metafile_output.h"
#include "io/metafile/wmf_play.h"
#include "render/rp_calls.h"

namespace {

// Each thread's plays report to the display set on that thread.
thread_local MetafileProgressProc g_progress = nullptr;
thread_local void* g_progressContext = nullptr;

// A record starts with its length in 16-bit words, so the byte size is twice that: 7 words are 14
// bytes. Returning 0 makes EnumMetaFile stop and answer FALSE, which MetafilePlayWmf turns into
// METAFILE_STOPPED.
int WmfRecord(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
  auto* state = reinterpret_cast<MetafileImportState*>(data);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  const uint32_t words = MfU32(bytes);
  state->result = WmfPlayRecord(bytes, 2 * words, &state->wmf);
  if (state->result != 0) return 0;
  state->running += words;
  // A total of 0 would be the divisor of the percentage, so the walk then runs without reports.
  return state->total == 0 || MetafileReportProgress(state) ? 1 : 0;
}

// A temporary copy of the file from byte 22 on, in pieces of 8192; 0 on failure.
TEMPID CopyWithoutPlaceable(std::FILE* file, char* name, int nameBytes) {
  TEMPID id = 0;
  const HMMIO copy = TempFileCreate(&id, 0);
  if (copy == 0) return 0;
  char piece[8192];
  // The placeable header takes 22 bytes; the standard header follows directly.
  bool ok = std::fseek(file, 22, SEEK_SET) == 0;
  while (ok) {
    const size_t got = std::fread(piece, 1, sizeof(piece), file);
    if (got == 0) break;
    ok = TempFileWrite(copy, piece, static_cast<LONG>(got)) == static_cast<LONG>(got);
  }
  mmioClose(copy, 0);
  if (!ok || TempBlockGetName(id, name, nameBytes) == 0) {
    TempBlockFree(id);
    return 0;
  }
  return id;
}

}  // namespace

bool MetafileReportProgress(const MetafileImportState* state) {
  if (g_progress == nullptr) return true;
  // Multiplied before dividing, in 64 bits: 300 of 1200 words give 25, where dividing first would
  // give 0.
  const int32_t percent = static_cast<int32_t>(state->running * 100 / state->total);
  return g_progress(percent, g_progressContext) != 0;
}

void MetafileSetProgressDisplay(MetafileProgressProc display, void* context) {
  g_progress = display;
  g_progressContext = context;
}

int32_t MetafilePlayWmf(MetafileImportState* state, HMETAFILE metafile, const RectL* destination,
                        int32_t keepAspect) {
  MfOutput output;
  MetafileOutputTable(state, &output);
  if (!WmfPlayInit(&state->wmf, destination, keepAspect, &output)) return METAFILE_STOPPED;
  // No device context is needed, as the callback interprets the records itself. WmfPlayFinish then
  // runs whether or not the walk completed.
  const BOOL ran = EnumMetaFile(0, metafile, WmfRecord, reinterpret_cast<LPARAM>(state));
  WmfPlayFinish(&state->wmf, ran);
  return ran ? METAFILE_DONE : METAFILE_STOPPED;
}

HMETAFILE MetafileLoadWmf(const char* path, METAHEADER* header, int32_t* result) {
  *result = METAFILE_UNREADABLE;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  uint8_t key[4];
  const bool keyRead = std::fread(key, 1, 4, file) == 4;
  const bool placeable = keyRead && MfU32(key) == METAFILE_PLACEABLE_KEY;
  // The header is read at byte 22 behind a placeable key, else from the start again, since the key
  // test consumed four bytes.
  bool headerRead = keyRead && std::fseek(file, placeable ? 22 : 0, SEEK_SET) == 0 &&
                    std::fread(header, 1, sizeof(METAHEADER), file) == sizeof(METAHEADER);
  TEMPID temp = 0;
  char name[1024];
  const char* load = path;
  const bool started = placeable && headerRead && TempStorageStartup();
  if (started) {
    temp = CopyWithoutPlaceable(file, name, sizeof(name));
    load = name;
  }
  std::fclose(file);
  HMETAFILE metafile = 0;
  // GetMetaFileA does not accept a placeable header, so such a file is loaded only from its copy;
  // a plain one loads from its own path.
  if (headerRead && (!placeable || temp != 0)) metafile = GetMetaFileA(load);
  // The copy has to outlive the load, and the storage is shut down only if it was started here.
  if (temp != 0) TempBlockFree(temp);
  if (started) TempStorageShutdown();
  if (metafile != 0) *result = METAFILE_DONE;
  return metafile;
}

int32_t MetafileImport(COutputDevice* chain, const char* path, const RectL* destination,
                       int32_t keepAspect) {
  if (chain == nullptr || path == nullptr || destination == nullptr) return METAFILE_UNREADABLE;
  MetafileImportState state = {};
  state.chain = chain;
  state.targetType = RpGetTargetType(chain);
  // This call fails on a Windows metafile, which is what selects the second branch.
  const HENHMETAFILE enhanced = GetEnhMetaFileA(path);
  if (enhanced != 0) {
    const int32_t result = MetafilePlayEmf(&state, enhanced, destination, keepAspect);
    DeleteEnhMetaFile(enhanced);
    return result;
  }
  METAHEADER header;
  int32_t result;
  const HMETAFILE metafile = MetafileLoadWmf(path, &header, &result);
  if (metafile == 0) return result;
  // mtSize counts words, the unit WmfRecord adds to running.
  state.total = header.mtSize;
  result = MetafilePlayWmf(&state, metafile, destination, keepAspect);
  DeleteMetaFile(metafile);
  return result;
}
