#pragma once
#include <cstdint>

#include "foundation/matrix3d.h"

class FileClass;

// A voxel model's motion file: one matrix per section per frame, the matrix
// of frame F and section S at index F x SectionCount + S.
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
