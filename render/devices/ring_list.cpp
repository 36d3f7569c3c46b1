/*
 * Keeps each list as a ring reached through its back node: m_last->next is the front, so both ends
 * are found without a walk, and a null m_last means empty. Push, Pop and AppendAt build on that
 * link, and CRingListIter follows it once around.
 */
#include "render/devices/ring_list.h"

#include "foundation/memory/memory.h"

namespace {

RingNode* NewNode(void* item) {
  auto* node = static_cast<RingNode*>(MemNew(sizeof(RingNode)));
  node->item = item;
  return node;
}

}  // namespace

CRingList::~CRingList() { Clear(); }

void* CRingList::Push(void* item) {
  if (!m_last) {
    InsertAfter(nullptr, item);
    return item;
  }
  // Linked behind the back node without moving m_last, the new node becomes the front: push A,
  // then B, and Pop gives B.
  RingNode* node = NewNode(item);
  node->next = m_last->next;
  m_last->next = node;
  return item;
}

void* CRingList::Pop() {
  if (!m_last) return nullptr;
  void* item = m_last->next->item;
  RemoveAfter(m_last);
  return item;
}

void* CRingList::AppendAt(void* item) {
  InsertAfter(m_last, item);
  return item;
}

void CRingList::InsertAfter(RingNode* node, void* item) {
  RingNode* added = NewNode(item);
  if (!node) {
    added->next = added;
    m_last = added;
    return;
  }
  added->next = node->next;
  node->next = added;
  if (node == m_last) m_last = added;
}

void CRingList::RemoveAfter(RingNode* node) {
  RingNode* removed = node->next;
  // A node that follows itself is the only one, so the list becomes empty.
  if (removed == node) {
    m_last = nullptr;
  } else {
    node->next = removed->next;
    if (removed == m_last) m_last = node;
  }
  MemDelete(removed);
}

// Items must be non-null, because a null from Next ends the walk.
bool CRingList::Contains(const void* item) const {
  CRingListIter iter(*this);
  iter.Start();
  for (void* walk = iter.Next(); walk; walk = iter.Next())
    if (walk == item) return true;
  return false;
}

void CRingList::Clear() {
  if (!m_last) return;
  RingNode* walk = m_last->next;
  while (walk != m_last) {
    RingNode* following = walk->next;
    MemDelete(walk);
    walk = following;
  }
  MemDelete(m_last);
  m_last = nullptr;
}

void CRingList::Assign(const CRingList& other) {
  // Clearing first would empty the source of a self-assignment.
  if (&other == this) return;
  Clear();
  CRingListIter iter(other);
  iter.Start();
  for (void* item = iter.Next(); item; item = iter.Next()) AppendAt(item);
}

void* CRingListIter::Next() {
  if (!m_current) return nullptr;
  m_current = m_current->next;
  void* item = m_current->item;
  // After the back item the cursor goes null, so the next call ends the walk.
  if (m_current == m_list.Last()) m_current = nullptr;
  return item;
}
