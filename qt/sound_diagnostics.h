#pragma once

#include <cstdint>

namespace qtrt {

// Bytes of audio handed to the sound server by every player of the process so far: for
// the benchmarks and tests.
std::uint64_t BytesHandedToServer();

}  // namespace qtrt
