/*
 * Wraps one critical section shared by the whole process in a flag, so a repeated init or free
 * does nothing; a thread must leave as often as it enters.
 */
#include "document/commands/file_lock.h"

#include "platform/kernel/sync.h"

namespace {

CRITICAL_SECTION g_fileLock;
bool g_fileLockMade = false;

}  // namespace

void FileLockInit() {
  if (g_fileLockMade) return;
  InitializeCriticalSection(&g_fileLock);
  g_fileLockMade = true;
}

void FileLockFree() {
  if (!g_fileLockMade) return;
  DeleteCriticalSection(&g_fileLock);
  g_fileLockMade = false;
}

void FileLockEnter() {
  if (g_fileLockMade) EnterCriticalSection(&g_fileLock);
}

void FileLockLeave() {
  if (g_fileLockMade) LeaveCriticalSection(&g_fileLock);
}
