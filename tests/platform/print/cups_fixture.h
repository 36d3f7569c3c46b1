// A CUPS server of the test's own: cupsd over a private folder, listening on a socket there,
// with a raw queue "capture" whose backend appends every job to a file of the folder, and three
// queues with drivers: "office" (the default printer: PostScript, colour, two-sided, A4 and
// Letter, 300 and 600 dpi), "draft" (raster only, monochrome, Letter and A4 at 300 dpi) and
// "jammed" (stopped with its paper jammed). libcups and the programs the test starts talk to it
// (CUPS_SERVER) while it runs.
#pragma once
#include <cups/raster.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline constexpr const char* CUPS_CAPTURE_QUEUE = "capture";
inline constexpr const char* CUPS_OFFICE_QUEUE = "office";
inline constexpr const char* CUPS_DRAFT_QUEUE = "draft";
inline constexpr const char* CUPS_JAMMED_QUEUE = "jammed";

struct CupsJobState {
  int id;
  int state;  // IPP job state: 7 cancelled, 8 aborted, 9 completed
};

// One page a raster queue received: its header and its rows of 8-bit pixels.
struct CupsRasterPage {
  cups_page_header2_t header;
  std::vector<unsigned char> pixels;
  unsigned char At(int x, int y) const {
    return pixels[size_t(y) * header.cupsBytesPerLine + size_t(x)];
  }
};

// The pages of a CUPS or PWG raster file.
std::vector<CupsRasterPage> CupsRasterPages(const std::string& path);

class CupsServer {
 public:
  // Starts cupsd and waits until it listens; Ready() tells whether it does.
  CupsServer();
  // Ends cupsd by its pid and removes the folder.
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  bool Ready() const { return ready_; }
  // Everything the capture queue has printed so far.
  std::string Captured() const;
  // Waits until cupsd reports the job completed; false when the test's wait ran out.
  bool WaitCompleted(int job);
  // The capture queue's jobs, in every state.
  std::vector<CupsJobState> Jobs() const;
  // The IPP state of a job of `queue`, 0 when it has no job of that id.
  int JobState(const char* queue, int job) const;
  // The first value of an attribute of the newest job of `queue`, empty when it has none.
  std::string NewestJobAttribute(const char* queue, const char* name) const;
  // The raster pages `queue` has printed so far, decoded (none when it printed no raster).
  std::vector<CupsRasterPage> CapturedPages(const char* queue) const;
  // cupsd's log so far, for failure messages.
  std::string Log();
  // Queues a job on `queue` that waits, held, until the server ends; its id, or 0.
  int HoldJob(const char* queue);
  // The queue's device URI as the server has it.
  std::string DeviceUri(const char* queue) const;

 private:
  void ReadLog(int fd);
  // Waits until a log line holds `text`.
  bool WaitLog(const std::string& text);

  std::string folder_;
  pid_t pid_ = -1;
  bool ready_ = false;
  std::thread reader_;
  std::mutex lock_;
  std::condition_variable grown_;
  std::string log_;
  bool logEnded_ = false;
};

// A test suite that shares one server: its tests read what the server has (and hold jobs).
class CupsSuiteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new CupsServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(server_->Ready()) << server_->Log(); }

  static inline CupsServer* server_ = nullptr;
};
