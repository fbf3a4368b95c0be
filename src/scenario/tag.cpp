#include "scenario/tag.h"

#include "foundation/vector.h"

DynamicVectorClass<TagClass*> Tags;

void TagClass::Global_Variable_Changed(int32_t number)
{
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        Tags[i]->Notify_Global_Variable(number);
    }
}

void TagClass::Local_Variable_Changed(int32_t number)
{
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        Tags[i]->Notify_Local_Variable(number);
    }
}

void TagClass::Notify_Global_Variable(int32_t) {}

void TagClass::Notify_Local_Variable(int32_t) {}
