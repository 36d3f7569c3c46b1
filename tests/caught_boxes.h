// Message boxes shown through the reporter's hook while an object lives: their texts and
// captions kept, each answered with the object's answer.
#pragma once
#include <string>
#include <vector>

#include "foundation/report.h"

class CaughtBoxes {
 public:
  explicit CaughtBoxes(int answer = IDOK) : previous_(ReportSetMessageBox(Catch)) {
    Texts().clear();
    Captions().clear();
    Answer() = answer;
  }
  ~CaughtBoxes() { ReportSetMessageBox(previous_); }
  CaughtBoxes(const CaughtBoxes&) = delete;
  CaughtBoxes& operator=(const CaughtBoxes&) = delete;
  const std::vector<std::string>& texts() const { return Texts(); }
  const std::vector<std::string>& captions() const { return Captions(); }

 private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static std::vector<std::string>& Captions() {
    static std::vector<std::string> captions;
    return captions;
  }
  static int& Answer() {
    static int answer = IDOK;
    return answer;
  }
  static int Catch(HWND, LPCSTR text, LPCSTR caption, UINT) {
    Texts().push_back(text ? text : "");
    Captions().push_back(caption ? caption : "");
    return Answer();
  }
  ReportMessageBoxProc previous_;
};
