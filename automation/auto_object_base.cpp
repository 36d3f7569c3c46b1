/*
 * Carries an automation call from IDispatch to a C++ method and back. XDispatch, a member of the
 * object, forwards to its owner: Invoke asks CheckInvoke, then MemberCall finds the row, sorts and
 * converts the arguments and calls RunMethod, and AfterInvoke gets the last word on the status.
 * The exceptions MemberCall catches end there as DISP_E_EXCEPTION. The object and its interface
 * share one reference count, which decides when both go.
 */
#include "automation/auto_object_base.h"

#include <cstring>
#include <new>
#include <vector>

#include "automation/auto_errors.h"
#include "foundation/res_string.h"

IMPLEMENT_DYNAMIC(CAutoObjectBase, CCmdTarget)

namespace {

// OLE clients pass VT_ERROR for an optional argument they leave out; the error code itself is not
// looked at.
bool IsMissing(const VARIANT& v) { return v.vt == VT_EMPTY || v.vt == VT_ERROR; }

// Keeps the mask of a call and sets it back to all ones when the call is over.
class MaskScope {
 public:
  explicit MaskScope(uint32_t* mask) : m_mask(mask) { *mask = UINT32_MAX; }
  // Runs on every way out of MemberCall, the early returns included.
  ~MaskScope() { *m_mask = UINT32_MAX; }

 private:
  uint32_t* m_mask;
};

}  // namespace

CAutoObjectBase::CAutoObjectBase() = default;

CAutoObjectBase::~CAutoObjectBase() {
  if (m_ownsTypeInfo && m_typeInfo) m_typeInfo->Release();
}

IDispatch* CAutoObjectBase::GetIDispatch(BOOL addRef) {
  if (addRef) ExternalAddRef();
  return &m_xDispatch;
}

ULONG CAutoObjectBase::ExternalAddRef() { return ++m_refs; }

ULONG CAutoObjectBase::ExternalRelease() {
  const ULONG left = --m_refs;
  // Needs an object made with new; the count is copied first because m_refs goes with the object.
  if (left == 0) delete this;
  return left;
}

int CAutoObjectBase::CheckInvoke(DISPID) { return 0; }

HRESULT CAutoObjectBase::AfterInvoke(HRESULT status) { return status; }

int CAutoObjectBase::BindTypeInfo() {
  if (m_ownsTypeInfo && m_typeInfo) m_typeInfo->Release();
  m_typeInfo = AutoMethodTypeInfo();
  m_typeInfo->AddRef();
  m_ownsTypeInfo = 1;
  return 1;
}

HRESULT CAutoObjectBase::MemberCall(DISPID id, REFIID iid, WORD flags, DISPPARAMS* params,
                                    VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  const MaskScope scope(&m_missingMask);
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  const AutoMethodRow* row = AutoFindMethod(id);
  if (row == nullptr) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  if (params == nullptr) params = &none;
  if (params->cNamedArgs >= 2 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT)
    return DISP_E_NONAMEDARGS;
  // Every row is a method: a property put has no member to reach.
  if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
  const UINT n = UINT(std::strlen(row->paramTypes));
  // Checked before the subtraction below, which could otherwise wrap around; it also keeps the
  // positional arguments within the n places of values.
  if (params->cArgs > n || params->cNamedArgs > params->cArgs) return DISP_E_BADPARAMCOUNT;

  // The arguments in parameter order. Named ones, fewer than n, or empty and error values
  // make the block be rebuilt with the missing parameters noted; else it is taken whole.
  std::vector<VARIANT> values(n);
  // The places are filled with shallow copies: the texts still belong to the caller, so nothing
  // here clears them.
  for (VARIANT& v : values) VariantInit(&v);
  const UINT positional = params->cArgs - params->cNamedArgs;
  bool rebuild = params->cNamedArgs > 0 || params->cArgs < n;
  for (UINT i = 0; i < params->cArgs && !rebuild; ++i) rebuild = IsMissing(params->rgvarg[i]);
  uint32_t mask = 0;
  if (!rebuild) {
    // rgvarg runs backwards: of three arguments, parameter 0 is rgvarg[2].
    for (UINT i = 0; i < n; ++i) values[i] = params->rgvarg[n - 1 - i];
  } else {
    std::vector<bool> filled(n, false);
    for (UINT i = 0; i < positional; ++i) {
      // Named arguments stand at the front of rgvarg and the positional ones behind them, last
      // first: with three arguments, one of them named, parameter 0 is rgvarg[2], parameter 1 is
      // rgvarg[1] and the named one is rgvarg[0].
      const VARIANT& v = params->rgvarg[params->cArgs - 1 - i];
      // The place stays VT_EMPTY, which Take reads as 0 or the empty text, and a named argument
      // may still fill it.
      if (IsMissing(v)) continue;
      values[i] = v;
      filled[i] = true;
    }
    for (UINT k = 0; k < params->cNamedArgs; ++k) {
      const DISPID at = params->rgdispidNamedArgs[k];
      if (at < 0 || UINT(at) >= n || filled[size_t(at)]) return DISP_E_BADPARAMCOUNT;
      values[size_t(at)] = params->rgvarg[k];
      filled[size_t(at)] = true;
    }
    // With four parameters of which 0 and 2 came, the mask is binary 1010, or 10. The shift needs
    // n to be at most 32, which registration ensures.
    for (UINT i = 0; i < n; ++i)
      if (!filled[i]) mask |= 1u << i;
  }
  AutoArgs args(result);
  UINT bad = 0;
  if (const HRESULT taken = args.Take(row->paramTypes, values.data(), n, &bad); taken != S_OK) {
    // The argument's place in the caller's block: a named one by its name, else from the end.
    UINT place = params->cArgs - 1 - bad;
    for (UINT k = 0; k < params->cNamedArgs; ++k)
      if (params->rgdispidNamedArgs[k] == DISPID(bad)) place = k;
    if (argError) *argError = place;
    return taken;
  }
  // AutoArgs::Return clears the result, so it has to be a valid VARIANT before the method runs.
  if (result) VariantInit(result);

  m_missingMask = mask;
  // The specific framework types come before CException, their base, which would otherwise take
  // them and lose their code.
  try {
    RunMethod(*row, args);
  } catch (COleDispatchException& raised) {
    AutoFillException(exception, raised);
    return DISP_E_EXCEPTION;
  } catch (CMemoryException&) {
    AutoFillException(exception, COleDispatchException(AUTO_ERROR_MEMORY, "", 0));
    return DISP_E_EXCEPTION;
  } catch (std::bad_alloc&) {
    AutoFillException(exception, COleDispatchException(AUTO_ERROR_MEMORY, "", 0));
    return DISP_E_EXCEPTION;
  } catch (CException&) {
    // Any other failure of the framework inside the method: no code of the server's own.
    COleDispatchException failed(0, "", 0);
    // With wCode 0, AutoFillException passes on this status.
    failed.m_scError = E_FAIL;
    AutoFillException(exception, failed);
    return DISP_E_EXCEPTION;
  }
  return S_OK;
}

HRESULT CAutoObjectBase::XDispatch::QueryInterface(REFIID iid, void** object) {
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

// Counting on the owner keeps the whole object alive for a client that holds only this interface.
ULONG CAutoObjectBase::XDispatch::AddRef() { return m_owner->ExternalAddRef(); }

ULONG CAutoObjectBase::XDispatch::Release() { return m_owner->ExternalRelease(); }

HRESULT CAutoObjectBase::XDispatch::GetTypeInfoCount(UINT* count) {
  *count = m_owner->m_typeInfo ? 1 : 0;
  return m_owner->m_typeInfo ? S_OK : E_NOTIMPL;
}

HRESULT CAutoObjectBase::XDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = m_owner->m_typeInfo;
  if (*info == nullptr) return E_NOTIMPL;
  (*info)->AddRef();
  return S_OK;
}

HRESULT CAutoObjectBase::XDispatch::GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count,
                                                  LCID, DISPID* ids) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (m_owner->m_typeInfo) return m_owner->m_typeInfo->GetIDsOfNames(names, count, ids);
  if (count == 0) return S_OK;
  const AutoMethodRow* row = AutoFindMethodNamed(BstrToUtf8(names[0]).c_str());
  ids[0] = row ? row->id : DISPID_UNKNOWN;
  if (row && count == 1) return S_OK;
  for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT CAutoObjectBase::XDispatch::Invoke(DISPID id, REFIID iid, LCID, WORD flags,
                                           DISPPARAMS* params, VARIANT* result,
                                           EXCEPINFO* exception, UINT* argError) {
  // A refused call goes past both MemberCall and AfterInvoke.
  if (const int code = m_owner->CheckInvoke(id)) {
    const UINT text = AutoErrorStringId(code);
    AutoFillException(exception, COleDispatchException(uint16_t(code), text ? ResLoadString(text) : "", 0));
    return DISP_E_EXCEPTION;
  }
  return m_owner->AfterInvoke(
      m_owner->MemberCall(id, iid, flags, params, result, exception, argError));
}
