// TString, the engine's owned text value, and the case-blind comparisons that names rely on.
#pragma once

#include <cstddef>
#include <cstdint>

// Byte-by-byte comparison through the C library's lower-case mapping; file names, keywords and
// animation names are all compared this way.
int CompareIgnoringCase(const char* a, const char* b);
bool EqualsIgnoringCase(const char* a, const char* b);

// One owned heap copy of a NUL-terminated byte string, or null when empty.
class TString {
public:
    TString() = default;
    TString(const char* text) { Assign(text); } // NOLINT: implicit like a string literal
    TString(const TString& other) { Assign(other.text); }
    TString(TString&& other) noexcept : text(other.text) { other.text = nullptr; }
    ~TString() { Clear(); }

    TString& operator=(const char* other);
    TString& operator=(const TString& other);
    TString& operator=(TString&& other) noexcept;

    void Clear();
    int32_t Length() const;
    bool IsEmpty() const { return text == nullptr; }

    // Null when empty; CStr() gives "" instead, for callers that print.
    const char* Get() const { return text; }
    const char* CStr() const { return text ? text : ""; }

    void SetInt(int32_t value);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    TString& operator+=(const char* other);
    TString& operator+=(const TString& other) { return *this += other.text; }

    // Case-blind; a null text equals nothing and sorts before every other text.
    int Compare(const char* other) const;
    bool operator==(const char* other) const;
    bool operator==(const TString& other) const { return *this == other.text; }

private:
    void Assign(const char* other);

    char* text = nullptr;
};
