#pragma once
#include "map/cell.h"

// Stands in the field list for the fogged-object list, which is owned and is
// saved apart from the record.
struct FoggedListMark {};

// The cell's saved fields in record order, each handed to `field` as a
// pointer to member. LightConvert, PassabilityClass, PixelFX and the redraw
// fields are left out: they are rebuilt after loading.
template <class Field>
void Cell_Record_Fields(Field&& field)
{
    field(&CellClass::MapCoords);
    field(FoggedListMark{});
    field(&CellClass::BridgeOwnerCell);
    field(&CellClass::IsoTileTypeIndex);
    field(&CellClass::AttachedTag);
    field(&CellClass::Rubble);
    field(&CellClass::OverlayTypeIndex);
    field(&CellClass::SmudgeTypeIndex);
    field(&CellClass::OverlayOwnerIndex);
    field(&CellClass::DrawFrame);
    field(&CellClass::DrawWindow);
    field(&CellClass::CloakedByHouses);
    field(&CellClass::SensorCounts);
    field(&CellClass::DisguiseDetectCounts);
    field(&CellClass::HouseMarks);
    field(&CellClass::Jumpjet);
    field(&CellClass::FirstObject);
    field(&CellClass::AltObject);
    field(&CellClass::LandType);
    field(&CellClass::Radiation);
    field(&CellClass::RadSite);
    field(&CellClass::LightScale);
    field(&CellClass::SourceLight);
    field(&CellClass::Intensity);
    field(&CellClass::DrawIntensity);
    field(&CellClass::DeckIntensity);
    field(&CellClass::TintRed);
    field(&CellClass::TintGreen);
    field(&CellClass::TintBlue);
    field(&CellClass::TubeIndex);
    field(&CellClass::DrawStamp);
    field(&CellClass::PackExtra);
    field(&CellClass::IsoTileSubIndex);
    field(&CellClass::Level);
    field(&CellClass::SlopeType);
    field(&CellClass::TileHeightOffset);
    field(&CellClass::OverlayData);
    field(&CellClass::SmudgeData);
    field(&CellClass::ShroudFrame);
    field(&CellClass::FogFrame);
    field(&CellClass::AdjacentCount);
    field(&CellClass::OccupyFlags);
    field(&CellClass::AltOccupyFlags);
    field(&CellClass::Flags);
    field(&CellClass::ShroudCount);
    field(&CellClass::GapCount);
    field(&CellClass::AlliedGapCount);
    field(&CellClass::Flags2);
}
