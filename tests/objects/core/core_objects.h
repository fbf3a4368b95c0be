#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/debug.h"
#include "foundation/no_init.h"
#include "objects/core/abstract.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "platform/memory_stream_ref.h"
#include "scenario/scenario.h"

// A concrete object of the tests: a kind of choice, one pointer field and one
// value, saved after the common part.
class TestAbstract : public AbstractClass {
public:
    explicit TestAbstract(RTTIType kind = RTTI_BULLET, int32_t size = 148)
        : Kind(kind)
        , Size(size)
    {
    }
    explicit TestAbstract(const NoInitClass& marker)
        : AbstractClass(marker)
    {
    }

    HRESULT GetClassID(CLSID* class_id) override { return Report_Class_ID(CLSID{}, class_id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        SaveStream out(stream);
        Save_Common(out, clear_dirty != 0);
        out.Write_Pointer(Partner);
        out.Write(Value);
        return out.Result();
    }
    HRESULT Load(IStream* stream) override
    {
        LoadStream in(stream);
        const HRESULT result = Load_Common(in);
        if (FAILED(result)) {
            return result;
        }
        in.Read_Pointer(Partner);
        in.Read(Value);
        return in.Result();
    }
    RTTIType Get_RTTI() const override { return Kind; }
    int32_t Size_Of() const override { return Size; }

    RTTIType Kind = RTTI_BULLET;
    int32_t Size = 148;
    AbstractClass* Partner = nullptr;
    int16_t Value = 0;
};

// A concrete type of the tests: the type record and nothing more.
class TestType : public AbstractTypeClass {
public:
    explicit TestType(const char* ini_name = nullptr)
        : AbstractTypeClass(ini_name)
    {
    }
    explicit TestType(const NoInitClass& marker)
        : AbstractTypeClass(marker)
    {
    }

    HRESULT GetClassID(CLSID* class_id) override { return Report_Class_ID(CLSID{}, class_id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        SaveStream out(stream);
        return Save_Type(out, clear_dirty != 0);
    }
    HRESULT Load(IStream* stream) override
    {
        LoadStream in(stream);
        return Load_Type(in);
    }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// A head of the class tree made concrete: persistence and the extra COM
// faces answered trivially.
template <class Head>
struct Concrete : Head {
    HRESULT QueryInterface(const IID& iid, void** object) override { return AbstractClass::QueryInterface(iid, object); }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

// Every test starts with no scenario, no pending fix-up and fresh save keys.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() { Clean(); }
    ~CoreTest() override { Clean(); }

    static void Clean()
    {
        Scen = nullptr;
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        SwizzleManager.Start_Save();
    }
};

// Lines Mono_Printf writes while the object lives.
class MonoLines {
public:
    MonoLines()
    {
        Lines().clear();
        Set_Mono_Sink([](const char* text) { Lines().push_back(text); });
    }
    ~MonoLines() { Set_Mono_Sink(nullptr); }
    MonoLines(const MonoLines&) = delete;
    MonoLines& operator=(const MonoLines&) = delete;
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};
