// The resource manager: how a name becomes a shared image (cache, then lists, then file), the
// resource-list notation, and the lifetime of lists and fonts.
#include "engine/display/resource_manager.h"

#include "engine/core/error.h"
#include "engine/display/display.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"

#include <limits>

namespace {

// List files end each value with a separator of their own notation; the reader steps over it
// without looking, but the input must not end there.
void Skip(TScriptReader& reader) {
    // Reads one token and steps past it, whatever it holds.
    reader.GetToken();
    reader.Advance();
}

int32_t ReadInteger(TScriptReader& reader) {
    reader.GetToken();
    int32_t value = reader.ReadInt();
    reader.Advance();
    return value;
}

// The four integers are read in the order x1, y1, x2, y2.
TRect ReadRect(TScriptReader& reader) {
    TRect rect;
    rect.x1 = ReadInteger(reader);
    rect.y1 = ReadInteger(reader);
    rect.x2 = ReadInteger(reader);
    rect.y2 = ReadInteger(reader);
    return rect;
}

// A sub-image's size is x2 - x1 by y2 - y1 in 32 bits.
bool SizeFits(const TRect& rect) {
    // The difference is taken in 64 bits, so x1 = -2000000000 and x2 = 2000000000 give 4000000000,
    // which fails the test instead of wrapping.
    const int64_t width = int64_t{rect.x2} - rect.x1;
    const int64_t height = int64_t{rect.y2} - rect.y1;
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    return width >= low && width <= high && height >= low && height <= high;
}

uint32_t BucketOf(const char* name, int32_t bucketCount) {
    // Entries are stored and looked up with the same count, giving a bucket from 0 to 1023.
    return TDisplay::HashName(name) % static_cast<uint32_t>(bucketCount);
}

} // namespace

TResourceList::TResourceList(const char* name) : name(name), buckets(BUCKETS) {}

TResourceList::~TResourceList() {
    // Long bucket chains are freed one by one, not by nested destructors.
    for (std::unique_ptr<TEntry>& head : buckets) {
        while (head) {
            head = std::move(head->next);
        }
    }
    // The groups form a single chain as well and are freed one at a time for the same reason.
    while (groups) {
        groups = std::move(groups->next);
    }
}

void TResourceList::Read(TStream& stream) {
    TScriptReader reader(&stream);
    // Each group is read as a file-name token and a separator, then entries until a token starting
    // with '}', which is then stepped over. Each entry is a name, a separator, four integers, two
    // separators, four integers and a separator.
    while (!reader.AtEnd()) {
        auto group = std::make_unique<TGroup>();
        reader.GetToken();
        group->fileName = reader.CopyToken();
        reader.Advance();
        // The group is linked before its entries are read, so each entry's group pointer refers to
        // a group this list owns.
        group->next = std::move(groups);
        groups = std::move(group);
        Skip(reader);
        while (reader.GetToken()[0] != '}') {
            auto entry = std::make_unique<TEntry>();
            entry->group = groups.get();
            entry->name = reader.CopyToken();
            reader.Advance();
            Skip(reader);
            entry->sourceRect = ReadRect(reader);
            Skip(reader);
            Skip(reader);
            entry->clipRect = ReadRect(reader);
            Skip(reader);
            // A throw here leaves this list partly filled; ReadResourceList discards it whole.
            if (!SizeFits(entry->sourceRect)) {
                throw TError(ERR_BAD_DATA, name.CStr());
            }
            // New entries go at the head of their bucket, so of two entries with the same name in
            // one list, the later one is found.
            std::unique_ptr<TEntry>& head = buckets[BucketOf(entry->name.Get(), bucketCount)];
            entry->next = std::move(head);
            head = std::move(entry);
        }
        reader.Advance();
    }
}

const TResourceList::TEntry* TResourceList::Find(const char* entryName) const {
    // A null name finds nothing. Otherwise only the name's bucket is searched.
    if (entryName == nullptr) {
        return nullptr;
    }
    for (const TEntry* entry = buckets[BucketOf(entryName, bucketCount)].get(); entry != nullptr;
         entry = entry->next.get()) {
        if (entry->name.Get() != nullptr && EqualsIgnoringCase(entry->name.Get(), entryName)) {
            return entry;
        }
    }
    return nullptr;
}

TResourceManager::TResourceManager(TDisplay& display, TFileSystem& fileSystem)
    : display(&display), fileSystem(&fileSystem) {}

TResourceManager::~TResourceManager() {
    Clear();
}

void TResourceManager::Clear() {
    // Fonts are deleted through TFontLink's virtual destructor. Both chains end up null, so the
    // destructor's Clear after an earlier one frees nothing twice.
    while (fonts != nullptr) {
        TFontLink* font = fonts;
        fonts = font->next;
        delete font;
    }
    while (resourceLists != nullptr) {
        TResourceList* list = resourceLists;
        resourceLists = list->next;
        delete list;
    }
}

TSurface* TResourceManager::GetImage(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (TSurface* cached = display->findSurface(name)) {
        cached->addRef();
        return cached;
    }
    bool beingResolved = false;
    // A name already being resolved skips the lists and goes to its file. For example,
    // GetImage("a.png") finds an entry "a.png" whose atlas is "a.png"; the nested
    // GetImage("a.png") then loads the file.
    for (const char* pending : resolving) {
        beingResolved = beingResolved || EqualsIgnoringCase(pending, name);
    }
    if (!beingResolved) {
        for (TResourceList* list = resourceLists; list != nullptr; list = list->next) {
            const TResourceList::TEntry* entry = list->Find(name);
            if (entry == nullptr) {
                continue;
            }
            // Only the pointer is kept; the caller's string outlives the nested calls that read
            // it.
            resolving.push_back(name);
            TSurface* image = nullptr;
            try {
                image = GetSubImageOf(entry->group->fileName.Get(), entry->name.Get(),
                                      entry->sourceRect, entry->clipRect);
            } catch (...) {
                // The name is popped on both paths, so a failed load does not block later lookups
                // of that name.
                resolving.pop_back();
                throw;
            }
            resolving.pop_back();
            return image;
        }
    }
    TSurface* loaded = display->loadSurface(name);
    if (loaded == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, name);
    }
    // The new surface goes into the display's cache, and the caller gets its own reference on top.
    display->linkSurface(loaded);
    loaded->addRef();
    return loaded;
}

TSurface* TResourceManager::GetSubImage(TSurface* parent, const char* name, const TRect& sourceRect,
                                        const TRect& clipRect) {
    // The cache is searched before parent is checked, so a cached name is returned even with a
    // null parent.
    if (TSurface* cached = display->findSurface(name)) {
        cached->addRef();
        return cached;
    }
    if (parent == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, name != nullptr ? name : "");
    }
    auto* image = new TSubSurface(display, name, *parent, sourceRect, clipRect);
    // The sub-image is linked under its name, so later requests for it come from the cache.
    display->linkSurface(image);
    image->addRef();
    return image;
}

TSurface* TResourceManager::GetSubImageOf(const char* parentName, const char* name,
                                          const TRect& sourceRect, const TRect& clipRect) {
    // A null parentName makes GetImage return null.
    TSurface* parent = GetImage(parentName);
    if (parent == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, ""); // an atlas without a name is found nowhere
    }
    // The parent's reference is given back only once the sub-image holds its own: a freshly
    // loaded atlas would otherwise die in between.
    TSurface* image = nullptr;
    try {
        image = GetSubImage(parent, name, sourceRect, clipRect);
    } catch (...) {
        Release(parent);
        throw;
    }
    Release(parent);
    return image;
}

void TResourceManager::Release(TSurface* image) {
    if (image != nullptr) {
        image->release();
    }
}

void TResourceManager::LoadResourceList(const char* name) {
    if (name == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, "");
    }
    // A list already loaded under that name, in any letter case, is neither reopened nor read
    // again.
    for (const TResourceList* list = resourceLists; list != nullptr; list = list->next) {
        if (list->GetName() != nullptr && EqualsIgnoringCase(list->GetName(), name)) {
            return;
        }
    }
    std::unique_ptr<TStream> stream = fileSystem->Open(name, "rt");
    if (!stream) {
        throw TError(ERR_FILE_NOT_FOUND, name);
    }
    ReadResourceList(name, *stream);
}

void TResourceManager::ReadResourceList(const char* name, TStream& stream) {
    for (const TResourceList* list = resourceLists; list != nullptr; list = list->next) {
        // A null name matches no loaded list, so such a stream is always read and added.
        if (list->GetName() != nullptr && name != nullptr &&
            EqualsIgnoringCase(list->GetName(), name)) {
            return;
        }
    }
    auto list = std::make_unique<TResourceList>(name);
    list->Read(stream); // a faulty list is dropped whole
    // Ownership is released only after Read has succeeded; when Read throws, the unique_ptr
    // deletes the half-read list.
    TResourceList* added = list.release();
    // The new list goes in front, so GetImage searches the newest list first.
    added->next = resourceLists;
    if (resourceLists != nullptr) {
        resourceLists->previous = added;
    }
    resourceLists = added;
}
