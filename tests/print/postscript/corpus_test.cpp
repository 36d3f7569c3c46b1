#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/print/ps_writers_input.h"
#include "tests/print/postscript/ps_fixture.h"

namespace {

// Every input of the writers' fuzz corpus gives a stream that is well formed and that
// Ghostscript reads over our prolog without an error.
TEST(PsCorpus, GhostscriptReadsEveryStream) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(LIMNER_TEST_DATA) + "/print/ps_writers"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  EXPECT_GE(files.size(), 200u);
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string stream =
        PsWritersStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(PsStreamWellFormed(stream)) << file.filename();
    EXPECT_TRUE(GsAccepts(PsPage(stream))) << file.filename();
  }
}

}  // namespace
