/*
 * Builds the art file name of an object type, finds the shape in the archives and holds it as a
 * ShapeFile. Load_Image_For settles the arctic letter in ImageName first, then the name goes
 * through Art_File_Name and Fetch_Cached_Shape to Set_Image. Shape data is either a view into
 * archive memory or a heap block the type owns; ImageAllocated, and Allocated for the shared
 * shapes, tell which, and the freeing code deletes data only for heap blocks.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "graphics/shape/shape.h"
#include "io/file/bare_name.h"
#include "io/file/mix_file.h"
#include "io/file/raw_file.h"
#include "map/theater/theater.h"
#include "objects/core/object_type.h"

namespace {

// `upper` must be a capital: 'G' - 'A' + 'a' gives 'g', so both cases match.
bool Is_Letter(char c, char upper)
{
    return c == upper || c == upper - 'A' + 'a';
}

}  // namespace

// Base "TANK", suffix "TUR" and extension "VXL" give "TANKTUR.VXL": 11 characters, so `size` must
// be at least 12. On a refused base or a name that does not fit, `out` is left as an empty string.
bool Art_File_Name(char* out, int32_t size, const char* base, const char* suffix, const char* extension)
{
    if (out == nullptr || size <= 0) {
        return false;
    }
    out[0] = '\0';
    if (!Is_Bare_File_Name(base, ObjectTypeClass::IMAGE_NAME_LENGTH)) {
        return false;
    }
    const int length = std::snprintf(out, size_t(size), "%s%s.%s", base, suffix, extension);
    // snprintf returns the length the whole name needs without its terminator, so a length equal
    // to `size` already means a cut name.
    if (length < 0 || length >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

// The caller owns the block and frees it with delete[]. Null stands for a missing, empty or partly
// read file and for lack of memory; `size` is not reset then, so test the pointer.
uint8_t* Read_Whole_File(FileClass& file, int32_t& size)
{
    if (!file.Is_Available() || !file.Open(FILE_READ)) {
        return nullptr;
    }
    size = file.Size();
    uint8_t* data = size > 0 ? new (std::nothrow) uint8_t[size_t(size)] : nullptr;
    if (data != nullptr && file.Read(data, size) != size) {
        delete[] data;
        data = nullptr;
    }
    file.Close();
    return data;
}

// The data stays the archive's and must not be deleted. An entry that is found but has no data in
// memory counts as a miss.
bool Fetch_Cached_Shape(const char* file_name, const void*& data, int32_t& size)
{
    data = nullptr;
    size = 0;
    return MixFileClass::Offset(file_name, &data, nullptr, nullptr, &size) && data != nullptr && size > 0;
}

void ObjectTypeClass::Load_Image()
{
    Load_Image_For(Current_Theater());
}

void ObjectTypeClass::Load_Image_For(int32_t theater)
{
    // The letter goes into ImageName itself: "TREE" becomes "TREEA" in snow, and a later load
    // elsewhere makes it "TREE" again. ArcticArtInUse keeps a second snow load from making
    // "TREEAA".
    if (AlternateArcticArt && theater == THEATER_SNOW && !ImageAllocated) {
        const size_t length = std::strlen(ImageName);
        // A name with no room for the "A" is used as it is.
        if (!ArcticArtInUse && length < size_t(IMAGE_NAME_LENGTH)) {
            ImageName[length] = 'A';
            ImageName[length + 1] = '\0';
            ArcticArtInUse = true;
        }
    } else {
        Drop_Arctic_Letter();
    }

    char name[IMAGE_NAME_LENGTH + 16];
    bool named = false;
    if (Theater) {
        const TheaterRecord* record = Theater_Record(theater);
        named = record != nullptr && Art_File_Name(name, sizeof(name), ImageName, "", record->Suffix);
    } else {
        named = Art_File_Name(name, sizeof(name), ImageName, "", "SHP");
        if (named && NewTheater) {
            Theater_Fixup(name, theater);
        }
    }

    // The old image goes even when no name was built or nothing is found; Image is then null and
    // MaxDimension keeps its earlier value.
    Free_Image_Data();
    const void* data = nullptr;
    int32_t size = 0;
    if (named && Fetch_Cached_Shape(name, data, size)) {
        Set_Image(data, size, false);
    }
    if (Image != nullptr) {
        const int32_t largest = std::max(Image->Get_Width(), Image->Get_Height());
        // Never below 8: a 5 by 7 shape gives 8, a 9 by 7 shape gives 9.
        MaxDimension = largest < 9 ? 8 : largest;
    }
}

void ObjectTypeClass::Drop_Arctic_Letter()
{
    const size_t length = std::strlen(ImageName);
    // Without the flag, a name that ends in "A" by itself would lose a letter.
    if (ArcticArtInUse && length > 0 && ImageName[length - 1] == 'A') {
        ImageName[length - 1] = '\0';
    }
    ArcticArtInUse = false;
}

// With `allocated` the block passes to this object, even when no ShapeFile can be made. `data`
// must not be the block of the present image, which is freed first.
void ObjectTypeClass::Set_Image(const void* data, int32_t size, bool allocated)
{
    Free_Image_Data();
    Image = new (std::nothrow) ShapeFile(data, size);
    if (Image == nullptr && allocated) {
        delete[] static_cast<const uint8_t*>(data);
    }
    ImageAllocated = Image != nullptr && allocated;
}

void ObjectTypeClass::Fetch_Theater_Image(const char* extension)
{
    char name[IMAGE_NAME_LENGTH + 16];
    const void* data = nullptr;
    int32_t size = 0;
    Free_Image_Data();
    if (Art_File_Name(name, sizeof(name), IniName, "", extension) && Fetch_Cached_Shape(name, data, size)) {
        Set_Image(data, size, false);
    }
}

void ObjectTypeClass::Free_Image_Data()
{
    if (Image != nullptr && ImageAllocated) {
        // The block is reached through Image, so it must go before Image does.
        delete[] Image->Data;
    }
    delete Image;
    Image = nullptr;
    ImageAllocated = false;
}

void ObjectTypeClass::Fetch_Alpha_Image()
{
    delete AlphaImage;
    AlphaImage = nullptr;
    char name[IMAGE_NAME_LENGTH + 16];
    const void* data = nullptr;
    int32_t size = 0;
    if (Art_File_Name(name, sizeof(name), AlphaImageName, "", "SHP") && Fetch_Cached_Shape(name, data, size)) {
        AlphaImage = new (std::nothrow) ShapeFile(data, size);
    }
}

void ObjectTypeClass::Theater_Fixup(char* name, int32_t theater)
{
    const TheaterRecord* record = Theater_Record(theater);
    if (record == nullptr || name == nullptr || name[0] == '\0') {
        return;
    }
    const char first = name[0];
    // With theater letter 'U', "GAPOWR.SHP" becomes "GUPOWR.SHP", while "TREE.SHP" stays as it is
    // because 'T' is not one of the first letters.
    if ((Is_Letter(first, 'G') || Is_Letter(first, 'N') || Is_Letter(first, 'C')) &&
        (Is_Letter(name[1], 'A') || Is_Letter(name[1], 'T'))) {
        name[1] = record->Letter[0];
    }
}

void ObjectTypeClass::Generic_Fixup(char* name)
{
    // A name of one character has no second one to replace.
    if (name != nullptr && name[0] != '\0' && name[1] != '\0') {
        name[1] = 'G';
    }
}

void ObjectTypeClass::Load_Shared_Shapes()
{
    for (SharedShape& shared : SharedShapes) {
        // Filled slots are kept, so a repeated call only tries those still empty.
        if (shared.Shape != nullptr) {
            continue;
        }
        int32_t size = 0;
        RawFileClass file(shared.FileName);
        // A loose file wins over the archive entry of the same name.
        if (uint8_t* data = Read_Whole_File(file, size)) {
            shared.Shape = new (std::nothrow) ShapeFile(data, size);
            if (shared.Shape == nullptr) {
                delete[] data;
            }
            shared.Allocated = shared.Shape != nullptr;
            continue;
        }
        const void* cached = nullptr;
        if (Fetch_Cached_Shape(shared.FileName, cached, size)) {
            shared.Shape = new (std::nothrow) ShapeFile(cached, size);
        }
        shared.Allocated = false;
    }
}

void ObjectTypeClass::Free_Shared_Shapes()
{
    // The views go too: archive memory may be gone by the next loading.
    for (SharedShape& shared : SharedShapes) {
        if (shared.Shape != nullptr && shared.Allocated) {
            delete[] shared.Shape->Data;
        }
        delete shared.Shape;
        shared.Shape = nullptr;
        shared.Allocated = false;
    }
}
