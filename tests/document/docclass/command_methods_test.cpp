// The automation methods of the commands as the real server runs them: a method without a
// document, one whose command asks and is cancelled or may not ask, one refusing a colour, and
// a replayed history that stops at a file command that failed.
#include <gtest/gtest.h>

#include <string>

#include "automation/auto_methods.h"
#include "automation/dispatch_ids.h"
#include "automation/automation_server.h"
#include "automation/recording_driver.h"
#include "document/commands/auto_protocol.h"
#include "document/commands/command_methods.h"
#include "document/commands/undo_commands.h"
#include "tests/document/docclass/command_fixture.h"

namespace cmd_test {
namespace {

constexpr DISPID ASKED = 9201, COLOURED = 9202;

bool g_askAnswer = true;
int g_mayAsk = 1;

// A step command with one value, taken from the call or asked.
void Asked(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CStepCommand(doc, "asked"));
  command->ask = g_askAnswer;
  AutoTakeOrAsk(server, command, 1, [&] { command->value = args.Int(0); });
  AutoRunCommand(server, command);
}

void Coloured(CAutomationServer& server, AutoArgs& args) {
  CImageDocument* doc = server.RequireDocument();
  auto* command = AutoMade(new (std::nothrow) CStepCommand(doc, "coloured"));
  const ColorRec colour = AutoColourFor(command, args, 0, AUTO_LAB_AS_RGB);
  command->value = colour.comp[2];
  AutoRunCommand(server, command);
}

// The step command's own call: it plays a step of the value.
void Step(CAutomationServer& server, AutoArgs& args) {
  auto* command = AutoMade(new (std::nothrow) CStepCommand(server.RequireDocument(), "played", args.Int(0)));
  AutoRunCommand(server, command);
}

const AutoMethodRow kRows[] = {
    {ASKED, "Asked", VTS_I4, 1, Asked},
    {COLOURED, "Coloured", VTS_COLOUR, AUTO_ARGS_ALWAYS, Coloured},
    {STEP_ID, "Step", VTS_I4, AUTO_ARGS_ALWAYS, Step},
};

class ServerMethods : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_automationServerClass = nullptr;  // the real server
    CommandsRegisterMethods();
    AutoRegisterMethods(kRows);
    AutoServerHooks hooks = {};
    hooks.mayAsk = [] { return g_mayAsk; };
    hooks_ = hooks;
    AutoSetServerHooks(&hooks_);
    g_askAnswer = true;
    g_mayAsk = 1;
    server_ = AutoServerCreate();
    ASSERT_NE(server_, nullptr);
    server_->SetExternal(0);
  }
  void TearDown() override {
    server_->GetIDispatch(FALSE)->Release();
    AutoSetServerHooks(nullptr);
    AutoUnregisterMethods(kRows);
    CommandTest::TearDown();
  }
  int Call(DISPID id, const std::vector<int32_t>& values) {
    return CallMethod(server_, id, values);
  }

  AutoServerHooks hooks_ = {};
  CAutomationServer* server_ = nullptr;
};

// In record-only mode a played view setting is recorded once and changes nothing else.
TEST_F(ServerMethods, AToggleSettingInRecordOnlyModeIsOnlyRecorded) {
  CImageDocument* doc = NewDocument();
  server_->SetDocument(doc);
  RecordInto({}, 0, 0);
  script_.recordOnly = 1;
  EXPECT_EQ(Call(AUTO_ID_TOGGLE_SETTING, {1, 34590}), 0);
  EXPECT_EQ(Ids(doc->history), "38");
  EXPECT_EQ(Ids(scriptHistory_), "38");
  script_.recordOnly = 0;
}

TEST_F(ServerMethods, ProtocolNeedsADocumentAsksAndRefuses) {
  // Without a document nothing is made.
  EXPECT_EQ(Call(ASKED, {3}), 1002);
  EXPECT_EQ(Call(45, {}), 1002);
  EXPECT_TRUE(Steps().empty());
  CImageDocument* doc = NewDocument();
  server_->SetDocument(doc);
  // With its argument the command runs scripted and commits.
  EXPECT_EQ(Call(ASKED, {3}), 0);
  EXPECT_EQ(Values()["asked"], 3);
  EXPECT_EQ(Ids(doc->history), "1001");
  // Without it the command asks; a cancel deletes it and leaves no entry.
  Steps().clear();
  g_askAnswer = false;
  EXPECT_EQ(Call(ASKED, {}), 1004);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"AskParameters asked", "deleted asked"}));
  EXPECT_EQ(Ids(doc->history), "1001");
  // Where no dialog may show it does not even ask.
  Steps().clear();
  g_askAnswer = true;
  g_mayAsk = 0;
  EXPECT_EQ(Call(ASKED, {}), 1004);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"deleted asked"}));
  // A colour model the method does not take deletes its command.
  Steps().clear();
  EXPECT_EQ(Call(COLOURED, {4, 1, 2, 3, 0}), 1004);
  EXPECT_EQ(Call(COLOURED, {6, 1, 2, 3, 0}), 1004);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"deleted coloured", "deleted coloured"}));
  EXPECT_EQ(Call(COLOURED, {12, 1, 2, 3, 0}), 0);  // Lab taken as RGB: red is the first
  EXPECT_EQ(Values()["coloured"], 1);
}

TEST_F(ServerMethods, AReplayedHistoryStopsAtAFileCommandThatFailed) {
  CImageDocument* doc = NewDocument();
  doc->historyValid = 1;
  AutoInvoke(&doc->recorder, 40, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, "/nonexistent/folder/x.png", 0, 0, 0, 0,
             0);
  AutoInvoke(&doc->recorder, STEP_ID, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, 5);
  EXPECT_EQ((new CReplayHistoryCommand(doc, nullptr))->Run(RUN_INTERACTIVE), 1);
  EXPECT_EQ(Values().count("played"), 0u);
  ASSERT_EQ(Shell().warnings.size(), 1u);
  EXPECT_NE(Shell().warnings[0].find("OpenFile"), std::string::npos) << Shell().warnings[0];
  // Without the failing open the step plays.
  delete doc->history->GetList().RemoveHead();
  Shell().warnings.clear();
  EXPECT_EQ((new CReplayHistoryCommand(doc, nullptr))->Run(RUN_INTERACTIVE), 1);
  EXPECT_EQ(Values()["played"], 5);
  EXPECT_TRUE(Shell().warnings.empty());
}

}  // namespace
}  // namespace cmd_test
