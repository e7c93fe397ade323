// TScriptReader: the tokenizer that every text format of the game is read through.
#pragma once

#include "engine/core/text_string.h"

#include <cstdint>

class TStream;

// Turns a stream into tokens, one line at a time, dropping blanks, blank lines and comments
// ('#' to the end of the line, outside quotes). A token is a quoted text, a single character
// of the class "other", or a run of word characters (letters, digits and "-+_.*"). Formats
// are hand-written loops over GetToken, Expect, ReadInt, ReadFloat and Advance; every failed
// expectation throws TErrorGramatico with the stream's name, the line and the column.
//
// The line and the token live in fixed buffers inside the reader, so tokenizing allocates
// nothing; CopyToken is the only copy to the heap.
class TScriptReader {
public:
    static constexpr int32_t BUFFER_SIZE = 1024;

    // The stream is not owned. A non-null stream is read up to its first token at once; a
    // reader on a null stream is at its end.
    explicit TScriptReader(TStream* stream);

    TScriptReader(const TScriptReader&) = delete;
    TScriptReader& operator=(const TScriptReader&) = delete;

    // Makes the next token current; at the end of the input sets AtEnd and empties the token.
    void Advance();

    // The current token; throws code 10 when the input has ended.
    const char* GetToken() const;
    // The current token must equal word without regard to case (code 12); then advances.
    void Expect(const char* word);
    // The current token must begin with c exactly (code 11); then advances.
    void ExpectChar(char c);
    // A decimal integer: sign or digit, then digits (code 13). Does not advance. Values
    // beyond 32 bits are clamped.
    int32_t ReadInt() const;
    // A decimal real: sign, digit or point, then digits and points (code 14); converted as
    // far as the number reads. Does not advance.
    float ReadFloat() const;
    // A copy of the current token for the caller to keep (an empty token gives an empty text).
    TString CopyToken() const;

    bool AtEnd() const { return atEnd; }
    int32_t GetLine() const { return lineNumber; }
    int32_t GetColumn() const { return column; }

private:
    // Reads lines until one holds a token; false at the end of the input.
    bool ReadNonBlankLine();
    void SkipBlanks();
    [[noreturn]] void Fail(int32_t code) const;

    TStream* stream;
    char line[BUFFER_SIZE] = {};
    char token[BUFFER_SIZE] = {};
    int32_t column = 0;
    int32_t lineNumber = -1;
    bool atEnd = false;
};
