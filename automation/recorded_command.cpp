/*
 * Keeps one automation call in a record and moves it between a caller's argument block, other
 * records and an archive. SetFromCall copies a call in and GetCall lends it out; copying a record
 * joins the two and repeats itself down the sub-list. Storing and loading follow the same order of
 * fields, with ValueBits and SetValue as inverse conversions and Storable as the gate in both
 * directions. A sub-list is stored as an object of its own, so records and lists serialize each
 * other recursively.
 */
#include "automation/recorded_command.h"

#include <cstring>
#include <memory>

#include "framework/core/archive.h"

IMPLEMENT_SERIAL(CRecordedCommand, CFwObject, 1)
IMPLEMENT_SERIAL(CRecordedCommandList, CObList, 1)

namespace {

// A value of these types fits into 8 bytes or, for BSTR, is written separately as text; a type
// added here needs its case in ValueBits and SetValue too.
bool Storable(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_BSTR:
    case VT_ERROR: return true;
    default: return false;
  }
}

[[noreturn]] void Refuse() { FwThrowArchiveException(CArchiveException::genericException); }

// The 8 value bytes of an argument as the file keeps them, little-endian.
uint64_t ValueBits(const VARIANT& v) {
  switch (v.vt) {
    // The unsigned cast of the same width keeps the sign out of the upper bytes: an iVal of -1
    // gives 0xFFFF, which SetValue turns back into -1.
    case VT_I2: return uint16_t(v.iVal);
    case VT_BOOL: return uint16_t(v.boolVal);
    case VT_I4: return uint32_t(v.lVal);
    case VT_ERROR: return uint32_t(v.scode);
    case VT_R4: {
      uint32_t bits;
      std::memcpy(&bits, &v.fltVal, sizeof bits);
      return bits;
    }
    case VT_R8: {
      uint64_t bits;
      std::memcpy(&bits, &v.dblVal, sizeof bits);
      return bits;
    }
    default: return 0;
  }
}

void SetValue(VARIANT* v, VARTYPE type, uint64_t bits) {
  v->vt = type;
  switch (type) {
    case VT_I2: v->iVal = int16_t(bits); break;
    case VT_BOOL: v->boolVal = VARIANT_BOOL(bits); break;
    case VT_I4: v->lVal = int32_t(uint32_t(bits)); break;
    case VT_ERROR: v->scode = int32_t(uint32_t(bits)); break;
    case VT_R4: {
      const uint32_t word = uint32_t(bits);
      std::memcpy(&v->fltVal, &word, sizeof word);
      break;
    }
    case VT_R8: std::memcpy(&v->dblVal, &bits, sizeof bits); break;
    default: v->bytes = 0; break;
  }
}

}  // namespace

CRecordedCommand::CRecordedCommand(const CRecordedCommand& other) : CFwObject() {
  CopyFrom(other);
}

CRecordedCommand& CRecordedCommand::operator=(const CRecordedCommand& other) {
  if (this != &other) {
    Free();
    CopyFrom(other);
  }
  return *this;
}

CRecordedCommand::~CRecordedCommand() { Free(); }

// Leaves null pointers and zero counts, so a second call finds nothing to free.
void CRecordedCommand::FreeArguments() {
  for (UINT i = 0; i < m_argCount; ++i) VariantClear(&m_args[i]);
  delete[] m_args;
  delete[] m_namedIds;
  m_args = nullptr;
  m_namedIds = nullptr;
  m_argCount = m_namedCount = 0;
}

void CRecordedCommand::Free() {
  FreeArguments();
  if (m_subList) {
    RecordListDelete(m_subList);
    delete m_subList;
    m_subList = nullptr;
  }
}

void CRecordedCommand::CopyFrom(const CRecordedCommand& other) {
  DISPID id;
  LCID locale;
  WORD flags;
  DISPPARAMS params;
  other.GetCall(&id, &locale, &flags, &params);
  SetFromCall(id, locale, flags, &params);
  m_sourceLine = other.m_sourceLine;
  if (other.m_subList) {
    MakeSubList();
    for (POSITION pos = other.m_subList->GetHeadPosition(); pos;) {
      const CRecordedCommand* record = other.m_subList->GetNext(pos);
      CRecordedCommand* copy = static_cast<CRecordedCommand*>(record->GetRuntimeClass()->CreateObject());
      *copy = *record;
      m_subList->AddTail(copy);
    }
  }
}

HRESULT CRecordedCommand::SetFromCall(DISPID id, LCID locale, WORD flags,
                                      const DISPPARAMS* params) {
  // Only the arguments go; the sub-list and source line stay. The block in `params` must not be
  // this record's own, as it is freed before it is read.
  FreeArguments();
  m_dispid = id;
  m_locale = locale;
  m_flags = flags;
  // Checked while both counts are still zero, so a refused call leaves a record with its id but no
  // arguments.
  if (params && params->cNamedArgs > params->cArgs) return E_INVALIDARG;
  m_argCount = params ? params->cArgs : 0;
  m_namedCount = params ? params->cNamedArgs : 0;
  HRESULT result = S_OK;
  if (m_argCount) {
    m_args = new VARIANT[m_argCount];
    for (UINT i = 0; i < m_argCount; ++i) {
      // Gives VariantCopy a valid destination and a failed copy an empty argument. The loop goes
      // on after a failure, and the last one is returned.
      VariantInit(&m_args[i]);
      HRESULT copied = VariantCopy(&m_args[i], &params->rgvarg[i]);
      if (FAILED(copied)) result = copied;
    }
  }
  if (m_namedCount) {
    m_namedIds = new DISPID[m_namedCount];
    for (UINT i = 0; i < m_namedCount; ++i) m_namedIds[i] = params->rgdispidNamedArgs[i];
  }
  return result;
}

void CRecordedCommand::GetCall(DISPID* id, LCID* locale, WORD* flags,
                               DISPPARAMS* params) const {
  *id = m_dispid;
  *locale = m_locale;
  *flags = m_flags;
  // Lent, not copied: the pointers hold only until the record's arguments change or it is
  // destroyed.
  params->rgvarg = m_args;
  params->rgdispidNamedArgs = m_namedIds;
  params->cArgs = m_argCount;
  params->cNamedArgs = m_namedCount;
}

bool CRecordedCommand::GetArgument(UINT i, VARIANT* dest) const {
  // Positional arguments lie in reverse after the named ones. With 3 arguments, 1 of them named, i
  // = 0 reads m_args[2] and i = 1 reads m_args[1]; m_args[0] is found only through its id.
  const UINT positional = m_argCount - m_namedCount;
  if (i < positional) return SUCCEEDED(VariantCopy(dest, &m_args[m_argCount - 1 - i]));
  for (UINT k = 0; k < m_namedCount; ++k) {
    if (m_namedIds[k] == DISPID(i)) return SUCCEEDED(VariantCopy(dest, &m_args[k]));
  }
  return false;
}

void CRecordedCommand::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (m_argCount > RECORD_MAX_ARGUMENTS) Refuse();
    for (UINT i = 0; i < m_argCount; ++i) {
      if (!Storable(m_args[i].vt)) Refuse();
      if (m_args[i].vt == VT_BSTR && SysStringLen(m_args[i].bstrVal) > RECORD_MAX_STRING) Refuse();
    }
    ar << int32_t(m_dispid) << uint32_t(m_locale) << uint16_t(m_flags) << uint32_t(m_argCount)
       << uint32_t(m_namedCount);
    ar.WriteObject(m_subList);
    for (UINT i = 0; i < m_argCount; ++i)
      ar << uint16_t(m_args[i].vt) << uint16_t(0) << uint16_t(0) << uint16_t(0)
         << ValueBits(m_args[i]);
    for (UINT i = 0; i < m_argCount; ++i) {
      if (m_args[i].vt != VT_BSTR) continue;
      const CString text(BstrToUtf8(m_args[i].bstrVal).c_str());
      // The UTF-8 text can be longer than the UTF-16 length checked above: 20000 characters of two
      // bytes each pass there but make 40000 bytes here.
      if (UINT(text.GetLength()) > RECORD_MAX_STRING) Refuse();
      ar << text;
    }
    for (UINT i = 0; i < m_namedCount; ++i) ar << int32_t(m_namedIds[i]);
    return;
  }
  Free();
  int32_t id;
  uint32_t locale, n, m;
  uint16_t flags;
  ar >> id >> locale >> flags >> n >> m;
  if (n > RECORD_MAX_ARGUMENTS || m > n) Refuse();
  m_dispid = id;
  m_locale = locale;
  m_flags = flags;
  // Held by the record at once, so its destructor deletes the list if a later read throws.
  m_subList = static_cast<CRecordedCommandList*>(ar.ReadObject(RUNTIME_CLASS(CRecordedCommandList)));
  // Every type is checked before the arguments are made.
  VARTYPE types[RECORD_MAX_ARGUMENTS];
  uint64_t bits[RECORD_MAX_ARGUMENTS];
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t reserved;
    ar >> types[i] >> reserved >> reserved >> reserved >> bits[i];
    if (!Storable(types[i])) Refuse();
  }
  if (n) {
    m_args = new VARIANT[n];
    for (uint32_t i = 0; i < n; ++i) {
      VariantInit(&m_args[i]);
      SetValue(&m_args[i], types[i], bits[i]);
      // Null until the text is read below, so that after an exception midway VariantClear finds
      // either a whole string or null.
      if (types[i] == VT_BSTR) m_args[i].bstrVal = nullptr;
    }
    // Set only once every argument is initialised, since FreeArguments clears this many.
    m_argCount = n;
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (types[i] != VT_BSTR) continue;
    CString text;
    ar.ReadString(text, RECORD_MAX_STRING);
    m_args[i].bstrVal = SysAllocStringUtf8(text);
    if (m_args[i].bstrVal == nullptr) FwThrowMemoryException();
  }
  if (m) {
    m_namedIds = new DISPID[m];
    m_namedCount = m;
    for (uint32_t i = 0; i < m; ++i) {
      int32_t named;
      ar >> named;
      m_namedIds[i] = named;
    }
  }
}

void CRecordedCommand::MoveFrom(CRecordedCommand& other) {
  if (this == &other) return;
  // Deletes the old sub-list with its records, so `other` must not be one of them.
  Free();
  m_dispid = other.m_dispid;
  m_locale = other.m_locale;
  m_flags = other.m_flags;
  m_argCount = other.m_argCount;
  m_namedCount = other.m_namedCount;
  m_args = other.m_args;
  m_namedIds = other.m_namedIds;
  m_subList = other.m_subList;
  m_sourceLine = other.m_sourceLine;
  // Without this both records would free the same arguments and sub-list.
  other.m_args = nullptr;
  other.m_namedIds = nullptr;
  other.m_subList = nullptr;
  other.m_argCount = other.m_namedCount = 0;
}

void CRecordedCommandList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CObList::Serialize(ar);
    return;
  }
  try {
    CObList::Serialize(ar);
    // A list holds records: an empty reference is no record.
    if (Find(nullptr)) Refuse();
  } catch (...) {
    // The list does not own its records, so those already read would be lost when it is destroyed.
    RecordListDelete(this);
    throw;
  }
}

CRecordedCommandList* CRecordedCommand::MakeSubList() {
  if (!m_subList) m_subList = new CRecordedCommandList;
  return m_subList;
}

void RecordListDelete(CRecordedCommandList* list) {
  while (!list->IsEmpty()) delete list->RemoveHead();
}
