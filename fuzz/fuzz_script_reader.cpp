// Fuzzing the tokenizer: every token of arbitrary bytes, through each of its reading operations.
#include "engine/core/error.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Token {
    std::string text;
    int32_t line;
};

// Reads every token, alternating the ways of moving on, and checks what must always hold.
std::vector<Token> ReadAll(TStream& stream) {
    std::vector<Token> tokens;
    TScriptReader reader(&stream);
    int32_t lastLine = reader.GetLine();
    for (uint32_t step = 0; !reader.AtEnd(); ++step) {
        const char* token = reader.GetToken();
        const size_t length = std::strlen(token);
        Check(length < TScriptReader::BUFFER_SIZE);
        Check(std::strpbrk(token, "\r\n") == nullptr);
        Check(reader.GetLine() >= lastLine);
        Check(reader.GetColumn() >= 0 && reader.GetColumn() < TScriptReader::BUFFER_SIZE);
        lastLine = reader.GetLine();
        tokens.push_back({token, reader.GetLine()});

        TString copy = reader.CopyToken();
        Check(length == 0 ? copy.IsEmpty() : std::strcmp(copy.CStr(), token) == 0);

        // Throwing is slow: the conversions and the keyword test run on the tokens that may
        // pass them, and on every eighth token for the failing paths.
        const bool numeric = std::strchr("0123456789+-.", token[0]) != nullptr && length > 0;
        if (numeric || step % 8 == 0) {
            bool isInteger = false;
            try {
                int32_t value = reader.ReadInt();
                Check(reader.ReadInt() == value);
                isInteger = true;
            } catch (const TError& error) {
                Check(error.GetCode() == ERR_SCRIPT_INT);
            }
            try {
                float value = reader.ReadFloat();
                Check(!std::isnan(value));
            } catch (const TError& error) {
                // Every integer literal is also a real literal.
                Check(error.GetCode() == ERR_SCRIPT_FLOAT && !isInteger);
            }
        }
        if (token[0] == 'r' || token[0] == 'R' || step % 8 == 4) {
            try {
                reader.Expect("Render");
                Check(tokens.back().text.size() == 6);
                continue;
            } catch (const TError& error) {
                Check(error.GetCode() == ERR_SCRIPT_WORD);
            }
        }

        // A token always matches itself, as a word and by its first character.
        switch (step % 3) {
        case 0:
            reader.Advance();
            break;
        case 1:
            reader.Expect(copy.CStr());
            break;
        default:
            reader.ExpectChar(tokens.back().text.c_str()[0]);
            break;
        }
    }
    try {
        reader.GetToken();
        Check(false);
    } catch (const TError& error) {
        Check(error.GetCode() == ERR_SCRIPT_END);
    }
    return tokens;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    TMemoryStream memory("fuzz.txt", bytes.data(), static_cast<int32_t>(size), false);
    std::vector<Token> fromMemory = ReadAll(memory);

    // A disk file gives the same tokens on the same lines, as long as no zero byte (which the
    // two streams end lines at differently) is in the way.
    if (size > 0 && std::memchr(data, 0, size) == nullptr) {
        FILE* file = fmemopen(bytes.data(), size, "rb");
        if (file != nullptr) {
            TFileStream disk(file, "fuzz.txt");
            std::vector<Token> fromFile = ReadAll(disk);
            Check(fromFile.size() == fromMemory.size());
            for (size_t i = 0; i < fromFile.size(); ++i) {
                Check(fromFile[i].text == fromMemory[i].text);
                Check(fromFile[i].line == fromMemory[i].line);
            }
        }
    }
    return 0;
}
