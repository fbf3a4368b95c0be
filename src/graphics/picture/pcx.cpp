/*
 * Reads a PCX picture from a file into a new BSurface. Read_PCX_File opens and closes the file
 * around Read_Picture, which checks the header, makes the surface, has Decode_Pixels fill it
 * through a RunReader and then fetches the palette from the file's end. One plane gives 1 byte per
 * pixel, three planes give packed 2-byte pixels. Pixel data that end early still give a picture,
 * while a refused header gives null.
 */
#include "graphics/picture/pcx.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "io/file/file.h"

namespace {

// The run-length coded data, read 2048 bytes at a time.
class RunReader {
public:
    explicit RunReader(FileClass& file) : File(file) {}

    // Decodes count bytes into out; a run that passes the end is cut there.
    // Returns the bytes produced, fewer when the data end.
    int32_t Decode(uint8_t* out, int32_t count)
    {
        int32_t done = 0;
        while (done < count) {
            // Whole codes inside the buffer first.
            const uint8_t* in = Buffer + Position;
            const uint8_t* end = Buffer + Length;
            while (done < count && in < end) {
                const uint8_t byte = *in;
                if ((byte & 0xC0) != 0xC0) {
                    out[done++] = byte;
                    ++in;
                    continue;
                }
                // The run's value is not in the buffer yet. Position stays on the code byte, so
                // Next below returns that byte first and then loads the next block for the value.
                if (in + 1 == end) {
                    break;
                }
                // With 2 bytes still wanted, code 0xC5 (a run of 5) writes 2; the other 3 are
                // dropped, not kept for the next call.
                const int32_t run = std::min<int32_t>(byte & 0x3F, count - done);
                Fill(out + done, in[1], run);
                done += run;
                in += 2;
            }
            Position = int32_t(in - Buffer);
            if (done == count) {
                break;
            }
            // A run whose value lies in the next block, or an empty buffer.
            uint8_t byte = 0;
            if (!Next(byte)) {
                break;
            }
            if ((byte & 0xC0) != 0xC0) {
                out[done++] = byte;
                continue;
            }
            uint8_t value = 0;
            if (!Next(value)) {
                break;
            }
            const int32_t run = std::min<int32_t>(byte & 0x3F, count - done);
            Fill(out + done, value, run);
            done += run;
        }
        return done;
    }

private:
    static void Fill(uint8_t* out, uint8_t value, int32_t run)
    {
        if (run <= 8) {
            for (int32_t i = 0; i < run; ++i) {
                out[i] = value;
            }
        } else {
            std::memset(out, value, size_t(run));
        }
    }

    bool Next(uint8_t& byte)
    {
        if (Position == Length) {
            // Ended keeps the file from being read again once a read has returned nothing or an
            // error.
            Length = Ended ? 0 : File.Read(Buffer, sizeof(Buffer));
            Position = 0;
            if (Length <= 0) {
                Ended = true;
                Length = 0;
                return false;
            }
        }
        byte = Buffer[Position++];
        return true;
    }

    FileClass& File;
    uint8_t Buffer[2048];
    int32_t Position = 0;
    int32_t Length = 0;
    bool Ended = false;
};

// The rows in pixels must be exactly width pixels long with no gap between them. Rows after the
// data end are not written.
void Decode_Pixels(RunReader& reader, uint8_t* pixels, int width, int height, int planes, int per_line)
{
    if (planes == 3) {
        std::vector<uint8_t> line(size_t(per_line) * 3);
        auto* out = reinterpret_cast<uint16_t*>(pixels);
        for (int y = 0; y < height; ++y) {
            // Zeroed so that a line cut short shows 0 in its missing part and not the line before.
            std::fill(line.begin(), line.end(), 0);
            const bool whole = reader.Decode(line.data(), per_line * 3) == per_line * 3;
            for (int x = 0; x < width; ++x) {
                // The planes follow one another in the line: with per_line 4, pixel 1 takes red,
                // green and blue from bytes 1, 5 and 9.
                out[x] = DSurface::Pack_RGB(line[size_t(x)], line[size_t(per_line + x)],
                                            line[size_t(2 * per_line + x)]);
            }
            out += width;
            if (!whole) {
                break;
            }
        }
        return;
    }
    if (per_line == width) {
        // Without padding the picture is decoded in one go, so a run may cross from one row to the
        // next; the line-by-line path below cuts a run at the line's end.
        reader.Decode(pixels, width * height);
        return;
    }
    std::vector<uint8_t> line(static_cast<size_t>(per_line));
    // Width 5 with 6 bytes a line keeps 5 and drops the padding byte; a line shorter than the
    // width leaves the columns on its right unwritten.
    const int kept = std::min(width, per_line);
    for (int y = 0; y < height; ++y) {
        const int32_t got = reader.Decode(line.data(), per_line);
        if (std::min(kept, got) > 0) {
            std::memcpy(pixels + size_t(y) * size_t(width), line.data(), size_t(std::min(kept, got)));
        }
        if (got < per_line) {
            break;
        }
    }
}

BSurface* Read_Picture(FileClass& file, PaletteClass* palette, void* buffer, int buffer_size)
{
    uint8_t header[PCXFile::HEADER_SIZE];
    if (file.Read(header, sizeof(header)) != int32_t(sizeof(header))) {
        return nullptr;
    }
    // Only 8 bits a plane are decoded; either of the other two marks will do.
    if (header[PCXFile::BITS_AT] != 8 ||
        (header[PCXFile::MANUFACTURER_AT] != 0x0A && header[PCXFile::VERSION_AT] != 5)) {
        return nullptr;
    }
    const int x_min = Read_LE16(header + PCXFile::XMIN_AT);
    const int y_min = Read_LE16(header + PCXFile::YMIN_AT);
    const int x_max = Read_LE16(header + PCXFile::XMAX_AT);
    const int y_max = Read_LE16(header + PCXFile::YMAX_AT);
    const int planes = header[PCXFile::PLANES_AT];
    const int per_line = Read_LE16(header + PCXFile::BYTES_PER_LINE_AT);
    if (x_max < x_min || y_max < y_min || (planes != 1 && planes != 3)) {
        return nullptr;
    }
    // The corners are inclusive, so 0 to 639 gives 640. Either size can reach 65536, which is why
    // their product is checked in 64 bits.
    const int width = x_max - x_min + 1;
    int height = y_max - y_min + 1;
    // Three planes are unpacked from one line of all three: each must reach
    // the width.
    if ((planes == 3 && per_line < width) || int64_t(width) * height > PCXFile::MAX_PIXELS) {
        return nullptr;
    }
    const int bytes_per_pixel = planes == 1 ? 1 : 2;
    if (buffer != nullptr) {
        // One row less than fits: 64000 bytes at width 320 and 1 byte a pixel give 200 - 1 = 199
        // rows, and a taller picture loses its bottom rows.
        const int rows = buffer_size / (width * bytes_per_pixel) - 1;
        if (rows < 1) {
            return nullptr;
        }
        height = std::min(height, rows);
    }
    auto surface = std::make_unique<BSurface>(width, height, bytes_per_pixel, buffer);
    if (surface->Buffer.Data == nullptr) {
        return nullptr;
    }
    if (auto* pixels = static_cast<uint8_t*>(surface->Lock(0, 0))) {
        RunReader reader(file);
        Decode_Pixels(reader, pixels, width, height, planes, per_line);
        surface->Unlock();
    }
    if (palette != nullptr && planes == 1) {
        // RunReader reads ahead in blocks, so the file position says nothing about the palette,
        // which is found by counting back from the end. When that fails the picture is still
        // returned and the caller's palette stays as it was.
        const int32_t size = file.Size();
        uint8_t colors[PCXFile::PALETTE_SIZE];
        if (size >= PCXFile::HEADER_SIZE + PCXFile::PALETTE_SIZE &&
            file.Seek(size - PCXFile::PALETTE_SIZE, FILE_SEEK_START) == size - PCXFile::PALETTE_SIZE &&
            file.Read(colors, sizeof(colors)) == int32_t(sizeof(colors))) {
            *palette = PaletteClass(colors);
        }
    }
    return surface.release();
}

}  // namespace

// The caller owns the returned surface. Once opened, the file is closed whether or not the picture
// could be read.
BSurface* Read_PCX_File(FileClass& file, PaletteClass* palette, void* buffer, int buffer_size)
{
    if (!file.Is_Available() || file.Open(FILE_READ) == 0) {
        return nullptr;
    }
    BSurface* surface = Read_Picture(file, palette, buffer, buffer_size);
    file.Close();
    return surface;
}
