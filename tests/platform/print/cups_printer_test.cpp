#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/base/bytes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/escape.h"
#include "platform/gdi/printer.h"
#include "platform/print/cups_printer.h"
#include "tests/platform/print/cups_fixture.h"

namespace {

class CupsPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Ready()) << server_.Log();
    CupsRegisterPrinters();
  }
  void TearDown() override { GdiSetPrinterDriver(nullptr); }

  CupsServer server_;
};

// One pass-through block: the count word, then the bytes.
int PassThrough(HDC dc, const std::string& bytes) {
  std::string block(2, '\0');
  LePutU16(reinterpret_cast<uint8_t*>(block.data()), uint32_t(bytes.size()));
  block += bytes;
  return Escape(dc, PASSTHROUGH, int(bytes.size()), block.data(), nullptr);
}

int Supports(HDC dc, int32_t code) {
  return Escape(dc, QUERYESCSUPPORT, sizeof code, reinterpret_cast<LPCSTR>(&code), nullptr);
}

TEST_F(CupsPrinterTest, ARawJobArrivesByteForByteAsOneCompletedJob) {
  const HDC dc = CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(Supports(dc, QUERYESCSUPPORT), 1);
  EXPECT_EQ(Supports(dc, PASSTHROUGH), 1);
  EXPECT_EQ(Supports(dc, 17), 0);

  const DOCINFOA info = {sizeof(DOCINFOA), "Raw (job)", nullptr, "RAW", 0};
  const int job = StartDocA(dc, &info);
  ASSERT_GT(job, 0);
  EXPECT_EQ(StartDocA(dc, &info), SP_ERROR) << "one document at a time";
  EXPECT_GT(StartPage(dc), 0);
  std::string every;
  for (int i = 0; i < 256; ++i) every += char(i);
  const std::string parts[] = {"%!PS-Adobe-3.0\n", every, "", std::string(65535, 'x')};
  for (const std::string& part : parts) EXPECT_EQ(PassThrough(dc, part), int(part.size()));
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_EQ(EndDoc(dc), 1);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_EQ(PassThrough(dc, "late"), SP_ERROR) << "outside a document";
  EXPECT_TRUE(DeleteDC(dc));

  ASSERT_TRUE(server_.WaitCompleted(job)) << server_.Log();
  EXPECT_TRUE(server_.Captured() == parts[0] + parts[1] + parts[3]);
  const std::vector<CupsJobState> jobs = server_.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, job);
  EXPECT_EQ(jobs[0].state, 9);
}

// Aborted, or left open when the context goes: the job is cancelled and prints nothing.
TEST_F(CupsPrinterTest, AnAbortedDocumentLeavesNoCompletedJob) {
  const DOCINFOA info = {sizeof(DOCINFOA), "Aborted", nullptr, nullptr, 0};
  int jobs[2];
  for (int& job : jobs) {
    const HDC dc = CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
    ASSERT_NE(dc, 0);
    job = StartDocA(dc, &info);
    ASSERT_GT(job, 0);
    EXPECT_EQ(PassThrough(dc, "%!PS\nshowpage\n"), 14);
    if (&job == &jobs[0]) {
      EXPECT_EQ(AbortDoc(dc), 1);
    }
    EXPECT_TRUE(DeleteDC(dc));
  }
  const std::vector<CupsJobState> states = server_.Jobs();
  ASSERT_EQ(states.size(), 2u);
  for (const CupsJobState& s : states) EXPECT_EQ(s.state, 7) << "job " << s.id;
  EXPECT_EQ(server_.Captured(), "");
}

TEST_F(CupsPrinterTest, OnlyNamedQueuesOpenAndInformationContextsPrintNothing) {
  EXPECT_EQ(CreateDCA("WINSPOOL", "no-such-queue", nullptr, nullptr), 0);
  EXPECT_EQ(CreateDCA(nullptr, CUPS_CAPTURE_QUEUE, nullptr, nullptr), 0);
  const HDC byDriver = CreateDCA(CUPS_CAPTURE_QUEUE, nullptr, nullptr, nullptr);
  EXPECT_NE(byDriver, 0) << "no device name: the driver names the queue";
  DeleteDC(byDriver);

  const HDC ic = CreateICA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  ASSERT_NE(ic, 0);
  const DOCINFOA info = {sizeof(DOCINFOA), "No", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocA(ic, &info), SP_ERROR);
  EXPECT_EQ(StartPage(ic), SP_ERROR);
  EXPECT_EQ(Supports(ic, PASSTHROUGH), 1);
  DeleteDC(ic);

  const HDC dc = CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr);
  ASSERT_GT(StartDocA(dc, &info), 0);
  const char shortBlock[] = {10, 0, 'a', 'b'};
  EXPECT_EQ(Escape(dc, PASSTHROUGH, 2, shortBlock, nullptr), SP_ERROR)
      << "a count word past the bytes given";
  EXPECT_EQ(AbortDoc(dc), 1);
  DeleteDC(dc);
  EXPECT_TRUE(server_.Jobs().size() == 1u);

  GdiSetPrinterDriver(nullptr);
  EXPECT_EQ(CreateDCA("WINSPOOL", CUPS_CAPTURE_QUEUE, nullptr, nullptr), 0) << "no driver";
}

}  // namespace
