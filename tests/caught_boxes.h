// Message boxes shown through the reporter's hook while an object lives: their texts kept, each
// answered with the object's answer.
#pragma once
#include <string>
#include <vector>

#include "foundation/report.h"

class CaughtBoxes {
 public:
  explicit CaughtBoxes(int answer = IDOK) : previous_(ReportSetMessageBox(Catch)) {
    Texts().clear();
    Answer() = answer;
  }
  ~CaughtBoxes() { ReportSetMessageBox(previous_); }
  CaughtBoxes(const CaughtBoxes&) = delete;
  CaughtBoxes& operator=(const CaughtBoxes&) = delete;
  const std::vector<std::string>& texts() const { return Texts(); }

 private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static int& Answer() {
    static int answer = IDOK;
    return answer;
  }
  static int Catch(HWND, LPCSTR text, LPCSTR, UINT) {
    Texts().push_back(text ? text : "");
    return Answer();
  }
  ReportMessageBoxProc previous_;
};
