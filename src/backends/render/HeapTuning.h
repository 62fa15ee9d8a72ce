#pragma once

namespace glacier {

/// Keeps the C heap from shrinking and growing again around the GL driver's per-draw buffers:
/// a software driver frees and remakes megabytes in every frame, and the C library would hand
/// them back to the system and fetch them again each time (a system call per buffer). Call once
/// at start-up, before drawing.
void KeepHeapForFrames();

}  // namespace glacier
