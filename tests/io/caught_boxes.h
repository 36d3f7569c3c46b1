// The format-module fixture with every message box the program shows noted (and answered OK)
// instead of shown.
#pragma once
#include <string>
#include <vector>

#include "foundation/report.h"
#include "tests/io/formats/format_test.h"

class BoxesCaught : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    Boxes().clear();
    m_previous = ReportSetMessageBox(Catch);
  }
  void TearDown() override { ReportSetMessageBox(m_previous); }

  static std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
  }

 private:
  static int Catch(HWND, LPCSTR text, LPCSTR, UINT) {
    Boxes().emplace_back(text ? text : "");
    return IDOK;
  }
  ReportMessageBoxProc m_previous = nullptr;
};
