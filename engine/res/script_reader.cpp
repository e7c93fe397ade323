// The tokenizer of every text format: lines, character classes, comments and literals.
#include "engine/res/script_reader.h"

#include "engine/core/error.h"
#include "engine/res/stream.h"

#include <cfloat>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Bytes are classified as signed values on every platform, so 128..255 are never letters or
// blanks, whatever the signedness of char: an accented Latin-1 letter is a token of its own.
bool IsBlank(char c) {
    const auto s = static_cast<signed char>(c);
    return s == ' ' || s == '\t' || s == '\n';
}

bool IsDigit(char c) {
    const auto s = static_cast<signed char>(c);
    return s >= '0' && s <= '9';
}

bool IsWordChar(char c) {
    const auto s = static_cast<signed char>(c);
    return (s >= 'A' && s <= 'Z') || (s >= 'a' && s <= 'z') || IsDigit(c) || s == '-' || s == '+' ||
           s == '_' || s == '.' || s == '*';
}

bool IsIntegerLiteral(const char* text) {
    if (!(IsDigit(text[0]) || text[0] == '+' || text[0] == '-')) {
        return false;
    }
    for (const char* p = text + 1; *p != '\0'; ++p) {
        if (!IsDigit(*p)) {
            return false;
        }
    }
    return true;
}

bool IsRealLiteral(const char* text) {
    if (!(IsDigit(text[0]) || text[0] == '+' || text[0] == '-' || text[0] == '.')) {
        return false;
    }
    for (const char* p = text + 1; *p != '\0'; ++p) {
        if (!IsDigit(*p) && *p != '.') {
            return false;
        }
    }
    return true;
}

// Whether the digits before the first point hold anything but zeros: decides whether a
// number too large or too small for a float was too large.
bool HasWholePart(const char* digits) {
    for (const char* p = digits; IsDigit(*p); ++p) {
        if (*p != '0') {
            return true;
        }
    }
    return false;
}

} // namespace

TScriptReader::TScriptReader(TStream* stream) : stream(stream) {
    if (stream != nullptr) {
        Advance();
    } else {
        atEnd = true;
    }
}

void TScriptReader::SkipBlanks() {
    while (IsBlank(line[column])) {
        ++column;
    }
}

bool TScriptReader::ReadNonBlankLine() {
    bool readFailed = false;
    for (;;) {
        // A read that fails without the stream reporting its end (an I/O error) ends the
        // input too; otherwise the reader would ask for the same line forever.
        if (stream == nullptr || readFailed || stream->IsEOF()) {
            return false;
        }
        if (stream->ReadLine(line, BUFFER_SIZE) == nullptr) {
            line[0] = '\0';
            readFailed = true;
        }
        line[BUFFER_SIZE - 1] = '\0';
        line[std::strcspn(line, "\r\n")] = '\0';
        if (lineNumber < std::numeric_limits<int32_t>::max()) {
            ++lineNumber;
        }
        column = 0;
        SkipBlanks();
        if (line[column] == '#') {
            column += static_cast<int32_t>(std::strlen(line + column));
        }
        if (line[column] != '\0') {
            return true;
        }
    }
}

void TScriptReader::Advance() {
    if (line[column] == '\0' && !ReadNonBlankLine()) {
        atEnd = true;
        token[0] = '\0';
        return;
    }
    // The line holds at most BUFFER_SIZE - 1 bytes, so any token fits in the token buffer.
    int32_t length = 0;
    if (line[column] == '"') {
        ++column;
        while (line[column] != '\0' && line[column] != '"') {
            token[length++] = line[column++];
        }
        if (line[column] == '"') {
            ++column;
        }
    } else if (IsWordChar(line[column])) {
        while (IsWordChar(line[column])) {
            token[length++] = line[column++];
        }
    } else {
        token[length++] = line[column++];
    }
    token[length] = '\0';
    SkipBlanks();
    if (line[column] == '#') {
        column += static_cast<int32_t>(std::strlen(line + column));
    }
}

void TScriptReader::Fail(int32_t code) const {
    const char* name = stream != nullptr ? stream->GetName() : nullptr;
    throw TErrorGramatico(code, name != nullptr ? name : "", lineNumber, column);
}

const char* TScriptReader::GetToken() const {
    if (atEnd) {
        Fail(ERR_SCRIPT_END);
    }
    return token;
}

void TScriptReader::Expect(const char* word) {
    if (word == nullptr || !EqualsIgnoringCase(token, word)) {
        Fail(ERR_SCRIPT_WORD);
    }
    Advance();
}

void TScriptReader::ExpectChar(char c) {
    if (token[0] != c) {
        Fail(ERR_SCRIPT_CHAR);
    }
    Advance();
}

int32_t TScriptReader::ReadInt() const {
    if (!IsIntegerLiteral(token)) {
        Fail(ERR_SCRIPT_INT);
    }
    // from_chars takes a minus sign but not a plus sign; a lone sign reads as 0.
    const char* begin = token[0] == '+' ? token + 1 : token;
    const char* end = token + std::strlen(token);
    int32_t value = 0;
    if (std::from_chars(begin, end, value).ec == std::errc::result_out_of_range) {
        value = begin[0] == '-' ? std::numeric_limits<int32_t>::min()
                                : std::numeric_limits<int32_t>::max();
    }
    return value;
}

float TScriptReader::ReadFloat() const {
    if (!IsRealLiteral(token)) {
        Fail(ERR_SCRIPT_FLOAT);
    }
    const char* begin = token[0] == '+' ? token + 1 : token;
    const char* end = token + std::strlen(token);
    float value = 0.0f;
    // Conversion stops at a second point; a lone sign or point reads as 0.
    if (std::from_chars(begin, end, value, std::chars_format::fixed).ec ==
        std::errc::result_out_of_range) {
        const bool negative = begin[0] == '-';
        const char* digits = negative ? begin + 1 : begin;
        float magnitude = HasWholePart(digits) ? FLT_MAX : 0.0f;
        value = negative ? -magnitude : magnitude;
    }
    return value;
}

TString TScriptReader::CopyToken() const {
    return TString(token);
}
