// The frame queue holds a frame's drawings back and leaves out what later opaque drawings
// cover: every frame must come out byte for byte as if each drawing had been made when it was
// asked for.
#include "blit_fixtures.h"
#include "fixtures.h"

#include "engine/display/software/ddraw_display.h"
#include "engine/display/software/frame_queue.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

// Writes a picture of random colours; opacity(x, y) gives the fourth byte of 32-bit ones.
void WritePicture(const TempDir& dir, const std::string& name, int32_t width, int32_t height,
                  const std::function<int32_t(int32_t, int32_t)>& opacity) {
    // The seed depends only on the name's length and the width, so a picture comes out the same on
    // every run; for Cielo.png it is 9 x 7 + 700 = 763.
    std::mt19937 random(static_cast<uint32_t>(name.size() * 7 + static_cast<size_t>(width)));
    // A null opacity function means a 24-bit picture with no fourth byte.
    const int32_t bpp = opacity ? 32 : 24;
    TImage image;
    ASSERT_TRUE(image.Create(width, height, bpp));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.GetData() + y * image.GetPitch() + x * (bpp / 8);
            p[0] = static_cast<uint8_t>(random());
            p[1] = static_cast<uint8_t>(random());
            p[2] = static_cast<uint8_t>(random());
            if (opacity) {
                p[3] = static_cast<uint8_t>(opacity(x, y));
            }
        }
    }
    ASSERT_TRUE(image.Save((dir.Path() + "/" + name).c_str()));
}

// Copies pitch x height bytes, padding included, so two copies can be compared byte for byte.
std::vector<uint8_t> BackBuffer(TDDrawDisplay& display) {
    TBlitSurface* back = display.getScreen().getBackBuffer();
    return {back->getPixels(), back->getPixels() + static_cast<size_t>(back->getPitch()) *
                                                       static_cast<size_t>(back->getHeight())};
}

} // namespace

TEST(FrameQueue, FramesLookAsIfTheWholeBufferWasClearedFirst) {
    TempDir dir;
    WritePicture(dir, "Ruido.png", 640, 480, nullptr);
    WritePicture(dir, "Cielo.png", 700, 520, nullptr);
    WritePicture(dir, "Banda.png", 640, 90, nullptr);
    WritePicture(dir, "Solido.png", 660, 500, [](int32_t, int32_t) { return 255; });
    // Opaque everywhere except pixel (300, 200), which is fully clear.
    WritePicture(dir, "Agujero.png", 660, 500,
                 [](int32_t x, int32_t y) { return x == 300 && y == 200 ? 0 : 255; });
    TFileSystem files;
    files.AddSearchPath((dir.Path() + "/").c_str());
    struct Case {
        const char* what;
        const char* picture;
        int32_t x, y;
        bool flipH;
        float alpha;
        bool region; // drawRegion of the picture's (20, 10)-(600, 470)
    };
    const Case cases[] = {
        {"an opaque picture over everything", "Cielo.png", -30, -20, false, 1.0f, false},
        {"the same mirrored", "Cielo.png", -30, -20, true, 1.0f, false},
        {"an opaque band", "Banda.png", 0, 100, false, 1.0f, false},
        {"a band reaching over the left edge", "Banda.png", -200, 300, false, 1.0f, false},
        {"a picture off the screen", "Banda.png", -1000, 0, false, 1.0f, false},
        {"a solid alpha map over everything", "Solido.png", -5, -5, false, 1.0f, false},
        {"an alpha map with one clear pixel", "Agujero.png", -5, -5, false, 1.0f, false},
        {"an alpha map drawn at 0.7", "Agujero.png", -5, -5, false, 0.7f, false},
        {"an opaque picture blended at 0.7", "Cielo.png", -30, -20, false, 0.7f, false},
        {"an opaque picture at 0.4", "Cielo.png", -30, -20, false, 0.4f, false},
        {"a region of an opaque picture", "Cielo.png", 0, 0, false, 1.0f, true},
        {"a mirrored region", "Cielo.png", 0, 0, true, 1.0f, true},
    };
    // Every case runs in both render modes and at both 32 and 16 bits.
    for (bool software : {true, false}) {
        for (int32_t bpp : {32, 16}) {
            TDDrawDisplay display(files, "Prueba", 640, 480, bpp, false, software);
            for (const Case& c : cases) {
                // Fresh surfaces for each case, deleted at its end.
                TSurface* noise = display.loadSurface("Ruido.png");
                TSurface* picture = display.loadSurface(c.picture);
                // Draws two frames: noise over a red clear, then a second clear with the case's
                // drawing. With clearFirst, the second clear is made before the drawing and gives
                // the reference; without it, the display is free to leave out whatever the drawing
                // covers.
                auto frame = [&](bool clearFirst) {
                    // A previous frame leaves other colours behind.
                    ASSERT_TRUE(display.beginFrame());
                    // The noise fills the whole buffer, so any part of the second clear that goes
                    // missing shows as noise instead of a colour that happens to match.
                    display.clear({1.0f, 0.0f, 0.0f, 1.0f});
                    noise->draw(0, 0, false, false, 1.0f);
                    display.endFrame();
                    ASSERT_TRUE(display.beginFrame());
                    display.clear({0.0f, 0.3f, 1.0f, 1.0f});
                    if (clearFirst) {
                        display.getScreen(); // reaching the buffer makes the clear at once
                    }
                    if (c.region) {
                        picture->drawRegion(c.x, c.y, {0, 0, 700, 520}, {20, 10, 600, 470}, c.flipH,
                                            false, c.alpha);
                    } else {
                        picture->draw(c.x, c.y, c.flipH, false, c.alpha);
                    }
                    display.endFrame();
                };
                frame(true);
                // The forced-clear frame is the reference that the unforced frame must match byte
                // for byte.
                const std::vector<uint8_t> expected = BackBuffer(display);
                frame(false);
                EXPECT_TRUE(BackBuffer(display) == expected)
                    << c.what << (software ? " Software " : " DDraw ") << bpp;
                delete noise;
                delete picture;
            }
        }
    }
}

namespace {

// Queued drawings start from -60 to SCREEN_W + 4 and from -40 to SCREEN_H + 4, so many cross these
// edges.
constexpr int32_t SCREEN_W = 96;
constexpr int32_t SCREEN_H = 64;

std::vector<uint8_t> PixelsOf(const TBlitSurface& surface) {
    return {surface.getPixels(),
            surface.getPixels() +
                static_cast<size_t>(surface.getPitch()) * static_cast<size_t>(surface.getHeight())};
}

// A picture of random colours whose alpha map looks like scenery: clear above a ragged edge,
// a few mixed pixels on it, solid below, with some clear and mixed specks inside the body.
std::unique_ptr<TBlitSurface> Scenery(TDDrawScreen& screen, std::mt19937& random, int32_t width,
                                      int32_t height) {
    auto picture = MakeSurface(screen, width, height, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            picture->setPixel(x, y, static_cast<uint32_t>(random()) & 0x00FFFFFFu);
        }
    }
    auto map = std::make_unique<TAlphaMap>();
    map->width = width;
    map->height = height;
    // Every pixel starts clear; only rows from the edge down are set below.
    map->opacity.assign(static_cast<size_t>(width) * height, 0);
    // The edge is the first row of a column that is not clear; it starts at a random row and moves
    // by -2 to +2 per column, kept inside the picture.
    int32_t edge = static_cast<int32_t>(random() % static_cast<uint32_t>(height));
    for (int32_t x = 0; x < width; ++x) {
        edge = std::clamp(edge + static_cast<int32_t>(random() % 5) - 2, 0, height - 1);
        // Up to 2 rows at the edge get mixed opacity from 1 to 254: with edge 10 and soft 2, rows
        // 10 and 11 are mixed, rows from 12 are solid, and rows 0 to 9 stay clear.
        const int32_t soft = static_cast<int32_t>(random() % 3);
        for (int32_t y = edge; y < height; ++y) {
            uint8_t& o = map->opacity[static_cast<size_t>(y) * width + x];
            o = y < edge + soft ? static_cast<uint8_t>(1 + random() % 254) : 255;
            // About one pixel in 97 from the edge down becomes 0 or 128, which breaks long solid
            // runs.
            if (random() % 97 == 0) {
                o = random() % 2 == 0 ? 0 : 128; // specks in the body
            }
        }
    }
    picture->setAlphaMap(std::move(map));
    return picture;
}

// Owns every picture; queued blits refer to them by reference, so they must outlive the settle
// calls that draw them.
struct TPictures {
    std::vector<std::unique_ptr<TBlitSurface>> all;
};

// A set of pictures of every kind the display draws: scenery with alpha maps of long runs,
// busy sprites, opaque pictures, keyed ones and one lost.
TPictures MakePictures(TDDrawScreen& screen, std::mt19937& random) {
    TPictures pictures;
    // Six scenery pictures, 40 to 159 wide and 8 to 67 high.
    for (int32_t i = 0; i < 6; ++i) {
        pictures.all.push_back(Scenery(screen, random, 40 + static_cast<int32_t>(random() % 120),
                                       8 + static_cast<int32_t>(random() % 60)));
    }
    auto busy = MakeSurface(screen, 12, 12, 0x123456);
    auto map = std::make_unique<TAlphaMap>();
    map->width = 12;
    map->height = 12;
    // About a third of the 144 opacities are 255, and the rest take a random byte, giving short,
    // mixed runs.
    for (int32_t i = 0; i < 144; ++i) {
        map->opacity.push_back(static_cast<uint8_t>(random() % 3 == 0 ? 255 : random()));
    }
    busy->setAlphaMap(std::move(map));
    pictures.all.push_back(std::move(busy));
    pictures.all.push_back(MakeSurface(screen, 70, 30, 0x00A0B0C0));
    // Larger than the screen on both axes, so a copy of it can cover the whole screen.
    pictures.all.push_back(MakeSurface(screen, SCREEN_W + 20, SCREEN_H + 10, 0x00102030));
    auto keyed = MakeSurface(screen, 30, 30, 0x00FF00);
    for (int32_t y = 0; y < 30; ++y) {
        // Two diagonals in colours other than the key colour 0x00FF00, which fills the rest of the
        // picture.
        keyed->setPixel(y, y, 0x00336699);
        keyed->setPixel(29 - y, y, 0x00996633);
    }
    keyed->setColourKey(0x00FF00);
    pictures.all.push_back(std::move(keyed));
    return pictures;
}

// Queues a random frame: fills (some over the whole screen), translucent fills, and blits of
// every kind, many reaching past the screen's edges or asking for more than the picture has.
void QueueFrame(TFrameQueue& queue, TPictures& pictures, std::mt19937& random) {
    // An inclusive range, so between(0, 80) yields 0 to 80; it needs high >= low.
    auto between = [&](int32_t low, int32_t high) {
        return low + static_cast<int32_t>(random() % static_cast<uint32_t>(high - low + 1));
    };
    const int32_t count = between(1, 24);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t pixel = static_cast<uint32_t>(random()) & 0x00FFFFFFu;
        const int32_t x = between(-60, SCREEN_W + 4);
        const int32_t y = between(-40, SCREEN_H + 4);
        // One case in 8 is a fill, one is a translucent blend, and the other 6 are blits.
        switch (random() % 8) {
        case 0:
            // One fill in 3 covers exactly the whole screen, which can hide everything queued
            // before it.
            queue.fill(random() % 3 == 0 ? TRect{0, 0, SCREEN_W, SCREEN_H}
                                         : TRect{x, y, x + between(0, 80), y + between(0, 50)},
                       pixel);
            break;
        case 1:
            // The last argument ranges from 0 to 256.
            queue.blend({x, y, x + between(0, 80), y + between(0, 50)}, pixel, between(0, 256));
            break;
        default: {
            TBlitSurface& picture = *pictures.all[random() % pictures.all.size()];
            TRect src{0, 0, picture.getWidth(), picture.getHeight()};
            if (random() % 4 == 0) {
                // A random source rectangle may start before the picture and run past its size.
                src = {between(-10, 20), between(-10, 20), between(0, 200), between(0, 100)};
            }
            // Picks one of three kinds counted from COPY, which needs the three to be consecutive
            // values.
            const auto kind = static_cast<TFrameQueue::Kind>(TFrameQueue::COPY + random() % 3);
            // The last argument ranges from 0 to 300.
            queue.blit(kind, picture, x, y, src, between(0, 300));
            break;
        }
        }
    }
}

} // namespace

TEST(FrameQueue, RandomFramesComeOutAsIfEveryDrawingWereMadeWhenAsked) {
    for (const TPixelFormat& format :
         {TPixelFormat::Xrgb8888(), TPixelFormat::Rgb565(), TPixelFormat::Rgb555()}) {
        auto screen = MakeScreen(format, SCREEN_W, SCREEN_H);
        // The seed differs per format through bits per pixel and green mask.
        std::mt19937 random(format.bitsPerPixel * 131u + format.greenMask);
        TPictures pictures = MakePictures(*screen, random);
        // Both targets keep their pixels across frames, so a drawing wrongly left out leaves the
        // previous frame showing.
        auto hidden = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0);
        auto plain = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0);
        TFrameQueue hiding;
        TFrameQueue asked;
        // This queue makes every drawing as asked and serves as the reference.
        asked.setHiding(false);
        for (int32_t frame = 0; frame < 400; ++frame) {
            // Copying the generator first gives both queues the very same drawings and leaves
            // random and again in step afterwards.
            std::mt19937 again = random;
            QueueFrame(hiding, pictures, random);
            QueueFrame(asked, pictures, again);
            // settle makes the queued drawings on the target and has to leave the queue empty, as
            // the check after the comparison demands.
            hiding.settle(*hidden);
            asked.settle(*plain);
            ASSERT_TRUE(PixelsOf(*hidden) == PixelsOf(*plain))
                << "frame " << frame << " at " << format.bitsPerPixel << " bits";
            ASSERT_TRUE(hiding.empty());
        }
        // The frames did leave drawings out, whole and in bands.
        EXPECT_GT(hiding.drawingsHidden, 100u);
        EXPECT_GT(hiding.bandsDrawn, 100u);
        EXPECT_EQ(asked.drawingsHidden + asked.bandsDrawn, 0u);
    }
}

// A full-screen opaque picture under one drawing over all of it: what the drawing on top
// writes decides whether the picture is drawn.
TEST(FrameQueue, OnlyOpaquePixelsDrawnLaterHideWhatIsUnderThem) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888(), SCREEN_W, SCREEN_H);
    auto under = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0x00112233);
    auto opaque = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0x00445566);
    auto keyed = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0x00445566);
    // The key matches no pixel of this picture, yet the keyed copy still hides nothing.
    keyed->setColourKey(0x00000001);
    auto solid = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0x00778899);
    GiveAlphaMap(*solid, 255);
    auto translucent = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0x00778899);
    GiveAlphaMap(*translucent, 128);
    // Solid but for a clear stretch at the left of row 30.
    auto holed = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0x00778899);
    auto map = std::make_unique<TAlphaMap>();
    map->width = SCREEN_W;
    map->height = SCREEN_H;
    map->opacity.assign(static_cast<size_t>(SCREEN_W) * SCREEN_H, 255);
    // Row 30 starts at opacity index 30 x 96, and its first 20 entries are cleared.
    std::fill_n(map->opacity.begin() + 30 * SCREEN_W, 20, uint8_t{0});
    holed->setAlphaMap(std::move(map));

    struct Case {
        const char* what;
        std::function<void(TFrameQueue&)> top;
        uint64_t hidden;
        uint64_t bands;
    };
    const TRect all{0, 0, SCREEN_W, SCREEN_H};
    // hidden counts drawings of under left out entirely, and bands counts those drawn only where
    // they stay visible: a fill over half the screen leaves one band, while translucent, keyed,
    // constant-opacity or off-screen drawings hide nothing.
    const Case cases[] = {
        {"a solid fill", [&](TFrameQueue& q) { q.fill(all, 7); }, 1, 0},
        {"a solid fill over the lower half",
         [&](TFrameQueue& q) {
             q.fill({0, 32, SCREEN_W, SCREEN_H}, 7);
         },
         0, 1},
        {"a solid fill over the left half: the right half is drawn",
         [&](TFrameQueue& q) {
             q.fill({0, 0, 48, SCREEN_H}, 7);
         },
         0, 1},
        {"a translucent fill", [&](TFrameQueue& q) { q.blend(all, 7, 128); }, 0, 0},
        {"an opaque copy", [&](TFrameQueue& q) { q.blit(TFrameQueue::COPY, *opaque, 0, 0, all); },
         1, 0},
        {"a keyed copy", [&](TFrameQueue& q) { q.blit(TFrameQueue::COPY, *keyed, 0, 0, all); }, 0,
         0},
        {"a copy at constant opacity",
         [&](TFrameQueue& q) { q.blit(TFrameQueue::CONSTANT_ALPHA, *opaque, 0, 0, all, 200); }, 0,
         0},
        {"a solid alpha map",
         [&](TFrameQueue& q) { q.blit(TFrameQueue::ALPHA_MAP, *solid, 0, 0, all); }, 1, 0},
        {"a translucent alpha map",
         [&](TFrameQueue& q) { q.blit(TFrameQueue::ALPHA_MAP, *translucent, 0, 0, all); }, 0, 0},
        {"an alpha map with a hole: only the hole's band is drawn",
         [&](TFrameQueue& q) { q.blit(TFrameQueue::ALPHA_MAP, *holed, 0, 0, all); }, 0, 1},
        {"a solid alpha map drawn off the screen",
         [&](TFrameQueue& q) { q.blit(TFrameQueue::ALPHA_MAP, *solid, SCREEN_W, 0, all); }, 0, 0},
    };
    auto back = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0);
    auto expected = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (TBlitSurface* target : {back.get(), expected.get()}) {
            target->clear(0x00FFFFFF);
            TFrameQueue queue;
            // Only the back target hides; expected gets the same drawings made as asked, over the
            // same white clear.
            queue.setHiding(target == back.get());
            queue.blit(TFrameQueue::COPY, *under, 0, 0, all);
            c.top(queue);
            queue.settle(*target);
            if (target == back.get()) {
                EXPECT_EQ(queue.drawingsHidden, c.hidden);
                EXPECT_EQ(queue.bandsDrawn, c.bands);
            }
        }
        EXPECT_TRUE(PixelsOf(*back) == PixelsOf(*expected));
    }
    // The hole's band is the one row it is in, as wide as the hole.
    back->clear(0x00FFFFFF);
    TFrameQueue queue;
    queue.blit(TFrameQueue::COPY, *under, 0, 0, all);
    queue.blit(TFrameQueue::ALPHA_MAP, *holed, 0, 0, all);
    queue.settle(*back);
    EXPECT_EQ(back->getPixel(19, 30), 0x00112233u);
    EXPECT_EQ(back->getPixel(20, 30), 0x00778899u);
    EXPECT_EQ(back->getPixel(5, 29), 0x00778899u);
}

// A lost picture is restored by the drawing that meets it, as when drawings were made at once:
// with one in the frame, everything is drawn.
TEST(FrameQueue, AFrameWithALostPictureIsDrawnWhole) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888(), SCREEN_W, SCREEN_H);
    auto lost = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0x00112233);
    auto back = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0);
    lost->markLost();
    TFrameQueue queue;
    // The lost picture comes first, under a fill that covers it completely.
    queue.blit(TFrameQueue::COPY, *lost, 0, 0, {0, 0, SCREEN_W, SCREEN_H});
    queue.fill({0, 0, SCREEN_W, SCREEN_H}, 7);
    queue.settle(*back);
    EXPECT_FALSE(lost->isLost());
    // Even though the fill covers the whole screen, the lost picture's blit is not left out, so
    // settle reaches it and restores the picture.
    EXPECT_EQ(queue.drawingsHidden, 0u);
    EXPECT_EQ(back->getPixel(3, 3), 7u);
}

// The display holds its drawings until something needs the buffer: a line sees every drawing
// asked before it, and a picture going away is drawn before it goes.
TEST(FrameQueue, TheDisplayMakesHeldDrawingsBeforeLinesAndBeforeAPictureGoes) {
    TempDir dir;
    WritePicture(dir, "Cielo.png", 640, 480, nullptr);
    // A solid, alpha-mapped picture 40 pixels wide, so its drawing can hide what lies under it.
    WritePicture(dir, "Tronco.png", 40, 480, [](int32_t, int32_t) { return 255; });
    TFileSystem files;
    files.AddSearchPath((dir.Path() + "/").c_str());
    // Software mode at 32 bits, windowed.
    TDDrawDisplay display(files, "Prueba", 640, 480, 32, false, true);
    auto frame = [&](bool hiding) {
        // The first run draws as asked and the second hides, and their back buffers must match.
        display.getFrameQueue().setHiding(hiding);
        TSurface* sky = display.loadSurface("Cielo.png");
        TSurface* trunk = display.loadSurface("Tronco.png");
        EXPECT_TRUE(display.beginFrame());
        display.clear({0.0f, 0.0f, 1.0f, 1.0f});
        sky->draw(0, 0, false, false, 1.0f);
        // The line lands on top of the sky, so the held clear and sky have to be drawn into the
        // buffer before it.
        display.drawLine(0, 10, 639, 10, {1.0f, 1.0f, 1.0f, 1.0f});
        trunk->draw(100, 0, false, false, 1.0f);
        EXPECT_FALSE(display.getFrameQueue().empty());
        delete trunk; // its drawing is made now, while the picture is there
        EXPECT_TRUE(display.getFrameQueue().empty());
        display.fillRect(0, 400, 640, 480, {0.0f, 1.0f, 0.0f, 1.0f});
        display.endFrame();
        delete sky;
        return BackBuffer(display);
    };
    const std::vector<uint8_t> asked = frame(false);
    const std::vector<uint8_t> hidden = frame(true);
    EXPECT_TRUE(hidden == asked);
    const TBlitSurface* back = display.getScreen().getBackBuffer();
    EXPECT_EQ(back->getPixel(300, 10) & 0x00FFFFFFu, 0x00FFFFFFu); // the line over the sky
    // The green fill over rows 400 to 479 was drawn last; as with the line, only the colour bytes
    // are compared.
    EXPECT_EQ(back->getPixel(300, 450) & 0x00FFFFFFu, 0x0000FF00u);
}
