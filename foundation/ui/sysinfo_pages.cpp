/*
 * Builds the text lines of one page and puts them into a list box. SysInfoFillPage sets up a Page
 * with the list, a DC and the tab stops and hands it to the page's own function, which gathers the
 * facts from the system. The lines go through Line, which formats a string resource, adds the text
 * to the list and raises the running width in the Page; that width is the final answer. On the
 * printer and file pages the header goes in last, above the sorted lines.
 */
#include "foundation/ui/sysinfo_pages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/wait_cursor.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/sysinfo.h"
#include "platform/print/spooler.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"

namespace {

// Line fills the format strings among these without any check of argument types, so a change to a
// string's conversions needs the same change in its calls.
enum : UINT {
  STR_OS = 20925, STR_RELEASE = 20929, STR_BUILD = 20930,
  STR_MEMORY = 20932, STR_MEMORY_FREE = 20933, STR_SWAP = 20934, STR_SWAP_FREE = 20935,
  STR_FREE_SPACE = 20938, STR_PROGRAM_FOLDER = 20939, STR_TEMP_FOLDER = 20940,
  STR_UNKNOWN = 20941, STR_PROCESSOR = 20952, STR_PROCESSORS = 20953,
  STR_WIDTH = 20954, STR_HEIGHT = 20955, STR_COLOURS_2 = 20956, STR_COLOURS_16 = 20957,
  STR_COLOURS_256 = 20958, STR_COLOURS_HIGH = 20959, STR_COLOURS_TRUE = 20960,
  STR_DISPLAY = 20961, STR_DRIVER = 20962, STR_DRIVER_VERSION = 20963,
  STR_FILES_HEADER = 20967, STR_FILE_LINE = 20968, STR_PRINTERS_HEADER = 20969,
  STR_PRINTER_LINE = 20970,
};

// Each array must ascend: LineExtent takes the last stop that a line's tabs reach as the place
// where the remaining text begins.
const int SYSTEM_STOPS[] = {100, 160};
const int DISPLAY_STOPS[] = {100};
const int PRINTER_STOPS[] = {100, 140, 180, 220, 260};
const int FILE_STOPS[] = {80, 120, 160};

// The program's modules and resources, then its modules alone among the system's libraries.
constexpr char PROGRAM_PATTERN_1[] = "*.res";
// The trailing star also takes names with a version suffix, such as libx.so.1.
constexpr char PROGRAM_PATTERN_2[] = "*.so*";
// A file without version data.
constexpr char NO_VERSION[] = "-";

// State carried through the filling of one page. The width only grows, and `stops` points at one
// of the static arrays above, so a Page has nothing to free.
struct Page {
  HWND list;
  HDC dc;
  const int* stops;
  int stopCount;
  int width = 0;
};

// The extent of a line: after its last column's tab stop, the text that follows, plus 2.
int LineExtent(HDC dc, const std::string& text, const int* stops, int stopCount) {
  size_t from = 0;
  int x = 0, column = 0;
  // With stops 100 and 160, a line of "a", tab, "b" leaves x at 100 and only "b" to measure. Tabs
  // beyond the last stop stay in the rest and are measured as text.
  for (size_t tab = text.find('\t'); tab != std::string::npos && column < stopCount;
       tab = text.find('\t', from)) {
    from = tab + 1;
    x = stops[column++];
  }
  SIZE units = {};
  UiGetDialogUnits(&units);
  SIZE extent = {};
  const std::string rest = text.substr(from);
  GetTextExtentPoint32A(dc, rest.c_str(), int(rest.size()), &extent);
  // A stop counts quarters of the horizontal unit: stop 100 with a unit of 7 pixels is 100 * 7 / 4
  // = 175. Dividing first would give 100.
  return int(extent.cx) + 2 + x * int(units.cx) / 4;
}

int AddLine(HWND list, const std::string& text, int index, HDC dc, int width, int stopCount,
            const int* stops) {
  // LB_INSERTSTRING does not sort and takes -1 as the end of the list; LB_ADDSTRING finds the
  // sorted place when the list box has the sort style.
  if (index >= -1)
    SendMessageA(list, LB_INSERTSTRING, WPARAM(index), LPARAM(text.c_str()));
  else
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
  WaitCursorAnimate();
  return std::max(width, LineExtent(dc, text, stops, stopCount));
}

// A line of the page from string `format`, appended (index -1), at `index`, or in sorted place
// (below -1).
void Line(Page* page, int index, UINT format, ...) {
  // A longer line is cut to 1023 characters and still ends in a null.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, ResLoadString(format), args);
  va_end(args);
  page->width = AddLine(page->list, text, index, page->dc, page->width, page->stopCount, page->stops);
}

// Local month, day and year of a file time.
void DateOf(const FILETIME& time, unsigned* month, unsigned* day, unsigned* year) {
  const uint64_t ticks = (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  // File times count ticks of 100 nanoseconds from 1601, time_t counts seconds from 1970. So
  // 116444736000000000 ticks are 11644473600 seconds, and less the offset 0, the start of 1970 in
  // UTC.
  const time_t seconds = time_t(ticks / 10000000ull) - time_t(11644473600ll);
  struct tm local = {};
  localtime_r(&seconds, &local);
  *month = unsigned(local.tm_mon + 1);
  *day = unsigned(local.tm_mday);
  *year = unsigned(local.tm_year + 1900);
}

void FreeSpaceLine(Page* page, const char* folder) {
  ULARGE_INTEGER free = {};
  // An empty folder or a failed query adds no line at all, unlike the folder lines of SystemPage,
  // which fall back on the unknown text.
  if (folder[0] && GetDiskFreeSpaceExA(folder, &free, nullptr, nullptr))
    Line(page, -1, STR_FREE_SPACE, static_cast<unsigned long long>(free.QuadPart / 1024), folder);
}

void SystemPage(Page* page) {
  OS_RELEASE os;
  const char* unknown = ResLoadString(STR_UNKNOWN);
  const bool known = GetOsRelease(&os);
  Line(page, -1, STR_OS, known ? os.system : unknown);
  Line(page, -1, STR_RELEASE, known ? os.release : unknown);
  Line(page, -1, STR_BUILD, known ? os.version : unknown);
  SYSTEM_INFO processor;
  GetSystemInfo(&processor);
  Line(page, -1, STR_PROCESSOR, known ? os.machine : unknown);
  Line(page, -1, STR_PROCESSORS, static_cast<unsigned long>(processor.dwNumberOfProcessors));
  MEMORYSTATUS memory = {};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  Line(page, -1, STR_MEMORY, static_cast<unsigned long long>(memory.dwTotalPhys / 1024));
  Line(page, -1, STR_MEMORY_FREE, static_cast<unsigned long long>(memory.dwAvailPhys / 1024));
  Line(page, -1, STR_SWAP, static_cast<unsigned long long>(memory.dwTotalPageFile / 1024));
  Line(page, -1, STR_SWAP_FREE, static_cast<unsigned long long>(memory.dwAvailPageFile / 1024));
  char program[MAX_PATH] = "", temp[MAX_PATH] = "";
  InstGetProgramDir(program, sizeof program);
  // GetTempPathA answers the size it needs when the buffer is too small, so an answer that is not
  // below the size means there is no usable path.
  if (GetTempPathA(sizeof temp, temp) >= sizeof temp) temp[0] = 0;
  FreeSpaceLine(page, program);
  // The same folder is not reported twice. The test is on the exact text, so two spellings of one
  // folder still give two lines.
  if (std::strcmp(program, temp) != 0) FreeSpaceLine(page, temp);
  Line(page, -1, STR_PROGRAM_FOLDER, program[0] ? program : unknown);
  Line(page, -1, STR_TEMP_FOLDER, temp[0] ? temp : unknown);
}

void DisplayPage(Page* page) {
  const char* unknown = ResLoadString(STR_UNKNOWN);
  const char* display = std::getenv("DISPLAY");
  HDC screen = GetDC(0);
  if (screen == 0) return;
  Line(page, -1, STR_DISPLAY, display && display[0] ? display : unknown);
  Line(page, -1, STR_DRIVER, unknown);
  const int version = GetDeviceCaps(screen, DRIVERVERSION);
  // The high byte is shown before the low one: 0x0102 gives 1 and 2.
  Line(page, -1, STR_DRIVER_VERSION, (version >> 8) & 0xFF, version & 0xFF);
  Line(page, -1, STR_WIDTH, GetDeviceCaps(screen, HORZRES));
  Line(page, -1, STR_HEIGHT, GetDeviceCaps(screen, VERTRES));
  // The depth may be spread over planes: 1 bit on each of 4 planes makes 4, the 16-colour case.
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(0, screen);
  switch (bits) {
    case 1: Line(page, -1, STR_COLOURS_2); break;
    case 4: Line(page, -1, STR_COLOURS_16); break;
    case 8: Line(page, -1, STR_COLOURS_256); break;
    case 15:
    case 16: Line(page, -1, STR_COLOURS_HIGH); break;
    default: Line(page, -1, STR_COLOURS_TRUE, bits); break;
  }
}

// A level-2 answer of a spooler call into a buffer of the size its first call asks.
template <class Call>
std::vector<BYTE> Level2(Call call) {
  DWORD needed = 0;
  call(nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  // The first call has no buffer and serves only to set `needed`. A size of zero or a failed
  // second call gives an empty vector, which callers must test before they read a record.
  if (needed == 0 || !call(buffer.data(), needed, &needed)) buffer.clear();
  return buffer;
}

void PrinterPage(Page* page) {
  DWORD count = 0;
  const std::vector<BYTE> printers = Level2([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer, size, needed, &count);
  });
  // The records and the strings they point to lie inside `printers`, so that vector has to live as
  // long as the loop. `count` is captured by reference and holds what the second call set.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(printers.data());
  for (DWORD i = 0; !printers.empty() && i < count; ++i) {
    HANDLE printer = 0;
    if (!OpenPrinterA(info[i].pPrinterName, &printer, nullptr)) break;
    const std::vector<BYTE> driver = Level2([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
      return GetPrinterDriverA(printer, nullptr, 2, buffer, size, needed);
    });
    ClosePrinter(printer);
    if (driver.empty()) continue;
    const auto* d = reinterpret_cast<const DRIVER_INFO_2A*>(driver.data());
    const char* path = d->pDriverPath ? d->pDriverPath : "";
    const char* slash = std::strrchr(path, '/');
    // The driver file's date and size when it is a file that can be read.
    std::string date = NO_VERSION, size = NO_VERSION;
    WIN32_FIND_DATAA file;
    // The search only fetches the record of this one file, so its handle is closed at once. With
    // an empty path or no match, date and size both stay "-".
    if (HANDLE found = path[0] ? FindFirstFileA(path, &file) : INVALID_HANDLE_VALUE;
        found != INVALID_HANDLE_VALUE) {
      FindClose(found);
      unsigned month, day, year;
      DateOf(file.ftLastWriteTime, &month, &day, &year);
      char text[32];
      std::snprintf(text, sizeof text, "%02u/%02u/%04u", month, day, year);
      date = text;
      size = std::to_string(file.nFileSizeLow);
    }
    Line(page, -2, STR_PRINTER_LINE, info[i].pPrinterName ? info[i].pPrinterName : "",
         slash ? slash + 1 : path, unsigned((d->cVersion >> 8) & 0xFF), unsigned(d->cVersion & 0xFF),
         date.c_str(), size.c_str(), info[i].pPortName ? info[i].pPortName : "");
  }
  // Inserted after the sorted lines, at the top. Were it there first, the sorting would compare
  // the lines with it and could place some above it.
  Line(page, 0, STR_PRINTERS_HEADER);
}

void ProgramFilesPage(Page* page) {
  char folder[MAX_PATH] = "";
  if (InstGetProgramDir(folder, sizeof folder)) {
    // Each pass starts from the width so far, so the second cannot lose a wider line of the first.
    page->width = SysInfoListFiles(page->list, page->dc, folder, PROGRAM_PATTERN_1, page->width);
    page->width = SysInfoListFiles(page->list, page->dc, folder, PROGRAM_PATTERN_2, page->width);
  }
  Line(page, 0, STR_FILES_HEADER);
}

void SystemFilesPage(Page* page) {
  char folder[MAX_PATH] = "";
  if (GetSystemDirectoryA(folder, sizeof folder))
    page->width = SysInfoListFiles(page->list, page->dc, folder, PROGRAM_PATTERN_2, page->width);
  Line(page, 0, STR_FILES_HEADER);
}

}  // namespace

// Both file pages share the default case. The arrays are static, so the pointer handed out stays
// valid.
int SysInfoTabStops(int page, const int** stops) {
  switch (page) {
    case SYSINFO_SYSTEM: *stops = SYSTEM_STOPS; return int(std::size(SYSTEM_STOPS));
    case SYSINFO_DISPLAY: *stops = DISPLAY_STOPS; return int(std::size(DISPLAY_STOPS));
    case SYSINFO_PRINTERS: *stops = PRINTER_STOPS; return int(std::size(PRINTER_STOPS));
    default: *stops = FILE_STOPS; return int(std::size(FILE_STOPS));
  }
}

int SysInfoListFiles(HWND list, HDC dc, LPCSTR folder, LPCSTR pattern, int width) {
  std::string base(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  WIN32_FIND_DATAA file;
  HANDLE find = FindFirstFileA((base + pattern).c_str(), &file);
  if (find == INVALID_HANDLE_VALUE) return width;
  // A Page of its own lets this function use Line; it starts at the caller's width, so the result
  // is never narrower.
  Page page = {list, dc, FILE_STOPS, int(std::size(FILE_STOPS)), width};
  do {
    // Read-only plus archive passes, while a directory or hidden bit skips the entry. In a do loop
    // `continue` goes to the condition, so the next file is still fetched.
    if (file.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE)) continue;
    unsigned month, day, year;
    DateOf(file.ftLastWriteTime, &month, &day, &year);
    Line(&page, -2, STR_FILE_LINE, file.cFileName, NO_VERSION, month, day, year,
         static_cast<unsigned long>(file.nFileSizeLow));
  } while (FindNextFileA(find, &file));
  FindClose(find);
  return page.width;
}

int SysInfoFillPage(HWND list, int page) {
  HDC dc = GetDC(list);
  // The extents are right only when measured in the font the list draws with. A new DC would
  // otherwise measure in its default font.
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(list, WM_GETFONT, 0, 0)));
  Page filling = {list, dc, nullptr, 0};
  filling.stopCount = SysInfoTabStops(page, &filling.stops);
  switch (page) {
    case SYSINFO_SYSTEM: SystemPage(&filling); break;
    case SYSINFO_DISPLAY: DisplayPage(&filling); break;
    case SYSINFO_PRINTERS: PrinterPage(&filling); break;
    case SYSINFO_PROGRAM_FILES: ProgramFilesPage(&filling); break;
    case SYSINFO_SYSTEM_FILES: SystemFilesPage(&filling); break;
    default: break;
  }
  // The font belongs to the list box, so it is only taken out of the DC before the release and not
  // deleted.
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  return filling.width;
}
