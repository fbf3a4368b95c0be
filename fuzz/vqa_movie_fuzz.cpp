// Any bytes as a movie: read the header, then every frame (with a few skip
// sets), drawing each loaded frame with the routines its header chooses and
// fetching its palette.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/movie/vqa/vqa_loader.h"
#include "graphics/movie/vqa/vqa_result.h"
#include "io/file/ram_file.h"

namespace {

// Refuses the huge buffers that a forged header asks for.
class BoundedLoader : public VQALoader {
protected:
    // Used is only ever raised, so the 64 MB limit covers everything granted over the loader's
    // life, while one request may be at most 8 MB.
    void* Allocate(int32_t bytes) override
    {
        if (bytes > (8 << 20) || Used + bytes > (64 << 20)) {
            return nullptr;
        }
        Used += bytes;
        return VQALoader::Allocate(bytes);
    }

public:
    ~BoundedLoader() override { Free_Buffers(); }
    int64_t Used = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1 << 20)) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    RAMFileClass file(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Open(FILE_READ);
    BoundedLoader movie;
    movie.File = &file;
    movie.FrameBufferCount = 3;
    if (movie.Read_Header() != VQAERR_NONE) {
        return 0;
    }
    // The low two bits of the input's size pick the flags, so no movie byte is spent on them: size
    // 7 sets both, size 4 neither.
    const uint32_t draw_flags = (size & 1 ? VQADRAW_HALF : 0) | (size & 2 ? VQADRAW_OPAQUE : 0);
    VQAUnpacker plain = nullptr;
    VQAUnpacker run_length = nullptr;
    VQA_Choose_Unpackers(movie.Header, draw_flags, plain, run_length);
    const size_t pixel = movie.Header.ColorMode == 0 ? 1 : 2;
    const size_t picture_size = size_t{movie.Header.Width} * movie.Header.Height * pixel;
    if (picture_size > (16 << 20)) {
        return 0;
    }
    std::vector<uint8_t> picture(picture_size);

    VQAFrameBuffer* draw = movie.FirstFrame;
    for (int step = 0; step < 300; ++step) {
        // Steps 5, 16 and 27 skip the pointers, steps 3, 10 and 17 the loop entry; at step 38 both
        // match and the pointers win.
        const uint32_t skip = step % 11 == 5 ? VQA_SKIP_POINTERS : step % 7 == 3 ? VQA_SKIP_LOOP_ENTRY : 0;
        const int32_t result = movie.Load_Frame(skip);
        // No buffer is free and none waits to be drawn, so another try could not get further. If
        // the draw frame is loaded, the same result goes on, because drawing and releasing it
        // makes room.
        if (result == VQAERR_NOBUFFER && (draw->Flags & VQAFRM_LOADED) == 0) {
            break;
        }
        if (result != VQAERR_NONE && result != VQAERR_NOBUFFER) {
            break;
        }
        if ((draw->Flags & VQAFRM_LOADED) != 0) {
            movie.Unpack_Frame(*draw, picture.data(), movie.Header.Width, plain, run_length);
            int32_t palette_size = 0;
            movie.Frame_Palette(*draw, palette_size);
            // The frame is given back before draw moves on, so draw follows the loader round the
            // frames in order.
            VQALoader::Release_Frame(*draw);
            draw = draw->Next;
        }
    }
    return 0;
}
