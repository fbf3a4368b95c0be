/*
 * Loads the body, turret and barrel models of an object type from pairs of voxel and motion files.
 * Load_Model does the file work; Load_Piece accepts a missing piece, Load_Numbered does not.
 * Load_Voxel needs the body first, then the pieces that suit the kind of type, then measures the
 * body and empties the image caches. Images drawn from the models lie in one arena shared by the
 * types, which only Clear_Voxel_Caches rewinds.
 */
#include <algorithm>
#include <cstdio>
#include <new>

#include "app/globals.h"
#include "graphics/voxel/image_arena.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/vox_lib.h"
#include "io/file/game_file.h"
#include "objects/core/object_type.h"
#include "objects/core/techno_type.h"

namespace {

using VoxelModel = ObjectTypeClass::VoxelModel;

// MISSING and FAILED are kept apart because an optional piece may be absent but not broken. A file
// name that cannot be built counts as MISSING too.
enum class ModelLoad {
    MISSING,  // no voxel file of that name
    FAILED,   // a part did not build
    LOADED,
};

void Free_Model(VoxelModel& model)
{
    delete model.Voxel;
    delete model.Motion;
    // The reset keeps a later load or free from deleting the same pointers again.
    model = VoxelModel();
}

// The model `base` + `suffix` (".VXL" and ".HVA") into the slot, its motion
// scaled by the scale of the model's first section. The slot keeps its old
// model only when the voxel file is missing.
ModelLoad Load_Model(VoxelModel& slot, const char* base, const char* suffix)
{
    char voxel_name[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
    char motion_name[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
    // Both names are built before the slot is touched, so a refused name leaves the old model in
    // place.
    if (!Art_File_Name(voxel_name, sizeof(voxel_name), base, suffix, "VXL") ||
        !Art_File_Name(motion_name, sizeof(motion_name), base, suffix, "HVA")) {
        return ModelLoad::MISSING;
    }
    GameFileClass voxel_file(voxel_name);
    if (!voxel_file.Is_Available()) {
        return ModelLoad::MISSING;
    }
    // From here on the old model is gone, and a FAILED result leaves in the slot whatever was
    // built.
    delete slot.Voxel;
    slot.Voxel = new (std::nothrow) VoxLibClass(voxel_file);
    GameFileClass motion_file(motion_name);
    delete slot.Motion;
    slot.Motion = new (std::nothrow) MotLibClass(motion_file);
    if (slot.Voxel == nullptr || slot.Voxel->Failed || slot.Motion == nullptr || slot.Motion->Failed) {
        return ModelLoad::FAILED;
    }
    // A model without sections has nothing to draw or measure.
    const VoxelSectionRecord* first = slot.Voxel->Section_Record(0);
    if (first == nullptr) {
        return ModelLoad::FAILED;
    }
    // The motion object is new with each load, so its translations are scaled just once.
    slot.Motion->Scale_Translations(first->Scale);
    return ModelLoad::LOADED;
}

// A piece that may be missing: false only when its files are there and bad.
bool Load_Piece(VoxelModel& slot, const char* base, const char* suffix)
{
    return Load_Model(slot, base, suffix) != ModelLoad::FAILED;
}

// One numbered piece: "TUR", "TUR1", "TUR2" ...
bool Load_Numbered(VoxelModel* slots, int32_t index, const char* base, const char* piece)
{
    if (index < 0 || index >= ObjectTypeClass::MAX_TURRETS) {
        return false;
    }
    char suffix[16];
    if (index == 0) {
        std::snprintf(suffix, sizeof(suffix), "%s", piece);
    } else {
        std::snprintf(suffix, sizeof(suffix), "%s%d", piece, int(index));
    }
    // A numbered piece must exist. Load_Model keeps the old model when the file is missing, so the
    // slot is emptied below to keep a stale turret from staying.
    if (Load_Model(slots[index], base, suffix) == ModelLoad::LOADED) {
        return true;
    }
    Free_Model(slots[index]);
    return false;
}

}  // namespace

bool ObjectTypeClass::Load_Voxel()
{
    // Other kinds of type leave `vehicle` null and take the plain "TUR" and "BARL" pair at the end
    // of the lambda.
    const auto* vehicle = Get_RTTI() == RTTI_UNITTYPE ? dynamic_cast<const TechnoTypeClass*>(this) : nullptr;
    const auto load_pieces = [this, vehicle] {
        // Both pieces go into the one TurretVoxel slot. When "WO" has no file, the "W" model
        // loaded before it stays.
        if (vehicle != nullptr && !vehicle->Turret) {
            // The alternate turret; "WO" comes second and wins.
            return (!Is_Named("APC") || Load_Piece(TurretVoxel, ImageName, "W")) &&
                   (!NoSpawnAlt || Load_Piece(TurretVoxel, ImageName, "WO"));
        }
        // A TurretCount of 3 needs TUR, TUR1, TUR2, BARL, BARL1 and BARL2; one missing file fails
        // the whole load, and so does a count above MAX_TURRETS.
        if (vehicle != nullptr && vehicle->TurretCount > 0) {
            for (int32_t i = 0; i < vehicle->TurretCount; ++i) {
                if (!Load_Turret_Voxel(i)) {
                    return false;
                }
            }
            for (int32_t i = 0; i < vehicle->TurretCount; ++i) {
                if (!Load_Barrel_Voxel(i)) {
                    return false;
                }
            }
            return true;
        }
        return Load_Piece(TurretVoxel, ImageName, "TUR") && Load_Piece(BarrelVoxel, ImageName, "BARL");
    };
    const bool loaded = Load_Model(MainVoxel, ImageName, "") == ModelLoad::LOADED && load_pieces();
    if (!loaded) {
        Free_Model(MainVoxel);
        Free_Model(TurretVoxel);
        Free_Turret_Voxels();
        return false;
    }
    const VoxLibClass& body = *MainVoxel.Voxel;
    // Section 0 exists, since Load_Model reports LOADED only with a first section. Turrets and
    // barrels are not measured.
    int32_t largest = body.Section_Record(0)->XSize;
    for (uint32_t section = 0; section < body.SectionCount; ++section) {
        if (const VoxelSectionRecord* record = body.Section_Record(int(section))) {
            largest = std::max({largest, int32_t(record->XSize), int32_t(record->YSize), int32_t(record->ZSize)});
        }
    }
    // A body whose largest side is 6 gives 8; one of 7 by 12 by 5 gives 12.
    MaxDimension = largest < 9 ? 8 : largest;
    // Cached images still show the model that was just replaced.
    Empty_Voxel_Caches();
    return true;
}

// For a unit type that has a turret and an image: it gets only the voxel turret and barrel, with
// no body model.
void ObjectTypeClass::Load_Turret_Barrel()
{
    const auto* vehicle = Get_RTTI() == RTTI_UNITTYPE ? dynamic_cast<const TechnoTypeClass*>(this) : nullptr;
    if (vehicle == nullptr || !vehicle->Turret || Get_Image() == nullptr) {
        return;
    }
    Load_Piece(TurretVoxel, ImageName, "TUR");
    Load_Piece(BarrelVoxel, ImageName, "BARL");
}

bool ObjectTypeClass::Load_Turret_Voxel(int32_t index)
{
    return Load_Numbered(TurretVoxels, index, ImageName, "TUR");
}

bool ObjectTypeClass::Load_Barrel_Voxel(int32_t index)
{
    return Load_Numbered(BarrelVoxels, index, ImageName, "BARL");
}

void ObjectTypeClass::Free_Turret_Voxels()
{
    for (int32_t i = MAX_TURRETS - 1; i >= 0; --i) {
        Free_Model(BarrelVoxels[i]);
        Free_Model(TurretVoxels[i]);
    }
}

void ObjectTypeClass::Free_Models()
{
    Free_Turret_Voxels();
    Free_Model(BarrelVoxel);
    Free_Model(TurretVoxel);
    Free_Model(MainVoxel);
}

// The arena cursor stays put here, because images of other types may still lie in the arena.
void ObjectTypeClass::Empty_Voxel_Caches()
{
    for (VoxelImageCache& cache : VoxelImageCaches) {
        cache.Clear();
    }
}

void ObjectTypeClass::Clear_Voxel_Caches()
{
    // The caches of all types must be empty before the cursor goes back; a cache still filled
    // would point at memory that new images overwrite.
    for (int32_t i = 0; i < ObjectTypes.Count(); ++i) {
        ObjectTypes[i]->Empty_Voxel_Caches();
    }
    // Every image drawn so far is gone with the caches.
    ImageArena.Cursor = ImageArena.Base;
}
