#pragma once
// The program's allocator setting, made once at the start of main (and by
// the data benchmarks, which time the same start-up).
//
// glibc gives freed memory at the top of the heap back to the system once
// more than 128 kB is free there, and the next allocations fault the pages in
// again. Loading the tables, building and tearing down screens allocate and
// free a few hundred kilobytes at a time, so the game keeps what it freed
// (up to 64 MiB) and grows the heap 1 MiB at a time. Large blocks (textures,
// sounds) still come from mmap and go back when freed.
namespace engine {
void ApplyAllocatorSetting();
// Gives the allocator's free pages back to the system (every arena, the
// middle of the heap too). Some milliseconds: call it between frames.
void TrimAllocator();
}  // namespace engine
