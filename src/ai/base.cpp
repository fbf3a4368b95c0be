#include "ai/base.h"

#include <utility>

#include "ai/house.h"
#include "foundation/crc.h"
#include "objects/core/save_stream.h"

namespace {

void Write_Cells(SaveStream& out, const DynamicVectorClass<Cell>& cells)
{
    out.Write(cells.Count());
    for (int32_t i = 0; i < cells.Count(); ++i) {
        out.Write(cells[i].X);
        out.Write(cells[i].Y);
    }
}

// Entries are taken as they arrive, so a count past the data allocates no
// more than the data holds.
HRESULT Read_Cells(LoadStream& in, DynamicVectorClass<Cell>& cells)
{
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, BaseClass::MAX_CELLS))) {
        return in.Result();
    }
    for (int32_t i = 0; i < count; ++i) {
        Cell cell;
        in.Read(cell.X);
        in.Read(cell.Y);
        if (FAILED(in.Result())) {
            return in.Result();
        }
        if (!cells.Add(cell)) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

}  // namespace

HRESULT BaseClass::Save(SaveStream& out) const
{
    out.Write(PercentBuilt);
    Write_Cells(out, CandidateCells);
    Write_Cells(out, DefenceCells);
    out.Write(CenterCell.X);
    out.Write(CenterCell.Y);
    out.Write(Nodes.Count());
    for (int32_t i = 0; i < Nodes.Count(); ++i) {
        const BaseNodeClass& node = Nodes[i];
        out.Write(node.Type);
        out.Write(node.Where.X);
        out.Write(node.Where.Y);
        out.Write(node.Flag);
        out.Write(uint8_t(0));
        out.Write(uint16_t(0));
        out.Write(node.Counter);
    }
    out.Write_Pointer(House);
    return out.Result();
}

HRESULT BaseClass::Load(LoadStream& in)
{
    int32_t percent = 0;
    DynamicVectorClass<Cell> candidates;
    DynamicVectorClass<Cell> defences;
    Cell centre;
    DynamicVectorClass<BaseNodeClass> nodes;

    in.Read(percent);
    if (FAILED(Read_Cells(in, candidates)) || FAILED(Read_Cells(in, defences))) {
        return FAILED(in.Result()) ? in.Result() : E_OUTOFMEMORY;
    }
    in.Read(centre.X);
    in.Read(centre.Y);
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, MAX_NODES))) {
        return in.Result();
    }
    for (int32_t i = 0; i < count; ++i) {
        BaseNodeClass node;
        uint8_t pad = 0;
        uint16_t pad2 = 0;
        in.Read(node.Type);
        in.Read(node.Where.X);
        in.Read(node.Where.Y);
        in.Read(node.Flag);
        in.Read(pad);
        in.Read(pad2);
        in.Read(node.Counter);
        if (FAILED(in.Result())) {
            return in.Result();
        }
        if (!nodes.Add(node)) {
            return E_OUTOFMEMORY;
        }
    }
    // The owner comes last: a record cut short leaves even it untouched.
    if (FAILED(in.Read_Pointer(House))) {
        return in.Result();
    }
    PercentBuilt = percent;
    CandidateCells = std::move(candidates);
    DefenceCells = std::move(defences);
    CenterCell = centre;
    Nodes = std::move(nodes);
    return S_OK;
}

void BaseClass::Compute_CRC(CRCAccumulator& crc) const
{
    crc.Add_Long(Nodes.Count());
    for (int32_t i = 0; i < Nodes.Count(); ++i) {
        crc.Add_Long(Nodes[i].Type);
        crc.Add_Short(static_cast<uint16_t>(Nodes[i].Where.X));
        crc.Add_Short(static_cast<uint16_t>(Nodes[i].Where.Y));
    }
}
