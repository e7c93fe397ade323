// Shelf packing of pictures into atlas pages, and the resource list text of the result.
#include "tools/atlas/atlas_packer.h"

#include "engine/core/error.h"
#include "engine/core/text_string.h"
#include "engine/res/stream.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// The smallest power of two at or above value, and 1 for anything up to 1: 300 gives 512, and 512
// stays 512.
int32_t NextPowerOfTwo(int32_t value) {
    int32_t result = 1;
    while (result < value) {
        result *= 2;
    }
    return result;
}

// The open row of a page: its top, its height so far (its tallest padded picture) and where the
// next picture starts.
struct Shelf {
    int32_t y = 0;
    int32_t height = 0;
    int32_t x = 0;
};

// Places as many of the sorted pictures (from first on) as fit one page of pageWidth by
// maxHeight; returns the placements (page 0) and the height used.
std::vector<TAtlasPlacement> FillPage(const std::vector<const TAtlasPicture*>& order, size_t& first,
                                      int32_t pageWidth, int32_t maxHeight, int32_t padding,
                                      int32_t& usedHeight) {
    std::vector<TAtlasPlacement> placed;
    Shelf shelf;
    usedHeight = 0;
    while (first < order.size()) {
        const TImage& image = order[first]->image;
        const int32_t w = image.GetWidth() + 2 * padding;
        const int32_t h = image.GetHeight() + 2 * padding;
        // A picture that overruns the row's right end opens a new row under the tallest picture of
        // this one; with page width 64 and padding 2, two 30-pixel pictures take 34 each, so the
        // second starts row two.
        if (shelf.x + w > pageWidth) {
            shelf.y += shelf.height;
            shelf.x = 0;
            shelf.height = 0;
        }
        // Stopping here leaves first at the picture that did not fit, so the caller can try a
        // wider page or start the next page from it.
        if (shelf.y + h > maxHeight || w > pageWidth) {
            break;
        }
        TAtlasPlacement placement;
        placement.name = order[first]->name;
        // The rectangle covers only the picture's own pixels, inset by padding in its slot; x2 and
        // y2 lie one past its last column and row.
        placement.x1 = shelf.x + padding;
        placement.y1 = shelf.y + padding;
        placement.x2 = placement.x1 + image.GetWidth();
        placement.y2 = placement.y1 + image.GetHeight();
        placed.push_back(placement);
        shelf.x += w;
        shelf.height = std::max(shelf.height, h);
        usedHeight = std::max(usedHeight, shelf.y + shelf.height);
        ++first;
    }
    return placed;
}

} // namespace

std::vector<TAtlasPage> TAtlasPacker::Pack(std::vector<TAtlasPicture> pictures) const {
    std::vector<const TAtlasPicture*> order;
    for (const TAtlasPicture& picture : pictures) {
        const TImage& image = picture.image;
        // Every picture is checked with its padding against maxSize first, so a page at least
        // maxSize wide can hold any one of them alone.
        if (image.IsEmpty() || image.GetBpp() != 32) {
            throw TError(ERR_BAD_DATA, "atlas: " + picture.name + " is not a 32-bit picture");
        }
        if (image.GetWidth() + 2 * padding > maxSize || image.GetHeight() + 2 * padding > maxSize) {
            throw TError(ERR_BAD_DATA, "atlas: " + picture.name + " does not fit a page of " +
                                           std::to_string(maxSize) + " pixels");
        }
        // order holds pointers into the by-value pictures, which are not changed for the rest of
        // Pack.
        order.push_back(&picture);
    }
    // Tallest first, then widest, then by name, so the same pictures give the same pages whatever
    // order they came in.
    std::sort(order.begin(), order.end(), [](const TAtlasPicture* a, const TAtlasPicture* b) {
        if (a->image.GetHeight() != b->image.GetHeight()) {
            return a->image.GetHeight() > b->image.GetHeight();
        }
        if (a->image.GetWidth() != b->image.GetWidth()) {
            return a->image.GetWidth() > b->image.GetWidth();
        }
        return a->name < b->name;
    });
    // Every pair is compared after sorting, so of two names differing only in case, the later one
    // in sorted order is reported.
    for (size_t i = 1; i < order.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (EqualsIgnoringCase(order[i]->name.c_str(), order[j]->name.c_str())) {
                throw TError(ERR_BAD_DATA, "atlas: " + order[i]->name + " is named twice");
            }
        }
    }

    // Each group's pictures share pages with no other group's, so that a map loads the pages
    // of what it shows and not those of every chapter. Groups go in name order; within one,
    // the pictures keep the height order.
    std::map<std::string, std::vector<const TAtlasPicture*>> groups;
    // Walking order keeps each group's list in height order; std::map then visits the groups by
    // key.
    for (const TAtlasPicture* picture : order) {
        groups[AtlasGroup(picture->name)].push_back(picture);
    }
    std::vector<TAtlasPage> pages;
    for (const auto& group : groups) {
        // PackGroup appends, so a group's page numbers continue after the previous group's pages.
        PackGroup(group.second, pages);
    }
    return pages;
}

void TAtlasPacker::PackGroup(const std::vector<const TAtlasPicture*>& order,
                             std::vector<TAtlasPage>& pages) const {
    size_t first = 0;
    while (first < order.size()) {
        // The narrowest power-of-two width (at least half the height used) that takes every
        // remaining picture; else the widest page, filled as far as it goes.
        int32_t width = 16;
        std::vector<TAtlasPlacement> placed;
        int32_t usedHeight = 0;
        size_t next = first;
        // Widths 16, 32, 64 and on are tried until one takes every remaining picture with a used
        // height of at most twice the width, or the width reaches maxSize; the last attempt's
        // placements are kept.
        for (;; width *= 2) {
            // FillPage advances its index, so each attempt restarts from the group's first
            // unplaced picture.
            next = first;
            placed = FillPage(order, next, width, maxSize, padding, usedHeight);
            if ((next == order.size() && usedHeight <= 2 * width) || width >= maxSize) {
                break;
            }
        }
        // When the last width could not take everything, the loop makes another page from the
        // picture where it stopped.
        first = next;
        TAtlasPage page;
        const int32_t height = NextPowerOfTwo(std::max(usedHeight, 1));
        if (!page.image.Create(width, height, 32)) {
            throw TError(ERR_BAD_DATA, "atlas: cannot make a page of that size");
        }
        // Zeroing the whole buffer, pitch times rows, leaves the padding and unused space
        // transparent.
        std::memset(page.image.GetData(), 0, static_cast<size_t>(page.image.GetPitch()) * height);
        for (TAtlasPlacement& placement : placed) {
            placement.page = static_cast<int32_t>(pages.size());
            // Each placement finds its picture again by name, which the case check made unique.
            for (const TAtlasPicture* picture : order) {
                if (picture->name == placement.name) {
                    picture->image.CopyTo(page.image, placement.x1, placement.y1);
                    break;
                }
            }
        }
        // Sorting by name puts each page's entries in the resource list in name order; the page's
        // pixels are already drawn.
        std::sort(
            placed.begin(), placed.end(),
            [](const TAtlasPlacement& a, const TAtlasPlacement& b) { return a.name < b.name; });
        page.placements = std::move(placed);
        pages.push_back(std::move(page));
    }
}

std::string AtlasGroup(const std::string& name) {
    // The folders below "Graficos\", two at most: "Escenario\Bosque", "Enemigos\Pirana".
    std::string path = name;
    const std::string top = "Graficos\\";
    // The prefix is stripped regardless of letter case, and only when a path follows it.
    if (path.size() > top.size() &&
        EqualsIgnoringCase(path.substr(0, top.size()).c_str(), top.c_str())) {
        path = path.substr(top.size());
    }
    std::string group;
    size_t start = 0;
    // group takes the text before the first backslash, then before the second:
    // "Enemigos\Pirana\Boca.png" gives "Enemigos\Pirana", "Guis\Puntero.png" gives "Guis", and a
    // bare file name leaves it empty.
    for (int32_t level = 0; level < 2; ++level) {
        const size_t slash = path.find('\\', start);
        if (slash == std::string::npos) {
            break;
        }
        group = path.substr(0, slash);
        start = slash + 1;
    }
    // Letter case does not tell pictures apart, so it does not tell groups apart either.
    std::transform(group.begin(), group.end(), group.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return group;
}

std::string AtlasPageName(const std::string& baseName, size_t index) {
    return baseName + std::to_string(index) + ".png";
}

void WriteResourceList(std::ostream& out, const std::string& baseName,
                       const std::vector<TAtlasPage>& pages) {
    out << "# Written by the atlas tool: each picture's rectangle in its atlas page, then the\n"
           "# same rectangle as the clip rectangle. Edit the sources, not this file.\n";
    for (size_t index = 0; index < pages.size(); ++index) {
        out << "\"" << AtlasPageName(baseName, index) << "\" {\n";
        for (const TAtlasPlacement& p : pages[index].placements) {
            out << "    \"" << p.name << "\" ( " << p.x1 << " " << p.y1 << " " << p.x2 << " "
                << p.y2 << " ) ( " << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2 << " )\n";
        }
        out << "}\n";
    }
}

TImage LoadPicture(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, path);
    }
    TFileStream stream(file, path.c_str());
    TImage image;
    // Only 24- and 32-bit pictures are accepted; any other depth, or a picture that cannot be
    // decoded, throws with the path.
    if (!image.Load(stream) || (image.GetBpp() != 24 && image.GetBpp() != 32)) {
        throw TError(ERR_BAD_IMAGE, path);
    }
    if (image.GetBpp() == 32) {
        return image;
    }
    TImage expanded;
    if (!expanded.Create(image.GetWidth(), image.GetHeight(), 32)) {
        throw TError(ERR_BAD_IMAGE, path);
    }
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < pixels; ++i) {
        // Pixel i is read at byte 3i and written at byte 4i: its three colour bytes keep their
        // order, and alpha is set to 255, fully opaque.
        std::memcpy(expanded.GetData() + 4 * i, image.GetData() + 3 * i, 3);
        expanded.GetData()[4 * i + 3] = 255;
    }
    return expanded;
}
