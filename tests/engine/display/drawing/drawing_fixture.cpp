// The scratch world of the animation and font tests.
#include "drawing_fixture.h"

#include "engine/res/image.h"

#include <gtest/gtest.h>

namespace {

// A recording surface filled with one constant pixel value. Instead of building a mirror, it adds
// 1 to the display's count under its own name, or under an empty name when it has none.
class TMirrorCountingSurface : public TRecordingSurface {
public:
    TMirrorCountingSurface(TMirrorCountingDisplay& display, const char* name, int32_t width,
                           int32_t height)
        : TRecordingSurface(
              display, name, width, height,
              std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height),
                                    0xFF808080u)),
          counter(display) {}

    void prepareMirror() override {
        ++counter.mirrorsPrepared[getName() != nullptr ? getName() : ""];
    }

private:
    // The display must outlive the surface, since the count is written through this reference.
    TMirrorCountingDisplay& counter;
};

} // namespace

// An empty image gives no surface at all.
TSurface* TMirrorCountingDisplay::createSurface(const char* name, const TImage& image) {
    if (image.IsEmpty()) {
        return nullptr;
    }
    return new TMirrorCountingSurface(*this, name, image.GetWidth(), image.GetHeight());
}

// cwd is built from dir, which is declared before it. Once cwd is set, the search path "" lets
// files find what WriteImage and WriteText put in the temporary directory.
DrawingTest::DrawingTest() : cwd(dir.Path()) {
    files.AddSearchPath("");
    display = std::make_unique<TMirrorCountingDisplay>(files);
}

void DrawingTest::WriteImage(const std::string& relative, int32_t width, int32_t height) {
    // dir.Write gives the full path, and the blank 24-bit picture is then saved over that file.
    const std::string path = dir.Write(relative, "");
    TImage image;
    ASSERT_TRUE(image.Create(width, height, 24));
    ASSERT_TRUE(image.Save(path.c_str()));
}

void DrawingTest::WriteText(const std::string& relative, const std::string& text) {
    dir.Write(relative, text);
}
