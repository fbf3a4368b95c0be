#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// What the concrete combat types share around the techno type's record.

// The techno record, then what `own` writes.
HRESULT Save_After_Techno(TechnoTypeClass& type, IStream* stream, int32_t clear_dirty,
                          void (*own)(SaveStream& out, TechnoTypeClass& type));
// The techno record, then what `own` reads (false: values it refuses); a
// failure of either takes back the pointers queued with the fix-up manager.
HRESULT Load_After_Techno(TechnoTypeClass& type, IStream* stream,
                          bool (*own)(LoadStream& in, TechnoTypeClass& type, IStream* stream));

// The bytes `type.Save` writes: its record's real size.
HRESULT Saved_Record_Size(TechnoTypeClass& type, uint64_t* size);

// The coordinate, raised to the ground height there when below it.
Coordinate& Raise_To_Ground(Coordinate& out, const Coordinate& coord);
