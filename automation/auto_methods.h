// The dispatch map of the automation server: one row a method (its dispatch id, the name it is
// known by, its parameter-type string, how many leading arguments a scripted run needs, and the
// function), each registered by the library that owns the method's command; the arguments of a
// call as its row's codes take them; and the type information of the map. The map keeps
// pointers to the libraries' static row tables. GUI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ole/dispatch.h"

class AutoArgs;
class CAutomationServer;

// A method: it runs on the server with the call's arguments and raises its errors through
// AutoThrow.
using AutoMethodFn = void (*)(CAutomationServer& server, AutoArgs& args);

// `required` of a method that takes its arguments as they come and never asks.
inline constexpr int AUTO_ARGS_ALWAYS = -1;
// The most parameters a row has: one bit each in the missing-argument mask.
inline constexpr size_t AUTO_MAX_PARAMS = 32;

struct AutoMethodRow {
  DISPID id;
  const char* name;
  const char* paramTypes;  // VTS_ codes of automation/recording_driver.h, one a parameter
  int required;            // leading arguments a scripted run needs, or AUTO_ARGS_ALWAYS
  AutoMethodFn fn;
};

// Adds the rows to the map; a row that is there already stays as it is. An id another row
// holds, or a row of more than AUTO_MAX_PARAMS parameters, is a fault of the program: it is
// reported and the row left out.
void AutoRegisterMethods(const AutoMethodRow* rows, size_t count);
template <size_t N>
void AutoRegisterMethods(const AutoMethodRow (&rows)[N]) {
  AutoRegisterMethods(rows, N);
}
// Takes the rows out of the map again.
void AutoUnregisterMethods(const AutoMethodRow* rows, size_t count);
template <size_t N>
void AutoUnregisterMethods(const AutoMethodRow (&rows)[N]) {
  AutoUnregisterMethods(rows, N);
}
// The row of an id, or of a name (without regard to case); null when none.
const AutoMethodRow* AutoFindMethod(DISPID id);
const AutoMethodRow* AutoFindMethodNamed(const char* name);
// Every row of the map, by ascending id.
std::vector<const AutoMethodRow*> AutoRegisteredMethods();

// The type information of the map: each method's name, no parameter names. One static object
// of the program; its reference count does nothing.
ITypeInfo* AutoMethodTypeInfo();

// The arguments of one call, each converted to its parameter's code (a missing one is 0 or
// the empty text), and the call's result place.
class AutoArgs {
 public:
  explicit AutoArgs(VARIANT* result = nullptr) : m_result(result) {}

  // Takes `count` arguments in parameter order (the first parameter first) by the codes of
  // `paramTypes`: integers, reals, truth values and texts convert into one another (a text
  // only when it is a number; an integer parameter takes a real rounded); with the position in
  // `*badIndex`, DISP_E_TYPEMISMATCH for an argument that does not convert and DISP_E_OVERFLOW
  // for a number that the integer type of its parameter does not hold.
  HRESULT Take(const char* paramTypes, const VARIANT* values, UINT count, UINT* badIndex);

  int Count() const { return int(m_values.size()); }
  int32_t Int(int i) const { return m_values[size_t(i)].integer; }
  double Real(int i) const { return m_values[size_t(i)].real; }
  const std::string& Text(int i) const { return m_values[size_t(i)].text; }
  // The method's answer, into the result place when the caller gave one.
  void Return(int32_t value);

 private:
  struct Value {
    int32_t integer = 0;
    double real = 0;
    std::string text;
  };
  std::vector<Value> m_values;
  VARIANT* m_result;
};
