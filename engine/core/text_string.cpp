// TString and the case-blind comparisons.
#include "engine/core/text_string.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Bytes are read as unsigned so that values above 127 are valid for tolower; the loop ends at the
// first difference or at the shared terminator, and both pointers must be non-null.
int CompareIgnoringCase(const char* a, const char* b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb) {
        int ca = std::tolower(*pa);
        int cb = std::tolower(*pb);
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    return CompareIgnoringCase(a, b) == 0;
}

// Only assigning the buffer's own start is skipped; Assign copies before freeing, so a pointer
// into the middle of it still works.
TString& TString::operator=(const char* other) {
    if (other != text) {
        Assign(other);
    }
    return *this;
}

TString& TString::operator=(const TString& other) {
    if (&other != this) {
        Assign(other.text);
    }
    return *this;
}

TString& TString::operator=(TString&& other) noexcept {
    if (&other != this) {
        Clear();
        text = other.text;
        other.text = nullptr;
    }
    return *this;
}

void TString::Assign(const char* other) {
    // Copy first: other may point into our own buffer.
    char* copy = nullptr;
    // A null or empty source leaves text null, so an empty string never owns memory.
    if (other != nullptr && other[0] != '\0') {
        size_t length = std::strlen(other);
        copy = new char[length + 1];
        std::memcpy(copy, other, length + 1);
    }
    delete[] text;
    text = copy;
}

void TString::Clear() {
    delete[] text;
    text = nullptr;
}

int32_t TString::Length() const {
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

void TString::SetInt(int32_t value) {
    Format("%d", value);
}

void TString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    // The measuring pass uses a copy of the list, since vsnprintf consumes it; a length of 0 or an
    // error clears the text.
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        va_end(args);
        Clear();
        return;
    }
    char* formatted = new char[static_cast<size_t>(length) + 1];
    std::vsnprintf(formatted, static_cast<size_t>(length) + 1, format, args);
    va_end(args);
    delete[] text;
    text = formatted;
}

TString& TString::operator+=(const char* other) {
    // Appending nothing keeps the current buffer untouched.
    if (other == nullptr || other[0] == '\0') {
        return *this;
    }
    size_t own = text ? std::strlen(text) : 0;
    size_t extra = std::strlen(other);
    char* joined = new char[own + extra + 1];
    if (own > 0) {
        std::memcpy(joined, text, own);
    }
    std::memcpy(joined + own, other, extra + 1);
    delete[] text;
    text = joined;
    return *this;
}

int TString::Compare(const char* other) const {
    // A null side sorts before any text, even empty text: null against "a" gives -1, "a" against
    // null 1, two nulls 0.
    if (text == nullptr || other == nullptr) {
        return (text != nullptr) - (other != nullptr);
    }
    return CompareIgnoringCase(text, other);
}

// Null on either side is never equal, unlike Compare, which calls two nulls equal.
bool TString::operator==(const char* other) const {
    return text != nullptr && other != nullptr && CompareIgnoringCase(text, other) == 0;
}
