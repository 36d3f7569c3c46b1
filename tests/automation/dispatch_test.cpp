// The dispatch interface of the automation objects: a call's arguments rebuilt into parameter
// order with the missing ones noted, the statuses of calls it refuses, and the errors methods
// raise as the caller's exception record receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/auto_errors.h"
#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/recorded_command.h"
#include "automation/recording_driver.h"
#include "tests/automation/variants.h"

namespace {

// What the probe saw inside its call.
struct Seen {
  uint32_t mask = 0;
  bool present1 = false, present2 = false, present3 = false;
  int32_t a = 0, b = 0;
  std::string c;
  int calls = 0;
};
Seen g_seen;

void Probe(CAutomationServer& server, AutoArgs& args) {
  g_seen.mask = server.MissingMask();
  g_seen.present1 = server.ArgsPresent(1);
  g_seen.present2 = server.ArgsPresent(2);
  g_seen.present3 = server.ArgsPresent(3);
  g_seen.a = args.Int(0);
  g_seen.b = args.Int(1);
  g_seen.c = args.Text(2);
  ++g_seen.calls;
}

void Raise(CAutomationServer&, AutoArgs& args) { AutoThrow(args.Int(0)); }

constexpr DISPID PROBE = 9001, RAISE = 9002;
const AutoMethodRow kRows[] = {
    {PROBE, "Probe", VTS_I4 VTS_I4 VTS_BSTR, AUTO_ARGS_ALWAYS, Probe},
    {RAISE, "Raise", VTS_I4, AUTO_ARGS_ALWAYS, Raise},
};

// An omitted argument, as callers usually pass one.
VARIANT Missing() { return Var(VT_ERROR, 0x80020004); }

class Dispatch : public testing::Test {
 protected:
  void SetUp() override {
    AutoRegisterMethods(kRows);
    g_seen = Seen{};
    server_ = AutoServerCreate();
    ASSERT_NE(server_, nullptr);
  }
  void TearDown() override {
    server_->GetIDispatch(FALSE)->Release();
    AutoUnregisterMethods(kRows);
  }

  // The block holds the named arguments first, then the positional ones from the last
  // parameter to the first; `args` are given in that block order.
  HRESULT Call(DISPID id, std::vector<VARIANT> block, std::vector<DISPID> named = {},
               const IID& iid = IID_NULL, EXCEPINFO* info = nullptr) {
    DISPPARAMS params = {block.data(), named.data(), UINT(block.size()), UINT(named.size())};
    const HRESULT status = server_->GetIDispatch(FALSE)->Invoke(id, iid, 0, DISPATCH_METHOD,
                                                                &params, nullptr, info, nullptr);
    for (VARIANT& v : block) VariantClear(&v);
    return status;
  }

  CAutomationServer* server_ = nullptr;
};

TEST_F(Dispatch, CallsRebuildTheirArgumentsAndAreRefusedByStatus) {
  // (A, B, C) with A positional and C named (id 2): B empty, mask bit 1.
  EXPECT_EQ(Call(PROBE, {VarText("c"), VarInt(7)}, {2}), S_OK);
  EXPECT_EQ(g_seen.mask, 0x2u);
  EXPECT_TRUE(g_seen.present1);
  EXPECT_FALSE(g_seen.present2);
  EXPECT_EQ(g_seen.a, 7);
  EXPECT_EQ(g_seen.b, 0);
  EXPECT_EQ(g_seen.c, "c");
  // An error value is a missing argument.
  EXPECT_EQ(Call(PROBE, {VarText("c"), Missing(), VarInt(7)}), S_OK);
  EXPECT_EQ(g_seen.mask, 0x2u);
  // All positional and none empty: nothing missing, the values as given.
  EXPECT_EQ(Call(PROBE, {VarText("all"), VarInt(2), VarInt(1)}), S_OK);
  EXPECT_EQ(g_seen.mask, 0u);
  EXPECT_TRUE(g_seen.present3);
  EXPECT_EQ(g_seen.a, 1);
  EXPECT_EQ(g_seen.b, 2);
  EXPECT_EQ(g_seen.c, "all");
  // Outside a call nothing is present.
  EXPECT_EQ(server_->MissingMask(), UINT32_MAX);
  EXPECT_FALSE(server_->ArgsPresent(0));

  g_seen.calls = 0;
  struct Refused {
    const char* what;
    DISPID id;
    std::vector<VARIANT> block;
    std::vector<DISPID> named;
    IID iid;
    HRESULT status;
  };
  const IID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  Refused cases[] = {
      {"too many", PROBE, {VarInt(1), VarInt(2), VarInt(3), VarInt(4)}, {}, IID_NULL, DISP_E_BADPARAMCOUNT},
      {"unknown id", 8999, {}, {}, IID_NULL, DISP_E_MEMBERNOTFOUND},
      {"an interface id", PROBE, {}, {}, other, DISP_E_UNKNOWNINTERFACE},
      {"two named, a put first", PROBE, {VarInt(1), VarInt(2)}, {DISPID_PROPERTYPUT, 1}, IID_NULL,
       DISP_E_NONAMEDARGS},
      {"a named id past the parameters", PROBE, {VarInt(1)}, {3}, IID_NULL, DISP_E_BADPARAMCOUNT},
      {"a named id given twice", PROBE, {VarInt(1), VarInt(2)}, {0, 0}, IID_NULL, DISP_E_BADPARAMCOUNT},
      {"a text for a number", PROBE, {VarText("c"), VarInt(2), VarText("x")}, {}, IID_NULL,
       DISP_E_TYPEMISMATCH},
  };
  for (Refused& c : cases) EXPECT_EQ(Call(c.id, c.block, c.named, c.iid), c.status) << c.what;
  EXPECT_EQ(g_seen.calls, 0);
}

// An argument its parameter does not take is named by its place in the caller's block; the
// whole range of a 32-bit integer is taken, a real rounded.
TEST_F(Dispatch, ArgumentsNotTakenAreNamedByTheirPlace) {
  struct NotTaken {
    const char* what;
    std::vector<VARIANT> block;
    std::vector<DISPID> named;
    HRESULT status;
    UINT place;
  };
  NotTaken cases[] = {
      {"a real past the integers", {VarText("c"), VarInt(2), Var(VT_R8, 2147483647.5)}, {},
       DISP_E_OVERFLOW, 2},
      {"a text for the second", {VarText("c"), VarText("x"), VarInt(1)}, {}, DISP_E_TYPEMISMATCH, 1},
      {"a named one", {Var(VT_R8, -1e12), VarInt(1)}, {1}, DISP_E_OVERFLOW, 0},
      {"the lowest integer", {VarText("c"), VarInt(2), VarInt(INT32_MIN)}, {}, S_OK, 99},
      {"a real rounded into range", {VarText("c"), VarInt(2), Var(VT_R8, -2147483648.4)}, {}, S_OK,
       99},
  };
  for (NotTaken& c : cases) {
    DISPPARAMS params = {c.block.data(), c.named.data(), UINT(c.block.size()), UINT(c.named.size())};
    UINT place = 99;
    EXPECT_EQ(server_->GetIDispatch(FALSE)->Invoke(PROBE, IID_NULL, 0, DISPATCH_METHOD, &params,
                                                   nullptr, nullptr, &place),
              c.status)
        << c.what;
    EXPECT_EQ(place, c.place) << c.what;
    for (VARIANT& v : c.block) VariantClear(&v);
  }
  EXPECT_EQ(g_seen.a, INT32_MIN) << "the last call's first argument";
}

TEST_F(Dispatch, RaisedErrorsReachTheExceptionRecord) {
  EXCEPINFO info = {};
  EXPECT_EQ(Call(RAISE, {VarInt(1000)}, {}, IID_NULL, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.wCode, 1000);
  EXPECT_EQ(BstrToUtf8(info.bstrDescription), "");
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);

  const std::pair<int, UINT> texts[] = {{1001, 16400}, {1002, 16401}, {1003, 16402},
                                        {1004, 16405}, {1005, 16403}, {1006, 16404},
                                        {1000, 0},     {1007, 0},     {0, 0}};
  for (const auto& [code, text] : texts) EXPECT_EQ(AutoErrorStringId(code), text) << code;
}

TEST_F(Dispatch, NamesMapToIdsThroughTheTypeInformationOfTheRows) {
  IDispatch* dispatch = server_->GetIDispatch(FALSE);
  UINT count = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  BSTR probe = SysAllocStringUtf8("probe");
  BSTR nothing = SysAllocStringUtf8("Nothing");
  OLECHAR* names[] = {probe};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, PROBE);
  names[0] = nothing;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  SysFreeString(probe);
  SysFreeString(nothing);
  std::vector<std::string> got;
  EXPECT_TRUE(CRecordedCommand::GetNames(AutoMethodTypeInfo(), RAISE, &got));
  EXPECT_EQ(got, std::vector<std::string>{"Raise"});
  EXPECT_FALSE(CRecordedCommand::GetNames(AutoMethodTypeInfo(), 8999, &got));
}

}  // namespace
