// The recording call of a committing command: a small dispatch driver that holds the
// interface receiving the calls (a document's command history), and AutoInvoke, which builds
// the argument block from a parameter-type string and the parameters and invokes the target.
// A driver without a target drops every call. GUI thread only.
#pragma once
#include <cstdarg>

#include "platform/ole/dispatch.h"

class CRecordingDriver {
 public:
  CRecordingDriver() = default;
  ~CRecordingDriver() { ReleaseDispatch(); }
  CRecordingDriver(const CRecordingDriver&) = delete;
  CRecordingDriver& operator=(const CRecordingDriver&) = delete;

  // Holds `target` (releasing what it held before); with `autoRelease` the driver releases it
  // when it lets go. The program attaches with autoRelease off: the target is owned elsewhere.
  void AttachDispatch(IDispatch* target, BOOL autoRelease);
  // Lets go of the target without releasing it; answers it.
  IDispatch* DetachDispatch();
  // Lets go of the target, releasing it when attached with autoRelease.
  void ReleaseDispatch();
  IDispatch* Target() const { return m_lpDispatch; }

 private:
  IDispatch* m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = FALSE;
};

// Parameter-type codes, one character each; a parameter-type string is their concatenation.
#define VTS_I2 "\x02"    // a 32-bit integer sent as its low 16 bits
#define VTS_I4 "\x03"    // a 32-bit integer
#define VTS_R4 "\x04"    // a double, sent as an 8-byte real
#define VTS_R8 "\x05"    // a double
#define VTS_BSTR "\x08"  // a 16-bit character string (OLECHAR*), sent as a new copy
#define VTS_SCODE "\x0A"  // a 32-bit error value
#define VTS_BOOL "\x0B"  // a 32-bit integer, nonzero sent as -1
#define VTS_PSTR "\x0E"  // a UTF-8 text (const char*), sent as a string
// A colour as the recording calls and the methods pass it: a model and four values.
#define VTS_COLOUR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4

// Makes the call `id` with `flags` on the driver's target: one argument per code of
// `paramTypes` (null: none), built from the parameters that follow, the first parameter in the
// last slot; any other code adds an empty argument and takes no parameter. The result type and
// pointer are ignored: no result is asked for. A null target drops the call. A failing call
// raises COleException with its status, or, for DISP_E_EXCEPTION, COleDispatchException
// from the exception record.
void AutoInvoke(CRecordingDriver* driver, DISPID id, WORD flags, VARTYPE resultType,
                void* result, const char* paramTypes, ...);
void AutoInvokeV(CRecordingDriver* driver, DISPID id, WORD flags, VARTYPE resultType,
                 void* result, const char* paramTypes, va_list args);
