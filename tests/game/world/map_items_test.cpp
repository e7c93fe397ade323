// Map items' editing operations, the layers' list discipline and the level's frame.
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

namespace {

class MapItemsTest : public ::testing::Test, public WorldFixture {
protected:
    // Decor is anchored at its top-left corner. The picture is fetched from the fixture's display
    // each time.
    TDecorado* Decor(int32_t x, int32_t y, bool mirrored) {
        return new TDecorado(display->GetImage("arbol.tga"), x, y, mirrored); // 5 x 7
    }
    // A placement built here is never mirrored. Its keyword and argument strings are passed
    // through unchanged.
    TEntidadMapa* Placement(int32_t x, int32_t y, const char* keyword, const char* arguments) {
        return new TEntidadMapa(display->GetImage("arbol.tga"), x, y, false, keyword, arguments);
    }
};

// Writes the item to an anonymous temporary file and reads back up to 255 bytes. A TEntidadMapa
// binds here as a TDecorado, and the output still carries its own Entidad line. The file is
// deleted when closed.
std::string Written(const TDecorado& item) {
    std::FILE* file = std::tmpfile();
    item.Write(file);
    std::rewind(file);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    return std::string(buffer, n);
}

TEST_F(MapItemsTest, WriteProducesTheMapLines) {
    std::unique_ptr<TDecorado> decor(Decor(-3, 40, true));
    std::unique_ptr<TEntidadMapa> placement(Placement(7, 8, "Item", "2"));
    EXPECT_EQ(Written(*decor), "\tDecorado -3, 40, 1, \"arbol.tga\"\n");
    // The line format is: tab, keyword, x, y, mirrored as 0/1, quoted picture, then the quoted
    // keyword and arguments for placements only.
    EXPECT_EQ(Written(*placement), "\tEntidad 7, 8, 0, \"arbol.tga\" \"Item\" \"2\"\n");
    placement->SetKeyword("Marciano");
    placement->SetArguments("1");
    placement->Flip();
    // Flip turned mirrored from 0 to 1, and both setters show up in the next write.
    EXPECT_EQ(Written(*placement), "\tEntidad 7, 8, 1, \"arbol.tga\" \"Marciano\" \"1\"\n");
}

// Both rectangles are half-open. Decor covers x 10..14 and y 20..26, so (15,20) and (10,27) are
// outside. The placement is centred, using integer halves 2 and 3, so it covers x 8..12 and y
// 17..23. That is why (13,24) misses it and (8,17) hits it.
TEST_F(MapItemsTest, ContainsUsesTheCornerForDecorAndTheCentreForPlacements) {
    std::unique_ptr<TDecorado> decor(Decor(10, 20, false));
    std::unique_ptr<TEntidadMapa> placement(Placement(10, 20, "Item", ""));
    struct Case {
        int32_t px, py;
        bool inDecor, inPlacement;
    };
    // Picture 5 x 7; the placement's rectangle starts at (10 - 2, 20 - 3).
    const Case cases[] = {
        {10, 20, true, true},   {14, 26, true, false}, {15, 20, false, false},
        {10, 27, false, false}, {8, 17, false, true},  {7, 17, false, false},
        {12, 23, true, true},   {13, 24, true, false}, {9, 19, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        EXPECT_EQ(decor->Contains(c.px, c.py), c.inDecor);
        EXPECT_EQ(placement->Contains(c.px, c.py), c.inPlacement);
    }
}

// The outline spans the placement's pixels x 8..12 and y 17..23. With the first argument at 100,
// every x lands 100 further right.
TEST_F(MapItemsTest, OutlinesFrameThePicture) {
    std::unique_ptr<TEntidadMapa> placement(Placement(10, 20, "Item", ""));
    display->calls.clear();
    placement->DrawOutline(100, 0);
    ASSERT_EQ(display->count(TDrawCall::LINE), 4);
    // Extremes start at plus and minus 2^30 so the first line always replaces them.
    int32_t minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
    for (const TDrawCall& call : display->calls) {
        minX = std::min({minX, call.clipRect.x1, call.clipRect.x2});
        maxX = std::max({maxX, call.clipRect.x1, call.clipRect.x2});
        minY = std::min({minY, call.clipRect.y1, call.clipRect.y2});
        maxY = std::max({maxY, call.clipRect.y1, call.clipRect.y2});
    }
    EXPECT_EQ(minX, 108);
    EXPECT_EQ(maxX, 112);
    EXPECT_EQ(minY, 17);
    EXPECT_EQ(maxY, 23);
}

// An object that records its updates and can be told what to do in them.
class TProbe : public TEntity {
public:
    // Update logs its id, runs the optional hook, then returns keep. Returning false asks the
    // layer to delete the probe.
    TProbe(std::vector<int>& log, int id) : TEntity({}, {}, 1, 0, 0, 0, 2), log(log), id(id) {}
    bool Update(float) override {
        log.push_back(id);
        if (onUpdate) {
            onUpdate(*this);
        }
        return keep;
    }
    std::vector<int>& log;
    int id;
    bool keep = true;
    std::function<void(TProbe&)> onUpdate;
};

// AddToLayer inserts at the front, so the list reads 3, 2, 1. The layer keeps its way to the next
// object before each Update. Probe 2 can therefore delete itself safely, and probe 4, added ahead
// of the probe being updated, is first reached on the next step.
TEST_F(MapItemsTest, LayerUpdateTakesTheSuccessorFirst) {
    std::vector<int> log;
    TLayer& layer = level->layers[4];
    auto* first = new TProbe(log, 1);
    auto* second = new TProbe(log, 2);
    auto* third = new TProbe(log, 3);
    level->AddToLayer(first, 4);
    level->AddToLayer(second, 4);
    level->AddToLayer(third, 4); // list: 3, 2, 1
    // 3 spawns an object at the front (first updated next step); 2 asks to be deleted.
    third->onUpdate = [&](TProbe&) { layer.Add(new TProbe(log, 4)); };
    second->keep = false;
    layer.Update(0.01f);
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    third->onUpdate = nullptr;
    log.clear();
    layer.Update(0.01f);
    EXPECT_EQ(log, (std::vector<int>{4, 3, 1}));

    // Remove from another layer does nothing; BringToFront moves the object to layer 14.
    EXPECT_EQ(level->layers[5].Remove(first), first);
    EXPECT_EQ(first->layer, &layer);
    level->BringToFront(first);
    EXPECT_EQ(first->layer, &level->layers[14]);
    EXPECT_EQ(level->layers[14].dynamicList, first);
    // After the move, probes 4 and 3 remain in layer 4.
    EXPECT_EQ(List(layer.dynamicList).size(), 2u);
    EXPECT_EQ(first->prev, nullptr);
}

// Draw clears with the map colour, then draws layers in ascending index. Each layer shifts x by
// trunc(ix × speed) and y by the full iy. Within a layer, objects are drawn in list order: the
// arbol written second in layer 1 comes first, at 300 - 100 and 60 - 33, flipped.
TEST_F(MapItemsTest, LevelDrawsLayersWithParallaxInOrder) {
    LoadMap("Color 0.5 0.25 1\n"
            "Camara_Min Lineamiento : 2 { (0, 0) (5000, 0) }\n"
            "Camara_Max Lineamiento : 2 { (0, 2000) (5000, 2000) }\n"
            "Capa 1 Velocidad 0.5 { Decorado 100, 50, 0, roca.tga Decorado 300, 60, 1, "
            "arbol.tga }\n"
            "Capa 0 Velocidad 0.25 { Decorado 0, 0, 0, arbol.tga }\n");
    level->camX = 201.7f;
    level->camY = 33.9f;
    display->calls.clear();
    level->Draw();
    ASSERT_FALSE(display->calls.empty());
    EXPECT_EQ(display->calls[0].kind, TDrawCall::CLEAR);
    EXPECT_FLOAT_EQ(display->calls[0].colour.g, 0.25f);
    std::vector<std::tuple<std::string, int32_t, int32_t, bool>> draws;
    for (const TDrawCall& call : display->calls) {
        if (call.kind == TDrawCall::DRAW) {
            draws.emplace_back(call.surface, call.x, call.y, call.flipH);
        }
    }
    // ix = 201, iy = 33; layer 0 scrolls by trunc(201 x 0.25) = 50, layer 1 by 100.
    const std::vector<std::tuple<std::string, int32_t, int32_t, bool>> want{
        {"arbol.tga", -50, -33, false},
        {"arbol.tga", 200, 27, true},
        {"roca.tga", 0, 17, false},
    };
    EXPECT_EQ(draws, want);
}

} // namespace
