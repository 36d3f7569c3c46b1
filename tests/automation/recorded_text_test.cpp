// The script line of a recorded call: the method's name and its arguments as text, a string's
// control characters and quotes as Chr(n) joined to quoted runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_text.h"
#include "automation/script_header.h"
#include "foundation/res_module.h"
#include "tests/automation/variants.h"

namespace {

// Gives the row a handler to point at; these tests format calls and never run one.
void Nothing(CAutomationServer&, AutoArgs&) {}
constexpr DISPID DRAW = 9100;
const AutoMethodRow kRows[] = {{DRAW, "Draw", "", AUTO_ARGS_ALWAYS, Nothing}};

TEST(ScriptText, ArgumentsAsTheScriptShowsThem) {
  // A control character or a quote ends the quoted run and becomes Chr(n), joined with &. No empty
  // run is written beside it: a tab before b gives Chr(9) & "b", and the closing quote of say "hi"
  // ends the text as Chr(34). Only a wholly empty text is written as "". Bytes beyond ASCII stay
  // inside the quotes.
  const std::pair<std::string, const char*> texts[] = {
      {"a\tb", "\"a\" & Chr(9) & \"b\""},
      {"\tb", "Chr(9) & \"b\""},
      {"   ", "\"   \""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \" & Chr(34) & \"hi\" & Chr(34)"},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
  };
  for (const auto& [text, shown] : texts) {
    VARIANT v = VarText(text);
    std::string out;
    ScriptWriteArgument(&out, v);
    EXPECT_EQ(out, shown) << text;
    VariantClear(&v);
  }
  const std::pair<VARIANT, const char*> numbers[] = {
      {Var(VT_I4, -12), "-12"}, {Var(VT_R8, 2.5), "2.5"},
      {Var(VT_BOOL, 1), "True"}, {Var(VT_BOOL, 0), "False"},
      {Var(VT_EMPTY, 0), ""}};
  for (const auto& [v, shown] : numbers) {
    std::string out;
    ScriptWriteArgument(&out, v);
    EXPECT_EQ(out, shown);
  }
}

TEST(ScriptText, ARecordShowsItsMethodAndArguments) {
  ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  AutoRegisterMethods(kRows);
  CCommandHistory history(AutoMethodTypeInfo(), SCRIPT_NAME);
  struct Line {
    DISPID id;
    std::vector<VARIANT> block;  // dispatch order
    std::vector<DISPID> named;
    const char* text;
  };
  // Dispatch order puts the last argument first, so the block x-tab-y, 0.5, 3 reads as 3, 0.5,
  // then the text. In the last line the named id 2 belongs to the block's first value, "c", and 1
  // is positional parameter 0; parameter 1 has no value and shows as the blank place between the
  // commas.
  std::vector<Line> lines = {
      {DRAW, {}, {}, "Draw "},
      {DRAW, {VarText("x\ty"), Var(VT_R8, 0.5), Var(VT_I4, 3)}, {}, "Draw 3, 0.5, \"x\" & Chr(9) & \"y\""},
      // Without a name for the id: the fallback name, and a place for each parameter.
      {8888, {VarText("c"), Var(VT_I4, 1)}, {2}, "Method8888 1, , \"c\""},
  };
  for (Line& line : lines) {
    DISPPARAMS params = {line.block.data(), line.named.data(), UINT(line.block.size()),
                         UINT(line.named.size())};
    CRecordedCommand record;
    record.SetFromCall(line.id, 0, DISPATCH_METHOD, &params);
    EXPECT_EQ(std::string(record.FormatText()), line.text);
    // The block owns its strings, so they are freed here.
    for (VARIANT& v : line.block) VariantClear(&v);
  }
  AutoUnregisterMethods(kRows);
}

}  // namespace
