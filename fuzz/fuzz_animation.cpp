// Fuzzing the animation notation, and players walking whatever it declares with times and
// speeds taken from the input's last bytes.
#include "fuzz_display.h"

#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/res/stream.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    // The last twelve bytes, when there are enough, are a start time, a speed and a step.
    float numbers[3] = {0.0f, 1.0f, 0.01f};
    if (size >= 64) {
        std::memcpy(numbers, data + size - sizeof numbers, sizeof numbers);
    }
    std::vector<uint8_t> bytes(data, data + size);
    TFileSystem files;
    TFuzzDisplay display(files);
    {
        TAnimation set("Caracol.ani", display.getResourceManager());
        TMemoryStream stream("Caracol.ani", bytes.data(), static_cast<int32_t>(size), false);
        try {
            set.Read(stream);
        } catch (const TError& error) {
            FuzzCheck(error.GetCode() != ERR_BAD_DATA ||
                      std::strcmp(error.GetText(), "Caracol.ani") == 0);
            return 0;
        }
        for (int32_t i = 0; i < set.GetCount() && i < 32; ++i) {
            const TAnimation::TEntry& entry = set.GetEntry(i);
            FuzzCheck(set.Find(entry.name.Get()) <= i);
            TAnimationPlayer player(set);
            player.Play(i, numbers[0], numbers[1]);
            for (int32_t step = 0; step < 8; ++step) {
                player.Update(numbers[2]);
                const int32_t frame = player.getFrame();
                FuzzCheck(frame >= -1 && frame < static_cast<int32_t>(entry.frames.size()));
                FuzzCheck(player.GetImage() ==
                          (frame < 0 ? nullptr : entry.frames[static_cast<size_t>(frame)].image));
                if (TSurface* image = player.GetImage()) {
                    image->draw(0, 0, entry.flip != 0, false, 1.0f);
                }
            }
        }
        try {
            TAnimationPlayer player(set);
            player.Play(set.GetCount(), 0.0f, 1.0f);
            FuzzCheck(false);
        } catch (const TError& error) {
            FuzzCheck(error.GetCode() == ERR_BAD_DATA);
        }
    }
    FuzzCheck(display.live == 0); // the set gave back every frame image
    return 0;
}
