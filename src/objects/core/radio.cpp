/*
 * Keeps the radio links between technos and passes messages along them. The sending calls end in
 * Transmit_Message, which calls the receiver's Receive_Message; each side changes only its own
 * RadioContacts, so a link needs a HELLO that is answered ROGER. Calls without a parameter of
 * their own share RadioParameter. Save and Load must agree on the order of the record, and loaded
 * contacts are filled in later through fix-ups.
 */
#include "objects/core/radio.h"

#include "ai/house.h"
#include "foundation/crc.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno.h"

// One slot to begin with; Set_Contact_Capacity adds more. The history starts as zeros, which equal
// RADIO_STATIC, so a STATIC received first is not recorded.
RadioClass::RadioClass()
    : MessageHistory{}
    , RadioContacts(1)
{
}

// MessageHistory is left unset here; Load reads its three entries.
RadioClass::RadioClass(const NoInitClass& marker)
    : MissionClass(marker)
{
}

RadioClass::~RadioClass() = default;

RadioClass* RadioClass::As_Sender()
{
    return IsTechno ? this : nullptr;
}

TechnoClass* RadioClass::Contact_With(int32_t index) const
{
    if (index < 0 || index >= RadioContacts.Length()) {
        return nullptr;
    }
    return RadioContacts[index];
}

int32_t RadioClass::Contact_Index(const TechnoClass* object) const
{
    // Empty slots hold null, so without this test a null object would be found in the first empty
    // slot and pass for a contact.
    if (object == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        if (RadioContacts[i] == object) {
            return i;
        }
    }
    return -1;
}

bool RadioClass::Has_Open_Slot() const
{
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        if (RadioContacts[i] == nullptr) {
            return true;
        }
    }
    return false;
}

bool RadioClass::Can_Contact(const TechnoClass* object) const
{
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        if (RadioContacts[i] == nullptr || RadioContacts[i] == object) {
            return true;
        }
    }
    return false;
}

bool RadioClass::In_Radio_Contact() const
{
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        if (RadioContacts[i] != nullptr) {
            return true;
        }
    }
    return false;
}

void RadioClass::Set_Contact_Capacity(int32_t count)
{
    if (count > RadioContacts.Length()) {
        RadioContacts.Resize(count);
    }
}

// Clears this side only and sends nothing; the other side learns of it through the GOODBYE that
// Transmit_Message sends next.
void RadioClass::Hang_Up(const TechnoClass* object)
{
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        if (RadioContacts[i] == object) {
            RadioContacts[i] = nullptr;
        }
    }
}

void RadioClass::Record_Message(int32_t message)
{
    // Only the newest entry is compared. From zeros, messages 2, 2, 11 give {11, 2, 0}, and
    // another 2 gives {2, 11, 2}. The shift runs from the oldest entry up so that none is
    // overwritten before it is copied.
    if (message != MessageHistory[0]) {
        MessageHistory[2] = MessageHistory[1];
        MessageHistory[1] = MessageHistory[0];
        MessageHistory[0] = message;
    }
}

int32_t RadioClass::Receive_Message(RadioClass* from, int32_t message, int32_t& parameter)
{
    Record_Message(message);
    // A null `from` gives a null sender, which holds no slot and cannot open a contact.
    TechnoClass* const sender = dynamic_cast<TechnoClass*>(from);

    if (message == RADIO_GOODBYE) {
        // The slot is found before the base class handles the message. A known contact gets ROGER
        // whatever the base answers; a stranger gets the base's answer.
        const int32_t slot = Contact_Index(sender);
        const int32_t answer = ObjectClass::Receive_Message(from, message, parameter);
        if (slot == -1) {
            return answer;
        }
        RadioContacts[slot] = nullptr;
        return RADIO_ROGER;
    }

    // An object with no strength left opens no contact; its HELLO goes on to the base class.
    if (message == RADIO_HELLO && Strength != 0) {
        // Only a techno can call: its house decides.
        if (sender == nullptr) {
            return RADIO_STATIC;
        }
        HouseClass* const theirs = sender->Owner_House();
        HouseClass* const ours = Owner_House();
        // The caller's house must count this object as an ally. A techno asks the same of its own
        // house, so between technos the alliance must hold both ways.
        if (theirs == nullptr || ours == nullptr || !theirs->Is_Ally(static_cast<const ObjectClass*>(this))) {
            return RADIO_NEGATIVE;
        }
        if (IsTechno && !ours->Is_Ally(static_cast<const ObjectClass*>(sender))) {
            return RADIO_NEGATIVE;
        }
        // Tested before the search for an empty slot, or a repeated HELLO would take a second one.
        if (Is_Contact(sender)) {
            return RADIO_ROGER;
        }
        for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
            if (RadioContacts[i] == nullptr) {
                RadioContacts[i] = sender;
                return RADIO_ROGER;
            }
        }
        // A full receiver refuses, whereas a full sender gives up its first contact.
        return RADIO_NEGATIVE;
    }
    return ObjectClass::Receive_Message(from, message, parameter);
}

int32_t RadioClass::Transmit_Message(int32_t message, int32_t& parameter, TechnoClass* receiver)
{
    if (receiver == nullptr) {
        receiver = Contact_With(0);
        if (receiver == nullptr) {
            return RADIO_STATIC;
        }
    }
    RadioClass* const sender = As_Sender();

    if (message == RADIO_GOODBYE) {
        // The slot is emptied before the message goes out, so a receiver that looks back at this
        // object while answering finds the contact already ended.
        Hang_Up(receiver);
        return receiver->Receive_Message(sender, message, parameter);
    }
    if (message == RADIO_HELLO) {
        if (Is_Contact(receiver)) {
            return RADIO_ROGER;
        }
        int32_t slot = -1;
        for (int32_t i = 0; i < RadioContacts.Length() && slot == -1; ++i) {
            if (RadioContacts[i] == nullptr) {
                slot = i;
            }
        }
        if (slot == -1) {
            if (RadioContacts.Length() == 0) {
                return RADIO_NEGATIVE;
            }
            // No room: the first contact is let go for the new one.
            Transmit_To(RADIO_GOODBYE, RadioContacts[0]);
            // The GOODBYE has emptied slot 0. That contact stays ended even if the new receiver
            // refuses.
            slot = 0;
        }
        // The slot is filled only after ROGER. Any other reply, RADIO_STATIC included, reaches the
        // caller as RADIO_NEGATIVE.
        if (receiver->Receive_Message(sender, message, parameter) != RADIO_ROGER) {
            return RADIO_NEGATIVE;
        }
        RadioContacts[slot] = receiver;
        return RADIO_ROGER;
    }
    return receiver->Receive_Message(sender, message, parameter);
}

int32_t RadioClass::Transmit_To(int32_t message, TechnoClass* receiver)
{
    // What a receiver writes into RadioParameter stays there until something overwrites it, so
    // read it before the next message goes out.
    return Transmit_Message(message, RadioParameter, receiver);
}

int32_t RadioClass::Transmit_To_Contact(int32_t message)
{
    TechnoClass* const contact = Contact_With(0);
    if (contact == nullptr) {
        return RADIO_STATIC;
    }
    return Transmit_Message(message, RadioParameter, contact);
}

void RadioClass::Transmit_To_All(int32_t message)
{
    // A GOODBYE empties slots during the loop. Slots do not move up when one empties, so no
    // contact is skipped.
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        if (RadioContacts[i] != nullptr) {
            Transmit_Message(message, RadioParameter, RadioContacts[i]);
        }
    }
}

void RadioClass::Detach(AbstractClass* target, bool all)
{
    ObjectClass::Detach(target, all);
    if (all) {
        for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
            // The cast makes both sides AbstractClass pointers to compare. The slot is cleared
            // without a GOODBYE.
            if (RadioContacts[i] != nullptr && static_cast<AbstractClass*>(RadioContacts[i]) == target) {
                RadioContacts[i] = nullptr;
            }
        }
    }
}

bool RadioClass::Remove_From_Map()
{
    // The goodbyes go out before the base class acts, while the object still counts as on the map.
    if (!InLimbo) {
        Transmit_To_All(RADIO_GOODBYE);
    }
    return ObjectClass::Remove_From_Map();
}

void RadioClass::Compute_CRC(CRCAccumulator& crc) const
{
    MissionClass::Compute_CRC(crc);
    crc.Add_Long(RadioContacts.Length());
    // IDs and kinds are added, not addresses, which differ from run to run. An empty slot adds
    // nothing, so only the slot count tells of it.
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        if (TechnoClass* const contact = RadioContacts[i]) {
            crc.Add_Long(contact->Fetch_ID());
            crc.Add_Long(contact->What_Kind());
        }
    }
}

HRESULT RadioClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Mission(out, clear_dirty != 0);
    for (const int32_t message : MessageHistory) {
        out.Write(message);
    }
    out.Write(RadioContacts.Length());
    for (int32_t i = 0; i < RadioContacts.Length(); ++i) {
        out.Write_Pointer(RadioContacts[i]);
    }
    return out.Result();
}

HRESULT RadioClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixupMark mark;
    // Emptied first, so a load that fails leaves no contacts from before.
    RadioContacts = VectorClass<TechnoClass*>();
    if (const HRESULT result = Load_Mission(in); FAILED(result)) {
        mark.Undo();
        return result;
    }
    for (int32_t& message : MessageHistory) {
        in.Read(message);
    }
    int32_t count = 0;
    // The limit matters for `keys`, which has room for MAXIMUM_CONTACTS entries.
    in.Read_Count(count, MAXIMUM_CONTACTS);
    int32_t keys[MAXIMUM_CONTACTS] = {};
    for (int32_t i = 0; i < count; ++i) {
        in.Read(keys[i]);
    }
    if (FAILED(in.Result())) {
        mark.Undo();
        return in.Result();
    }
    // Every key is read before a slot exists, so a short record leaves no
    // half-filled list and no fix-up pointing into it.
    VectorClass<TechnoClass*> contacts(count);
    // A fix-up points at the slot itself, so the vector must be in its final place before the loop
    // and must not be resized until the fix-ups are resolved.
    RadioContacts = std::move(contacts);
    for (int32_t i = 0; i < count; ++i) {
        Queue_Techno_Fixup(keys[i], RadioContacts[i]);
    }
    return S_OK;
}
