// Compiled for AVX-512BW (see src/CMakeLists.txt); called only where the processor has it.
#include "velk/misc/YuvToArgbWide.h"

namespace Velk {

int BlitWideAvx512(const std::uint8_t* const luma[2], const std::uint8_t* u, const std::uint8_t* v,
    std::uint8_t* const out[2], int rows, int width)
{
    return BlitWide<512>(luma, u, v, out, rows, width, 0);
}

} // namespace Velk
