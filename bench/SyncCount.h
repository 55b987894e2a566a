#pragma once

// Counts the calls that flush a file to the disk (fsync and fdatasync) which
// this process makes, at the C library's door: the program defines both
// itself (SyncCount.cpp), counts each call and passes it on. Nothing in the
// tool is changed for it.

namespace vantrel::bench {

/// fsync and fdatasync calls of every thread since the program started.
long SyncCalls();

}  // namespace vantrel::bench
