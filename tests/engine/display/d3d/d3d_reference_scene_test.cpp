// The reference scene drawn by the Direct3D-like display compared with the Software picture
// made in the same run: on SDL's software renderer (dummy video driver) and on its GL
// renderer (X server). Filtering, rasterisation rules and rotated edges differ a little, so
// the pictures agree within a tolerance rather than exactly.
#include "d3d_test_support.h"
#include "engine/display/d3d/d3d_display.h"
#include "engine/display/display_factory.h"
#include "engine/res/file_system.h"
#include "fixtures.h"
#include "reference_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;

// A pixel is far off when a channel differs by more than this.
constexpr int32_t FAR_OFF = 48;
// At most this share of pixels may be far off (edges of rotated and scaled pictures, where
// the Direct3D-like display filters and the software one does not) ...
constexpr double MOST_FAR_OFF = 0.01;
// ... and the mean of the largest channel difference stays below this.
constexpr double MOST_MEAN = 3.0;

class D3DReferenceSceneTest : public testing::Test {
protected:
    void SetUp() override {
        WriteReferenceSceneImages(dir.Path());
        files.AddSearchPath((dir.Path() + "/").c_str());
    }

    std::vector<uint32_t> SoftwarePicture() {
        std::unique_ptr<TDisplay> display =
            createDisplay(files, "Software", WIDTH, HEIGHT, 32, false, RENDER_SOFTWARE);
        std::vector<uint32_t> pixels;
        if (display == nullptr || !DrawReferenceScene(*display)) {
            ADD_FAILURE() << "the Software display did not draw the scene";
            return pixels;
        }
        TImage image;
        EXPECT_TRUE(display->readDrawnFrame(image));
        EXPECT_EQ(image.GetBpp(), 24);
        if (image.IsEmpty() || image.GetBpp() != 24) {
            return pixels;
        }
        pixels.resize(static_cast<size_t>(WIDTH) * HEIGHT);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint8_t* p = image.GetData() + i * 3;
            pixels[i] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
        return pixels;
    }

    // The scene on a Direct3D-like display made through the factory; the renderer it chose.
    std::vector<uint32_t> D3DPicture(std::string& renderer) {
        std::unique_ptr<TDisplay> display =
            createDisplay(files, "D3D", WIDTH, HEIGHT, 32, false, RENDER_D3D);
        auto* d3d = dynamic_cast<TD3DDisplay*>(display.get());
        std::vector<uint32_t> pixels;
        if (d3d == nullptr || !DrawReferenceScene(*d3d)) {
            ADD_FAILURE() << "the D3D display did not draw the scene";
            return pixels;
        }
        renderer = d3d->getCaps().name;
        EXPECT_TRUE(d3d->readFrame(pixels));
        d3d->present();
        return pixels;
    }

    void ExpectClose(const std::vector<uint32_t>& reference, const std::vector<uint32_t>& d3d,
                     const std::string& what) {
        const TFrameDifference difference = CompareFrames(reference, d3d, FAR_OFF);
        EXPECT_LE(difference.farFraction, MOST_FAR_OFF) << what;
        EXPECT_LE(difference.meanDistance, MOST_MEAN) << what;
        RecordProperty(what + "_far_fraction", std::to_string(difference.farFraction));
        RecordProperty(what + "_mean", std::to_string(difference.meanDistance));
        if (const char* out = std::getenv("VORN_SCENE_DIR")) {
            SaveFrame(reference, WIDTH, HEIGHT, std::string(out) + "/software.png");
            SaveFrame(d3d, WIDTH, HEIGHT, std::string(out) + "/d3d_" + what + ".png");
        }
    }

    TempDir dir;
    TFileSystem files;
};

} // namespace

TEST_F(D3DReferenceSceneTest, SoftwareRendererMatchesTheSoftwarePicture) {
    TScopedVideoDriver driver("dummy");
    const std::vector<uint32_t> reference = SoftwarePicture();
    ASSERT_FALSE(reference.empty());
    std::string renderer;
    const std::vector<uint32_t> d3d = D3DPicture(renderer);
    EXPECT_EQ(renderer, "software");
    ExpectClose(reference, d3d, "software");
}

TEST_F(D3DReferenceSceneTest, GlRendererMatchesTheSoftwarePicture) {
    if (std::getenv("DISPLAY") == nullptr) {
        VORN_SKIP_OR_FAIL("the GL renderer needs an X server: set DISPLAY (./test starts Xvfb)");
    }
    std::vector<uint32_t> reference;
    {
        TScopedVideoDriver driver("dummy");
        reference = SoftwarePicture();
    }
    ASSERT_FALSE(reference.empty());
    TScopedVideoDriver driver("x11");
    TDriverAllocations driverAllocations;
    std::string renderer;
    const std::vector<uint32_t> d3d = D3DPicture(renderer);
    EXPECT_EQ(renderer, "opengl");
    ExpectClose(reference, d3d, "opengl");
}
