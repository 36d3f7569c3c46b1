/*
 * Turns formatted text, points, strings and whole files into blocks, each a count word and its
 * bytes, and hands them to SendBlock, which writes to the print file or the device. PsPrintf
 * formats and passes on to PsWriteText, which cuts the text into blocks; the point, string and
 * comment writers build on those two, while file copies fill their own blocks. SendBlock sets the
 * job's cancelled flag on a failed write and the writers test it before sending, so after a
 * failure further calls put out nothing.
 */
#include "print/postscript/ps_output.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "platform/base/codepage.h"
#include "platform/gdi/escape.h"
#include "platform/kernel/files.h"
#include "platform/mmio/mmio.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"

namespace {

constexpr int kCopyChunk = 498;

// One block: `block` holds the count word and then `count` bytes. In file mode the bytes after
// the count word go to the file, otherwise the whole block goes through the pass-through escape.
int SendBlock(PrintJob* job, const uint8_t* block, int count) {
  long written;
  if (PrnOutputMode(job) == PRN_MODE_FILE) {
    written = count == 0 ? 0
                         : mmioWrite(job->printerDevice, reinterpret_cast<const char*>(block) + 2,
                                     count);
  } else {
    // The job holds the printer's device context, its device record's first field.
    written = Escape(HDC(job->printerDevice), PASSTHROUGH, count,
                     reinterpret_cast<const char*>(block), nullptr);
  }
  if (written == count) return 1;
  job->cancelled = 1;
  return 0;
}

}  // namespace

int PsWriteText(PrintJob* job, const char* text, int count) {
  if (job->cancelled) return 0;
  uint8_t block[2 + PS_BLOCK_TEXT + 1];
  int at = 0;
  // The body runs once even for a count of 0, which sends one empty block. A text of 2500 bytes
  // goes out as 1021, 1021 and 458.
  do {
    const int n = count - at < PS_BLOCK_TEXT ? count - at : PS_BLOCK_TEXT;
    LePutU16(block, uint32_t(n));
    std::memcpy(block + 2, text + at, size_t(n));
    block[2 + n] = 0;
    if (!SendBlock(job, block, n)) return 0;
    at += n;
  } while (at < count);
  return 1;
}

int PsPrintf(PrintJob* job, const char* format, ...) {
  if (job->cancelled) return 0;
  char text[PS_BLOCK_TEXT + 1];
  va_list args;
  va_start(args, format);
  const int length = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length < 0) {
    job->cancelled = 1;
    return 0;
  }
  if (length <= PS_BLOCK_TEXT) return PsWriteText(job, text, length);
  // A longer text is formatted again in full and sent in several blocks.
  std::vector<char> whole(size_t(length) + 1);
  // The first vsnprintf has used up the argument list, so it must be started afresh for the second
  // pass.
  va_start(args, format);
  vsnprintf(whole.data(), whole.size(), format, args);
  va_end(args);
  return PsWriteText(job, whole.data(), length);
}

int PsWritePoint(PrintJob* job, const POINT& point, double scale) {
  // The offset is added after scaling, so `scale` acts on the point alone. With scale 1 and no
  // offset, 254000 units give 72 points.
  const double k = 72.0 / 254000.0;
  return PsPrintf(job, PS_FMT_POINT, (point.x * scale + job->imageRect.right) * k,
                  (point.y * scale + job->imageRect.top) * k);
}

int PsWriteBlock(PrintJob* job, const uint8_t* block) {
  if (job->cancelled) return 1;
  // The length comes from the block's own count word, so the buffer must hold at least that many
  // bytes after it.
  return SendBlock(job, block, int(LeGetU16(block)));
}

int PsCopyFile(PrintJob* job, const char* path) {
  if (job->cancelled) return 0;
  auto* block = static_cast<uint8_t*>(MemAlloc(2 + kCopyChunk + 1));
  if (!block) {
    job->cancelled = 1;
    return 0;
  }
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) {
    job->cancelled = 1;
    MemFree(block);
    return 0;
  }
  int ok = 1;
  for (;;) {
    const UINT n = _lread(file, block + 2, kCopyChunk);
    if (n == 0 || n == UINT(HFILE_ERROR)) break;
    LePutU16(block, n);
    block[2 + n] = 0;
    if (!SendBlock(job, block, int(n))) {
      // Leaving by break, not return, lets the file be closed and the block freed below.
      ok = 0;
      break;
    }
  }
  _lclose(file);
  MemFree(block);
  return ok;
}

int PsCopySharedFile(PrintJob* job, UINT stringId) {
  char folder[MAX_PATH], path[MAX_PATH];
  if (!InstGetSharedDir(folder, sizeof folder) ||
      !InstMakePath(folder, ResLoadString(stringId), path, sizeof path) ||
      GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
    job->cancelled = 1;
    return 0;
  }
  return PsCopyFile(job, path);
}

uint8_t PsLatin1Next(std::string_view text, size_t* i) {
  uint32_t code = 0;
  const size_t length = CharDecodeUtf8(text, *i, &code);
  *i += length ? length : 1;
  // U+00E9 gives 0xE9, U+20AC a question mark; ASCII controls pass unchanged and are left to the
  // caller.
  return length && (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) ? uint8_t(code) : uint8_t('?');
}

int PsWriteString(PrintJob* job, const char* text) {
  // Room for the worst case: each character as a backslash and three octal digits, plus both
  // parentheses.
  char out[2 + 4 * PS_STRING_MAX + 2];
  int n = 0;
  out[n++] = '(';
  const std::string_view view = text ? std::string_view(text) : std::string_view();
  for (size_t i = 0, count = 0; i < view.size() && count < PS_STRING_MAX; ++count) {
    const uint8_t c = PsLatin1Next(view, &i);
    if (c == '(' || c == ')' || c == '\\') {
      out[n++] = '\\';
      out[n++] = char(c);
    } else if (c < 32 || c > 126) {
      // The size 5 covers four characters and snprintf's terminator, which the next write
      // replaces; code 233 becomes \351.
      n += snprintf(out + n, 5, "\\%03o", c);
    } else {
      out[n++] = char(c);
    }
  }
  out[n++] = ')';
  return PsWriteText(job, out, n);
}

int PsWriteCommentLine(PrintJob* job, const char* keyword, const char* text) {
  char line[PS_STRING_MAX + 2];
  int n = 0;
  for (int i = 0; text && text[i] && i < PS_STRING_MAX; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A line end inside the text would end the PostScript comment and let the rest run as code,
    // hence the blank.
    line[n++] = c < 32 || c == 127 ? ' ' : char(c);
  }
  line[n] = 0;
  return PsPrintf(job, "%s %s\n", keyword, line);
}

int PsIsPlainName(const char* text) {
  if (!text || !*text) return 0;
  for (const char* c = text; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-' && *c != '.')
      return 0;
  return 1;
}
