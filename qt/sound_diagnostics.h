#pragma once

#include <cstdint>

namespace qtrt {

// Bytes of audio handed to the sound server by every player of the process so far, and
// when the last of them went (steady clock, nanoseconds): for the benchmarks and tests.
std::uint64_t BytesHandedToServer();
std::int64_t LastHandedNanos();

}  // namespace qtrt
