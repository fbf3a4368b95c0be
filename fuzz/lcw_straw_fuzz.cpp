// Any bytes as an LCW block stream through the expanding straw and pipe.
#include "block_stream_fuzz.h"
#include "io/stream/lcw_pipe.h"
#include "io/stream/lcw_straw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Fuzz_Block_Stream<LCWPipe, LCWStraw>(data, size);
}
