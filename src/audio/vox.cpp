#include "audio/vox.h"

#include "foundation/text_ops.h"

DynamicVectorClass<const char*> VoxClass::Names;

int32_t VoxClass::From_Name(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < Names.Count(); ++i) {
        if (Names[i] != nullptr && text_ops::Equal(Names[i], name, true)) {
            return i;
        }
    }
    return -1;
}

const char* VoxClass::Name_Of(int32_t index)
{
    return index >= 0 && index < Names.Count() && Names[index] != nullptr ? Names[index] : "none";
}
