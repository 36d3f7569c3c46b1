#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/command_history.h"
#include "automation/recording_driver.h"
#include "tests/automation/call_log.h"

namespace {

void Record(CCommandRecorder& recorder, DISPID id) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  recorder.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
}

// "id[sub ids] id ..." of a list.
std::string Shape(CRecordedCommandList& list) {
  std::string out;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    CRecordedCommand* record = list.GetNext(pos);
    if (!out.empty()) out += ' ';
    out += std::to_string(record->DispatchId());
    if (CRecordedCommandList* sub = record->SubList()) out += "[" + Shape(*sub) + "]";
  }
  return out;
}

struct GroupCase {
  std::vector<DISPID> ids;
  const char* shape;
};

TEST(CommandHistory, GroupsCallsByTheirRoles) {
  const GroupCase cases[] = {
      {{178, 345}, "178[345]"},                    // a fill: its closing call inside
      {{345}, "345"},                              // closing without an open group
      {{62, 62}, "62 62"},                         // inside without an open group
      {{38, 62}, "38 62"},                         // the previous record has no sub-list
      {{178, 345, 62}, "178[345] 62"},             // closed: the next call stands alone
      {{283, 164, 164, 165, 62}, "283[164 164 165 62]"},  // a fountain fill stays open
      {{193, 58, 59, 59, 60, 60}, "193[58 59 59 60] 60"},  // a stroke and its settings
      {{178, 283, 164}, "178[] 283[164]"},         // an opening call opens a new group
  };
  for (const GroupCase& c : cases) {
    CCommandHistory history(nullptr, "test");
    for (DISPID id : c.ids) Record(history, id);
    EXPECT_EQ(Shape(history.GetList()), c.shape) << c.shape;
  }
}

TEST(CommandHistory, EntriesAreEnabledAndKnownByPointerAndSerial) {
  CCommandHistory history(nullptr, "test");
  Record(history, 62);
  Record(history, 38);
  CHistoryEntry* first = history.EntryAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CHistoryEntry)));
  EXPECT_EQ(first->IsEnabled(), 1);
  EXPECT_EQ(history.EntryAt(2), nullptr);
  EXPECT_TRUE(history.Holds(first, first->Serial()));
  EXPECT_FALSE(history.Holds(first, first->Serial() + 1));
  CHistoryEntry copy(*first);
  EXPECT_NE(copy.Serial(), first->Serial());
  EXPECT_FALSE(history.Holds(&copy, copy.Serial()));
  history.Clear();
  EXPECT_EQ(history.GetCount(), 0);
}

TEST(RecordedCommand, CopiesAreDeepAndArgumentsAreFoundByPosition) {
  // Parameters (A, B, C) with A positional and C named: the block holds C, then A.
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[0].vt = VT_BSTR;
  args[0].bstrVal = SysAllocStringUtf8("named C");
  args[1].vt = VT_I4;
  args[1].lVal = 11;
  DISPID named[1] = {2};
  DISPPARAMS params = {args, named, 2, 1};
  CRecordedCommand source;
  ASSERT_EQ(source.SetFromCall(90, 0x409, DISPATCH_METHOD, &params), S_OK);
  VariantClear(&args[0]);
  CRecordedCommand* sub = new CRecordedCommand;
  sub->SetFromCall(91, 0, DISPATCH_METHOD, nullptr);
  source.MakeSubList()->AddTail(sub);

  auto* copy = new CRecordedCommand(source);
  VARIANT v;
  VariantInit(&v);
  ASSERT_TRUE(copy->GetArgument(0, &v));
  EXPECT_EQ(v.lVal, 11);
  ASSERT_TRUE(copy->GetArgument(2, &v));
  EXPECT_EQ(BstrToUtf8(v.bstrVal), "named C");
  EXPECT_FALSE(copy->GetArgument(1, &v));
  VariantClear(&v);
  ASSERT_NE(copy->SubList(), source.SubList());
  EXPECT_EQ(copy->SubList()->GetHead()->DispatchId(), 91);
  delete copy;
  // The source is whole after its copy went.
  ASSERT_EQ(source.SubList()->GetCount(), 1);
  ASSERT_TRUE(source.GetArgument(2, &v));
  EXPECT_EQ(BstrToUtf8(v.bstrVal), "named C");
  VariantClear(&v);

  DISPPARAMS bad = {args, named, 0, 1};
  EXPECT_EQ(source.SetFromCall(92, 0, DISPATCH_METHOD, &bad), E_INVALIDARG);
  EXPECT_EQ(source.ArgumentCount(), 0u);
}

TEST(Recorder, ReplaysRangesWithTheirSubListsAndChosenEntries) {
  CCommandHistory history(nullptr, "test");
  for (DISPID id : {38, 178, 345, 62, 39}) Record(history, id);  // 38, 178[345], 62, 39
  CallLog log;
  history.Play(&log, 1, 2);
  EXPECT_EQ(log.Ids(), (std::vector<DISPID>{178, 345, 62}));
  log.calls.clear();
  history.Play(&log, 4, -1);  // past the last record: nothing
  history.Play(&log, 2, 1);   // last below first: nothing
  EXPECT_TRUE(log.calls.empty());
  const int chosen[] = {0, 3};
  history.PlayEntries(&log, chosen, 2);
  EXPECT_EQ(log.Ids(), (std::vector<DISPID>{38, 39}));
  log.calls.clear();
  history.PlayEntries(&log, chosen, 5);  // more than the list holds
  history.PlayEntries(&log, chosen, -1);
  EXPECT_TRUE(log.calls.empty());
}

TEST(AutoInvoke, BuildsTheArgumentBlockFromTheTypeString) {
  CallLog log;
  CRecordingDriver driver;
  AutoInvoke(&driver, 62, DISPATCH_METHOD, 0, nullptr, VTS_I4, 5);  // no target: dropped
  driver.AttachDispatch(&log, FALSE);
  const OLECHAR wide[] = {'w', 0};
  AutoInvoke(&driver, 62, DISPATCH_METHOD, 0, nullptr,
             VTS_I4 VTS_I2 VTS_R4 VTS_BOOL VTS_PSTR VTS_PSTR VTS_BSTR "\x09" VTS_I4, 7, 0x12345,
             1.5, 42, "t\xC3\xA9xt", static_cast<const char*>(nullptr), wide, 9);
  AutoInvoke(&driver, 60, DISPATCH_METHOD, 0, nullptr, nullptr);
  ASSERT_EQ(log.calls.size(), 2u);
  const LoggedCall& c = log.calls[0];
  EXPECT_EQ(c.id, 62);
  ASSERT_EQ(c.args.size(), 9u);
  EXPECT_EQ(c.args[0].vt, VT_I4);
  EXPECT_EQ(c.args[0].lVal, 7);
  EXPECT_EQ(c.args[1].vt, VT_I2);
  EXPECT_EQ(c.args[1].iVal, 0x2345);
  EXPECT_EQ(c.args[2].vt, VT_R8);  // a float parameter arrives as an 8-byte real
  EXPECT_EQ(c.args[2].dblVal, 1.5);
  EXPECT_EQ(c.args[3].vt, VT_BOOL);
  EXPECT_EQ(c.args[3].boolVal, VARIANT_TRUE);
  EXPECT_EQ(c.args[4].vt, VT_BSTR);
  EXPECT_EQ(c.texts[4], "t\xC3\xA9xt");
  EXPECT_EQ(c.args[5].vt, VT_BSTR);  // a null text: a string holding null
  EXPECT_EQ(c.texts[5], "");
  EXPECT_EQ(c.texts[6], "w");
  // A type no VARIANT here holds gives an empty argument and takes no parameter: 9 goes to
  // the next one.
  EXPECT_EQ(c.args[7].vt, VT_EMPTY);
  EXPECT_EQ(c.args[8].lVal, 9);
  EXPECT_TRUE(log.calls[1].args.empty());
  EXPECT_EQ(driver.DetachDispatch(), &log);
}

TEST(AutoInvoke, FailuresAreRaised) {
  CallLog log;
  CRecordingDriver driver;
  driver.AttachDispatch(&log, FALSE);
  log.answer = DISP_E_MEMBERNOTFOUND;
  try {
    AutoInvoke(&driver, 62, DISPATCH_METHOD, 0, nullptr, VTS_I4, 1);
    ADD_FAILURE() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, DISP_E_MEMBERNOTFOUND);
  }
  log.answer = DISP_E_EXCEPTION;
  log.fill.wCode = 1004;
  log.fill.pfnDeferredFillIn = [](EXCEPINFO* info) -> HRESULT {
    info->bstrDescription = SysAllocStringUtf8("refused");
    return S_OK;
  };
  try {
    AutoInvoke(&driver, 62, DISPATCH_METHOD, 0, nullptr, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const COleDispatchException& e) {
    EXPECT_EQ(e.m_wCode, 1004);
    EXPECT_STREQ(e.m_strDescription, "refused");
  }
}

}  // namespace
