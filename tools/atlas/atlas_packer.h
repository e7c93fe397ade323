// Packing many small pictures into a few atlas pictures, and the resource list that names them.
#pragma once

#include "engine/res/image.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One picture to pack: the game's image name (backslashes) and its 32-bit pixels.
struct TAtlasPicture {
    std::string name;
    TImage image;
};

// Where a picture went: the page and its rectangle x1, y1, x2, y2 on that page.
struct TAtlasPlacement {
    std::string name;
    int32_t page = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

struct TAtlasPage {
    TImage image; // 32 bits, transparent where no picture lies
    std::vector<TAtlasPlacement> placements;
};

// Shelf packing: pictures sorted by height (then width, then name, so the result depends on
// the input alone), laid in rows left to right, a new page when a page is full. Each group of
// pictures (AtlasGroup) has pages of its own. Pages are
// square-ish powers of two no larger than maxSize, because the OpenGL 1.1 display wants
// power-of-two textures. padding transparent pixels separate pictures, so filtering at a
// picture's edge never picks up its neighbour.
class TAtlasPacker {
public:
    TAtlasPacker(int32_t maxSize, int32_t padding) : maxSize(maxSize), padding(padding) {}

    // Throws TError 9 for a picture larger than a page, an empty or non-32-bit picture, or
    // two names equal without regard to letter case (the game could not tell them apart).
    std::vector<TAtlasPage> Pack(std::vector<TAtlasPicture> pictures) const;

private:
    // Packs one group's sorted pictures onto new pages at the end of pages.
    void PackGroup(const std::vector<const TAtlasPicture*>& order,
                   std::vector<TAtlasPage>& pages) const;

    int32_t maxSize;
    int32_t padding;
};

// The group of a picture by its game name: its folders below "Graficos\", two at most, in
// lower case ("Graficos\Escenario\Bosque\Roca.png" is "escenario\bosque"; a picture right
// in "Graficos\" is in group ""). A map shows the pictures of a few groups.
std::string AtlasGroup(const std::string& name);

// The game's name of page index of the atlas whose names start with baseName: baseName
// followed by the index and ".png" (for example "Graficos\Atlas\Guis0.png").
std::string AtlasPageName(const std::string& baseName, size_t index);

// Writes the resource list of the pages in the format the resource manager reads: per page,
// the page's picture name and an opening brace, then per picture its name, its rectangle in
// parentheses and the same rectangle again as the clip rectangle, then a closing brace.
void WriteResourceList(std::ostream& out, const std::string& baseName,
                       const std::vector<TAtlasPage>& pages);

// Reads a picture and makes it 32 bits (opaque alpha for 24 bits). Throws TError 16 with the
// path when it cannot be decoded, 8 when it cannot be opened.
TImage LoadPicture(const std::string& path);
