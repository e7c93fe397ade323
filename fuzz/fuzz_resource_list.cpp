// Fuzzing the resource-list notation, and the lookups through what a list declares: every
// token of the input is asked for as an image, drawn and released, and nothing may stay held.
#include "fuzz_display.h"

#include "engine/core/error.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(std::vector<uint8_t>& bytes) {
    std::vector<std::string> tokens;
    TMemoryStream stream("tokens", bytes.data(), static_cast<int32_t>(bytes.size()), false);
    TScriptReader reader(&stream);
    while (!reader.AtEnd() && tokens.size() < 64) {
        tokens.emplace_back(reader.GetToken());
        reader.Advance();
    }
    return tokens;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    TFileSystem files;
    TFuzzDisplay display(files);
    TResourceManager& manager = display.getResourceManager();
    TMemoryStream stream("Guis.txt", bytes.data(), static_cast<int32_t>(size), false);
    try {
        manager.ReadResourceList("Guis.txt", stream);
    } catch (const TError& error) {
        FuzzCheck(manager.getResourceLists() == nullptr); // a faulty list is not kept
        return 0;
    }
    FuzzCheck(manager.getResourceLists() != nullptr);

    std::vector<TSurface*> held;
    for (const std::string& name : Tokens(bytes)) {
        try {
            TSurface* image = manager.GetImage(name.c_str());
            FuzzCheck(image != nullptr && image->getRefCount() >= 1);
            image->draw(3, 4, false, false, 1.0f);
            held.push_back(image);
        } catch (const TError& error) {
            FuzzCheck(error.GetCode() == ERR_FILE_NOT_FOUND);
        }
    }
    for (TSurface* image : held) {
        manager.Release(image);
    }
    FuzzCheck(display.live == 0);
    return 0;
}
