// The shared pool of worker threads of the engines: runs of numbered jobs that the calling
// thread shares with the pool threads and waits for, and posted jobs that a pool thread runs
// while the poster goes on. Pool threads start on first use and stay until the process ends.
// What a job writes must not depend on which thread runs it or in which order: each thread of a
// run has its own worker slot, so per-slot state (buffers, accumulators) is never shared.
#pragma once
#include <cstdint>

// Job `index` of a run on worker slot `worker`: 0 is the calling thread, every other slot a pool
// thread, all below the run's slot count (ImgWorkersCount() when the run began). 0 to go on;
// any other answer stops the run. A posted job gets index 0 and its pool thread's slot, and its
// answer is ignored.
using ImgWorkerJob = int (*)(int32_t index, int32_t worker, void* data);

// Called on the calling thread of a run between its own jobs and, while it waits for the pool
// threads to finish theirs, at least every IMG_WORKERS_POLL_MS: the place to report progress.
using ImgWorkerPoll = void (*)(void* data);
inline constexpr uint32_t IMG_WORKERS_POLL_MS = 20;
inline constexpr int32_t IMG_WORKERS_MAX = 64;

// Sets how many threads share a run, the calling thread counted: 0 takes the processor count;
// held to 1..IMG_WORKERS_MAX. Runs already going keep the count they began with. Answers the
// count now in force.
int32_t ImgWorkersSetCount(int32_t count);

// The count in force: until it is set, the LIMNER_THREADS environment variable (a number,
// 0 for the processor count), else the processor count.
int32_t ImgWorkersCount();

// Runs job(i) for i from 0 to count - 1, handed out in index order from one counter to the
// calling thread and up to ImgWorkersCount() - 1 pool threads, and returns when every job has
// ended. Once a job answers non-zero, jobs not yet begun are skipped. Answers 0, or the answer
// of the lowest-numbered job that answered non-zero. A run may be started from inside a job;
// with a count of 1 every job runs on the calling thread.
int ImgWorkersRun(int32_t count, ImgWorkerJob job, void* data, ImgWorkerPoll poll = nullptr,
                  void* pollData = nullptr);

// Queues job(0, slot, data) for a pool thread, behind the jobs of runs. 1, or 0 when no pool
// thread can be started (the job has then not run).
int ImgWorkersPost(ImgWorkerJob job, void* data);

// Waits until every posted job has ended, also those posted meanwhile; not from a posted job.
void ImgWorkersDrain();
