#include "map/theater/light_source.h"

DynamicVectorClass<LightConvertClass*> TileLightConverts;
