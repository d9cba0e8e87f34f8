// What zeph_bench and its two baseline programs agree on. The programs run on their own (no
// arguments, no input): they settle, run a few rises, and write every step's stamps to a file
// in C:\ of their Wine prefix, which the benchmark reads once the program has ended.
#pragma once

namespace bench::baseline {

constexpr int kTravels = 5;        // rises per run of a baseline program
constexpr int kSettleMs = 1000;    // before the first: Wine's start-up work dies down
constexpr int kRestMs = 300;       // between rises, as the benchmark rests between travels
constexpr char kStepsFile[] = "zeph_steps.txt";

// The file: a line "frequency <counts per second>", then for each rise a line "travel", then
// one line per step "<position> <entry> <return>": the performance counter when the step
// began (the tick's handler was entered, or the busy-wait was about to start) and when its
// busy-wait returned.

}  // namespace bench::baseline
