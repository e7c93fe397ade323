/*
 * Checks the reference counting and the name cache of surfaces, and how a TSubSurface forwards its
 * drawing to its parent, all on a TRecordingDisplay that records each draw call in `calls` and
 * paints into `canvas`. A surface made with createPixelSurface enters the cache through
 * linkSurface and is counted with addRef and release. The tests expect the last release to unlink
 * and delete it, and deleting a surface that is still referenced to throw. A sub-surface takes a
 * reference to its parent and drops it when deleted, so the parent's lifetime follows its
 * sub-surfaces.
 */
#include "recording_display.h"

#include "engine/core/error.h"
#include "engine/display/surface.h"
#include "engine/res/file_system.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class SurfaceTest : public testing::Test {
protected:
    // Fills the surface with opaque black pixels. The pixel count is computed in size_t, so large
    // sizes do not overflow int32_t.
    TSurface* Make(const char* name, int32_t width = 64, int32_t height = 64) {
        return display.createPixelSurface(
            name, width, height,
            std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height),
                                  0xFF000000u));
    }

    // Compares all four corners field by field.
    bool SameRect(const TRect& a, const TRect& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    }

    TFileSystem files;
    // Declared after files, so files is already constructed when the display is given it.
    TRecordingDisplay display{files};
};

} // namespace

// A surface with an outstanding reference must not be deleted. The expected error carries
// ERR_SURFACE_REFERENCED and the surface's name as its text.
TEST_F(SurfaceTest, DeletingAReferencedSurfaceIsErrorEighteenWithItsName) {
    TSurface* surface = Make("Graficos\\Vorn.png");
    display.linkSurface(surface);
    surface->addRef();
    try {
        delete surface;
        FAIL() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_SURFACE_REFERENCED);
        EXPECT_STREQ(error.GetText(), "Graficos\\Vorn.png");
    }
    // It left the cache all the same: no dangling link remains.
    EXPECT_EQ(display.findSurface("Graficos\\Vorn.png"), nullptr);
}

TEST_F(SurfaceTest, LastReleaseUnlinksAndDeletes) {
    TSurface* surface = Make("Graficos\\Sol.png");
    display.linkSurface(surface);
    // Lookup ignores letter case: "GRAFICOS\\sol.PNG" finds the surface linked as
    // "Graficos\\Sol.png".
    EXPECT_EQ(display.findSurface("GRAFICOS\\sol.PNG"), surface);
    surface->addRef();
    surface->addRef();
    // Two references are taken. The first release leaves the surface cached; only the second
    // removes it.
    surface->release();
    EXPECT_EQ(display.findSurface("Graficos\\Sol.png"), surface);
    surface->release();
    EXPECT_EQ(display.findSurface("Graficos\\Sol.png"), nullptr);
}

TEST_F(SurfaceTest, CacheChainsSurviveUnlinkingInAnyOrder) {
    // Same name length and letters in another order: many land in one bucket.
    std::vector<TSurface*> surfaces;
    // Releasing indices 1, 0, 5 and 3 drops "ba", "ab", "x" and "cd" from the middle and ends of
    // shared chains. "AB" and "dc" remain.
    const char* names[] = {"ab", "ba", "AB", "cd", "dc", "x"};
    for (const char* name : names) {
        surfaces.push_back(Make(name));
        display.linkSurface(surfaces.back());
        surfaces.back()->addRef();
    }
    for (size_t i : {1u, 0u, 5u, 3u}) {
        surfaces[i]->release();
    }
    // "ab" now finds "AB" because the lookup ignores case.
    EXPECT_EQ(display.findSurface("ab"), surfaces[2]); // "AB" is the one left of that name
    EXPECT_EQ(display.findSurface("dc"), surfaces[4]);
    EXPECT_EQ(display.findSurface("x"), nullptr);
    surfaces[2]->release();
    surfaces[4]->release();
    EXPECT_EQ(display.findSurface("ab"), nullptr);
}

TEST_F(SurfaceTest, SubSurfaceHoldsItsParent) {
    TSurface* parent = Make("Atlas.png");
    display.linkSurface(parent);
    parent->addRef();
    // The width and height, 32 each, come from the sub rectangle (42 - 10 and 52 - 20), not from
    // the clip. The sub-surface's own reference raises the parent's count to 2.
    auto* sub = new TSubSurface(&display, "Parte", *parent, {10, 20, 42, 52}, {12, 22, 40, 50});
    EXPECT_EQ(sub->getWidth(), 32);
    EXPECT_EQ(sub->getHeight(), 32);
    EXPECT_EQ(parent->getRefCount(), 2);
    parent->release(); // the sub-surface's reference keeps it alive
    EXPECT_EQ(display.findSurface("Atlas.png"), parent);
    display.linkSurface(sub);
    sub->addRef();
    sub->release(); // deletes the sub-surface, which lets go of the parent in turn
    EXPECT_EQ(display.findSurface("Parte"), nullptr);
    EXPECT_EQ(display.findSurface("Atlas.png"), nullptr);
}

TEST_F(SurfaceTest, SubSurfaceForwardsInParentCoordinates) {
    TSurface* parent = Make("Atlas.png");
    parent->addRef();
    // This sub-surface has no name, is never linked and lives on the stack. After the release
    // below, its reference alone keeps the parent alive.
    TSubSurface sub(&display, nullptr, *parent, {10, 20, 42, 52}, {12, 22, 40, 50});
    parent->release();

    struct Case {
        const char* what;
        std::function<void()> call;
        bool forwarded;
        TDrawCall::Kind kind;
        TRect subRect;
        TRect clipRect;
    };
    TTransform transform;
    // Regions are offset by the sub rectangle's origin (10, 20) and then cut to the clip. The
    // inner region {4, 4, 8, 8} becomes {14, 24, 18, 28}, and the whole region {0, 0, 32, 32}
    // becomes {10, 20, 42, 52}, which the clip cuts to {12, 22, 40, 50}.
    const Case cases[] = {
        {"draw",
         [&] { sub.draw(5, 6, true, false, 0.5f); },
         true,
         TDrawCall::DRAW_REGION,
         {10, 20, 42, 52},
         {12, 22, 40, 50}},
        {"whole region",
         [&] {
             sub.drawRegion(5, 6, {0, 0, 32, 32}, {0, 0, 32, 32}, false, false, 1.0f);
         },
         true,
         TDrawCall::DRAW_REGION,
         {10, 20, 42, 52},
         {12, 22, 40, 50}},
        {"inner region",
         [&] {
             sub.drawRegion(5, 6, {0, 0, 32, 32}, {4, 4, 8, 8}, false, false, 1.0f);
         },
         true,
         TDrawCall::DRAW_REGION,
         {10, 20, 42, 52},
         {14, 24, 18, 28}},
        {"clip missing on the right",
         [&] {
             // Offset, this region is {41, 20, 50, 30}, which lies entirely right of the clip's x2
             // of 40. The cut is empty and nothing is drawn.
             sub.drawRegion(5, 6, {0, 0, 32, 32}, {31, 0, 40, 10}, false, false, 1.0f);
         },
         false,
         TDrawCall::DRAW_REGION,
         {},
         {}},
        {"clip missing above",
         [&] {
             // Offset, the rows are 10 to 17, all above the clip's top of 22.
             sub.drawRegion(5, 6, {0, 0, 32, 32}, {0, -10, 10, -3}, false, false, 1.0f);
         },
         false,
         TDrawCall::DRAW_REGION,
         {},
         {}},
        {"transformed",
         [&] { sub.drawTransformed(transform); },
         true,
         TDrawCall::DRAW_REGION_TRANSFORMED,
         {10, 20, 42, 52},
         {12, 22, 40, 50}},
        {"transformed whole region: far edges one pixel in",
         [&] {
             // The transformed calls expect the far edges one less than the untransformed clip: 39
             // and 49 instead of 40 and 50.
             sub.drawRegionTransformed(transform, {0, 0, 32, 32}, {0, 0, 32, 32});
         },
         true,
         TDrawCall::DRAW_REGION_TRANSFORMED,
         {10, 20, 42, 52},
         {12, 22, 39, 49}},
        {"transformed region, no emptiness test",
         [&] {
             // The cut gives x1 = 31 + 10 = 41 but x2 = 39. The call is forwarded anyway, with an
             // inverted rectangle.
             sub.drawRegionTransformed(transform, {0, 0, 32, 32}, {31, 0, 40, 10});
         },
         true,
         TDrawCall::DRAW_REGION_TRANSFORMED,
         {10, 20, 42, 52},
         {41, 22, 39, 30}},
    };
    for (const Case& c : cases) {
        display.calls.clear();
        c.call();
        if (!c.forwarded) {
            EXPECT_TRUE(display.calls.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(display.calls.size(), 1u) << c.what;
        const TDrawCall& call = display.calls[0];
        EXPECT_EQ(call.kind, c.kind) << c.what;
        EXPECT_EQ(call.surface, "Atlas.png") << c.what;
        EXPECT_TRUE(SameRect(call.subRect, c.subRect)) << c.what;
        EXPECT_TRUE(SameRect(call.clipRect, c.clipRect)) << c.what;
        // Only the untransformed calls are checked for the position (5, 6).
        if (c.kind == TDrawCall::DRAW_REGION) {
            EXPECT_EQ(call.x, 5) << c.what;
            EXPECT_EQ(call.y, 6) << c.what;
        }
    }
}

TEST_F(SurfaceTest, SubSurfaceDrawsOnlyItsClipRectangle) {
    // A 4 x 1 parent with distinct pixels; the sub-surface shows columns 1-2 at its (1, 0).
    TSurface* parent = display.createPixelSurface(
        "Fila.png", 4, 1, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u});
    parent->addRef();
    // The sub rectangle spans the whole row at the origin, so parent column n lands at canvas x +
    // n. The clip keeps only columns 1 and 2.
    TSubSurface sub(&display, nullptr, *parent, {0, 0, 4, 1}, {1, 0, 3, 1});
    parent->release();
    struct Case {
        bool flipH;
        std::vector<uint32_t> row; // canvas pixels 0..4 after drawing at x = 0
    };
    const Case cases[] = {
        {false, {0, 0xFF000002u, 0xFF000003u, 0, 0}},
        {true, {0, 0xFF000003u, 0xFF000002u, 0, 0}}, // mirrored around the sub-surface's centre
    };
    for (const Case& c : cases) {
        // The canvas is zeroed before each case, so any non-zero pixel was drawn by that case.
        std::fill(display.canvas.begin(), display.canvas.end(), 0u);
        sub.draw(0, 0, c.flipH, false, 1.0f);
        std::vector<uint32_t> row(display.canvas.begin(), display.canvas.begin() + 5);
        EXPECT_EQ(row, c.row) << "flipH " << c.flipH;
    }
}

// The test expects destroying the display to delete the linked surfaces nobody holds: "Unheld.png"
// and "Sub". Deleting "Sub" drops its reference on "Held.png", leaving only the test's own. The
// held surface survives with its display set to null.
TEST_F(SurfaceTest, DestroyingTheDisplayFreesUnheldSurfacesAndCutsOffHeldOnes) {
    TFileSystem otherFiles;
    auto other = std::make_unique<TRecordingDisplay>(otherFiles);
    TSurface* held = other->createPixelSurface("Held.png", 2, 2, std::vector<uint32_t>(4, 0));
    TSurface* unheld = other->createPixelSurface("Unheld.png", 2, 2, std::vector<uint32_t>(4, 0));
    other->linkSurface(held);
    other->linkSurface(unheld);
    held->addRef();
    auto* sub = new TSubSurface(other.get(), "Sub", *held, {0, 0, 1, 1}, {0, 0, 1, 1});
    other->linkSurface(sub); // unheld itself, but it holds "Held.png"
    other.reset();
    EXPECT_EQ(held->getDisplay(), nullptr);
    EXPECT_EQ(held->getRefCount(), 1);
    // The last reference is released after the display is gone.
    held->release(); // deletes it (the address sanitizer build checks nothing leaks or dangles)
}
