// A fixed set of helper threads that take one job at a time beside the
// thread that hands it over. Started when the drawing threads are set and
// stopped with the renderer; nothing is made or freed per job.
// Usage: R_SetWorkers(n) once, then from one thread R_RunWorkers(job, ...),
// or R_OpenWork, work of one's own, the job's share, R_CloseWork.
#pragma once

// Stops the helpers running and starts `count` (0 leaves none).
void R_SetWorkers(int count);
int  R_WorkerCount();

// Runs job(arg, 0) on the calling thread and job(arg, k) on each helper k
// that wakes in time to take it, and returns once every one that took it
// has left. A job shares its work out in pieces that whoever is free claims,
// and its run on the calling thread returns only when every piece is done,
// so a helper late to wake or never scheduled costs nothing but its share.
// After the job the helpers stay awake for `linger_us` microseconds, for a
// job that follows soon, before they sleep.
using workerjob_t = void (*)(void *arg, int worker);
void R_RunWorkers(workerjob_t job, void *arg, int linger_us);
// The same in two halves: the helpers start on the job at once, and the
// caller takes its own share (job(arg, 0)) when it is ready, then closes.
// The job's record stays the job's until R_CloseWork returns.
void R_OpenWork(workerjob_t job, void *arg, int linger_us);
void R_CloseWork();
