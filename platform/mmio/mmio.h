// Multimedia file I/O: buffered or unbuffered handles over an I/O procedure (the DOS-file
// procedure over the kernel's files, the "MEM " procedure over a movable global block, or one
// that the program installs under a four-character code), and RIFF/RIFX chunks: descend,
// ascend with size fix-up and pad byte, create. Every chunk size read from a file is checked
// against the chunk that holds it.
#pragma once
#include "platform/base/types.h"

typedef HANDLE HMMIO;
typedef DWORD FOURCC;
typedef UINT MMRESULT;
typedef char* HPSTR;

struct MMIOINFO;
typedef LRESULT (*LPMMIOPROC)(MMIOINFO* info, UINT msg, LPARAM param1, LPARAM param2);

// The state of an open handle. The procedure keeps its own state in dwFlags, lDiskOffset (its
// position), adwInfo and the reserved words.
struct MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;
  LPMMIOPROC pIOProc;
  UINT wErrorRet;
  LONG cchBuffer;
  HPSTR pchBuffer;
  HPSTR pchNext;
  HPSTR pchEndRead;
  HPSTR pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  DWORD adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;

// The chunk information record, laid out as RIFF chunk headers are read into it.
struct MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
};
typedef MMCKINFO* LPMMCKINFO;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return FOURCC(BYTE(a)) | FOURCC(BYTE(b)) << 8 | FOURCC(BYTE(c)) << 16 | FOURCC(BYTE(d)) << 24;
}
inline constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
inline constexpr FOURCC FOURCC_RIFX = mmioFOURCC('R', 'I', 'F', 'X');
inline constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');
inline constexpr FOURCC FOURCC_DOS = mmioFOURCC('D', 'O', 'S', ' ');
inline constexpr FOURCC FOURCC_MEM = mmioFOURCC('M', 'E', 'M', ' ');

// Open flags.
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_RWMODE 0x00000003
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_SHAREMODE 0x00000070
#define MMIO_CREATE 0x00001000
#define MMIO_DELETE 0x00000200
#define MMIO_EXIST 0x00004000
#define MMIO_ALLOCBUF 0x00010000
// Set in MMIOINFO::dwFlags while the buffer holds unwritten bytes, and in MMCKINFO::dwFlags for
// a chunk created on the handle.
#define MMIO_DIRTY 0x10000000
// mmioFlush
#define MMIO_EMPTYBUF 0x0010
// mmioDescend and mmioCreateChunk
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_CREATERIFF 0x0020
#define MMIO_CREATELIST 0x0040
// mmioInstallIOProcA
#define MMIO_INSTALLPROC 0x00010000
#define MMIO_GLOBALPROC 0x10000000
#define MMIO_REMOVEPROC 0x00020000
#define MMIO_FINDPROC 0x00040000

// Procedure messages: READ (buffer, count), WRITE and WRITEFLUSH (buffer, count), SEEK (offset,
// origin), OPEN (file name), CLOSE (flags of mmioClose), RENAME (old name, new name).
#define MMIOM_READ 0
#define MMIOM_WRITE 1
#define MMIOM_SEEK 2
#define MMIOM_OPEN 3
#define MMIOM_CLOSE 4
#define MMIOM_WRITEFLUSH 5
#define MMIOM_RENAME 6

#define MMIO_DEFAULTBUFFER 8192

#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALPARAM 11
#define MMIOERR_FILENOTFOUND 257
#define MMIOERR_OUTOFMEMORY 258
#define MMIOERR_CANNOTOPEN 259
#define MMIOERR_CANNOTCLOSE 260
#define MMIOERR_CANNOTREAD 261
#define MMIOERR_CANNOTWRITE 262
#define MMIOERR_CANNOTSEEK 263
#define MMIOERR_CHUNKNOTFOUND 265
#define MMIOERR_PATHNOTFOUND 267
#define MMIOERR_ACCESSDENIED 268
#define MMIOERR_SHARINGVIOLATION 269
#define MMIOERR_TOOMANYOPENFILES 271
#define MMIOERR_INVALIDFILE 272

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// Opens `name` through the procedure that `info` names (pIOProc, else fccIOProc, else the
// DOS-file procedure); `info` may be null. The handle is buffered with MMIO_ALLOCBUF (a buffer
// of info->cchBuffer bytes, default MMIO_DEFAULTBUFFER) or with a buffer of the caller's
// (info->pchBuffer). A "MEM " file is the block at info->pchBuffer of info->cchBuffer bytes,
// grown in steps of info->adwInfo[0] bytes (0: never) when that block is a locked movable
// global block. With MMIO_EXIST or MMIO_DELETE nothing stays open and the answer is 1 when the
// file exists or was deleted. On failure 0, and info->wErrorRet holds the error.
HMMIO mmioOpenA(LPCSTR name, LPMMIOINFO info, DWORD flags);
// Flushes the buffer and closes the procedure's file; the flush error comes first.
MMRESULT mmioClose(HMMIO h, UINT flags);
// Answer the bytes moved (fewer at the end of the file, or when the disk filled) or -1.
LONG mmioRead(HMMIO h, HPSTR buf, LONG count);
LONG mmioWrite(HMMIO h, const char* buf, LONG count);
// The new position from the start of the file, or -1.
LONG mmioSeek(HMMIO h, LONG offset, int origin);
MMRESULT mmioFlush(HMMIO h, UINT flags);
MMRESULT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT flags);
// Renames through the procedure that `info` names (null: the DOS-file procedure).
MMRESULT mmioRenameA(LPCSTR oldName, LPCSTR newName, const MMIOINFO* info, DWORD flags);
// MMIO_INSTALLPROC (MMIO_GLOBALPROC is accepted: there is one process) answers the procedure,
// MMIO_REMOVEPROC the procedure removed, MMIO_FINDPROC the procedure of the code; null when
// there is none.
LPMMIOPROC mmioInstallIOProcA(FOURCC code, LPMMIOPROC proc, DWORD flags);
// The first four characters of the text, blanks for the missing ones.
FOURCC mmioStringToFOURCCA(LPCSTR text, UINT flags);

// Enters the chunk at the current position, or with MMIO_FINDCHUNK (ck->ckid), MMIO_FINDRIFF
// or MMIO_FINDLIST (ck->fccType) the first such chunk inside `parent` (null: up to the end of
// the file). A chunk that runs past its parent, or a form or list too small for its type, is
// refused (MMIOERR_INVALIDFILE). The position is then the chunk's first data byte (behind the
// type of a form or list). Sizes of a RIFX form are big-endian.
MMRESULT mmioDescend(HMMIO h, LPMMCKINFO ck, const MMCKINFO* parent, UINT flags);
// Leaves the chunk: a chunk created here gets its pad byte and its size; the position is the
// byte behind the chunk and its pad byte.
MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT flags);
// Writes a chunk header at the current position (MMIO_CREATERIFF: a "RIFF" form, or "RIFX"
// when ck->ckid says so; MMIO_CREATELIST: a list) and marks the record MMIO_DIRTY.
MMRESULT mmioCreateChunk(HMMIO h, LPMMCKINFO ck, UINT flags);
