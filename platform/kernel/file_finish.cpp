#include "platform/kernel/file_finish.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// A descriptor of the thread's own and whether its file's write-back is to be started first.
struct Task {
  int fd;
  bool flush;
  dev_t device;
  ino_t inode;
};

struct Finisher {
  std::mutex lock;
  std::condition_variable wake;
  std::deque<Task> tasks;
  bool started = false;
};

// Never destroyed: the thread waits on it while the process exits.
Finisher& TheFinisher() {
  static Finisher& finisher = *new Finisher;
  return finisher;
}

void Run(Finisher* f) {
  for (;;) {
    std::unique_lock<std::mutex> guard(f->lock);
    f->wake.wait(guard, [f] { return !f->tasks.empty(); });
    const Task task = f->tasks.front();
    f->tasks.pop_front();
    guard.unlock();
    // A file system that cannot start the write early writes it at the flush.
    if (task.flush) sync_file_range(task.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    close(task.fd);
  }
}

// Queues the task; false, with nothing queued, when the thread cannot be started or memory
// runs out.
bool Queue(const Task& task) {
  Finisher& f = TheFinisher();
  std::lock_guard<std::mutex> guard(f.lock);
  try {
    if (!f.started) std::thread(Run, &f).detach();
    f.started = true;
    f.tasks.push_back(task);
  } catch (...) {
    return false;
  }
  f.wake.notify_one();
  return true;
}

bool FlushWaits(dev_t device, ino_t inode) {
  Finisher& f = TheFinisher();
  std::lock_guard<std::mutex> guard(f.lock);
  for (const Task& task : f.tasks)
    if (task.flush && task.device == device && task.inode == inode) return true;
  return false;
}

}  // namespace

void FileFinishStartFlush(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || FlushWaits(st.st_dev, st.st_ino)) return;
  // A descriptor of its own, opened afresh rather than duplicated: a duplicate would share the
  // open's locks, which stand for its sharing mode, past the caller's close.
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  const int own = open(path, O_RDONLY | O_CLOEXEC);
  if (own >= 0 && Queue({own, true, st.st_dev, st.st_ino})) return;
  if (own >= 0) close(own);
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void FileFinishClose(int fd) {
  if (!Queue({fd, false, 0, 0})) close(fd);
}
