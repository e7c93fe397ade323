// The layer's lists under updates that move, remove and insert objects, and the handles that
// read empty once their object is gone.
#include "game/world/handle.h"
#include "game/world/layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A dynamic object with a name, whose update runs a test's action and logs itself.
class TProbe : public TLayerObject {
public:
    // Holds pointers to the caller's log and deaths vectors rather than copies, so those vectors
    // must outlive every probe; each test declares them before its layers so that objects deleted
    // by a layer's destructor can still record themselves.
    TProbe(std::string name, std::vector<std::string>& log, std::vector<std::string>& deaths)
        : name(std::move(name)), log(&log), deaths(&deaths) {}
    // Recording the name on destruction lets a test see exactly which objects a layer deleted and
    // in what order.
    ~TProbe() override { deaths->push_back(name); }

    void Draw(int32_t, int32_t) override {}
    // Reporting LAYER_DYNAMIC is what puts a probe in the layer's dynamic list, the one Names
    // walks.
    int32_t GetFlags() const override { return LAYER_DYNAMIC; }
    // The name is logged before the action runs, so the log shows the layer's walk order even when
    // the action rearranges the list; returning false asks the layer to delete the object.
    bool Update(float) override {
        log->push_back(name);
        if (action) {
            action();
        }
        return keep;
    }

    std::string name;
    std::function<void()> action;
    bool keep = true;

private:
    std::vector<std::string>* log;
    std::vector<std::string>* deaths;
};

// Keeps the default flags, so the layer files it in its static list, as the insert test checks
// through staticList.
class TStill : public TLayerObject {
public:
    void Draw(int32_t, int32_t) override {}
};

// Walks the dynamic list front to back and, for each node, also checks its layer back-pointer and
// that next->prev points back to it, so every name comparison doubles as a check that the links
// are intact; it assumes only probes sit in that list.
std::vector<std::string> Names(const TLayer& layer) {
    std::vector<std::string> names;
    for (TLayerObject* o = layer.dynamicList; o != nullptr; o = o->next) {
        names.push_back(static_cast<TProbe*>(o)->name);
        EXPECT_EQ(o->layer, &layer);
        EXPECT_EQ(o->next == nullptr || o->next->prev == o, true);
    }
    return names;
}

struct LayerUpdateCase {
    const char* what;
    // Runs inside the update of "b" in a layer holding a, b, c, d (front first), with a front
    // layer holding "f"; the objects are given by name.
    std::function<void(TLayer& layer, TLayer& front, std::function<TProbe*(const char*)> find,
                       std::vector<std::string>& log, std::vector<std::string>& deaths)>
        act;
    // What the update of "b" returns; false asks the layer to delete b.
    bool bKeeps;
    std::vector<std::string> updated; // both layers' walks, in order
    std::vector<std::string> layerAfter;
    std::vector<std::string> frontAfter;
    // Names recorded by destructors during the two updates only, in deletion order.
    std::vector<std::string> deleted;
};

class LayerUpdateTest : public ::testing::TestWithParam<LayerUpdateCase> {};

// Each case runs one update of the back layer and then one of the front layer, and compares the
// walk, both lists and the deletions.
TEST_P(LayerUpdateTest, WalkStaysOnItsListAndDeletesOnlyUnlinkedObjects) {
    const LayerUpdateCase& c = GetParam();
    std::vector<std::string> log;
    std::vector<std::string> deaths;
    {
        TLayer layer;
        TLayer front;
        std::vector<TProbe*> all;
        auto make = [&](const char* name) {
            auto* probe = new TProbe(name, log, deaths);
            all.push_back(probe);
            return probe;
        };
        // Add links at the front, so adding d, c, b, a leaves the list as a, b, c, d.
        front.Add(make("f"));
        for (const char* name : {"d", "c", "b", "a"}) {
            layer.Add(make(name));
        }
        auto find = [&all](const char* name) -> TProbe* {
            for (TProbe* p : all) {
                if (p->name == name) {
                    return p;
                }
            }
            return nullptr;
        };
        TProbe* b = find("b");
        b->keep = c.bKeeps;
        // The action captures by reference and runs inside b's update, so every change it makes
        // happens in the middle of the layer's walk.
        b->action = [&] { c.act(layer, front, find, log, deaths); };
        // An object in the front layer that asks to go: deleted while linked was the fault.
        find("f")->keep = false;

        // The back layer is walked first, so an object moved to the front layer during this walk
        // is still updated once, in the front layer's walk.
        layer.Update(0.01f);
        front.Update(0.01f);

        EXPECT_EQ(log, c.updated) << c.what;
        EXPECT_EQ(Names(layer), c.layerAfter) << c.what;
        EXPECT_EQ(Names(front), c.frontAfter) << c.what;
        EXPECT_EQ(deaths, c.deleted) << c.what;
        // Cleared before the layers go out of scope, so the deletions done by their destructors
        // are not compared.
        deaths.clear();
    }
}

// The probe is returned unowned; whichever layer it is added to takes charge of deleting it.
TProbe* Made(const char* name, std::vector<std::string>& log, std::vector<std::string>& deaths) {
    return new TProbe(name, log, deaths);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerUpdateTest,
    ::testing::Values(LayerUpdateCase{"nothing happens",
                                      [](auto&, auto&, auto, auto&, auto&) {},
                                      true,
                                      {"a", "b", "c", "d", "f"},
                                      {"a", "b", "c", "d"},
                                      {},
                                      {"f"}},
                      LayerUpdateCase{"the next object is moved to the front layer (a dying hero)",
                                      [](TLayer& layer, TLayer& front, auto find, auto&, auto&) {
                                          // c lands ahead of f in the front layer; the back walk
                                          // goes from b straight to d, and the front walk then
                                          // updates c before f, giving a, b, d, c, f.
                                          front.Add(layer.Remove(find("c")));
                                      },
                                      true,
                                      {"a", "b", "d", "c", "f"},
                                      {"a", "b", "d"},
                                      {"c"},
                                      {"f"}},
                      LayerUpdateCase{"the next object is removed and deleted by another's update",
                                      [](TLayer& layer, TLayer&, auto find, auto&, auto&) {
                                          // c is freed mid-walk, yet the walk continues to d, so
                                          // the layer must not still be holding c as its next
                                          // object.
                                          delete layer.Remove(find("c"));
                                      },
                                      true,
                                      {"a", "b", "d", "f"},
                                      {"a", "b", "d"},
                                      {},
                                      {"c", "f"}},
                      LayerUpdateCase{"the last two objects are removed",
                                      [](TLayer& layer, TLayer&, auto find, auto&, auto&) {
                                          // With both later objects gone, the walk ends right
                                          // after b.
                                          delete layer.Remove(find("c"));
                                          delete layer.Remove(find("d"));
                                      },
                                      true,
                                      {"a", "b", "f"},
                                      {"a", "b"},
                                      {},
                                      {"c", "d", "f"}},
                      LayerUpdateCase{
                          "objects inserted before and after the current one wait a step",
                          [](TLayer& layer, TLayer&, auto find, auto& log, auto& deaths) {
                              // x goes before b, y after it and z to the very front; none of them
                              // is updated in this step, and the list becomes z, a, x, b, y, c, d.
                              layer.InsertBefore(Made("x", log, deaths), find("b"));
                              layer.InsertAfter(Made("y", log, deaths), find("b"));
                              layer.Add(Made("z", log, deaths));
                          },
                          true,
                          {"a", "b", "c", "d", "f"},
                          {"z", "a", "x", "b", "y", "c", "d"},
                          {},
                          {"f"}},
                      LayerUpdateCase{"the current object moves itself to the front and asks to go",
                                      [](TLayer& layer, TLayer& front, auto find, auto&, auto&) {
                                          // b asks to go after leaving the list, and it survives
                                          // in the front layer: only f is deleted.
                                          front.Add(layer.Remove(find("b")));
                                      },
                                      false,
                                      {"a", "b", "c", "d", "f"},
                                      {"a", "c", "d"},
                                      {},
                                      {"b", "f"}},
                      LayerUpdateCase{"an object earlier in the list is removed",
                                      [](TLayer& layer, TLayer&, auto find, auto&, auto&) {
                                          // a has already been updated, so removing it does not
                                          // change the walk.
                                          delete layer.Remove(find("a"));
                                      },
                                      true,
                                      {"a", "b", "c", "d", "f"},
                                      {"b", "c", "d"},
                                      {},
                                      {"a", "f"}}));

TEST(LayerInsert, BesideAnObjectOfAnotherListOrLayerFallsBackToTheFront) {
    std::vector<std::string> log;
    std::vector<std::string> deaths;
    TLayer layer;
    TLayer other;
    auto* still = new TStill;
    layer.Add(still);
    auto* a = Made("a", log, deaths);
    layer.Add(a);
    auto* elsewhere = Made("e", log, deaths);
    other.Add(elsewhere);

    // The still object lives in the static list: a dynamic one cannot join it there.
    layer.InsertBefore(Made("x", log, deaths), still);
    // An anchor held by another layer is not this layer's to link beside.
    layer.InsertAfter(Made("y", log, deaths), elsewhere);
    // A null object is ignored, leaving the list unchanged.
    layer.InsertAfter(nullptr, a);

    // x and y both fell back to being added at the front, y last, so y comes before x, which comes
    // before a.
    EXPECT_EQ(Names(layer), (std::vector<std::string>{"y", "x", "a"}));
    EXPECT_EQ(Names(other), std::vector<std::string>{"e"});
    EXPECT_EQ(layer.staticList, still);
    EXPECT_EQ(still->next, nullptr);
}

TEST(Handle, ReadsEmptyOnceItsObjectIsDestroyed) {
    std::vector<std::string> log;
    std::vector<std::string> deaths;
    TLayer layer;
    TProbe* ship = Made("ship", log, deaths);
    layer.Add(ship);
    THandle<TProbe> first(ship);
    THandle<TProbe> second(ship);
    THandle<TProbe> empty;
    // A handle made from null reads empty, like a default-constructed one.
    THandle<TProbe> ofNull(nullptr);
    EXPECT_EQ(first.Get(), ship);
    EXPECT_TRUE(second);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(ofNull);

    // Removed from the layer but alive: still there.
    layer.Remove(ship);
    // Removal alone leaves the handle pointing at the object; only its destruction clears it.
    EXPECT_EQ(first.Get(), ship);
    layer.Add(ship);

    // Deleted by its layer when its update asks to go.
    ship->keep = false;
    // Returning false makes the layer delete ship, after which every handle to it reads null,
    // operator-> included.
    layer.Update(0.01f);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(first.operator->(), nullptr);
}

TEST(Handle, MadeAfterOthersSharesTheirAnchorAndOutlivesTheLayer) {
    std::vector<std::string> log;
    std::vector<std::string> deaths;
    THandle<TProbe> kept;
    {
        TLayer layer;
        TProbe* part = Made("part", log, deaths);
        layer.Add(part);
        THandle<TProbe> early(part);
        // A handle made after another for the same object yields the same pointer.
        kept = THandle<TProbe>(part);
        EXPECT_EQ(kept.Get(), early.Get());
    } // the layer deletes what it holds
    // The handle outlives both the layer and the object, and still reads null safely once the
    // layer's destructor has deleted part.
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_EQ(deaths, std::vector<std::string>{"part"});
}

} // namespace
