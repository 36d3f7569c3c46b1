#include "document/object_transforms.h"

#include "document/doc_types.h"
#include "document/editable.h"
#include "document/object_list.h"
#include "document/selection.h"

int DocAddNodesSelected(DocRecord* record, DocRecord* temp, int freeTemp) {
  if (!record || !temp || DocCountSelected(record) == 0) return 0;
  // Each run of copies of one group takes its first copy's id.
  int32_t previousGroup = 0, previousNew = 0;
  bool first = true;
  for (ObjectNode* n = temp->objects; n; n = n->next) {
    const int32_t group = n->groupId;
    n->groupId = !first && group == previousGroup ? previousNew : n->id;
    previousGroup = group;
    previousNew = n->groupId;
    first = false;
  }
  for (ObjectNode* n = record->objects; n; n = n->next) n->selected = 0;
  for (ObjectNode* n = temp->objects; n; n = n->next) n->selected = 1;
  DocMoveNodesFrom(record, temp, freeTemp);
  RectL changed;
  DocMakeOnlyEditable(&changed, record, DocObjectAtPoint(record, nullptr, 0));
  return 1;
}
