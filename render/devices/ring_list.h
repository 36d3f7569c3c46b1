// Ring lists: circular singly linked lists of item pointers, used as a stack (Push, Pop) and as a
// set (Contains). The list never owns its items; its nodes are its own and go with Clear.
#pragma once

struct RingNode {
  RingNode* next;
  void* item;
};

class CRingList {
 public:
  CRingList() = default;
  CRingList(const CRingList&) = delete;
  CRingList& operator=(const CRingList&) = delete;
  virtual ~CRingList();

  void* Push(void* item);      // at the front
  void* Pop();                 // the front item, or null when empty
  void* AppendAt(void* item);  // at the back
  void InsertAfter(RingNode* node, void* item);
  void RemoveAfter(RingNode* node);
  bool Contains(const void* item) const;
  void Clear();
  void Assign(const CRingList& other);
  bool IsEmpty() const { return m_last == nullptr; }
  RingNode* Last() const { return m_last; }

 private:
  RingNode* m_last = nullptr;
};

// Walks a ring list front to back.
class CRingListIter {
 public:
  explicit CRingListIter(const CRingList& list) : m_list(list) {}
  void Start() { m_current = m_list.Last(); }
  void* Next();

 private:
  const CRingList& m_list;
  RingNode* m_current = nullptr;
};

// The calls the clip and target devices use.
inline void* RingListPush(CRingList* list, void* item) { return list->Push(item); }
inline void* RingListPop(CRingList* list) { return list->Pop(); }
inline bool RingListContains(const CRingList* list, const void* item) {
  return list->Contains(item);
}
inline void RingListAssign(CRingList* list, const CRingList* other) { list->Assign(*other); }
inline void RingListClear(CRingList* list) { list->Clear(); }
