/*
 * Runs a Blowfish block cipher component through known answers, key handling and reference counts,
 * and then creates it through the COM class table. One helper turns hex text into bytes, and a
 * small holder owns each directly created component, so an assertion that leaves a test early
 * still releases it. A key has to be set before a block can be encrypted. The class table outlives
 * a single test, so the last test revokes the class it registered.
 */
#include "platform/cipher/blowfish_component.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/class_objects.h"

namespace {

// Each pair of digits makes one byte, so "F0E1" gives F0 and E1. The loop needs i + 1 inside the
// text, so an odd last digit is dropped.
std::vector<uint8_t> Bytes(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

struct Component {
    // Create hands over one reference, and the destructor gives that one back. A test that adds
    // references of its own has to release them itself.
    BlowfishComponent* p = BlowfishComponent::Create();
    ~Component() { if (p) p->Release(); }
};

TEST(BlowfishComponent, KnownAnswers)
{
    // Published test vectors, written as big-endian halves.
    const struct { const char* key; const char* plain; const char* cipher; } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (const auto& c : cases) {
        Component bf;
        ASSERT_NE(bf.p, nullptr);
        const auto key = Bytes(c.key);
        ASSERT_TRUE(bf.p->Set_Key(key.data(), int32_t(key.size())));
        auto block = Bytes(c.plain);
        // Input and output are the same buffer, so this also covers working in place; Decrypt
        // below then has to bring back the plain text from that buffer.
        ASSERT_TRUE(bf.p->Encrypt(block.data(), block.data()));
        EXPECT_EQ(block, Bytes(c.cipher)) << c.key;
        ASSERT_TRUE(bf.p->Decrypt(block.data(), block.data()));
        EXPECT_EQ(block, Bytes(c.plain)) << c.key;
    }
}

TEST(BlowfishComponent, KeysAndCounts)
{
    Component bf;
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[8] = {};
    EXPECT_FALSE(bf.p->Has_Key());
    EXPECT_FALSE(bf.p->Encrypt(block, out));
    // Neither a null pointer nor a zero length counts as a key, and a refused key leaves the
    // component as keyless as before.
    EXPECT_FALSE(bf.p->Set_Key(nullptr, 8));
    EXPECT_FALSE(bf.p->Set_Key(block, 0));
    EXPECT_FALSE(bf.p->Has_Key());

    // A key over 56 bytes counts with its first 56.
    std::vector<uint8_t> long_key(60);
    // The multiplication wraps at 256. Bytes 56 to 59 become 216, 229, 242 and 255, so the tail
    // that has to be ignored is not zero.
    for (size_t i = 0; i < long_key.size(); ++i) long_key[i] = uint8_t(i * 13);
    ASSERT_TRUE(bf.p->Set_Key(long_key.data(), 60));
    uint8_t a[8], b[8];
    bf.p->Encrypt(block, a);
    ASSERT_TRUE(bf.p->Set_Key(long_key.data(), 56));
    bf.p->Encrypt(block, b);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);

    // The count stands at 1 after Create, so adding gives 2 and releasing gives 1. That last
    // reference belongs to the holder.
    EXPECT_EQ(bf.p->AddRef(), 2u);
    EXPECT_EQ(bf.p->Release(), 1u);
}

TEST(BlowfishComponent, WeakKeyIsAccepted)
{
    // A key whose schedule repeats an S-box entry: it still works both ways.
    const auto key = Bytes("36020C5CE5AD788EEFDED1F1C1A472CB6D2FD86233F497E9543CAC1D3B1A1A72"
                           "1D26CE02D34690C22561B4E60526B1725589D5887D6C72D2");
    ASSERT_EQ(key.size(), 56u);
    Component bf;
    ASSERT_TRUE(bf.p->Set_Key(key.data(), 56));
    auto block = Bytes("0102030405060708");
    ASSERT_TRUE(bf.p->Encrypt(block.data(), block.data()));
    EXPECT_EQ(block, Bytes("6E9F91C3C96AAAC1"));
    ASSERT_TRUE(bf.p->Decrypt(block.data(), block.data()));
    EXPECT_EQ(block, Bytes("0102030405060708"));
}

} // namespace// The component is made by its class id once its class is registered, in
// the contexts start-up asks for.
TEST(BlowfishComponent, MadeByClassIdWhileRegistered)
{
    constexpr uint32_t ANY_CONTEXT = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
    IUnknown* made = nullptr;
    EXPECT_EQ(CoCreateInstance(BlowfishComponent::ClassID, nullptr, ANY_CONTEXT, IID_IUnknown,
                               reinterpret_cast<void**>(&made)),
              REGDB_E_CLASSNOTREG);

    ASSERT_EQ(Register_Blowfish_Class(), S_OK);
    // A second registration also answers S_OK, so a caller need not know whether the class is
    // already there.
    ASSERT_EQ(Register_Blowfish_Class(), S_OK);
    ASSERT_EQ(CoCreateInstance(BlowfishComponent::ClassID, nullptr, ANY_CONTEXT, IID_IUnknown,
                               reinterpret_cast<void**>(&made)),
              S_OK);
    EXPECT_EQ(OleRun(made), S_OK);
    IUnknown* again = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, made);
    EXPECT_EQ(again->Release(), 1u);
    // Starts out non-null, so the null check below shows that the failing call cleared it.
    void* other = made;
    EXPECT_EQ(made->QueryInterface(IID_IStream, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // Zero here means that neither the class table nor OleRun kept a reference to the object.
    EXPECT_EQ(made->Release(), 0u);

    // An interface it lacks leaves nothing behind.
    EXPECT_EQ(CoCreateInstance(BlowfishComponent::ClassID, nullptr, ANY_CONTEXT, IID_IStream, &other),
              E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    Revoke_Blowfish_Class();
    // Revoking a class that is already gone has to be harmless.
    Revoke_Blowfish_Class();
    EXPECT_EQ(CoCreateInstance(BlowfishComponent::ClassID, nullptr, ANY_CONTEXT, IID_IUnknown,
                               reinterpret_cast<void**>(&made)),
              REGDB_E_CLASSNOTREG);
}


