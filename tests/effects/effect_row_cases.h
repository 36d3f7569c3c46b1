// The effects whose calls replay through the method rows: each made on a document with
// parameters other than its defaults, beside the ids of the rows its recording goes through.
// The effect tests and the main road's row table share them.
#pragma once
#include <functional>
#include <vector>

#include "platform/ole/dispatch.h"

class CEffectCommand;
class CImageDocument;

namespace fx_test {

struct EffectRowCase {
  const char* what;
  std::vector<DISPID> ids;
  std::function<CEffectCommand*(CImageDocument*)> make;  // a new command, not run
};

// One case a registered effect row; the user kernel's three rows are one case.
const std::vector<EffectRowCase>& EffectRowCases();

}  // namespace fx_test
