// The map items a loaded level holds: decor pictures (TDecorado) and entity placements
// (TEntidadMapa), with the editing operations a map editor uses.
#pragma once

#include "engine/core/text_string.h"
#include "game/world/layer.h"

#include <cstdint>
#include <cstdio>

class TEntityTable;
class TSurface;

class TDecorado : public TLayerObject {
public:
    // Takes over one reference to picture (null draws nothing).
    TDecorado(TSurface* picture, int32_t x, int32_t y, bool mirrored);
    ~TDecorado() override;

    void Flip() override { mirrored = !mirrored; }
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return 1; }
    int32_t GetFlags() const override { return LAYER_MAP_ITEM; }
    // The map line of this item, as the loader reads it.
    virtual void Write(std::FILE* file) const;
    // A frame around the picture, in the display's line drawing.
    virtual void DrawOutline(int32_t dx, int32_t dy) const;
    virtual bool Contains(int32_t px, int32_t py) const;

    int32_t Width() const;
    int32_t Height() const;
    const char* PictureName() const;

    bool mirrored;
    TSurface* picture;
    int32_t x;
    int32_t y;

protected:
    // The picture's rectangle: top-left at (x, y) for decor, centred there for placements.
    // 64-bit so that far-out map coordinates cannot overflow.
    virtual int64_t Left() const { return x; }
    virtual int64_t Top() const { return y; }
    void Frame(int32_t dx, int32_t dy, float r, float g, float b) const;
};

class TEntidadMapa : public TDecorado {
public:
    TEntidadMapa(TSurface* picture, int32_t x, int32_t y, bool mirrored, const char* keyword,
                 const char* arguments);

    int32_t GetKind() const override { return 18; }
    int32_t GetFlags() const override { return LAYER_MAP_ITEM | LAYER_MAP_ENTITY; }
    void Write(std::FILE* file) const override;
    void DrawOutline(int32_t dx, int32_t dy) const override;

    void SetKeyword(const char* text) { keyword = text; }
    void SetArguments(const char* text) { arguments = text; }
    const char* GetKeyword() const { return keyword.CStr(); }
    const char* GetArguments() const { return arguments.CStr(); }

    // The live object this placement names, built through the keyword table; TError 9 with
    // the keyword when the table does not know it. Null when the maker builds nothing.
    TLayerObject* CreateEntity(const TEntityTable& table) const;

    TString keyword;
    TString arguments;

protected:
    int64_t Left() const override { return int64_t{x} - Width() / 2; }
    int64_t Top() const override { return int64_t{y} - Height() / 2; }
};
