// The keyword table: registration, lookup and the scan of a placement's arguments.
#include "game/world/entity_table.h"

#include "engine/core/error.h"
#include "game/world/map_items.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

bool IsBlank(char c) {
    // The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values,
    // which it does not accept.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

const char* SkipBlanks(const char* p) {
    while (*p != '\0' && IsBlank(*p)) {
        ++p;
    }
    return p;
}

} // namespace

void TEntityTable::Register(const char* keyword, const char* format, TMaker make) {
    const char* name = keyword != nullptr ? keyword : "";
    int32_t ints = 0;
    int32_t reals = 0;
    int32_t words = 0;
    // A character after '%' other than d, f or s throws. This includes "%%" and a '%' at the very
    // end, whose terminator fails every test, so the loop never steps past the end.
    for (const char* f = format != nullptr ? format : ""; *f != '\0'; ++f) {
        if (*f != '%') {
            continue;
        }
        ++f;
        if (*f == 'd') {
            ++ints;
        } else if (*f == 'f') {
            ++reals;
        } else if (*f == 's') {
            ++words;
        } else {
            throw TError(ERR_BAD_DATA, name);
        }
    }
    // At most MAX_VALUES (4) of each number kind and a single word fit the argument slots, and an
    // empty maker could not build anything.
    if (ints > TEntityArgs::MAX_VALUES || reals > TEntityArgs::MAX_VALUES || words > 1 || !make) {
        throw TError(ERR_BAD_DATA, name);
    }
    entries.push_back({name, format, std::move(make)});
}

const TEntityTable::TEntry* TEntityTable::Find(const char* keyword) const {
    // Entries are searched in registration order, so a keyword registered twice resolves to its
    // first registration.
    for (const TEntry& entry : entries) {
        if (entry.keyword == keyword) {
            return &entry;
        }
    }
    return nullptr;
}

TLayerObject* TEntityTable::Create(const TEntidadMapa& placement) const {
    const TEntry* entry = Find(placement.keyword.Get());
    if (entry == nullptr) {
        throw TError(ERR_BAD_DATA, placement.GetKeyword());
    }
    // A fresh TEntityArgs starts every value at zero, so conversions the text fails to supply
    // reach the maker as zeros.
    TEntityArgs args;
    args.x = placement.x;
    args.y = placement.y;
    args.pos = {static_cast<float>(placement.x), static_cast<float>(placement.y)};
    args.mirror = placement.mirrored;
    args.picture = placement.PictureName();
    args.arguments = placement.GetArguments();
    ScanArguments(entry->format.CStr(), args.arguments, args);
    return entry->make(args);
}

void TEntityTable::ScanArguments(const char* format, const char* text, TEntityArgs& args) {
    const char* p = text != nullptr ? text : "";
    int32_t ints = 0;
    int32_t reals = 0;
    for (const char* f = format != nullptr ? format : ""; *f != '\0'; ++f) {
        // A blank in the format skips any run of blanks in the text, including none.
        if (IsBlank(*f)) {
            p = SkipBlanks(p);
            continue;
        }
        if (*f != '%') {
            // A literal character must match the text exactly. On a mismatch the scan stops and
            // keeps what it has read so far.
            if (*p != *f) {
                return;
            }
            ++p;
            continue;
        }
        ++f;
        // Leading blanks are skipped before each conversion, as the standard scan does.
        p = SkipBlanks(p);
        char* end = nullptr;
        if (*f == 'd' && ints < TEntityArgs::MAX_VALUES) {
            long value = std::strtol(p, &end, 10);
            if (end == p) {
                return;
            }
            // strtol's result is clamped into the 32-bit range, so a too-large value such as
            // "9999999999" gives INT32_MAX where long is 64 bits.
            value = value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value;
            args.ints[ints++] = static_cast<int32_t>(value);
        } else if (*f == 'f' && reals < TEntityArgs::MAX_VALUES) {
            const float value = std::strtof(p, &end);
            if (end == p) {
                return;
            }
            args.reals[reals++] = value;
        } else if (*f == 's') {
            // A word is the longest run of non-blank characters, so "%s" never takes spaces.
            const char* wordEnd = p;
            while (*wordEnd != '\0' && !IsBlank(*wordEnd)) {
                ++wordEnd;
            }
            if (wordEnd == p) {
                return;
            }
            args.word = std::string(p, wordEnd).c_str();
            ++args.scanned;
            p = wordEnd;
            continue;
        } else {
            return;
        }
        // scanned counts only conversions that succeeded. With format "%d %f" and text "3 abc",
        // ints[0] is 3, scanned is 1 and reals[0] stays 0.
        ++args.scanned;
        p = end;
    }
}
