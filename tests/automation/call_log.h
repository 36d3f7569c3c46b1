// A dispatch object of the tests that notes every call it gets (dispatch id and its arguments
// in parameter order) and answers with a status the test chooses.
#pragma once
#include <string>
#include <vector>

#include "platform/ole/dispatch.h"

struct LoggedCall {
  DISPID id;
  std::vector<VARIANT> args;  // parameter order, strings as texts in `texts`
  std::vector<std::string> texts;
};

class CallLog : public IDispatch {
 public:
  HRESULT answer = S_OK;
  EXCEPINFO fill = {};  // copied into the caller's record when answering DISP_E_EXCEPTION
  std::vector<LoggedCall> calls;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = this;
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                 EXCEPINFO* exception, UINT*) override {
    LoggedCall call{id, {}, {}};
    for (UINT i = params->cArgs; i-- > 0;) {
      const VARIANT& v = params->rgvarg[i];
      call.args.push_back(v);
      call.texts.push_back(v.vt == VT_BSTR ? BstrToUtf8(v.bstrVal) : std::string());
      if (v.vt == VT_BSTR) call.args.back().bstrVal = nullptr;
    }
    calls.push_back(call);
    if (answer == DISP_E_EXCEPTION && exception) *exception = fill;
    return answer;
  }
  std::vector<DISPID> Ids() const {
    std::vector<DISPID> ids;
    for (const LoggedCall& c : calls) ids.push_back(c.id);
    return ids;
  }
};
