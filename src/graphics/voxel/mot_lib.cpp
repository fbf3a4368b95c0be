/*
 * Reads a motion file into one heap array of matrices, which the object owns. Load drops the
 * previous array, tests the header's counts, skips the section names and converts the matrices one
 * at a time; a failure after the open goes through one lambda that frees the array and closes the
 * file. Scale_Translations changes the loaded array in place.
 */
#include "graphics/voxel/mot_lib.h"

#include <bit>
#include <new>

#include "foundation/byte_order.h"
#include "io/file/file.h"

MotLibClass::MotLibClass(FileClass& file)
{
    // Only this constructor sets Failed; a direct call of Load reports through its return value
    // alone.
    Failed = !Load(file);
}

MotLibClass::~MotLibClass()
{
    Clear();
}

void MotLibClass::Clear()
{
    delete[] Matrices;
    Matrices = nullptr;
}

bool MotLibClass::Load(FileClass& file)
{
    Clear();
    if (!file.Open(FILE_READ)) {
        return false;
    }
    auto fail = [&]() {
        Clear();
        file.Close();
        return false;
    };
    uint8_t header[HEADER_SIZE];
    if (file.Read(header, HEADER_SIZE) != HEADER_SIZE) {
        return fail();
    }
    FrameCount = Read_LE32(header + 16);
    SectionCount = Read_LE32(header + 20);
    // frames x sections x 48 passes 32 bits easily: count in 64 bits, and
    // refuse a block larger than the cap or than the file can fill.
    const uint64_t count = uint64_t(FrameCount) * SectionCount;
    const uint64_t bytes = count * MATRIX_SIZE;
    const uint64_t names = uint64_t(SectionCount) * NAME_SIZE;
    if (bytes > MAX_BYTES || int64_t(HEADER_SIZE + names + bytes) > int64_t(file.Size())) {
        return fail();
    }
    Matrices = new (std::nothrow) Matrix3D[count];
    if (Matrices == nullptr) {
        return fail();
    }
    if (names > 0) {
        file.Seek(int32_t(names), FILE_SEEK_CURRENT);
    }
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t raw[MATRIX_SIZE];
        if (file.Read(raw, MATRIX_SIZE) != MATRIX_SIZE) {
            return fail();
        }
        // Row by row: k = 7 reads bytes 28-31 into Row[1][3], the y translation.
        for (int k = 0; k < 12; ++k) {
            Matrices[i].Row[k / 4][k % 4] = std::bit_cast<float>(Read_LE32(raw + k * 4));
        }
    }
    file.Close();
    return true;
}

void MotLibClass::Scale_Translations(float factor)
{
    // The counts can outlive the array, after Clear or a failed load, so the pointer decides.
    if (Matrices == nullptr) {
        return;
    }
    const uint64_t count = uint64_t(FrameCount) * SectionCount;
    for (uint64_t i = 0; i < count; ++i) {
        for (auto& row : Matrices[i].Row) {
            row[3] *= factor;
        }
    }
}
