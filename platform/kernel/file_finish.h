// Work on a file that its writer need not wait for, done by one thread of its own: starting the
// write-back of a file's changed data, and letting go of a descriptor whose close may free a
// replaced file's storage.
#pragma once

// Starts writing the changed data of the file open as host descriptor `fd` to the disk; the
// descriptor stays the caller's. A request while one for the same file waits is dropped: that
// one takes the data written meanwhile.
void FileFinishStartFlush(int fd);
// Closes host descriptor `fd`, which becomes the thread's.
void FileFinishClose(int fd);
