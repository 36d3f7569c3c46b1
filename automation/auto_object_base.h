// The base of the program's automation objects: a reference-counted object whose dispatch
// interface calls the methods of the dispatch map (automation/auto_methods.h) by id. A call's
// arguments are rebuilt into parameter order, the parameters the caller left out are noted in
// the missing-argument mask, and the errors a method raises reach the caller's exception
// record. The last Release deletes the object. GUI thread only.
#pragma once
#include <cstdint>

#include "automation/auto_methods.h"
#include "framework/wnd/cmd_target.h"
#include "platform/ole/dispatch.h"

class CAutoObjectBase : public CCmdTarget {
  DECLARE_DYNAMIC(CAutoObjectBase)
 public:
  CAutoObjectBase();
  ~CAutoObjectBase() override;
  CAutoObjectBase(const CAutoObjectBase&) = delete;
  CAutoObjectBase& operator=(const CAutoObjectBase&) = delete;

  // The dispatch interface, with a reference added for the caller when `addRef`.
  virtual IDispatch* GetIDispatch(BOOL addRef);
  ULONG ExternalAddRef();
  // The last one deletes the object.
  ULONG ExternalRelease();

  // 0 lets a call of the id go on; an error code refuses it unrun. The base answers 0.
  virtual int CheckInvoke(DISPID id);
  // The status handed back to the caller; the base hands it back as it is.
  virtual HRESULT AfterInvoke(HRESULT status);
  // Takes the type information of the dispatch map (in place of a registered type library);
  // 1.
  int BindTypeInfo();
  // All ones outside a call; during one, bit i is set when parameter i was left out, and 0
  // when every parameter came.
  uint32_t MissingMask() const { return m_missingMask; }

 protected:
  // Runs a row's method on the object with its call's arguments.
  virtual void RunMethod(const AutoMethodRow& row, AutoArgs& args) = 0;

 private:
  class XDispatch : public IDispatch {
   public:
    explicit XDispatch(CAutoObjectBase* owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID locale,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

   private:
    CAutoObjectBase* m_owner;
  };

  HRESULT MemberCall(DISPID id, REFIID iid, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception, UINT* argError);

  XDispatch m_xDispatch{this};
  ULONG m_refs = 1;
  uint32_t m_missingMask = UINT32_MAX;
  int m_ownsTypeInfo = 0;
  ITypeInfo* m_typeInfo = nullptr;
};
