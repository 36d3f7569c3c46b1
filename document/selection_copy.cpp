/*
 * Both kinds of copy walk the list from the node after the base, duplicate the selected nodes and
 * hand each duplicate to a list: that of a new record, or the spare list of the same one.
 */
#include "document/selection_copy.h"

#include "document/doc_record.h"
#include "document/merge.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"

DocRecord* DocCopySelectedObjects(DocRecord* record) { return DocCopySelectedObjectsEx(record, 0); }

DocRecord* DocCopySelectedObjectsEx(DocRecord* record, int keepIds) {
  // A count above 0 also means that a node exists above the base, so the walk can start.
  if (!DocCountSelected(record)) return nullptr;
  DocRecord* copy = DocNewNodeHolder();
  if (!copy) return nullptr;
  for (const ObjectNode* n = record->objects->next; n; n = n->next) {
    if (!n->selected) continue;
    ObjectNode* node = keepIds ? NodeDuplicate(n) : NodeCopyNewId(n);
    if (!node) {
      DocFree(&copy);
      return nullptr;
    }
    NodeMakeDefaultName(record, node, 1);
    DocAppendObject(copy, node);
  }
  return copy;
}

int DocDuplicateSelectedInPlace(DocRecord* record) {
  if (!DocCountSelected(record)) return 0;
  const bool fit = DocObjectModes(record) & DOC_OBJECTS_WHOLE;
  for (const ObjectNode* n = record->objects->next; n; n = n->next) {
    if (!n->selected) continue;
    ObjectNode* node = NodeDuplicate(n);
    // Duplicates appended before a failure stay in the spare list.
    if (!node) return 0;
    if (fit) DocFitNodeMask(record, node);
    DocAppendToSpareList(record, node);
  }
  return 1;
}
