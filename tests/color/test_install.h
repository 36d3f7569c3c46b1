// Every colour test runs in the installation of tests/color/install_fixture.h, made once for
// the binary. Message boxes can be caught while a test runs.
#pragma once
#include <string>
#include <vector>

#include "foundation/report.h"
#include "tests/color/install_fixture.h"

// The texts of the message boxes shown while it lives.
class CaughtBoxes {
 public:
  CaughtBoxes();
  ~CaughtBoxes();
  CaughtBoxes(const CaughtBoxes&) = delete;
  CaughtBoxes& operator=(const CaughtBoxes&) = delete;
  const std::vector<std::string>& texts() const;

 private:
  ReportMessageBoxProc previous_;
};
