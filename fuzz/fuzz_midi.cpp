// Fuzzes the music a map author can put in the pack: the MIDI check the loader makes, then, for
// a file it accepts, FluidSynth's player reading and playing it on a synthesizer without a
// soundfont (as a machine without one plays music: silently, but every event is read).
#include "engine/audio/fluid_music.h"
#include "engine/core/error.h"
#include "fuzz_scratch.h"

#include <fluidsynth.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Quiet(int, const char*, void*) {}

// One synthesizer for the whole run; a player per input.
struct TSynth {
    TSynth() {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level) {
            fluid_set_log_function(level, Quiet, nullptr);
        }
        settings = new_fluid_settings();
        Check(settings != nullptr);
        fluid_settings_setnum(settings, "synth.sample-rate", 44100);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        synth = new_fluid_synth(settings);
        Check(synth != nullptr);
    }
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TSynth synth;
    // A copy of exactly the input, so that any read past its end is caught.
    std::vector<uint8_t> copy(data, data + size);
    try {
        CheckStandardMidi(copy.data(), copy.size(), "fuzz.mid");
    } catch (const TError& error) {
        Check(error.GetCode() == ERR_MIDI_LOAD && std::strstr(error.GetText(), "fuzz.mid"));
        return 0;
    }
    fluid_player_t* player = new_fluid_player(synth.synth);
    Check(player != nullptr);
    if (fluid_player_add_mem(player, copy.data(), copy.size()) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        // A second of sound at most: the events near the start are what a bad file breaks.
        std::vector<float> left(1024);
        std::vector<float> right(1024);
        for (int block = 0; block < 43 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
             ++block) {
            fluid_synth_write_float(synth.synth, 1024, left.data(), 0, 1, right.data(), 0, 1);
        }
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth.synth);
    return 0;
}
