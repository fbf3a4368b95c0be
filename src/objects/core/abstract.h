#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/no_init.h"
#include "objects/core/forward.h"
#include "objects/core/rtti.h"
#include "platform/com/com.h"

// The game's own run-time kind interface: what an object is and its ID.
struct IRTTITypeInfo : IUnknown {
    virtual RTTIType What_Kind() = 0;
    virtual int32_t Fetch_ID() = 0;
    virtual int32_t Create_ID() = 0;

protected:
    ~IRTTITypeInfo() = default;
};
inline constexpr IID IID_IRTTITypeInfo = Make_GUID("170DAC82-12E4-11D2-8175-006008055BB5");

// Told by a locomotor about what happens to the object it moves.
struct INoticeSink {
    virtual bool Receive_Notice(int32_t code, int32_t data) = 0;

protected:
    ~INoticeSink() = default;
};

struct INoticeSource {
    virtual void Post_Notice(int32_t code) = 0;

protected:
    ~INoticeSource() = default;
};

// The root of everything a game saves: objects, types, houses, teams,
// triggers, cells. Objects are not reference counted: AddRef and Release
// answer 1 and the owner deletes them.
//
// Saved record: the object's 32-bit save key (its identity for pointer
// fix-up), then its fields in declaration order, base part first. Interface
// tables are never written; a pointer field is written as its target's key.
class AbstractClass : public IPersistStream, public IRTTITypeInfo, public INoticeSink, public INoticeSource {
public:
    AbstractClass();
    // Load form: the fields are about to be read; only the kind flags,
    // which each class sets for itself and a load keeps, are assigned.
    explicit AbstractClass(const NoInitClass&) : IsTechno(0), IsObject(0), IsFoot(0) {}
    virtual ~AbstractClass();

    AbstractClass(const AbstractClass&) = delete;
    AbstractClass& operator=(const AbstractClass&) = delete;

    // IUnknown
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IPersistStream; GetClassID, Load and Save belong to each concrete class.
    HRESULT IsDirty() override;
    HRESULT GetSizeMax(uint64_t* size) override;

    // IRTTITypeInfo
    RTTIType What_Kind() override;
    int32_t Fetch_ID() override;
    int32_t Create_ID() override;

    // INoticeSink, INoticeSource
    bool Receive_Notice(int32_t code, int32_t data) override;
    void Post_Notice(int32_t code) override;

    virtual void Init();
    // Drops every pointer held to `target`.
    virtual void Detach(AbstractClass* target, bool all);
    virtual RTTIType Get_RTTI() const = 0;
    virtual int32_t Size_Of() const = 0;
    virtual void Compute_CRC(CRCAccumulator& crc) const;
    virtual int32_t Owner_House_Index() const;
    virtual HouseClass* Owner_House() const;
    virtual int32_t Get_Heap_ID() const;
    virtual bool Is_Inactive() const;
    virtual Coordinate Center_Coord() const;
    virtual Coordinate Target_Coord(bool ignored = false) const;
    virtual bool On_Ground() const;
    virtual bool In_Air() const;
    virtual Coordinate Render_Coord() const;
    virtual void AI();

    int32_t ID;
    uint8_t IsTechno : 1;
    uint8_t IsObject : 1;
    uint8_t IsFoot : 1;
    AbstractClass* Reserved1;
    int32_t Reserved2;
    bool Dirty;

protected:
    // The bodies every concrete Save and Load start with.
    HRESULT Save_Common(SaveStream& stream, bool clear_dirty);
    HRESULT Load_Common(LoadStream& stream);
};
