// How many processors the program may run worker threads on.
#pragma once

namespace zq {

// The processors of the process's CPU affinity set (a batch system or `taskset` may allow
// fewer than the machine has); the machine's count where the set cannot be read; at least 1.
// Every threaded loop sizes its workers by this.
int UsableCpuCount();

}  // namespace zq
