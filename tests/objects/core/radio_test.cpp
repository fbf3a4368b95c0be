// Radio contact between technos of the tiny world: the handshake and the
// hang-up, slots and capacity, refusals, the history, detach, leaving the
// map, the checksum and the saved record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "objects/core/radio.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/unit_type.h"
#include "world/test_object.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

class RadioTest : public ::testing::Test {
protected:
    std::unique_ptr<TestTechno> Make(const char* house = "Azure")
    {
        return std::make_unique<TestTechno>(Tank, World.House(house));
    }
    static int32_t Receive(RadioClass& receiver, RadioClass* sender, int32_t message)
    {
        int32_t parameter = 0;
        return receiver.Receive_Message(sender, message, parameter);
    }

    TestWorld World{"tiny"};
    TechnoTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
};

TEST_F(RadioTest, HandshakeHangUpAndRefusals)
{
    auto a = Make(), b = Make(), c = Make(), enemy = Make("Crimson");
    ASSERT_FALSE(World.House("Azure")->Is_Ally(World.House("Crimson")));

    EXPECT_EQ(a->Transmit_To_Contact(RADIO_HELLO), RADIO_STATIC);  // nobody to talk to
    EXPECT_EQ(a->Transmit_To(RADIO_HELLO, b.get()), RADIO_ROGER);
    EXPECT_EQ(a->Contact_With(0), b.get());
    EXPECT_EQ(b->Contact_With(0), a.get());
    EXPECT_EQ(b->MessageHistory[0], RADIO_HELLO);

    // A second HELLO to a contact is answered here: the receiver hears nothing.
    b->MessageHistory[0] = 0;
    EXPECT_EQ(a->Transmit_To(RADIO_HELLO, b.get()), RADIO_ROGER);
    EXPECT_EQ(b->MessageHistory[0], 0);

    // One slot held by B: HELLO to C first says goodbye to B.
    EXPECT_EQ(a->Transmit_To(RADIO_HELLO, c.get()), RADIO_ROGER);
    EXPECT_EQ(a->Contact_With(0), c.get());
    EXPECT_FALSE(b->In_Radio_Contact());
    EXPECT_TRUE(c->Is_Contact(a.get()));

    // An enemy refuses; A has let C go for it and is left with nobody.
    EXPECT_EQ(a->Transmit_To(RADIO_HELLO, enemy.get()), RADIO_NEGATIVE);
    EXPECT_FALSE(a->In_Radio_Contact());
    EXPECT_FALSE(c->In_Radio_Contact());
    EXPECT_FALSE(enemy->In_Radio_Contact());
    EXPECT_EQ(Receive(*a, enemy.get(), RADIO_HELLO), RADIO_NEGATIVE);

    // Without strength a radio does not answer the call.
    c->Strength = 0;
    EXPECT_EQ(Receive(*c, a.get(), RADIO_HELLO), RADIO_STATIC);
    EXPECT_EQ(a->Transmit_To(RADIO_HELLO, c.get()), RADIO_NEGATIVE);

    // Goodbye from a stranger changes nothing; from a contact it hangs up.
    EXPECT_EQ(a->Transmit_To(RADIO_HELLO, b.get()), RADIO_ROGER);
    EXPECT_EQ(Receive(*b, c.get(), RADIO_GOODBYE), RADIO_STATIC);
    EXPECT_TRUE(b->Is_Contact(a.get()));
    EXPECT_EQ(b->Transmit_To(RADIO_GOODBYE, a.get()), RADIO_ROGER);
    EXPECT_FALSE(a->In_Radio_Contact() || b->In_Radio_Contact());
}

TEST_F(RadioTest, CallersWithoutAHouseGetNoAnswer)
{
    auto a = Make(), homeless = Make();
    homeless->Owner = nullptr;
    EXPECT_EQ(Receive(*a, nullptr, RADIO_HELLO), RADIO_STATIC);
    EXPECT_EQ(Receive(*a, homeless.get(), RADIO_HELLO), RADIO_NEGATIVE);
    EXPECT_EQ(Receive(*homeless, a.get(), RADIO_HELLO), RADIO_NEGATIVE);
    EXPECT_FALSE(a->In_Radio_Contact() || homeless->In_Radio_Contact());
    // Other messages from nobody get the object's own answer.
    EXPECT_EQ(Receive(*a, nullptr, RADIO_REDRAW), RADIO_ROGER);
}

TEST_F(RadioTest, SlotsStayWhereTheyAreAndGrowOnly)
{
    auto dock = Make();
    std::vector<std::unique_ptr<TestTechno>> callers;
    for (int i = 0; i < 4; ++i) {
        callers.push_back(Make());
    }
    dock->Set_Contact_Capacity(3);
    dock->Set_Contact_Capacity(2);
    EXPECT_EQ(dock->RadioContacts.Length(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(callers[i]->Transmit_To(RADIO_HELLO, dock.get()), RADIO_ROGER) << i;
    }
    EXPECT_FALSE(dock->Has_Open_Slot());
    EXPECT_TRUE(dock->Can_Contact(callers[1].get()));
    EXPECT_FALSE(dock->Can_Contact(callers[3].get()));
    EXPECT_EQ(callers[3]->Transmit_To(RADIO_HELLO, dock.get()), RADIO_NEGATIVE);
    EXPECT_EQ(Receive(*dock, callers[1].get(), RADIO_HELLO), RADIO_ROGER);  // one slot still
    EXPECT_EQ(dock->Contact_Index(callers[1].get()), 1);

    EXPECT_EQ(callers[0]->Transmit_To(RADIO_GOODBYE, dock.get()), RADIO_ROGER);
    EXPECT_EQ(dock->Contact_With(0), nullptr);
    EXPECT_EQ(dock->Contact_With(1), callers[1].get());
    EXPECT_TRUE(dock->Has_Open_Slot());
    for (const int32_t outside : {-1, 3, 100}) {
        EXPECT_EQ(dock->Contact_With(outside), nullptr) << outside;
    }
    EXPECT_EQ(dock->Contact_Index(nullptr), -1);

    // The shared parameter word reaches every receiver.
    RadioParameter = 0;
    dock->Transmit_To_All(RADIO_REDRAW);
    EXPECT_EQ(callers[1]->MessageHistory[0], RADIO_REDRAW);
    EXPECT_EQ(callers[2]->MessageHistory[0], RADIO_REDRAW);
    EXPECT_NE(callers[0]->MessageHistory[0], RADIO_REDRAW);
}

TEST_F(RadioTest, HistoryKeepsTheLastThreeDifferentMessages)
{
    auto a = Make(), b = Make();
    for (const int32_t message : {20, 20, 21, 21, 22, 20}) {
        Receive(*a, b.get(), message);
    }
    EXPECT_EQ(a->MessageHistory[0], 20);
    EXPECT_EQ(a->MessageHistory[1], 22);
    EXPECT_EQ(a->MessageHistory[2], 21);
}

TEST_F(RadioTest, DetachAndLeavingTheMapEndTheContact)
{
    auto a = Make(), b = Make();
    ASSERT_EQ(a->Transmit_To(RADIO_HELLO, b.get()), RADIO_ROGER);
    a->Detach(b.get(), false);
    EXPECT_TRUE(a->Is_Contact(b.get()));
    a->Detach(b.get(), true);
    EXPECT_FALSE(a->In_Radio_Contact());
    EXPECT_TRUE(b->Is_Contact(a.get()));
    b->Detach(a.get(), true);

    ASSERT_TRUE(World.Place(*a, 4, 6));
    ASSERT_EQ(a->Transmit_To(RADIO_HELLO, b.get()), RADIO_ROGER);
    EXPECT_TRUE(a->Remove_From_Map());
    EXPECT_FALSE(a->In_Radio_Contact());
    EXPECT_FALSE(b->In_Radio_Contact());

    // In limbo nothing is said.
    ASSERT_EQ(a->Transmit_To(RADIO_HELLO, b.get()), RADIO_ROGER);
    a->Remove_From_Map();
    EXPECT_TRUE(a->In_Radio_Contact());
    a->Detach(b.get(), true);
    b->Detach(a.get(), true);
}

TEST_F(RadioTest, ChecksumFoldsTheFilledSlotsOnly)
{
    auto a = Make(), b = Make();
    a->Set_Contact_Capacity(3);
    ASSERT_EQ(Receive(*a, b.get(), RADIO_HELLO), RADIO_ROGER);
    a->RadioContacts[2] = a->RadioContacts[0];
    a->RadioContacts[0] = nullptr;

    CRCAccumulator by_hand;
    a->MissionClass::Compute_CRC(by_hand);
    by_hand.Add_Long(3);
    by_hand.Add_Long(b->ID);
    by_hand.Add_Long(RTTI_UNIT);
    CRCAccumulator crc;
    a->RadioClass::Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), by_hand.Value());
}

std::vector<uint8_t> Saved(AbstractClass& object)
{
    StreamRef stream;
    EXPECT_EQ(object.Save(stream, 0), S_OK);
    return stream->Bytes();
}

// The radio's own record, without what the techno and the test class add.
size_t Radio_Part_Size(RadioClass& radio)
{
    StreamRef stream;
    EXPECT_EQ(radio.RadioClass::Save(stream, 0), S_OK);
    return stream->Bytes().size();
}

HRESULT Load_From(AbstractClass& object, const std::vector<uint8_t>& bytes)
{
    StreamRef stream(bytes);
    return object.Load(stream);
}

TEST_F(RadioTest, RecordNamesItsContactsForTheLoadedCopies)
{
    auto a = Make(), b = Make(), c = Make();
    a->Set_Contact_Capacity(3);
    ASSERT_EQ(b->Transmit_To(RADIO_HELLO, a.get()), RADIO_ROGER);
    ASSERT_EQ(c->Transmit_To(RADIO_HELLO, a.get()), RADIO_ROGER);
    a->RadioContacts[2] = a->RadioContacts[0];
    a->RadioContacts[0] = nullptr;
    a->MessageHistory[2] = 7;
    // The test class's own fields (type, house) are not part of this record.
    for (TestTechno* techno : {a.get(), b.get(), c.get()}) {
        techno->Type = nullptr;
        techno->Owner = nullptr;
    }

    SwizzleManager.Start_Save();
    const std::vector<uint8_t> record = Saved(*a);
    const std::vector<uint8_t> b_record = Saved(*b);
    const std::vector<uint8_t> c_record = Saved(*c);

    // The tail by hand: the history, the slot count, a key per slot.
    std::vector<uint8_t> tail;
    for (const int32_t word : {int32_t(RADIO_HELLO), 0, 7, 3, 0}) {
        Append_LE32(tail, static_cast<uint32_t>(word));
    }
    Append_LE32(tail, static_cast<uint32_t>(SwizzleManager.Save_Key(c.get())));
    Append_LE32(tail, static_cast<uint32_t>(SwizzleManager.Save_Key(b.get())));
    const auto radio_end = record.begin() + Radio_Part_Size(*a);
    ASSERT_GE(record.size(), tail.size() + 12);
    EXPECT_EQ(std::vector<uint8_t>(radio_end - tail.size(), radio_end), tail);

    TestTechno loaded(nullptr, nullptr), loaded_b(nullptr, nullptr), loaded_c(nullptr, nullptr);
    ASSERT_EQ(Load_From(loaded, record), S_OK);
    ASSERT_EQ(Load_From(loaded_b, b_record), S_OK);
    ASSERT_EQ(Load_From(loaded_c, c_record), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.RadioContacts.Length(), 3);
    EXPECT_EQ(loaded.Contact_With(0), nullptr);
    EXPECT_EQ(loaded.Contact_With(1), &loaded_c);
    EXPECT_EQ(loaded.Contact_With(2), &loaded_b);
    EXPECT_EQ(loaded.MessageHistory[2], 7);
    EXPECT_EQ(loaded_b.Contact_With(0), &loaded);
}

TEST_F(RadioTest, DamagedRecordsFailWithoutHalfFilledSlots)
{
    auto a = Make(), b = Make();
    a->Set_Contact_Capacity(2);
    ASSERT_EQ(Receive(*a, b.get(), RADIO_HELLO), RADIO_ROGER);
    SwizzleManager.Start_Save();
    a->Type = nullptr;
    a->Owner = nullptr;
    const std::vector<uint8_t> record = Saved(*a);
    // The radio's part ends with the slot count and two keys.
    const size_t radio_end = Radio_Part_Size(*a);
    const size_t count_at = radio_end - 12;

    // Every cut in the tail fails and leaves no fix-up behind.
    for (size_t cut = count_at - 12; cut < radio_end; ++cut) {
        TestTechno loaded(nullptr, nullptr);
        StreamRef stream(record);
        stream->Short_Reads_At(cut);
        EXPECT_TRUE(FAILED(loaded.Load(stream))) << cut;
        EXPECT_EQ(loaded.RadioContacts.Length(), 0) << cut;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << cut;
        SwizzleManager.Resolve();
    }

    // More slots than any radio has.
    std::vector<uint8_t> wide(record.begin(), record.begin() + count_at);
    Append_LE32(wide, 17);
    wide.resize(wide.size() + 17 * 4, 0);
    TestTechno loaded(nullptr, nullptr);
    EXPECT_TRUE(FAILED(Load_From(loaded, wide)));
    SwizzleManager.Resolve();

    // A contact that is no techno fails the fix-up instead of pointing at it.
    TestObject stranger(nullptr, nullptr);
    SwizzleManager.Start_Save();
    SwizzleManager.Save_Key(a.get());  // the key the record's own part holds
    std::vector<uint8_t> foreign(record.begin(), record.begin() + count_at);
    Append_LE32(foreign, 1);
    Append_LE32(foreign, static_cast<uint32_t>(SwizzleManager.Save_Key(&stranger)));
    foreign.insert(foreign.end(), record.begin() + radio_end, record.end());
    const std::vector<uint8_t> stranger_record = Saved(stranger);
    TestTechno loaded_a(nullptr, nullptr);
    TestObject loaded_stranger{NoInitClass()};
    ASSERT_EQ(Load_From(loaded_a, foreign), S_OK);
    ASSERT_EQ(Load_From(loaded_stranger, stranger_record), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve().WrongClass, 1);
    EXPECT_EQ(loaded_a.Contact_With(0), nullptr);
}

}  // namespace
