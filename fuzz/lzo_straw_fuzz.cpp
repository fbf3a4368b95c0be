// Any bytes as an LZO block stream through the expanding straw and pipe.
#include "block_stream_fuzz.h"
#include "io/stream/lzo_pipe.h"
#include "io/stream/lzo_straw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Fuzz_Block_Stream<LZOPipe, LZOStraw>(data, size);
}
