// Rows and records for the devices without colour management: the kind pairs of
// CmsConvertRows, the built-in colour-space records, converters that cannot have their
// temporary buffer, and starting the colour set-up program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "color/cms_device_records.h"
#include "color/cms_device_rows.h"
#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "foundation/install.h"
#include "foundation/res_string.h"
#include "platform/kernel/threads.h"
#include "tests/color/cms_fixture.h"
#include "tests/color/test_install.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two pixels: CMYK (0, 0, 0, 0) and (10, 20, 200, 100); RGB (10, 20, 30) and white.
const Bytes CMYK = {0, 0, 0, 0, 10, 20, 200, 100};
const Bytes RGB = {30, 20, 10, 255, 255, 255, 0, 0};

TEST(CmsConvertRows, KindPairs) {
  struct Case {
    const char* what;
    const Bytes* src;
    int srcKind;
    int dstKind;
    int result;
    Bytes expected;
  };
  const Case cases[] = {
      {"CMYK to RGB: R = 255 - min(C + K, 255)", &CMYK, 3, 5, 1, {255, 255, 255, 0, 135, 145, 0, 0}},
      {"CMYK 13 to RGB", &CMYK, 13, 5, 1, {255, 255, 255, 0, 135, 145, 0, 0}},
      {"CMYK to six inks through RGB", &CMYK, 3, 15, 1,
       {0, 0, 0, 0, 0, 0, 145, 0, 10, 0, 0, 110}},
      {"CMYK is copied for the separations", &CMYK, 3, 1007, 1, CMYK},
      {"CMYK on the printer", &CMYK, 3, 1005, 1, {255, 255, 255, 0, 135, 145, 0, 0}},
      {"CMYK on the monitor", &CMYK, 3, 1006, 1, {255, 255, 255, 0, 135, 145, 0, 0}},
      {"RGB to CMYK", &RGB, 5, 3, 1, {20, 10, 0, 225, 0, 0, 0, 0}},
      {"RGB separated", &RGB, 5, 1008, 1, {20, 10, 0, 225, 0, 0, 0, 0}},
      {"RGB is copied", &RGB, 5, 5, 1, RGB},
      {"RGB to six inks", &RGB, 5, 15, 1, {0, 0, 10, 20, 0, 225, 0, 0, 0, 0, 0, 0}},
      {"RGB on the monitor", &RGB, 5, 1006, 1, RGB},
      {"RGB to Lab is not a pair", &RGB, 5, 12, 0, {}},
      {"Lab rows are not a source", &RGB, 12, 5, 0, {}},
      {"CMYK to Lab is not a pair", &CMYK, 3, 18, 0, {}},
  };
  for (const Case& c : cases) {
    Bytes dst(c.expected.empty() ? 12 : c.expected.size(), 0);
    EXPECT_EQ(CmsConvertRows(nullptr, c.src->data(), c.srcKind, dst.data(), c.dstKind, 2, 1), c.result)
        << c.what;
    if (c.result) {
      EXPECT_EQ(dst, c.expected) << c.what;
    }
  }
}

TEST(CmsConvertRows, InPlace) {
  Bytes rows = CMYK;
  EXPECT_EQ(CmsConvertRows(nullptr, rows.data(), 3, rows.data(), 3, 2, 1), 1);
  EXPECT_EQ(rows, CMYK);
}

// Both records carry the BT.709 primaries with the D65 white and a gamma of 2.2.
template <typename Record>
void ExpectPrimaries(const Record& r) {
  const uint32_t endpoints[9] = {0x34bc6a80, 0x1b439580, 0x026e978c, 0x2dd2f1c0, 0x5b851e80,
                                 0x0f3b6460, 0x170a3d80, 0x09374bc0, 0x798fc500};
  EXPECT_EQ(std::vector<uint32_t>(std::begin(r.endpoints), std::end(r.endpoints)),
            std::vector<uint32_t>(endpoints, endpoints + 9));
  for (uint32_t g : r.gammas) EXPECT_EQ(g, 144179u);
  EXPECT_EQ(r.flags, 1);
}

// A record over bytes of 0xEE, filled.
template <typename Record>
Record Filled(int (*fill)(Record*)) {
  Record r;
  std::memset(&r, 0xEE, sizeof r);
  EXPECT_EQ(fill(&r), 1);
  ExpectPrimaries(r);
  return r;
}

TEST(CmsDeviceRecords, TheBuiltInDescription) {
  const CmsDeviceRecordA a = Filled(CmsDefaultDeviceRecordA);
  EXPECT_EQ((std::vector<int32_t>{a.version, a.size, a.kind, a.intent, a.signature}),
            (std::vector<int32_t>{1024, 64, 2, 2, 20560}));
  const CmsDeviceRecordB b = Filled(CmsDefaultDeviceRecordB);
  EXPECT_EQ((std::vector<int32_t>{b.signature, b.version, b.size, b.kind, b.intent}),
            (std::vector<int32_t>{20560, 1024, 328, 0, 4}));
  EXPECT_EQ(b.fileName[0], static_cast<char>(0xEE)) << "the file name is left alone";
  EXPECT_EQ(b.fileName[259], static_cast<char>(0xEE));
}

// A converter that cannot have its temporary buffer answers 0 and converts nothing.
TEST(CmsRows, AConverterWithoutItsTemporaryAnswersZero) {
  const int width = 100000;
  const Bytes src(static_cast<size_t>(CmsRowStride3(width)), 77);
  Bytes dst(static_cast<size_t>(6) * width, 1);
  using Converter = int (*)(const CmsProfileTable*, uint8_t*, const uint8_t*, int, int);
  const Converter converters[] = {CmsCmykRoundTripRows, CmsLabToDisplayRows,
                                  CmsSignedLabToMonitorRows, CmsRgbToSeparationRows};
  const Bytes cmyk(static_cast<size_t>(4) * width, 0);
  // Once through, so that what the converters read once is read.
  for (const Converter c : converters) EXPECT_EQ(c(nullptr, dst.data(), src.data(), width, 1), 1);
  dst.assign(dst.size(), 1);
  // No more memory than the arena holds now, none of it free.
  int results[4];
  int rows;
  {
    MemoryCeiling ceiling;
    for (int i = 0; i < 4; ++i)
      results[i] = converters[i](nullptr, dst.data(), src.data(), width, 1);
    rows = CmsConvertRows(nullptr, cmyk.data(), 3, dst.data(), 15, width, 1);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(results[i], 0) << i;
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(dst, Bytes(static_cast<size_t>(6) * width, 1));
}

// The set-up program is started with its argument as a word of its own; without the engine
// library or the program a box says why.
class SetupProgram : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!program.empty()) std::filesystem::remove(program);
    UseEngine(nullptr);
    std::filesystem::remove(InstallFixtureFolder() + "setup.out");
  }
  std::string program;
};

TEST_F(SetupProgram, StartsWithAnArgumentVector) {
  {
    CaughtBoxes boxes;
    EXPECT_EQ(CmsLaunchSetup(0, 1), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], ResLoadString(14760));
  }
  UseEngine(LIMNER_CMS_LOG_MODULE);
  {
    CaughtBoxes boxes;
    EXPECT_EQ(CmsLaunchSetup(0, 1), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], ResLoadString(14659));
  }
  char folder[MAX_PATH];
  ASSERT_GT(InstGetProgramDir(folder, sizeof folder), 0);
  program = std::string(folder) + ResLoadString(14657);
  const std::string out = InstallFixtureFolder() + "setup.out";
  std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" << out << "'\n";
  chmod(program.c_str(), 0755);
  for (int flag : {1, 0}) {
    std::filesystem::remove(out);
    CaughtBoxes boxes;
    ASSERT_EQ(CmsLaunchSetup(0, flag), 1);
    EXPECT_TRUE(boxes.texts().empty());
    for (int i = 0; i < 500 && ReadWhole(out).empty(); ++i) Sleep(10);
    EXPECT_EQ(ReadWhole(out), std::string("[") + ResLoadString(flag ? 14621 : 14658) + "]\n");
  }
}

}  // namespace
