// Hash maps with chained buckets (17 by default) whose entries are carved from blocks of a
// fixed number of entries (10 by default). Integer and pointer keys hash to the key shifted
// right by 4, strings to a running multiply-by-33 sum, both taken modulo the bucket count.
// Iteration visits the buckets in order and, within one, the newest entry first.
// CMapPtrToPtr and CMapStringToPtr are the common kinds; maps do not own their values.
#pragma once
#include <cassert>
#include <new>
#include <type_traits>

#include "framework/core/exceptions.h"
#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "framework/core/node_pool.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  if constexpr (std::is_pointer_v<ARG_KEY>)
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
  else
    return static_cast<UINT>(static_cast<UINT_PTR>(key) >> 4);
}

UINT HashKey(const char* key);
inline UINT HashKey(const CString& key) { return HashKey(static_cast<const char*>(key)); }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CFwObject {
  struct Assoc {
    Assoc* next;
    UINT hash;
    KEY key;
    VALUE value;
  };

 public:
  explicit CMap(INT_PTR blockSize = 10) : m_pool(blockSize) {}
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return m_nHashTableSize; }
  // Sets the bucket count; only while the map is empty.
  void InitHashTable(UINT hashSize);

  bool Lookup(ARG_KEY key, VALUE& value) const;
  // The value of `key`, made (value-initialised) when missing.
  VALUE& operator[](ARG_KEY key);
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
  bool RemoveKey(ARG_KEY key);
  void RemoveAll();

  POSITION GetStartPosition() const { return m_nCount ? BeforeStart() : nullptr; }
  // The entry at `pos`; `pos` moves to the next entry, null after the last.
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const;

 private:
  static POSITION BeforeStart() { return reinterpret_cast<POSITION>(~UINT_PTR(0)); }
  Assoc* Find(ARG_KEY key, UINT& bucket, UINT& hash) const;
  Assoc* NewAssoc(ARG_KEY key);

  Assoc** m_pHashTable = nullptr;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
  FwNodePool<Assoc> m_pool;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize) {
  assert(m_nCount == 0 && hashSize > 0);
  if (m_nCount != 0 || hashSize == 0) return;
  delete[] m_pHashTable;
  m_pHashTable = nullptr;
  m_nHashTableSize = hashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Assoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Find(
    ARG_KEY key, UINT& bucket, UINT& hash) const {
  hash = HashKey(key);
  bucket = hash % m_nHashTableSize;
  if (!m_pHashTable) return nullptr;
  for (Assoc* assoc = m_pHashTable[bucket]; assoc; assoc = assoc->next)
    if (assoc->hash == hash && assoc->key == key) return assoc;
  return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& value) const {
  UINT bucket, hash;
  const Assoc* assoc = Find(key, bucket, hash);
  if (!assoc) return false;
  value = assoc->value;
  return true;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Assoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(
    ARG_KEY key) {
  return m_pool.Make([&](Assoc* assoc) {
    ::new (static_cast<void*>(&assoc->key)) KEY(key);
    ::new (static_cast<void*>(&assoc->value)) VALUE();
  });
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  UINT bucket, hash;
  if (Assoc* assoc = Find(key, bucket, hash)) return assoc->value;
  if (!m_pHashTable) {
    m_pHashTable = new (std::nothrow) Assoc*[m_nHashTableSize]();
    if (!m_pHashTable) FwThrowMemoryException();
  }
  Assoc* assoc = NewAssoc(key);
  assoc->hash = hash;
  assoc->next = m_pHashTable[bucket];
  m_pHashTable[bucket] = assoc;
  ++m_nCount;
  return assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
bool CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (!m_pHashTable) return false;
  const UINT hash = HashKey(key);
  for (Assoc** link = &m_pHashTable[hash % m_nHashTableSize]; *link; link = &(*link)->next) {
    Assoc* assoc = *link;
    if (assoc->hash != hash || !(assoc->key == key)) continue;
    *link = assoc->next;
    assoc->key.~KEY();
    assoc->value.~VALUE();
    m_pool.Give(assoc);
    if (--m_nCount == 0) RemoveAll();
    return true;
  }
  return false;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable) {
    for (UINT bucket = 0; bucket < m_nHashTableSize; ++bucket)
      for (Assoc* assoc = m_pHashTable[bucket]; assoc; assoc = assoc->next) {
        assoc->key.~KEY();
        assoc->value.~VALUE();
      }
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
  }
  m_pool.FreeAll();
  m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& pos, KEY& key,
                                                        VALUE& value) const {
  assert(pos && m_pHashTable);
  Assoc* assoc = reinterpret_cast<Assoc*>(pos);
  UINT bucket = 0;
  if (pos == BeforeStart()) {
    assoc = nullptr;
    while (!assoc && bucket < m_nHashTableSize) assoc = m_pHashTable[bucket++];
  }
  assert(assoc);
  key = assoc->key;
  value = assoc->value;
  // The next entry: further along the chain, else the head of the next non-empty bucket.
  Assoc* next = assoc->next;
  for (bucket = assoc->hash % m_nHashTableSize + 1; !next && bucket < m_nHashTableSize; ++bucket)
    next = m_pHashTable[bucket];
  pos = reinterpret_cast<POSITION>(next);
}

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
 public:
  explicit CMapPtrToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToPtr : public CMap<CString, const char*, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
 public:
  explicit CMapStringToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
