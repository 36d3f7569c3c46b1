// The dialog-library tests: the program's resource module with the tests' own dialogs compiled
// into it (the framework's and the strings' module), an application object, the value field's
// class, and a modeless dialog of value fields whose procedure records every WM_COMMAND it gets.
// Beeps are counted; a box the code under test shows can be answered from inside its loop.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/doc/app.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/user_fixture.h"
#include "ui/controls/value_field_api.h"

// Dialog 30990: label 103 "&Width:", value field 100, unit label 102, unit list 101; value field
// 104 in the bottom right corner; buttons 5 (Apply), IDOK (the default) and IDCANCEL.
inline constexpr int FIELD_DIALOG = 30990;
inline constexpr int ID_FIELD = 100, ID_UNITS = 101, ID_UNIT_NAME = 102, ID_LABEL = 103,
                     ID_CORNER = 104, ID_APPLY = 5;

struct Command {
  int id;
  int code;
  HWND from;
};

class FieldTest : public ::testing::Test {
 protected:
  // The script of the tests' own resources, compiled after the program's.
  explicit FieldTest(const std::string& script = "");
  void SetUp() override;
  void TearDown() override;

  CValueField* Field(int id = ID_FIELD) const { return VfFromItem(dialog_, id); }
  // The notification codes the dialog got from control `id`, in order.
  std::vector<int> Codes(int id = ID_FIELD) const;
  // Dispatches the queue's messages as a dialog's loop does.
  void Pump();
  // The virtual clock moved on, and what it made due handled.
  void Advance(DWORD ms);
  // A point of the field's client area on the screen.
  POINT OnScreen(const CValueField* field, int x, int y) const;
  std::string Text(int id = ID_FIELD) const;
  // Runs `answer` with the window in front (the box the next call shows) once that call's loop
  // waits for input.
  void WhenABoxShows(std::function<void(HWND box)> answer);
  // The caption of the range message box `box` and its line about the limits.
  static void ReadRangeBox(HWND box, std::string* caption, std::string* text);
  // A visible 400 x 300 pop-up at (40, 40) of a class registered here under `className` with
  // `proc`, for a control's parent; 0 when it cannot be made. CloseParent destroys it and
  // unregisters the class.
  static HWND OpenParent(const char* className, WNDPROC proc);
  static void CloseParent(HWND parent, const char* className);

  ScriptModule module_;
  std::unique_ptr<CWinApp> app_;
  HWND dialog_ = 0;
  HMODULE previousStrings_ = 0;
  std::string profile_;
};

extern std::vector<Command> g_commands;
extern int g_beeps;
