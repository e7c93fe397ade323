/*
 * Opens the built pack after an empty search path, then adds another empty path and "Datos\\",
 * builds a recording display over those files and loads three resource lists. ExpectImage fetches,
 * checks and releases one picture, and ReadAll reads a stream whole.
 */
#include "pack_fixture.h"

#include "engine/core/error.h"

PackTest::PackTest() : cwd(dir.Path()) {
    files.AddSearchPath("");
    // A missing pack records a failure but construction goes on.
    EXPECT_TRUE(files.AddPack(PACK_PATH)) << PACK_PATH;
    files.AddSearchPath("");
    files.AddSearchPath("Datos\\");
    display = std::make_unique<TRecordingDisplay>(files);
    for (const char* list : {"Guis.txt", "Bosses.txt", "Principal.txt"}) {
        display->getResourceManager().LoadResourceList(list);
    }
}

void PackTest::ExpectImage(const char* name) {
    try {
        TSurface* image = display->GetImage(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_GT(image->getWidth(), 0) << name;
        EXPECT_GT(image->getHeight(), 0) << name;
        display->Release(image);
    } catch (const TError& error) {
        // A thrown TError becomes a non-fatal failure naming the picture.
        ADD_FAILURE() << name << ": error " << error.GetCode() << " " << error.GetText();
    }
}

std::string ReadAll(TStream& stream) {
    // The buffer is sized from GetSize, so an empty stream gives an empty string.
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}
