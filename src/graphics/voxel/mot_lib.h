#pragma once
#include <cstdint>

#include "foundation/matrix3d.h"

class FileClass;

// A voxel model's motion file: one matrix per section per frame, the matrix
// of frame F and section S at index F x SectionCount + S. Little-endian:
//    0  16 bytes  name (not read)
//   16  uint32    frame count
//   20  uint32    section count
//   24  16 bytes  per section, its name (skipped)
// then the matrices, 48 bytes each: 12 floats (IEEE single precision), 3
// rows of 4, the translation last in each row.
//
// Example, 88 bytes: one frame of one section, the identity moved 2 along x:
//    0  "Voxel Motion" and 4 zero bytes, 1 frame, 1 section
//   24  "SECTION0" and 8 zero bytes
//   40  1 0 0 2 / 0 1 0 0 / 0 0 1 0 (1.0 is 00 00 80 3F, 2.0 is 00 00 00 40)
//
// The loader refuses a short header, a matrix block over MAX_BYTES, counts
// that ask for more bytes than the file holds, and a short read.
class MotLibClass {
public:
    MotLibClass() = default;
    explicit MotLibClass(FileClass& file);
    ~MotLibClass();
    MotLibClass(const MotLibClass&) = delete;
    MotLibClass& operator=(const MotLibClass&) = delete;

    bool Load(FileClass& file);
    void Clear();
    // Multiplies the translation terms of every matrix by `factor`.
    void Scale_Translations(float factor);

    static constexpr int HEADER_SIZE = 24;
    static constexpr int NAME_SIZE = 16;
    static constexpr int MATRIX_SIZE = 48;
    // Largest matrix block a motion may ask for.
    static constexpr uint64_t MAX_BYTES = uint64_t(1) << 28;

    bool Failed = false;
    uint32_t SectionCount = 0;
    uint32_t FrameCount = 0;
    Matrix3D* Matrices = nullptr;
};

// The drop-pod motion; null until start-up loads it.
extern MotLibClass* MotLib;
