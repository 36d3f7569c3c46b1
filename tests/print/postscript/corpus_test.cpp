#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/print/ps_writers_input.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

// Every input of the writers' fuzz corpus gives a stream that is well formed and that
// Ghostscript reads over our prolog without an error. Ghostscript reads four streams at a time,
// so the corpus stays well inside the test's deadline on a busy machine.
TEST(PsCorpus, GhostscriptReadsEveryStream) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(LIMNER_TEST_DATA) + "/print/ps_writers"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  EXPECT_GE(files.size(), 200u);
  // The writers collect their output in one place, so the streams are made one at a time.
  std::vector<std::string> pages(files.size()), faults(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string stream =
        PsWritersStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (PsStreamWellFormed(stream))
      pages[i] = PsPage(stream);
    else
      faults[i] = "not well formed";
  }
  std::atomic<size_t> next{0};
  auto check = [&] {
    for (size_t i; (i = next++) < files.size();) {
      if (!faults[i].empty()) continue;
      if (const testing::AssertionResult read = GsAccepts(pages[i]); !read) faults[i] = read.message();
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) workers.emplace_back(check);
  for (std::thread& worker : workers) worker.join();
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(faults[i], "") << files[i].filename();
}

}  // namespace
