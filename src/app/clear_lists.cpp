#include "app/clear_lists.h"

void Clear_Object_Lists()
{
}
