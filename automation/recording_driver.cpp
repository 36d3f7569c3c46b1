/*
 * Carries a recorded call to its receiver: the driver holds the target interface, and AutoInvokeV
 * turns a type string and a variable argument list into a dispatch argument block, makes the call
 * and raises an exception when it fails. AutoInvoke only opens and closes the argument list around
 * it. The driver's release flag decides whether letting go of the target gives up a reference.
 */
#include "automation/recording_driver.h"

#include <cstring>
#include <memory>

#include "framework/core/exceptions.h"

void CRecordingDriver::AttachDispatch(IDispatch* target, BOOL autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = target;
  m_bAutoRelease = autoRelease;
}

IDispatch* CRecordingDriver::DetachDispatch() {
  IDispatch* target = m_lpDispatch;
  m_lpDispatch = nullptr;
  return target;
}

void CRecordingDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

void AutoInvoke(CRecordingDriver* driver, DISPID id, WORD flags, VARTYPE resultType,
                void* result, const char* paramTypes, ...) {
  va_list args;
  va_start(args, paramTypes);
  try {
    AutoInvokeV(driver, id, flags, resultType, result, paramTypes, args);
  } catch (...) {
    // AutoInvokeV raises a failing call as an exception, so the list has to be closed on this way
    // out too.
    va_end(args);
    throw;
  }
  va_end(args);
}

namespace {

// Fills one argument from the parameters by its type code.
void FillArgument(VARIANT* slot, char code, va_list& args) {
  // The list comes by reference, so each call takes up where the last one stopped. Short integers
  // and floats are fetched as int and double, the types that variable arguments are promoted to.
  switch (code) {
    case VT_I2:
      slot->vt = VT_I2;
      slot->iVal = int16_t(va_arg(args, int));
      break;
    case VT_I4:
      slot->vt = VT_I4;
      slot->lVal = va_arg(args, int32_t);
      break;
    case VT_ERROR:
      slot->vt = VT_ERROR;
      slot->scode = va_arg(args, int32_t);
      break;
    case VT_R4:
    case VT_R8:
      slot->vt = VT_R8;
      slot->dblVal = va_arg(args, double);
      break;
    case VT_BOOL:
      slot->vt = VT_BOOL;
      slot->boolVal = va_arg(args, int) ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR:
      slot->vt = VT_BSTR;
      slot->bstrVal = SysAllocString(va_arg(args, const OLECHAR*));
      break;
    case 14:
      slot->vt = VT_BSTR;
      slot->bstrVal = SysAllocStringUtf8(va_arg(args, const char*));
      break;
    default:
      break;
  }
}

[[noreturn]] void RaiseFailure(HRESULT hr, EXCEPINFO* info) {
  if (hr != DISP_E_EXCEPTION) throw COleException(hr);
  // A server may put off filling the record, so this has to run before the fields are read.
  if (info->pfnDeferredFillIn) info->pfnDeferredFillIn(info);
  COleDispatchException e(info->wCode, BstrToUtf8(info->bstrDescription).c_str(),
                          info->dwHelpContext);
  e.m_strSource = BstrToUtf8(info->bstrSource).c_str();
  e.m_strHelpFile = BstrToUtf8(info->bstrHelpFile).c_str();
  e.m_scError = info->scode;
  // The caller of Invoke owns these strings; they are freed once their UTF-8 copies are made, as
  // the throw leaves for good.
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  throw e;
}

}  // namespace

void AutoInvokeV(CRecordingDriver* driver, DISPID id, WORD flags, VARTYPE, void*,
                 const char* paramTypes, va_list args) {
  IDispatch* target = driver->Target();
  if (!target) return;
  const UINT count = paramTypes ? UINT(std::strlen(paramTypes)) : 0;
  // The first parameter goes into the last slot, as the dispatch convention has it.
  std::unique_ptr<VARIANT[]> block(count ? new VARIANT[count] : nullptr);
  va_list walk;
  va_copy(walk, args);
  for (UINT i = 0; i < count; ++i) {
    // With three codes, i = 0 fills slot 2 and i = 2 fills slot 0.
    VARIANT* slot = &block[count - 1 - i];
    VariantInit(slot);
    FillArgument(slot, paramTypes[i], walk);
  }
  va_end(walk);
  DISPPARAMS params = {block.get(), nullptr, count, 0};
  EXCEPINFO exception = {};
  UINT argError = UINT(-1);
  HRESULT hr = target->Invoke(id, IID_NULL, 0, flags, &params, nullptr, &exception, &argError);
  // Cleared before the status is looked at: RaiseFailure does not return, and the string copies
  // would be left behind.
  for (UINT i = count; i-- > 0;) VariantClear(&block[i]);
  if (FAILED(hr)) RaiseFailure(hr, &exception);
}
