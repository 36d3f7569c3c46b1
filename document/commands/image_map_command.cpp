#include "document/commands/image_map_command.h"

#include <cstring>

#include "document/doc_info.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "foundation/memory/memory.h"

IMPLEMENT_DYNAMIC(CImageMapCommand, CObjectCommand)

namespace {

// The text into a node's text field: the old one freed, none for an empty text. False when
// the copy cannot be made (the field then empty).
bool SetText(char** field, const CString& text) {
  MemFree(*field);
  *field = nullptr;
  if (text.IsEmpty()) return true;
  const size_t bytes = size_t(text.GetLength()) + 1;
  *field = static_cast<char*>(MemAlloc(bytes));
  if (!*field) return false;
  std::memcpy(*field, text.GetString(), bytes);
  return true;
}

}  // namespace

bool CImageMapCommand::AskParameters() {
  entries.clear();
  for (ObjectNode* n = document->record->objects->next; n; n = n->next)
    entries.push_back({n, n->hotSpotShape, CString(n->linkUrl ? n->linkUrl : ""),
                       CString(n->linkAltText ? n->linkAltText : "")});
  if (entries.empty()) return false;
  changed = ObjectLinksDialog(&entries);
  return true;
}

int CImageMapCommand::Do() {
  if (!changed) return 1;
  DocRecord* record = document->record;
  DocSetModified(record, 1);
  for (const ImageMapEntry& entry : entries) {
    ObjectNode* node = entry.node;
    node->hotSpotShape = entry.shape;
    if (!SetText(&node->linkUrl, entry.link) || !SetText(&node->linkAltText, entry.altText)) {
      DocNoMemory();
      return 0;
    }
  }
  return 1;
}
