// TResourceManager: images by name through the display's cache, the resource lists that map
// names to rectangles of atlas pictures, and the loaded bitmap fonts.
#pragma once

#include "engine/core/text_string.h"
#include "engine/display/surface.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDisplay;
class TFileSystem;
class TFont;
class TStream;

// The manager's hold on a font: the display's header carries the manager, and the manager only
// keeps the list of fonts and deletes through this base, so it needs no font header.
class TFontLink {
public:
    TFontLink() = default;
    TFontLink(const TFontLink&) = delete;
    TFontLink& operator=(const TFontLink&) = delete;
    virtual ~TFontLink() = default;

    TFontLink* next = nullptr;
};

// One loaded list file: entries in 1024 buckets of their own, and the atlas names they use.
class TResourceList {
public:
    static constexpr int32_t BUCKETS = 1024;

    struct TGroup {
        TString fileName; // the atlas picture
        std::unique_ptr<TGroup> next;
    };
    struct TEntry {
        const TGroup* group;
        TString name;
        TRect sourceRect;
        TRect clipRect;
        std::unique_ptr<TEntry> next; // within its bucket
    };

    explicit TResourceList(const char* name);
    ~TResourceList();
    TResourceList(const TResourceList&) = delete;
    TResourceList& operator=(const TResourceList&) = delete;

    // Reads the list notation; errors of the notation are the reader's. A rectangle whose
    // size does not fit in 32 bits is TError 9 with the list's name.
    void Read(TStream& stream);
    // The entry of that name (without regard to letter case), or null.
    const TEntry* Find(const char* entryName) const;
    const char* GetName() const { return name.Get(); }

    TResourceList* next = nullptr;
    TResourceList* previous = nullptr;

private:
    TString name;
    int32_t bucketCount = BUCKETS;
    std::vector<std::unique_ptr<TEntry>> buckets;
    std::unique_ptr<TGroup> groups; // newest first
};

class TResourceManager {
public:
    // The display supplies the cache and turns files into surfaces.
    TResourceManager(TDisplay& display, TFileSystem& fileSystem);
    ~TResourceManager();
    TResourceManager(const TResourceManager&) = delete;
    TResourceManager& operator=(const TResourceManager&) = delete;

    // The image of that name with one reference for the caller: from the cache, else from the
    // newest list that declares it, else from its file. Null for a null name; TError 8 with
    // the name when it is found nowhere.
    TSurface* GetImage(const char* name);
    // The cached image of that name, or a new rectangle of parent under that name.
    TSurface* GetSubImage(TSurface* parent, const char* name, const TRect& sourceRect,
                          const TRect& clipRect);
    TSurface* GetSubImageOf(const char* parentName, const char* name, const TRect& sourceRect,
                            const TRect& clipRect);
    // One holder less; null is ignored.
    void Release(TSurface* image);
    // Loads a list file unless one of that name is loaded; TError 8 with the name when it
    // cannot be opened.
    void LoadResourceList(const char* name);
    // The same, from a stream already open.
    void ReadResourceList(const char* name, TStream& stream);
    // The font of that file, loaded on first request and kept until the manager goes; null
    // when the file cannot be opened. Defined beside TFont.
    TFont* LoadFont(const char* name);
    // Frees the fonts and the lists. Fonts hold images, so the display does this before it
    // empties its cache.
    void Clear();

    TFileSystem& getFileSystem() const { return *fileSystem; }
    // Newest first.
    const TResourceList* getResourceLists() const { return resourceLists; }
    const TFontLink* getFonts() const { return fonts; }

private:
    TDisplay* display;
    TFileSystem* fileSystem;
    TResourceList* resourceLists = nullptr; // newest first, owned
    TFontLink* fonts = nullptr;             // newest first, owned
    // Names whose list entries are being resolved: an atlas named like one of its own entries
    // (or lists naming each other's entries in a ring) must end at a file, not recurse.
    std::vector<const char*> resolving;
};
