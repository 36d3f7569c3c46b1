// The main road's later legs: the application started in the test process on a 1024 x 768
// headless screen and the virtual clock, with a scratch folder for its files, scripted answers
// for its message boxes and a pump that types keys into the dialog a timer opens.
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ui/shell/app/shell_fixture.h"

class CImageDocument;

class MainRoad : public ShellTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh application object in place of the stopped one (the old one goes first: the
  // framework knows one application at a time).
  void NewApplication();
  // Stop, NewApplication and Start again on the same settings.
  void Restart();
  // A small RGB PNG of one colour in the scratch folder; its path.
  std::string WriteImage(const std::string& name, int width = 24, int height = 16);
  // The file opened into a window; its document, modified when asked.
  CImageDocument* Open(const std::string& path, bool modified);
  // File New with the dialog's defaults: an untitled, modified document.
  CImageDocument* NewUntitled();
  // Types keys for the window that will have the focus when they are taken from the queue
  // (the main window is brought to the front first, as a display does when a dialog closes).
  void Type(const std::string& keys);
  // Handles what the queue holds, timers that are due among it.
  void Pump();
  // The clock moves on by `ms`; when timer `timer` of any window fires, `keys` are typed first
  // (for the dialog its tick opens).
  void Advance(unsigned ms, UINT timer = 0, const std::string& keys = "");

  std::filesystem::path folder_;
};

// Every byte of the pixels the second instance paints.
inline constexpr uint8_t SECOND_INSTANCE_BYTE = 90;

// The boxes answer in turn with these (IDOK once they run out); every text is in g_boxes.
extern std::deque<int> g_boxAnswers;
