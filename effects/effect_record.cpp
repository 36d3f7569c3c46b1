/*
 * Turns a count known only at run time into a variadic call with that many arguments. A table
 * built at compile time holds one function for each count, and the chosen one expands the array
 * into AutoInvoke.
 */
#include "effects/effect_record.h"

#include <array>
#include <string>
#include <utility>

#include "automation/recording_driver.h"
#include "document/docclass/image_document.h"

namespace {

constexpr size_t MOST = FX_RECORD_MOST_VALUES;

template <size_t... I>
void Invoke(CRecordingDriver* driver, DISPID id, const int32_t* v, std::index_sequence<I...>) {
  std::string types;
  // One type code for each value, so the string always matches the arguments passed.
  for (size_t i = 0; i < sizeof...(I); ++i) types += VTS_I4;
  AutoInvoke(driver, id, DISPATCH_METHOD, VT_EMPTY, nullptr,
             sizeof...(I) ? types.c_str() : nullptr, v[I]...);
}

template <size_t... N>
constexpr auto Invokers(std::index_sequence<N...>) {
  using Fn = void (*)(CRecordingDriver*, DISPID, const int32_t*);
  return std::array<Fn, sizeof...(N)>{
      [](CRecordingDriver* d, DISPID id, const int32_t* v) {
        Invoke(d, id, v, std::make_index_sequence<N>());
      }...};
}

}  // namespace

void EffectRecord(CImageDocument* document, DISPID id, std::initializer_list<int32_t> values) {
  EffectRecordValues(document, id, values.begin(), int(values.size()));
}

void EffectRecordValues(CImageDocument* document, DISPID id, const int32_t* values, int count) {
  // Zero is a count too, hence MOST + 1 entries: 17 for counts 0 to 16.
  static constexpr auto INVOKERS = Invokers(std::make_index_sequence<MOST + 1>());
  // A count outside the table records nothing.
  if (count < 0 || size_t(count) > MOST) return;
  INVOKERS[size_t(count)](&document->recorder, id, values);
}
