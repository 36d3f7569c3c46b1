// Doubly linked lists whose nodes are carved from blocks of a fixed number of nodes (10 by
// default); freed nodes are reused and the blocks go back only when the list is emptied.
// A POSITION names a node. CPtrList holds untyped pointers, CObList framework objects (and
// stores them as object references), CStringList strings; CTypedPtrList gives either pointer
// list an element type. Lists do not own what their pointers point to.
#pragma once
#include <cassert>
#include <new>
#include <type_traits>
#include <utility>

#include "framework/core/exceptions.h"
#include "framework/core/fw_string.h"
#include "framework/core/node_pool.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

struct FwPositionTag;
typedef FwPositionTag* POSITION;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CFwObject {
  struct Node {
    Node* next;
    Node* prev;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR blockSize = 10) : m_pool(blockSize) {}
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { assert(m_pHead); return m_pHead->data; }
  const TYPE& GetHead() const { assert(m_pHead); return m_pHead->data; }
  TYPE& GetTail() { assert(m_pTail); return m_pTail->data; }
  const TYPE& GetTail() const { assert(m_pTail); return m_pTail->data; }
  TYPE RemoveHead();
  TYPE RemoveTail();
  POSITION AddHead(ARG_TYPE element) { return InsertAfterNode(nullptr, element); }
  POSITION AddTail(ARG_TYPE element) { return InsertAfterNode(m_pTail, element); }
  void AddTail(const CList& other);
  void RemoveAll();

  POSITION GetHeadPosition() const { return Pos(m_pHead); }
  POSITION GetTailPosition() const { return Pos(m_pTail); }
  // The element at `pos`; `pos` moves to the next (previous) node, null past the end.
  TYPE& GetNext(POSITION& pos) { return Step(pos, true); }
  const TYPE& GetNext(POSITION& pos) const { return Step(pos, true); }
  TYPE& GetPrev(POSITION& pos) { return Step(pos, false); }
  const TYPE& GetPrev(POSITION& pos) const { return Step(pos, false); }
  TYPE& GetAt(POSITION pos) { return NodeAt(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return NodeAt(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE element) { NodeAt(pos)->data = element; }
  void RemoveAt(POSITION pos);
  POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
    return pos ? InsertAfterNode(NodeAt(pos)->prev, element) : AddHead(element);
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
    return pos ? InsertAfterNode(NodeAt(pos), element) : AddTail(element);
  }

  // The first node after `startAfter` (from the head when null) holding `element`, or null.
  POSITION Find(ARG_TYPE element, POSITION startAfter = nullptr) const;
  // The node at that index from the head, or null.
  POSITION FindIndex(INT_PTR index) const;

 private:
  static POSITION Pos(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* NodeAt(POSITION pos) {
    assert(pos);
    return reinterpret_cast<Node*>(pos);
  }
  TYPE& Step(POSITION& pos, bool forward) const {
    Node* node = NodeAt(pos);
    pos = Pos(forward ? node->next : node->prev);
    return node->data;
  }
  POSITION InsertAfterNode(Node* after, ARG_TYPE element);
  Node* NewNode(ARG_TYPE element);
  void FreeNode(Node* node);

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  INT_PTR m_nCount = 0;
  FwNodePool<Node> m_pool;
};

template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::Node* CList<TYPE, ARG_TYPE>::NewNode(ARG_TYPE element) {
  return m_pool.Make([&](Node* node) { ::new (static_cast<void*>(&node->data)) TYPE(element); });
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(Node* node) {
  node->data.~TYPE();
  m_pool.Give(node);
  if (--m_nCount == 0) RemoveAll();
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfterNode(Node* after, ARG_TYPE element) {
  Node* node = NewNode(element);
  node->prev = after;
  node->next = after ? after->next : m_pHead;
  if (node->next) node->next->prev = node;
  else m_pTail = node;
  if (after) after->next = node;
  else m_pHead = node;
  ++m_nCount;
  return Pos(node);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION pos) {
  Node* node = NodeAt(pos);
  if (node->prev) node->prev->next = node->next;
  else m_pHead = node->next;
  if (node->next) node->next->prev = node->prev;
  else m_pTail = node->prev;
  FreeNode(node);
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  assert(m_pHead);
  TYPE element = std::move(m_pHead->data);
  RemoveAt(Pos(m_pHead));
  return element;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  assert(m_pTail);
  TYPE element = std::move(m_pTail->data);
  RemoveAt(Pos(m_pTail));
  return element;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList& other) {
  assert(&other != this);
  for (Node* node = other.m_pHead; node; node = node->next) AddTail(node->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  for (Node* node = m_pHead; node; node = node->next) node->data.~TYPE();
  m_pool.FreeAll();
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE element, POSITION startAfter) const {
  Node* node = startAfter ? NodeAt(startAfter)->next : m_pHead;
  for (; node; node = node->next)
    if (node->data == element) return Pos(node);
  return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR index) const {
  if (index < 0 || index >= m_nCount) return nullptr;
  Node* node = m_pHead;
  while (index-- > 0) node = node->next;
  return Pos(node);
}

class CPtrList : public CList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

// Stored as a count and one object reference per element. Loading accepts only objects of
// the element class (any framework object here; the typed list's type there).
class CObList : public CList<CFwObject*, CFwObject*> {
  DECLARE_SERIAL(CObList)
 public:
  explicit CObList(INT_PTR blockSize = 10) : CList(blockSize) {}
  void Serialize(CArchive& ar) override;

 protected:
  const CRuntimeClass* m_pElementClass = RUNTIME_CLASS(CFwObject);
};

// Stored as a count and the strings.
class CStringList : public CList<CString> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(INT_PTR blockSize = 10) : CList(blockSize) {}
  void Serialize(CArchive& ar) override;
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  explicit CTypedPtrList(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {
    if constexpr (std::is_base_of_v<CObList, BASE_CLASS>)
      this->m_pElementClass = RUNTIME_CLASS(std::remove_pointer_t<TYPE>);
  }
  TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
  TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
  TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
  TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
  POSITION AddHead(TYPE element) { return BASE_CLASS::AddHead(element); }
  POSITION AddTail(TYPE element) { return BASE_CLASS::AddTail(element); }
  TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
  TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
  TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
  void SetAt(POSITION pos, TYPE element) { BASE_CLASS::SetAt(pos, element); }
  POSITION InsertBefore(POSITION pos, TYPE element) { return BASE_CLASS::InsertBefore(pos, element); }
  POSITION InsertAfter(POSITION pos, TYPE element) { return BASE_CLASS::InsertAfter(pos, element); }
  POSITION Find(TYPE element, POSITION startAfter = nullptr) const {
    return BASE_CLASS::Find(element, startAfter);
  }
};
