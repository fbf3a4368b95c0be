#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "objects/core/mission.h"
#include "objects/core/radio_message_type.h"

// The parameter word that messages sent without one of their own share;
// receivers may read it or write into it.
extern int32_t RadioParameter;

// An object that holds radio contact with others of its kind and answers
// their messages.
//
// A HELLO answered ROGER puts each side into the other's contact slots; a
// GOODBYE in either direction, leaving the map or a Detach with `all` ends
// the contact. Slots are not packed: a hang-up empties its slot only.
//
// Saved after the mission part: MessageHistory, then the slot count and one
// save key per slot (0 for an empty one).
class RadioClass : public MissionClass {
public:
    // The most slots a load accepts (the largest dock count).
    static constexpr int32_t MAXIMUM_CONTACTS = 16;

    RadioClass();
    explicit RadioClass(const NoInitClass& marker);
    ~RadioClass() override;

    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // With `all`, every slot holding the object empties.
    void Detach(AbstractClass* target, bool all) override;
    void Compute_CRC(CRCAccumulator& crc) const override;
    // Says GOODBYE to every contact when the object was on the map.
    bool Remove_From_Map() override;
    int32_t Receive_Message(RadioClass* from, int32_t message, int32_t& parameter) override;

    // The first contact's reply; RADIO_STATIC when the first slot is empty.
    virtual int32_t Transmit_To_Contact(int32_t message);
    virtual int32_t Transmit_To(int32_t message, TechnoClass* receiver);
    // To the receiver, or to the first contact when it is null.
    virtual int32_t Transmit_Message(int32_t message, int32_t& parameter, TechnoClass* receiver);
    virtual void Transmit_To_All(int32_t message);

    // Null for an empty slot and for an index outside the slots.
    TechnoClass* Contact_With(int32_t index) const;
    bool Is_Contact(const TechnoClass* object) const { return Contact_Index(object) != -1; }
    // The first slot holding the object; -1 for none or null.
    int32_t Contact_Index(const TechnoClass* object) const;
    bool Has_Open_Slot() const;
    // Whether some slot, in order, is empty or holds the object.
    bool Can_Contact(const TechnoClass* object) const;
    bool In_Radio_Contact() const;
    // Grows to `count` slots, the new ones empty; never shrinks.
    void Set_Contact_Capacity(int32_t count);

    // The last three different messages received, most recent first.
    int32_t MessageHistory[3];
    VectorClass<TechnoClass*> RadioContacts;

private:
    // This object as a sender: null when it is no techno.
    RadioClass* As_Sender();
    void Record_Message(int32_t message);
    void Hang_Up(const TechnoClass* object);
};
