#include "automation/recorded_command.h"

IMPLEMENT_DYNCREATE(CRecordedCommand, CFwObject)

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
  FreeArguments();
  m_dispid = id;
  m_locale = locale;
  m_flags = flags;
  if (params && params->cNamedArgs > params->cArgs) return E_INVALIDARG;
  m_argCount = params ? params->cArgs : 0;
  m_namedCount = params ? params->cNamedArgs : 0;
  HRESULT result = S_OK;
  if (m_argCount) {
    m_args = new VARIANT[m_argCount];
    for (UINT i = 0; i < m_argCount; ++i) {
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
  params->rgvarg = m_args;
  params->rgdispidNamedArgs = m_namedIds;
  params->cArgs = m_argCount;
  params->cNamedArgs = m_namedCount;
}

bool CRecordedCommand::GetArgument(UINT i, VARIANT* dest) const {
  const UINT positional = m_argCount - m_namedCount;
  if (i < positional) return SUCCEEDED(VariantCopy(dest, &m_args[m_argCount - 1 - i]));
  for (UINT k = 0; k < m_namedCount; ++k) {
    if (m_namedIds[k] == DISPID(i)) return SUCCEEDED(VariantCopy(dest, &m_args[k]));
  }
  return false;
}

CRecordedCommandList* CRecordedCommand::MakeSubList() {
  if (!m_subList) m_subList = new CRecordedCommandList;
  return m_subList;
}

void RecordListDelete(CRecordedCommandList* list) {
  while (!list->IsEmpty()) delete list->RemoveHead();
}
