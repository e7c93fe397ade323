// TCuadroDeTexto, a text box that opens in the middle of the screen while the hero stands in
// its area.
#pragma once

#include "engine/core/text_string.h"
#include "game/world/bodies.h"

#include <cstdint>
#include <vector>

class TEntityTable;
class TFont;
class TWorld;

class TCuadroDeTexto : public TAreaEntity {
public:
    static constexpr int32_t KIND = 41;
    static constexpr float WIDTH = 128.0f;
    static constexpr float HEIGHT = 64.0f;
    static constexpr const char* FONT = "Fuentes\\Tarvo.txt";

    enum State : int32_t { HIDDEN = 0, OPENING = 1, SHOWN = 2, CLOSING = 3 };

    // Every at sign of text starts a new line.
    TCuadroDeTexto(TWorld& world, const TVec2& position, const char* text);

    // In screen coordinates: the camera offsets are ignored.
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void OnCollision(TCollisionInfo& info) override;

    // The text's lines, without the breaks.
    const std::vector<TString>& GetLines() const { return lineTexts; }

    TString text;
    TFont* font;
    float alpha = 0.0f;
    bool touched = false;
    int32_t state = HIDDEN;
    int32_t lines = 1;
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;

private:
    TWorld* world;
    std::vector<TString> lineTexts;
    std::vector<int32_t> lineWidths;
    int32_t lineHeight = 0;
};

// "CuadroDeTexto", taking the whole arguments text.
void RegisterTextBox(TEntityTable& table, TWorld& world);
