// A graph of objects through the whole save path: field-by-field records,
// the compressed stream, the "CONTENTS" stream of a compound file on disk,
// and back with every pointer fixed up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/class_factories.h"
#include "io/temp_folder.h"
#include "objects/core/core_objects.h"
#include "objects/core/cstream.h"
#include "platform/com/class_objects.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"

namespace {

// A saved object with two pointers to others of its kind. Every node is kept
// in a list, as the game's registries keep their objects, so that a failed
// load leaves nothing unowned.
class GraphNode : public AbstractClass {
public:
    // Serves three places that have to agree: the factory registration, the id written before each
    // node, and the list of classes a load accepts.
    static constexpr CLSID ClassID = Make_GUID("5EED0001-3C4B-4A5D-8E6F-708192A3B4C5");

    // Nodes made by the class factory during a load enter the list in the same way as those made
    // by a test.
    GraphNode() { Live.push_back(this); }
    // Each node is in the list exactly once, so the search finds it. The search runs from the
    // front, which makes deletion linear in the number of nodes.
    ~GraphNode() override { Live.erase(std::find(Live.begin(), Live.end(), this)); }

    HRESULT GetClassID(CLSID* class_id) override { return Report_Class_ID(ClassID, class_id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        SaveStream out(stream);
        Save_Common(out, clear_dirty != 0);
        // A pointer goes out as a key that the load can match to the new object, since an address
        // means nothing in another run. The target may be saved later than this node, or be the
        // node itself.
        out.Write_Pointer(Left);
        out.Write_Pointer(Right);
        out.Write(Value);
        return out.Result();
    }
    HRESULT Load(IStream* stream) override
    {
        LoadStream in(stream);
        // The common part comes first here as in Save, and the fields after it must keep the same
        // order too. If it fails, the node's own fields are not read and keep their defaults.
        if (FAILED(Load_Common(in))) {
            return in.Result();
        }
        // Until the manager has resolved the keys, Left and Right must not be followed. The object
        // they name may not have been read yet.
        in.Read_Pointer(Left);
        in.Read_Pointer(Right);
        in.Read(Value);
        return in.Result();
    }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    GraphNode* Left = nullptr;
    GraphNode* Right = nullptr;
    uint32_t Value = 0;

    static inline std::vector<GraphNode*> Live;
};

// The largest count a load accepts. It lies far above the 4001 that these tests write, so a
// failure there comes from the data and not from this limit.
constexpr int32_t MAX_NODES = 100000;

class SaveGraphTest : public CoreTest {
protected:
    void SetUp() override
    {
        Register_Class_Factories();
        // The game's own factories do not know the test's node class, so it is registered
        // separately. The multiple-use flag lets one registration create all the nodes of a load.
        ASSERT_EQ(CoRegisterClassObject(GraphNode::ClassID, new TClassFactory<GraphNode>, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &NodeCookie),
                  S_OK);
    }
    void TearDown() override
    {
        CoRevokeClassObject(NodeCookie);
        Revoke_Class_Factories();
        // Deletes the nodes a test made as well as those a load created, complete or not. Each
        // destructor shortens the list, which ends the loop.
        while (!GraphNode::Live.empty()) {
            delete GraphNode::Live.back();
        }
    }

    // The compressed stream over `contents`, through its class factory.
    static void Link(IStream* contents, ComPtr<ILinkStream>& link, ComPtr<IStream>& stream)
    {
        ComPtr<IUnknown> made;
        ASSERT_EQ(CoCreateInstance(CStreamClass::ClassID, nullptr,
                                   CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                   made.Put_Void()),
                  S_OK);
        ASSERT_EQ(OleRun(made.Get()), S_OK);
        ASSERT_EQ(made->QueryInterface(IID_ILinkStream, link.Put_Void()), S_OK);
        ASSERT_EQ(link->Link_Stream(contents), S_OK);
        // Both references lead to the same object: the stream carries the data, while the link is
        // kept so that the caller can unlink at the end.
        ASSERT_EQ(link->QueryInterface(IID_IStream, stream.Put_Void()), S_OK);
    }

    // A new file whose "CONTENTS" holds the count (as told), then each node.
    void Save(const std::u16string& path, const std::vector<GraphNode*>& nodes, int32_t told_count)
    {
        SwizzleManager.Start_Save();
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                   storage.Put()),
                  S_OK);
        ComPtr<IStream> contents;
        ASSERT_EQ(storage->CreateStream(u"CONTENTS", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                        contents.Put()),
                  S_OK);
        ComPtr<ILinkStream> link;
        ComPtr<IStream> stream;
        Link(contents.Get(), link, stream);
        SaveStream out(stream.Get());
        // The count comes from the caller and not from the list, so a test can promise more nodes
        // than it writes.
        ASSERT_EQ(out.Write(told_count), S_OK);
        for (GraphNode* node : nodes) {
            // OleSaveToStream writes the class id from GetClassID and then calls the node's Save.
            // OleLoadFromStream below relies on that order.
            ASSERT_EQ(OleSaveToStream(node, stream.Get()), S_OK);
        }
        // Unlinking comes before the raw stream is released and the storage committed, so that the
        // last block of packed data gets into the file.
        ASSERT_EQ(link->Unlink_Stream(nullptr), S_OK);
        contents.Reset();
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }

    // Reads the file back; the first failure is the answer.
    static HRESULT Load(const std::u16string& path, std::vector<GraphNode*>& loaded)
    {
        ComPtr<IStorage> storage;
        HRESULT result = StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                        storage.Put());
        if (FAILED(result)) {
            return result;
        }
        ComPtr<IStream> contents;
        result = storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Put());
        if (FAILED(result)) {
            return result;
        }
        ComPtr<ILinkStream> link;
        ComPtr<IStream> stream;
        Link(contents.Get(), link, stream);
        LoadStream in(stream.Get());
        int32_t count = 0;
        result = in.Read_Count(count, MAX_NODES);
        const CLSID allowed[] = {GraphNode::ClassID};
        // Stops at the first failure but keeps the nodes read until then, so a test can see how
        // far the load came.
        for (int32_t i = 0; SUCCEEDED(result) && i < count; ++i) {
            void* object = nullptr;
            result = OleLoadFromStream(stream.Get(), IID_IPersistStream, &object, allowed);
            if (SUCCEEDED(result)) {
                // The void pointer holds an IPersistStream, the interface asked for, and must
                // first become that again. Going straight to GraphNode could give a wrong address
                // when the base lies at an offset.
                loaded.push_back(static_cast<GraphNode*>(static_cast<IPersistStream*>(object)));
            }
        }
        link->Unlink_Stream(nullptr);
        // Runs after a failed read as well, so that no request or registration is left for the
        // next load. Its own result counts only if the reading went well.
        const HRESULT fixed = SwizzleManager.Reset();
        return FAILED(result) ? result : fixed;
    }

    std::u16string Path(const std::string& name) const
    {
        const std::string narrow = Folder / name;
        return std::u16string(narrow.begin(), narrow.end());
    }

    uint32_t NodeCookie = 0;
    TempFolder Folder;
};

// Six named nodes (a cycle A→B→C→A, a node pointing at itself, a second
// holder of B, one with no pointers) and enough others, linked at random, to
// fill several 64 KB blocks.
std::vector<GraphNode*> Make_Graph()
{
    std::vector<GraphNode*> nodes;
    for (int i = 0; i < 4000; ++i) {
        nodes.push_back(new GraphNode);
        // Multiplying by an odd number modulo 2^32 maps different inputs to different results, so
        // all values are distinct and a mix-up of two nodes would show.
        nodes.back()->Value = 0x9E3779B9u * uint32_t(i + 1);
    }
    enum { A, B, C, D, E, F };
    nodes[A]->Right = nodes[B];
    nodes[B]->Right = nodes[C];
    nodes[C]->Right = nodes[A];
    nodes[D]->Left = nodes[D];
    nodes[E]->Left = nodes[B];
    // A fixed seed gives the same graph on each run, which makes a failure repeatable.
    uint32_t seed = 5;
    for (size_t i = F + 1; i < nodes.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t pick = seed >> 8;
        // About a third of the left and a fifth of the right pointers are null. For the first
        // node, index 6, the seed becomes 1022226848 and pick 3993073, so Left is node 1073 and
        // Right is node 2439. Links go forwards and backwards in the saving order.
        nodes[i]->Left = pick % 3 == 0 ? nullptr : nodes[pick % nodes.size()];
        nodes[i]->Right = pick % 5 == 0 ? nullptr : nodes[(pick / 7) % nodes.size()];
    }
    return nodes;
}

TEST_F(SaveGraphTest, GraphComesBackWithTheSameStructure)
{
    const std::vector<GraphNode*> nodes = Make_Graph();
    const std::u16string path = Path("graph.sav");
    Save(path, nodes, int32_t(nodes.size()));

    std::vector<GraphNode*> loaded;
    ASSERT_EQ(Load(path, loaded), S_OK);
    ASSERT_EQ(loaded.size(), nodes.size());

    // Nodes load in the order they were saved, so an old node's position also finds its copy in
    // the loaded list.
    std::unordered_map<const GraphNode*, size_t> index;
    for (size_t i = 0; i < nodes.size(); ++i) {
        index[nodes[i]] = i;
    }
    const auto counterpart = [&](const GraphNode* old) { return old == nullptr ? nullptr : loaded[index.at(old)]; };
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The originals are still alive during the load, so a copy at the same address would mean
        // that no new object was made.
        ASSERT_NE(loaded[i], nodes[i]);
        EXPECT_EQ(loaded[i]->Value, nodes[i]->Value) << i;
        EXPECT_EQ(loaded[i]->Left, counterpart(nodes[i]->Left)) << i;
        EXPECT_EQ(loaded[i]->Right, counterpart(nodes[i]->Right)) << i;
    }
    // A set drops repeated pointers, so equal sizes prove that no node was returned twice.
    EXPECT_EQ(std::unordered_set<GraphNode*>(loaded.begin(), loaded.end()).size(), loaded.size());
    // The shared target is one object; the cycle closes.
    EXPECT_EQ(loaded[0]->Right, loaded[4]->Left);
    // Three steps along Right lead from A through B and C back to A, and each of them has to reach
    // a loaded copy for this to hold.
    EXPECT_EQ(loaded[0]->Right->Right->Right, loaded[0]);
    EXPECT_EQ(loaded[3]->Left, loaded[3]);
    EXPECT_EQ(loaded[5]->Left, nullptr);
    EXPECT_EQ(loaded[5]->Right, nullptr);
}

// A save whose data end early, or whose count promises more objects than
// follow, fails the load.
TEST_F(SaveGraphTest, ShortDataFailTheLoad)
{
    const std::vector<GraphNode*> nodes = Make_Graph();
    const std::u16string whole = Path("whole.sav");
    // The file promises 4001 nodes and holds 4000. All of them load, and the attempt at one more
    // meets the end of the data.
    Save(whole, nodes, int32_t(nodes.size()) + 1);
    std::vector<GraphNode*> loaded;
    EXPECT_EQ(Load(whole, loaded), E_FAIL);
    EXPECT_EQ(loaded.size(), nodes.size());
    EXPECT_TRUE(SwizzleManager.Requests.Count() == 0 && SwizzleManager.Registrations.Count() == 0);

    // The same "CONTENTS" less its last bytes, in a file of its own.
    Save(whole, nodes, int32_t(nodes.size()));
    std::vector<uint8_t> contents;
    {
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgOpenStorage(whole.c_str(), nullptr, STGM_READ, nullptr, 0,
                                 storage.Put()),
                  S_OK);
        ComPtr<IStream> stream;
        // Opened without a link, so the bytes are taken as they lie in the file, still packed.
        ASSERT_EQ(storage->OpenStream(u"CONTENTS", nullptr, STGM_READ, 0, stream.Put()), S_OK);
        STATSTG stat;
        ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
        contents.resize(stat.cbSize);
        ASSERT_EQ(stream->Read(contents.data(), uint32_t(contents.size()), nullptr), S_OK);
    }
    const std::u16string cut_path = Path("cut.sav");
    {
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(cut_path.c_str(), STGM_CREATE | STGM_READWRITE, 0, storage.Put()), S_OK);
        ComPtr<IStream> stream;
        ASSERT_EQ(storage->CreateStream(u"CONTENTS", STGM_CREATE | STGM_READWRITE, 0, 0, stream.Put()), S_OK);
        // The container itself is complete and opens normally. Only the packed data inside it end
        // 100 bytes early, so the failure must come from reading the nodes.
        ASSERT_EQ(stream->Write(contents.data(), uint32_t(contents.size() - 100), nullptr), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    // Only the pointers are dropped here. The nodes of the first load stay in the live list and
    // are deleted in TearDown.
    loaded.clear();
    EXPECT_EQ(Load(cut_path, loaded), E_FAIL);
    EXPECT_LT(loaded.size(), nodes.size());
}

}  // namespace
