// Growable arrays. Storage grows by the array's grow step, or by default by an eighth of the
// current size held to 4..1024 elements, and never by less than the request. CPtrArray holds
// untyped pointers, CObArray framework objects (and stores them as object references),
// CStringArray strings; CTypedPtrArray gives either pointer array an element type. Arrays
// do not own what their pointers point to.
#pragma once
#include <cassert>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "framework/core/exceptions.h"
#include "framework/core/fw_string.h"
#include "framework/core/object.h"
#include "platform/base/types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CFwObject {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  ~CArray() override { RemoveAll(); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  bool IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }
  // Elements the storage holds before it must grow.
  INT_PTR GetCapacity() const { return m_nMaxSize; }

  // New elements are value-initialised (null pointers, zeros, empty strings). `growBy` >= 0
  // sets the grow step (0 restores the default rule).
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
  void FreeExtra();
  void RemoveAll() { SetSize(0); }

  const TYPE& GetAt(INT_PTR index) const { return m_pData[Checked(index)]; }
  TYPE& ElementAt(INT_PTR index) { return m_pData[Checked(index)]; }
  void SetAt(INT_PTR index, ARG_TYPE element) { m_pData[Checked(index)] = element; }
  const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
  TYPE& operator[](INT_PTR index) { return ElementAt(index); }
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  // Sets the element, growing the array to reach it.
  void SetAtGrow(INT_PTR index, ARG_TYPE element);
  INT_PTR Add(ARG_TYPE element);
  INT_PTR Append(const CArray& other);
  void Copy(const CArray& other);
  // Inserts `count` copies at `index`, growing the array when `index` lies past its end.
  void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1);
  void RemoveAt(INT_PTR index, INT_PTR count = 1);

 private:
  INT_PTR Checked(INT_PTR index) const {
    assert(index >= 0 && index < m_nSize);
    return index;
  }
  void Reallocate(INT_PTR newMax);

  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR newMax) {
  if (newMax > static_cast<INT_PTR>(std::numeric_limits<INT_PTR>::max() / sizeof(TYPE)))
    FwThrowMemoryException();
  TYPE* data = newMax ? static_cast<TYPE*>(::operator new(sizeof(TYPE) * newMax, std::nothrow))
                      : nullptr;
  if (newMax && !data) FwThrowMemoryException();
  if (m_pData) {
    std::uninitialized_move(m_pData, m_pData + m_nSize, data);
    std::destroy(m_pData, m_pData + m_nSize);
    ::operator delete(m_pData);
  }
  m_pData = data;
  m_nMaxSize = newMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR newSize, INT_PTR growBy) {
  assert(newSize >= 0);
  if (growBy >= 0) m_nGrowBy = growBy;
  if (newSize <= 0) {
    if (m_pData) {
      std::destroy(m_pData, m_pData + m_nSize);
      ::operator delete(m_pData);
    }
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
    return;
  }
  if (newSize > m_nMaxSize) {
    INT_PTR grow = m_nGrowBy;
    if (grow == 0) grow = std::min<INT_PTR>(1024, std::max<INT_PTR>(4, m_nSize / 8));
    Reallocate(std::max(newSize, m_nMaxSize > std::numeric_limits<INT_PTR>::max() - grow
                                     ? newSize
                                     : m_nMaxSize + grow));
  }
  if (newSize > m_nSize)
    std::uninitialized_value_construct(m_pData + m_nSize, m_pData + newSize);
  else
    std::destroy(m_pData + newSize, m_pData + m_nSize);
  m_nSize = newSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize < m_nMaxSize) Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR index, ARG_TYPE element) {
  assert(index >= 0);
  if (index >= m_nSize) {
    TYPE copy(element);  // `element` may live in this array
    SetSize(index + 1);
    m_pData[index] = std::move(copy);
  } else {
    m_pData[index] = element;
  }
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE element) {
  const INT_PTR index = m_nSize;
  SetAtGrow(index, element);
  return index;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& other) {
  assert(&other != this);
  const INT_PTR first = m_nSize;
  SetSize(m_nSize + other.m_nSize);
  std::copy(other.m_pData, other.m_pData + other.m_nSize, m_pData + first);
  return first;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& other) {
  if (&other == this) return;
  SetSize(other.m_nSize);
  std::copy(other.m_pData, other.m_pData + other.m_nSize, m_pData);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count) {
  assert(index >= 0 && count > 0);
  TYPE copy(element);  // `element` may live in this array
  const INT_PTR oldSize = m_nSize;
  if (index >= oldSize) {
    SetSize(index + count);
  } else {
    SetSize(oldSize + count);
    std::move_backward(m_pData + index, m_pData + oldSize, m_pData + oldSize + count);
  }
  std::fill(m_pData + index, m_pData + index + count, copy);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR index, INT_PTR count) {
  assert(index >= 0 && count >= 0 && index + count <= m_nSize);
  std::move(m_pData + index + count, m_pData + m_nSize, m_pData + index);
  std::destroy(m_pData + m_nSize - count, m_pData + m_nSize);
  m_nSize -= count;
}

class CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
};

// Stored as a count and one object reference per element. Loading accepts only objects of
// the element class (any framework object here; the typed array's type there).
class CObArray : public CArray<CFwObject*, CFwObject*> {
  DECLARE_SERIAL(CObArray)
 public:
  void Serialize(CArchive& ar) override;

 protected:
  const CRuntimeClass* m_pElementClass = RUNTIME_CLASS(CFwObject);
};

// Stored as a count and the strings.
class CStringArray : public CArray<CString> {
  DECLARE_SERIAL(CStringArray)
 public:
  void Serialize(CArchive& ar) override;
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  CTypedPtrArray() {
    if constexpr (std::is_base_of_v<CObArray, BASE_CLASS>)
      this->m_pElementClass = RUNTIME_CLASS(std::remove_pointer_t<TYPE>);
  }
  TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
  TYPE operator[](INT_PTR index) const { return GetAt(index); }
  void SetAt(INT_PTR index, TYPE element) { BASE_CLASS::SetAt(index, element); }
  void SetAtGrow(INT_PTR index, TYPE element) { BASE_CLASS::SetAtGrow(index, element); }
  INT_PTR Add(TYPE element) { return BASE_CLASS::Add(element); }
  void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) {
    BASE_CLASS::InsertAt(index, element, count);
  }
};
