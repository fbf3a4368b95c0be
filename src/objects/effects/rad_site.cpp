#include "objects/effects/rad_site.h"

DynamicVectorClass<RadSiteClass*> RadSites;
