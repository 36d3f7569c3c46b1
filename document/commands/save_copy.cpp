#include "document/commands/save_copy.h"

#include <cstdint>
#include <cstring>

#include "document/doc_info.h"
#include "document/doc_types.h"
#include "foundation/memory/memory.h"
#include "io/export/save_dialog.h"

int DocSaveCopyAs(DocRecord* record) {
  if (record == nullptr) return 0;
  // What a save makes the record's, taken back once the copy is written or not: its file, the
  // format and its texts, and the modified and saved state.
  char fileName[sizeof record->fileName];
  std::memcpy(fileName, record->fileName, sizeof fileName);
  const int16_t formatId = record->formatId;
  const uint16_t formatOptions = record->formatOptions;
  const int32_t modified = record->modified, savedToFile = record->savedToFile,
                saveFailed = record->saveFailed;
  char* nameText = record->formatNameText;
  char* detailText = record->formatDetailText;
  LinkedImage* linked = record->linkedImage;
  record->formatNameText = record->formatDetailText = nullptr;
  record->linkedImage = nullptr;
  const int written = ExportDocumentAs(record);
  MemFree(record->formatNameText);
  MemFree(record->formatDetailText);
  record->formatNameText = nameText;
  record->formatDetailText = detailText;
  record->linkedImage = linked;
  std::memcpy(record->fileName, fileName, sizeof fileName);
  record->formatId = formatId;
  record->formatOptions = formatOptions;
  record->savedToFile = savedToFile;
  record->saveFailed = saveFailed;
  DocSetModified(record, modified);
  return written;
}
