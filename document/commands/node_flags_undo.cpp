/*
 * Copies the objects' flags into a list keyed by id, so they can be put back after the object list
 * itself has changed.
 */
#include "document/commands/node_flags_undo.h"

#include "document/doc_types.h"
#include "document/editable.h"

std::vector<NodeFlagEntry> NodeFlagsOf(const DocRecord* record) {
  std::vector<NodeFlagEntry> flags;
  for (const ObjectNode* n = record->objects; n; n = n->next)
    flags.push_back({n->id, n->selected, n->editable});
  return flags;
}

void NodeFlagsApply(DocRecord* record, const std::vector<NodeFlagEntry>& kept, RectL* area) {
  for (ObjectNode* n = record->objects; n; n = n->next) {
    for (const NodeFlagEntry& entry : kept) {
      if (entry.id != n->id) continue;
      // Unchanged objects are left out, so the area grows only by what needs redrawing.
      if (n->selected == entry.selected && n->editable == entry.editable) break;
      n->selected = entry.selected;
      DocSetNodeEditable(record, n, entry.editable);
      RectUnion(area, area, &n->rect);
      break;
    }
  }
}
