/*
 * Runs a private cupsd for the print tests and reads back what it did. The constructor fills a
 * temporary folder with configuration, printer descriptions and a backend that saves jobs to
 * files, spawns cupsd and waits for its log to say that it listens. A reader thread gathers that
 * log under a mutex, and the waiting calls sleep until their text turns up in it. Job queries go
 * through libcups to the server's socket, while printed output is read straight from the files, so
 * a caller waits for a job to complete before reading them.
 */
#include "tests/platform/print/cups_fixture.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "tests/tool_run.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The account cupsd runs jobs under: lp for a server started by root, else the test's own.
std::string RunUser() {
  if (getuid() == 0) return "lp";
  const passwd* user = getpwuid(getuid());
  return user ? user->pw_name : "lp";
}

std::string RunGroup() {
  if (getuid() == 0) return "lp";
  const group* g = getgrgid(getgid());
  return g ? g->gr_name : "lp";
}

// A backend that appends the job (its file, or its input) to the path after "capture:".
// Mode 0700 makes cupsd run it as the server's own user.
constexpr const char* kCaptureBackend =
    "#!/bin/sh\n"
    "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
    "if [ $# -ge 6 ]; then cat \"$6\"; else cat; fi >> \"${DEVICE_URI#capture:}\"\n";

// A PostScript printer description of one of the queues with drivers.
struct PpdSpec {
  const char* model;
  bool color;
  bool duplex;
  const char* defaultPage;
  std::vector<int> resolutions;  // the first is the default
  const char* filter;            // a raster printer's filter line, or null for PostScript
};

// Needs at least one resolution, since the first becomes the default. The optional parts are left
// out when the spec lacks them: no Duplex group, and no filter line for a PostScript printer.
std::string Ppd(const PpdSpec& p) {
  const std::string model = p.model;
  std::string text = Lines(
      {"*PPD-Adobe: \"4.3\"", "*FormatVersion: \"4.3\"", "*FileVersion: \"1.0\"",
       "*LanguageVersion: English", "*LanguageEncoding: ISOLatin1",
       "*PCFileName: \"LIMNER.PPD\"", "*Manufacturer: \"Limner\"",
       "*Product: \"(" + model + ")\"", "*ModelName: \"" + model + "\"",
       "*ShortNickName: \"" + model + "\"", "*NickName: \"" + model + "\"",
       "*PSVersion: \"(3010.000) 0\"", "*LanguageLevel: \"3\"",
       std::string("*ColorDevice: ") + (p.color ? "True" : "False"),
       std::string("*DefaultColorSpace: ") + (p.color ? "CMYK" : "Gray"),
       "*FileSystem: False", "*Throughput: \"20\"", "*LandscapeOrientation: Plus90",
       "*TTRasterizer: Type42"});
  // A4 and Letter with margins of a quarter inch at the sides and half an inch at the ends.
  for (const char* key : {"PageSize", "PageRegion"})
    text += Lines({std::string("*OpenUI *") + key + ": PickOne",
                   std::string("*OrderDependency: 10 AnySetup *") + key,
                   std::string("*Default") + key + ": " + p.defaultPage,
                   std::string("*") + key + " A4/A4: \"<</PageSize[595 842]>>setpagedevice\"",
                   std::string("*") + key + " Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"",
                   std::string("*CloseUI: *") + key});
  // The areas are left, bottom, right and top in points of 1/72 inch: for A4, 595 - 18 = 577 and
  // 842 - 36 = 806; for Letter, 612 - 18 = 594 and 792 - 36 = 756.
  text += Lines({std::string("*DefaultImageableArea: ") + p.defaultPage,
                 "*ImageableArea A4/A4: \"18 36 577 806\"",
                 "*ImageableArea Letter/Letter: \"18 36 594 756\"",
                 std::string("*DefaultPaperDimension: ") + p.defaultPage,
                 "*PaperDimension A4/A4: \"595 842\"", "*PaperDimension Letter/Letter: \"612 792\"",
                 "*OpenUI *Resolution: PickOne", "*OrderDependency: 10 AnySetup *Resolution",
                 "*DefaultResolution: " + std::to_string(p.resolutions[0]) + "dpi"});
  for (const int dpi : p.resolutions) {
    const std::string d = std::to_string(dpi);
    text += "*Resolution " + d + "dpi: \"<</HWResolution[" + d + " " + d + "]>>setpagedevice\"\n";
  }
  text += "*CloseUI: *Resolution\n";
  if (p.duplex)
    text += Lines({"*OpenUI *Duplex: PickOne", "*OrderDependency: 10 AnySetup *Duplex",
                   "*DefaultDuplex: None", "*Duplex None: \"<</Duplex false>>setpagedevice\"",
                   "*Duplex DuplexNoTumble: \"<</Duplex true/Tumble false>>setpagedevice\"",
                   "*Duplex DuplexTumble: \"<</Duplex true/Tumble true>>setpagedevice\"",
                   "*CloseUI: *Duplex"});
  if (p.filter) text += std::string("*cupsFilter: \"") + p.filter + "\"\n";
  return text + Lines({"*DefaultFont: Courier", "*Font Courier: Standard \"(002.004S)\" Standard ROM"});
}

}  // namespace

// Each early return leaves ready_ false and only the members set so far, and the destructor goes
// by those: an empty folder_, a pid_ of -1 and an unstarted reader_ are each skipped.
CupsServer::CupsServer() {
  // A writable array, because mkdtemp replaces the X's in place.
  char name[] = "/tmp/limner-cups-XXXXXX";
  if (mkdtemp(name) == nullptr) return;
  folder_ = name;
  const fs::path root(folder_);
  // The jobs' account must reach the spool below it.
  chmod(name, 0755);
  for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "bin/backend", "ppd"})
    fs::create_directories(root / sub);
  // cupsd runs every filter and backend through its helper in the daemon folder.
  fs::create_directory_symlink(LIMNER_CUPS_SERVERBIN "/daemon", root / "bin/daemon");
  WriteFile(root / "bin/backend/capture", kCaptureBackend);
  chmod((root / "bin/backend/capture").c_str(), 0700);
  const std::string socket = folder_ + "/socket";
  WriteFile(root / "cupsd.conf", Lines({"Listen " + socket, "LogLevel info", "Browsing No",
                                        "WebInterface No", "DefaultAuthType None",
                                        "<Location />", "Order allow,deny", "Allow all",
                                        "</Location>", "<Policy default>", "<Limit All>",
                                        "Order deny,allow", "</Limit>", "</Policy>"}));
  // Every file and folder cupsd writes lies in the folder.
  WriteFile(root / "cups-files.conf",
            Lines({"ServerRoot " + folder_, "ServerBin " + folder_ + "/bin",
                   std::string("DataDir ") + LIMNER_CUPS_DATADIR,
                   "RequestRoot " + folder_ + "/spool",
                   "TempDir " + folder_ + "/spool/tmp", "CacheDir " + folder_ + "/cache",
                   "StateDir " + folder_ + "/state", "AccessLog " + folder_ + "/log/access_log",
                   "PageLog " + folder_ + "/log/page_log", "ErrorLog stderr",
                   "Printcap " + folder_ + "/printcap", "User " + RunUser(),
                   "Group " + RunGroup(), "FileDevice Yes"}));
  // cupsd looks for a queue's description by the queue's name in the ppd folder under ServerRoot,
  // so these file names must match the names in printers.conf.
  WriteFile(root / "ppd" / (std::string(CUPS_OFFICE_QUEUE) + ".ppd"),
            Ppd({"Limner Office Colour", true, true, "A4", {600, 300}, nullptr}));
  WriteFile(root / "ppd" / (std::string(CUPS_DRAFT_QUEUE) + ".ppd"),
            Ppd({"Limner Draft", false, false, "Letter", {300}, "application/vnd.cups-raster 0 -"}));
  WriteFile(root / "ppd" / (std::string(CUPS_JAMMED_QUEUE) + ".ppd"),
            Ppd({"Limner Draft", false, false, "Letter", {300}, "application/vnd.cups-raster 0 -"}));
  // The device paths must agree with DeviceUri(): the capture queue writes to "captured", the
  // others to a file named after the queue. The capture queue gets no description file, which
  // makes it raw.
  WriteFile(root / "printers.conf",
            Lines({std::string("<Printer ") + CUPS_CAPTURE_QUEUE + ">",
                   "DeviceURI capture:" + folder_ + "/captured", "State Idle", "Accepting Yes",
                   "Shared No", "</Printer>",
                   std::string("<DefaultPrinter ") + CUPS_OFFICE_QUEUE + ">",
                   "Info Second floor", "MakeModel Limner Office Colour",
                   "DeviceURI capture:" + folder_ + "/office", "State Idle", "Accepting Yes",
                   "Shared No", "</DefaultPrinter>",
                   std::string("<Printer ") + CUPS_DRAFT_QUEUE + ">", "MakeModel Limner Draft",
                   "DeviceURI capture:" + folder_ + "/draft", "State Idle", "Accepting Yes",
                   "Shared No", "</Printer>",
                   std::string("<Printer ") + CUPS_JAMMED_QUEUE + ">", "MakeModel Limner Draft",
                   "DeviceURI capture:" + folder_ + "/jammed", "State Stopped",
                   "Reason media-jam-error", "Accepting Yes", "Shared No", "</Printer>"}));

  // cupsd in the foreground, its log on a pipe that a thread reads.
  int pipeFds[2];
  // Both ends close on exec, so cupsd keeps the write end only as descriptor 2, where "ErrorLog
  // stderr" sends the log.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  const std::string conf = folder_ + "/cupsd.conf", files = folder_ + "/cups-files.conf";
  // -f keeps cupsd from going to the background, so the pid from posix_spawn stays the server's
  // and can be signalled later.
  const char* argv[] = {"cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, "/usr/sbin/cupsd", &actions, nullptr,
                                  const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy left open, the pipe would never reach its end and joining the reader would
  // hang.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return;
  }
  // Stored before the wait below, so that the destructor ends cupsd even when it never reports
  // listening.
  pid_ = pid;
  reader_ = std::thread(&CupsServer::ReadLog, this, pipeFds[0]);
  if (!WaitLog("Listening to " + socket)) return;
  // The variable reaches programs started from here on; cupsSetServer switches libcups for the
  // calling thread, even if its settings are already loaded.
  setenv("CUPS_SERVER", socket.c_str(), 1);
  cupsSetServer(socket.c_str());
  ready_ = true;
}

// The order matters: cupsd ends first, which ends the pipe and lets the reader finish; the folder
// is removed only after the join, when the server no longer writes to it.
CupsServer::~CupsServer() {
  if (ready_) {
    cupsSetServer(nullptr);
    unsetenv("CUPS_SERVER");
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (WaitTool(pid_) < 0) kill(pid_, SIGKILL);
  }
  if (reader_.joinable()) reader_.join();
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

// Runs on reader_ and owns fd. The read happens outside the lock, so Log() and WaitLog() are not
// held up while cupsd is silent.
void CupsServer::ReadLog(int fd) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    std::lock_guard<std::mutex> guard(lock_);
    // Zero is the end of the pipe, and a negative count other than an interrupted read is an
    // error. Either way no more text will come, so waiters are woken to give up before their
    // deadline.
    if (n <= 0) {
      logEnded_ = true;
      grown_.notify_all();
      break;
    }
    log_.append(buffer, size_t(n));
    grown_.notify_all();
  }
  close(fd);
}

// Searches the whole log each time, so text that came before the call or was split over two reads
// is found too. The second search tells a match from a log that ended without one.
bool CupsServer::WaitLog(const std::string& text) {
  std::unique_lock<std::mutex> guard(lock_);
  return grown_.wait_until(guard, TestDeadline(), [&] {
    return log_.find(text) != std::string::npos || logEnded_;
  }) && log_.find(text) != std::string::npos;
}

bool CupsServer::WaitCompleted(int job) {
  // The closing bracket keeps job 1 from matching job 12.
  return WaitLog("[Job " + std::to_string(job) + "] Job completed.");
}

std::string CupsServer::Log() {
  std::lock_guard<std::mutex> guard(lock_);
  return log_;
}

std::string CupsServer::Captured() const {
  std::ifstream in(folder_ + "/captured", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The hold goes in with the job's creation, so the job cannot start printing before it is held.
int CupsServer::HoldJob(const char* queue) {
  cups_option_t* options = nullptr;
  const int count = cupsAddOption("job-hold-until", "indefinite", 0, &options);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue, "held", count, options);
  cupsFreeOptions(count, options);
  if (job == 0) return 0;
  const char data[] = "held\n";
  // Each step runs only if the one before it succeeded. Start and write answer CONTINUE on
  // success; the finish gives an IPP status, where values up to IPP_STATUS_OK_EVENTS_COMPLETE are
  // successes. The 1 marks the last document, and sizeof data - 1 leaves out the terminator, so 5
  // bytes go.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue, job, "held", CUPS_FORMAT_RAW, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, sizeof data - 1) != HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(CUPS_HTTP_DEFAULT, queue) > IPP_STATUS_OK_EVENTS_COMPLETE)
    return 0;
  return job;
}

std::string CupsServer::DeviceUri(const char* queue) const {
  const bool capture = std::string(queue) == CUPS_CAPTURE_QUEUE;
  return std::string("capture:") + folder_ + "/" + (capture ? "captured" : queue);
}

std::vector<CupsJobState> CupsServer::Jobs() const {
  cups_job_t* jobs = nullptr;
  // The 0 asks for all users' jobs, not just the caller's. A failed call gives no positive count,
  // so the list stays empty.
  const int count =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, CUPS_CAPTURE_QUEUE, 0, CUPS_WHICHJOBS_ALL);
  std::vector<CupsJobState> states;
  for (int i = 0; i < count; ++i) states.push_back({jobs[i].id, int(jobs[i].state)});
  cupsFreeJobs(count, jobs);
  return states;
}

int CupsServer::JobState(const char* queue, int job) const {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
  // IPP job states start at 3, so 0 cannot be mistaken for one.
  int state = 0;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == job) state = int(jobs[i].state);
  cupsFreeJobs(count, jobs);
  return state;
}

std::string CupsServer::NewestJobAttribute(const char* queue, const char* name) const {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
  int newest = 0;
  // The server numbers jobs upwards, so the highest id is the newest, whatever order the list has.
  for (int i = 0; i < count; ++i) newest = std::max(newest, jobs[i].id);
  cupsFreeJobs(count, jobs);
  if (newest == 0) return "";
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/jobs/%d", newest);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  // cupsDoRequest frees the request, so only the response is deleted here.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  ipp_attribute_t* found = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr;
  const char* value = found ? ippGetString(found, 0, nullptr) : nullptr;
  // Copied before ippDelete, since value points into the response. An attribute that does not hold
  // a string gives null and so an empty text.
  std::string text = value ? value : "";
  ippDelete(response);
  return text;
}

std::vector<CupsRasterPage> CupsServer::CapturedPages(const char* queue) const {
  // Cuts the scheme off: capture:/tmp/x/draft becomes /tmp/x/draft, the file the backend appends
  // to.
  return CupsRasterPages(DeviceUri(queue).substr(std::string("capture:").size()));
}

std::vector<CupsRasterPage> CupsRasterPages(const std::string& path) {
  std::vector<CupsRasterPage> pages;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return pages;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
  CupsRasterPage page;
  while (raster && cupsRasterReadHeader2(raster, &page.header)) {
    const size_t row = page.header.cupsBytesPerLine;
    // Rows are cupsBytesPerLine apart, which can exceed the width. The buffer is zero-filled
    // first, so when the data stops early the rows not reached stay 0 and the page is still kept.
    page.pixels.assign(row * page.header.cupsHeight, 0);
    for (unsigned y = 0; y < page.header.cupsHeight; ++y)
      if (cupsRasterReadPixels(raster, page.pixels.data() + y * row, unsigned(row)) < row) break;
    pages.push_back(page);
  }
  if (raster) cupsRasterClose(raster);
  // cupsRasterClose leaves the descriptor open, so it is closed here.
  close(fd);
  return pages;
}
