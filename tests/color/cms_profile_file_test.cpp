// Device profile files: opening and checking the form, the header, copying the table chunks
// out; and the module's reading of the header's flags and group bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "color/cms_module.h"
#include "color/cms_profile_file.h"
#include "color/cms_state.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "tests/color/cms_fixture.h"

namespace {

const std::string TABLE = "display table";

std::string Patched(std::string bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

class ProfileFile : public ::testing::Test {
 protected:
  std::string path = InstallFixtureFolder() + "profile.ldp";
  std::string table = InstallFixtureFolder() + "table.icc";

  void SetUp() override { CmsProfileClearExports(); }
  void TearDown() override {
    std::filesystem::remove(path);
    std::filesystem::remove(table);
    CmsProfileClearExports();
  }
  void Write(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

  // Opens the file; the handle is closed by Close.
  int Open(int32_t* readOnly = nullptr) {
    int32_t ro = -1;
    const int result = CmsProfileOpen(path.c_str(), &handle, &ro);
    if (readOnly) *readOnly = ro;
    return result;
  }
  void Close() {
    CmsProfileClose(handle);
    handle = 0;
  }
  HMMIO handle = 0;
};

TEST_F(ProfileFile, OpeningAndTheHeader) {
  HeaderSpec spec;
  spec.names[0] = "Monitor";
  spec.groups[3] = 3;
  const std::string good = RiffForm("LDVP", {{"HEAD", HeaderBytes(spec)}, {"DISP", TABLE}});
  HeaderSpec shortSpec;
  shortSpec.bytes = 363;
  struct Case {
    const char* what;
    const std::string* bytes;  // null: no file
    int open;
    int header;  // what the header read gives after a good open
  };
  const std::string notRiff("LIST\x04\0\0\0abcdefghijkl", 20);
  const std::string otherForm = RiffForm("WAVE", {{"HEAD", HeaderBytes(spec)}});
  const std::string tiny = "RIF";
  const std::string shortHeader = RiffForm("LDVP", {{"HEAD", HeaderBytes(shortSpec)}});
  const std::string headerLast = RiffForm("LDVP", {{"DISP", TABLE}, {"PRNT", std::string(40000, 'p')},
                                                   {"HEAD", HeaderBytes(spec)}});
  const std::string noHeader = RiffForm("LDVP", {{"DISP", TABLE}});
  const Case cases[] = {
      {"a missing file", nullptr, CMS_FILE_MISSING, 0},
      {"not RIFF", &notRiff, CMS_FILE_NOT_PROFILE, 0},
      {"another form", &otherForm, CMS_FILE_NOT_PROFILE, 0},
      {"no chunk to enter", &tiny, CMS_FILE_CANNOT_OPEN, 0},
      {"a header chunk below 364 bytes", &shortHeader, CMS_FILE_OK, CMS_FILE_NOT_FOUND},
      {"a header after the tables", &headerLast, CMS_FILE_OK, CMS_FILE_OK},
      {"no header", &noHeader, CMS_FILE_OK, CMS_FILE_NOT_FOUND},
      {"a good file", &good, CMS_FILE_OK, CMS_FILE_OK},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    if (c.bytes) Write(*c.bytes);
    int32_t readOnly;
    EXPECT_EQ(Open(&readOnly), c.open) << c.what;
    if (c.open == CMS_FILE_CANNOT_OPEN || c.open == CMS_FILE_MISSING) {
      EXPECT_EQ(handle, 0u) << c.what;
    }
    if (c.open == CMS_FILE_OK) {
      EXPECT_EQ(readOnly, 0) << c.what;
      CmsProfileHeader h;
      EXPECT_EQ(CmsProfileReadHeader(handle, &h), c.header) << c.what;
      if (c.header == CMS_FILE_OK) {
        EXPECT_STREQ(h.names[0], "Monitor") << c.what;
        EXPECT_EQ(h.groups[3], 3) << c.what;
      }
    }
    Close();
  }
  CmsProfileHeader h;
  EXPECT_EQ(CmsProfileReadHeader(0, &h), CMS_FILE_NOT_FOUND);
}

// Another program holding the file decides how it can be opened: denying writes leaves it
// read-only, denying everything leaves it closed.
TEST_F(ProfileFile, AFileHeldElsewhere) {
  Write(RiffForm("LDVP", {{"HEAD", HeaderBytes(HeaderSpec{})}}));
  {
    const HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, 0);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    int32_t readOnly = 0;
    EXPECT_EQ(Open(&readOnly), CMS_FILE_OK);
    EXPECT_EQ(readOnly, 1);
    CmsProfileHeader h;
    EXPECT_EQ(CmsProfileReadHeader(handle, &h), CMS_FILE_OK);
    Close();
    CloseHandle(holder);
  }
  const HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(), CMS_FILE_CANNOT_OPEN);
  EXPECT_EQ(handle, 0u);
  CloseHandle(holder);
}

TEST_F(ProfileFile, ExportingATableOnceUntilTheProfilesAreLoadedAgain) {
  std::string big(100000, 0);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  Write(RiffForm("LDVP", {{"HEAD", HeaderBytes(HeaderSpec{})}, {"DISP", TABLE}, {"PRNT", big}}));
  ASSERT_EQ(Open(), CMS_FILE_OK);
  EXPECT_EQ(CmsProfileExportTable(handle, CMS_STR_DISPLAY_CHUNK, table.c_str()), CMS_FILE_OK);
  EXPECT_EQ(ReadWhole(table), TABLE);
  std::filesystem::remove(table);
  EXPECT_EQ(CmsProfileExportTable(handle, CMS_STR_DISPLAY_CHUNK, table.c_str()), CMS_FILE_OK);
  EXPECT_FALSE(std::filesystem::exists(table)) << "the second export does nothing";
  CmsLoadProfiles();
  EXPECT_EQ(CmsProfileExportTable(handle, CMS_STR_DISPLAY_CHUNK, table.c_str()), CMS_FILE_OK);
  EXPECT_EQ(ReadWhole(table), TABLE);

  // A chunk above the copy block goes in several blocks, over the old file.
  EXPECT_EQ(CmsChunkToFile(handle, "PRNT", table.c_str()), CMS_FILE_OK);
  EXPECT_EQ(ReadWhole(table), big);
  EXPECT_EQ(CmsChunkToFile(handle, "COMP", table.c_str()), CMS_FILE_NOT_FOUND);
  EXPECT_EQ(ReadWhole(table), big);
  Close();
}

// A chunk running past the end of the file ends the copy; one running past its form is refused
// by the RIFF layer. Either way the old table file stays whole and nothing is left beside it.
TEST_F(ProfileFile, DamagedChunksLeaveTheOldTableWhole) {
  std::ofstream(table, std::ios::binary) << "old table";
  const std::string whole = RiffForm("LDVP", {{"HEAD", HeaderBytes(HeaderSpec{})}, {"DISP", std::string(5000, 'd')}});
  struct Case {
    const char* what;
    std::string bytes;
    int result;
  };
  const Case cases[] = {
      {"past the end of the file", whole.substr(0, whole.size() - 100), CMS_FILE_WRITE},
      {"past its form", Patched(whole, 4, static_cast<uint32_t>(whole.size() - 8 - 100)),
       CMS_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    ASSERT_EQ(Open(), CMS_FILE_OK) << c.what;
    EXPECT_EQ(CmsProfileExportTable(handle, CMS_STR_DISPLAY_CHUNK, table.c_str()), c.result) << c.what;
    Close();
    EXPECT_EQ(ReadWhole(table), "old table") << c.what;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(InstallFixtureFolder())) {
      files += entry.path().filename().string().rfind("table.icc", 0) == 0;
    }
    EXPECT_EQ(files, 1) << c.what;
  }
}

// The module's reading of the header: each flag counts for one value only; a group byte 3 is
// missing, 1 reads the header again on every test, any other value stays as read.
class ProfileHeader : public ::testing::Test {
 protected:
  void TearDown() override {
    UseDeviceProfile(nullptr);
    CmsStateForget();
    CmsStateLoad();
  }
  static void Use(const HeaderSpec& spec) {
    const std::string tables[4];
    const std::string bytes = DeviceProfileBytes(spec, tables);
    UseDeviceProfile(&bytes);
    CmsStateForget();
    CmsStateLoad();
  }
};

TEST_F(ProfileHeader, FlagsCountForOneValueOnly) {
  struct Case {
    int value;
    bool compositeIsCmyk;
    bool throughCmyk;
  };
  const Case cases[] = {{0, false, true}, {1, true, false}, {2, false, false}, {-1, false, false}};
  for (const Case& c : cases) {
    HeaderSpec spec;
    spec.compositeFlag = c.value;
    spec.simulationFlag = c.value;
    Use(spec);
    EXPECT_EQ(CmsCompositeIsCmyk(), c.compositeIsCmyk) << c.value;
    EXPECT_EQ(CmsSimulateThroughCmyk(), c.throughCmyk) << c.value;
  }
  // Without a readable header the composite printer is not CMYK and nothing is simulated
  // through the printer's CMYK.
  const std::string headless = RiffForm("LDVP", {{"DISP", TABLE}});
  UseDeviceProfile(&headless);
  CmsStateForget();
  EXPECT_FALSE(CmsCompositeIsCmyk());
  EXPECT_FALSE(CmsSimulateThroughCmyk());
}

TEST_F(ProfileHeader, GroupBytes) {
  HeaderSpec spec;
  spec.groups[0] = 1;  // untested: read again each time
  spec.groups[1] = 2;
  spec.groups[2] = 3;  // missing
  spec.groups[3] = 0;
  Use(spec);
  EXPECT_TRUE(CmsCorrectionAvailable());
  EXPECT_TRUE(CmsDisplayAvailable());
  EXPECT_FALSE(CmsCompositeAvailable());
  EXPECT_TRUE(CmsPrinterTablesAvailable());
  EXPECT_FALSE(CmsGroupAvailable(false));
  EXPECT_TRUE(CmsGroupAvailable(true));
  EXPECT_TRUE(CmsSimulationEnabled());
  EXPECT_FALSE(CmsCompositeEnabled());

  // The file changes: a group read before keeps its state until the untested one reads the
  // header again, for all four.
  HeaderSpec changed;
  for (unsigned char& g : changed.groups) g = 3;
  const std::string tables[4];
  const std::string bytes = DeviceProfileBytes(changed, tables);
  UseDeviceProfile(&bytes);
  EXPECT_TRUE(CmsDisplayAvailable());
  EXPECT_FALSE(CmsCorrectionAvailable());
  EXPECT_FALSE(CmsDisplayAvailable());

  // Without a configured file every group counts as present.
  UseDeviceProfile(nullptr);
  CmsStateForget();
  CmsStateLoad();
  EXPECT_FALSE(CmsProfileEnabled());
  EXPECT_TRUE(CmsCompositeAvailable());
}

}  // namespace

namespace {

TEST_F(ProfileHeader, TheNamesShown) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{"Monitor", "One", "Printer", "Two", "Comp", "-", "-", "Eight"},
       {"Monitor One", "Printer Two", "Comp", "-"}},
      {{"A", "B", "C", "D", "E", "F", "G", "H"}, {"A B", "C D", "E F", "G H"}},
  };
  for (const Case& c : cases) {
    HeaderSpec spec;
    for (int i = 0; i < 8; ++i) spec.names[i] = c.names[i];
    Use(spec);
    char out[4][CMS_INFO_BYTES];
    ASSERT_EQ(CmsProfileInfo(out[0], out[1], nullptr, out[3]), 1);
    ASSERT_EQ(CmsProfileInfo(nullptr, nullptr, out[2], nullptr), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.shown[i]) << i;
  }
  UseDeviceProfile(nullptr);
  char out[CMS_INFO_BYTES] = "x";
  EXPECT_EQ(CmsProfileInfo(out, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(out, "");
}

}  // namespace
