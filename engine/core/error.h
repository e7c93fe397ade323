// The one exception type of the engine and the game, and its script-grammar variant.
#pragma once

#include <cstdint>
#include <string>

// Error codes shared by the whole program; the number is what the handlers and tests look at.
enum TErrorCode : int32_t {
    ERR_CLONE_SURFACE = 0,
    ERR_NOT_IMPLEMENTED = 1,
    ERR_DEVICE = 4,
    ERR_INPUT_DEVICE = 6,
    ERR_FILE_NOT_FOUND = 8,
    ERR_BAD_DATA = 9,
    ERR_SCRIPT_END = 10,
    ERR_SCRIPT_CHAR = 11,
    ERR_SCRIPT_WORD = 12,
    ERR_SCRIPT_INT = 13,
    ERR_SCRIPT_FLOAT = 14,
    ERR_BAD_IMAGE = 16,
    ERR_SURFACE_REFERENCED = 18,
    ERR_SOUND_DEVICE = 19,
    ERR_SOUND_CONTEXT = 20,
    ERR_MUSIC_DEVICE = 21,
    ERR_MIDI_LOAD = 22,
    ERR_SOUND_CHANNEL = 23,
    ERR_SOUND_BUFFER = 24,
    ERR_SOUND_FILL = 25,
    ERR_BAD_WAV = 27,
};

class TError {
public:
    TError(int32_t code, std::string text) : code(code), text(std::move(text)) {}
    virtual ~TError() = default;

    TError(const TError&) = default;
    TError& operator=(const TError&) = default;

    int32_t GetCode() const { return code; }
    const char* GetText() const { return text.c_str(); }

private:
    int32_t code;
    std::string text;
};

// A script error: the text is the stream's name, with the line and column where it was found.
class TErrorGramatico : public TError {
public:
    TErrorGramatico(int32_t code, std::string text, int32_t line, int32_t column)
        : TError(code, std::move(text)), line(line), column(column) {}

    int32_t GetLine() const { return line; }
    int32_t GetColumn() const { return column; }

private:
    int32_t line;
    int32_t column;
};
