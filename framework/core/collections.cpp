// The run-time classes of the framework collections, the string hash of the maps, and the
// archive form of the object and string collections: a count, then each element, loading
// checking the count against the bytes left before anything is made.
#include "framework/core/archive.h"
#include "framework/core/array.h"
#include "framework/core/list.h"
#include "framework/core/map.h"

IMPLEMENT_DYNAMIC(CPtrArray, CFwObject)
IMPLEMENT_SERIAL(CObArray, CFwObject, 1)
IMPLEMENT_SERIAL(CStringArray, CFwObject, 1)
IMPLEMENT_DYNAMIC(CPtrList, CFwObject)
IMPLEMENT_SERIAL(CObList, CFwObject, 1)
IMPLEMENT_SERIAL(CStringList, CFwObject, 1)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CFwObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CFwObject)

UINT HashKey(const char* key) {
  UINT hash = 0;
  for (; key && *key; ++key) hash = (hash << 5) + hash + static_cast<unsigned char>(*key);
  return hash;
}

namespace {

// A count read for elements of at least `minBytes` bytes each, checked against the data left.
INT_PTR ReadElementCount(CArchive& ar, ULONGLONG minBytes) {
  const ULONGLONG count = ar.ReadCount();
  if (count > ar.GetBytesLeft() / minBytes) FwThrowArchiveException(CArchiveException::endOfFile);
  return static_cast<INT_PTR>(count);
}

}  // namespace

void CObArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<ULONGLONG>(GetSize()));
    for (INT_PTR i = 0; i < GetSize(); ++i) ar.WriteObject(GetAt(i));
    return;
  }
  const INT_PTR count = ReadElementCount(ar, 2);
  RemoveAll();
  SetSize(count);
  for (INT_PTR i = 0; i < count; ++i) ElementAt(i) = ar.ReadObject(m_pElementClass);
}

void CStringArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<ULONGLONG>(GetSize()));
    for (INT_PTR i = 0; i < GetSize(); ++i) ar << GetAt(i);
    return;
  }
  const INT_PTR count = ReadElementCount(ar, 1);
  RemoveAll();
  SetSize(count);
  for (INT_PTR i = 0; i < count; ++i) ar >> ElementAt(i);
}

void CObList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
    for (POSITION pos = GetHeadPosition(); pos;) ar.WriteObject(GetNext(pos));
    return;
  }
  const INT_PTR count = ReadElementCount(ar, 2);
  for (INT_PTR i = 0; i < count; ++i) AddTail(ar.ReadObject(m_pElementClass));
}

void CStringList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<ULONGLONG>(GetCount()));
    for (POSITION pos = GetHeadPosition(); pos;) ar << GetNext(pos);
    return;
  }
  const INT_PTR count = ReadElementCount(ar, 1);
  for (INT_PTR i = 0; i < count; ++i) {
    CString text;
    ar >> text;
    AddTail(text);
  }
}
