/*
 * Edits doubly linked node lists in place. The local helpers change only links and, where the
 * first node changes, the head; the public calls put null and membership tests, naming and freeing
 * around them. A node has one pair of links, so it is unhooked from its old place before it is
 * linked into a new one. Loops that free or move nodes fetch the next node first, because the
 * links of the current one are lost or lead elsewhere afterwards.
 */
#include "document/object_list.h"

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_strings.h"
#include "document/object_node.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/res_string.h"
#include "platform/base/msgbox_codes.h"
#include "raster/masks/mask_bounds.h"

namespace {

// Takes the node out of the list headed by *head when it is linked there.
void Unhook(ObjectNode** head, ObjectNode* node) {
  // Only this head can move, so a node that is first in its list needs that list's head here. The
  // neighbours are joined through the node's own links.
  if (*head == node) *head = node->next;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  node->prev = node->next = nullptr;
}

// Takes no head, since a node put after another never becomes the first. The old follower is read
// before `after->next` is overwritten.
void LinkAfter(ObjectNode* after, ObjectNode* node) {
  node->prev = after;
  node->next = after->next;
  if (after->next) after->next->prev = node;
  after->next = node;
}

void LinkBefore(ObjectNode** head, ObjectNode* before, ObjectNode* node) {
  node->next = before;
  node->prev = before->prev;
  if (before->prev) before->prev->next = node;
  before->prev = node;
  if (*head == before) *head = node;
}

// Overwrites the node's links without joining its old neighbours, so the node must be unlinked
// already.
void Append(ObjectNode** head, ObjectNode* node) {
  if (ObjectNode* top = NodeTop(*head)) {
    LinkAfter(top, node);
  } else {
    node->prev = node->next = nullptr;
    *head = node;
  }
}

}  // namespace

DocRecord* DocNewNodeHolder() {
  return static_cast<DocRecord*>(MemAllocZero(sizeof(DocRecord)));
}

// Compares addresses, not ids, so a duplicate with the same id does not count as held.
bool DocListHolds(const DocRecord* record, const ObjectNode* node) {
  for (const ObjectNode* n = record->objects; n; n = n->next) {
    if (n == node) return true;
  }
  return false;
}

int DocUnlinkObject(DocRecord* record, ObjectNode* node) {
  // The null tests come first because the list walk reads the record.
  if (!record || !node || node == record->objects || !DocListHolds(record, node)) return 0;
  Unhook(&record->objects, node);
  return 1;
}

int DocDetachNode(DocRecord* record, ObjectNode* node) {
  if (!record || !node || !DocListHolds(record, node)) return 0;
  Unhook(&record->objects, node);
  return 1;
}

int DocAppendObject(DocRecord* record, ObjectNode* node) {
  if (!record || !node) return 0;
  Append(&record->objects, node);
  if (!node->name[0]) NodeMakeDefaultName(record, node, 0);
  return 1;
}

int DocAppendToSpareList(DocRecord* record, ObjectNode* node) {
  if (!record || !node) return 0;
  Append(&record->spareList, node);
  return 1;
}

int DocInsertBefore(DocRecord* record, ObjectNode* before, ObjectNode* node) {
  if (!record || !before || !node) return 0;
  // Already in place counts as done. The test for the same node also keeps it from being unhooked
  // and then linked to itself.
  if (before->prev == node || before == node) return 1;
  // With A B C and C to go before A, this leaves A B, and the next call makes C A B with C as the
  // head.
  Unhook(&record->objects, node);
  LinkBefore(&record->objects, before, node);
  return 1;
}

int DocInsertAfter(DocRecord* record, ObjectNode* after, ObjectNode* node) {
  if (!record || !after || !node) return 0;
  if (after->next == node || after == node) return 1;
  Unhook(&record->objects, node);
  LinkAfter(after, node);
  return 1;
}

int DocSwapNodes(DocRecord* record, ObjectNode* node, DocRecord* other, ObjectNode* otherNode) {
  if (!record || !node || !other || !otherNode) return 0;
  // All four links are saved before any is written. The exchange relies on the nodes not being
  // neighbours, as a saved link would then point a node at itself.
  ObjectNode* prevA = node->prev;
  ObjectNode* nextA = node->next;
  ObjectNode* prevB = otherNode->prev;
  ObjectNode* nextB = otherNode->next;
  otherNode->prev = prevA;
  otherNode->next = nextA;
  if (prevA) prevA->next = otherNode;
  if (nextA) nextA->prev = otherNode;
  node->prev = prevB;
  node->next = nextB;
  if (prevB) prevB->next = node;
  if (nextB) nextB->prev = node;
  if (record->objects == node) record->objects = otherNode;
  if (other->objects == otherNode) other->objects = node;
  return 1;
}

int DocReplaceNode(DocRecord* record, ObjectNode* old, const ObjectNode* source) {
  if (!record || !old || !source) return 0;
  // Made before the list is touched, so a failure leaves the old node in place.
  ObjectNode* copy = NodeDuplicate(source);
  if (!copy) return 0;
  // The copy is linked beside the old node first. If the old one was the head, LinkBefore moves
  // the head to the copy, and the unhooking below leaves it there.
  if (old->prev) {
    LinkAfter(old->prev, copy);
  } else {
    LinkBefore(&record->objects, old, copy);
  }
  Unhook(&record->objects, old);
  // Nulls only the local pointer; the caller's pointer to the old node must not be used again.
  NodeFree(&old);
  return 1;
}

int DocMoveNodesFrom(DocRecord* target, DocRecord* source, int freeSource) {
  if (!target || !source) return 0;
  // Taking the first node and adding it at the top keeps the order: A B moved onto X gives X A B.
  while (ObjectNode* node = source->objects) {
    Unhook(&source->objects, node);
    DocAppendObject(target, node);
  }
  source->ownList = nullptr;
  if (freeSource) DocFree(&source);
  return 1;
}

int DocFreeSecondList(DocRecord* record) {
  if (!record) return 0;
  return NodeFreeList(&record->spareList);
}

int DocMatchNodesById(DocRecord* record, DocRecord* other) {
  if (!record || !other) return 0;
  for (ObjectNode* node = other->objects; node;) {
    // Fetched before the exchange, after which `node->next` leads into the list of `record`.
    ObjectNode* next = node->next;
    for (ObjectNode* twin = record->objects; twin; twin = twin->next) {
      if (twin->id != node->id) continue;
      node->selected = twin->selected;
      DocSwapNodes(record, twin, other, node);
      // The walk must end here, since the twin now stands in the other list.
      break;
    }
    node = next;
  }
  return 1;
}

int DocReplaceSelectedFrom(DocRecord* record, const DocRecord* source) {
  if (!record || !source) return 0;
  const ObjectNode* from = source->objects;
  for (ObjectNode* node = record->objects; node && from;) {
    ObjectNode* next = node->next;
    if (node->selected) {
      // The duplicate brings the selected flag of its source. Replacements made before a failure
      // stay.
      if (!DocReplaceNode(record, node, from)) return 0;
      from = from->next;
    }
    node = next;
  }
  return 1;
}

int DocReplaceSelectedFromList(DocRecord* record) {
  if (!record) return 0;
  // A temporary record that lends the spare list as its object list; the nodes are only read and
  // stay in the spare list.
  DocRecord spare = {};
  spare.objects = record->spareList;
  return DocReplaceSelectedFrom(record, &spare);
}

int DocRemoveEmptyObjects(DocRecord* record, int ask) {
  if (!record || !record->objects) return 0;
  bool asked = false;
  // Starts at the second node, so the base is kept even when its mask is empty.
  for (ObjectNode* node = record->objects->next; node;) {
    ObjectNode* next = node->next;
    RectL bounds;
    if (node->nodeMask && !ImgMaskBounds(&bounds, node->nodeMask)) {
      // The question comes at the first empty object, before anything is deleted, and at most
      // once; without empty objects it is not asked.
      if (ask && !asked && DocIsIdle(record)) {
        asked = true;
        if (DocHooksOf().msgOkCancel(ResLoadString(DOC_STR_REMOVE_EMPTY)) == IDCANCEL) return 0;
      }
      Unhook(&record->objects, node);
      NodeFree(&node);
    }
    node = next;
  }
  // An idle record notifies once after the walk, even if nothing was deleted.
  if (DocIsIdle(record)) DocHooksOf().notifyPanels1233();
  return 1;
}
