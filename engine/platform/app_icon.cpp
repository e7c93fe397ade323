// The window icon: a cream egg with green spots and a dark outline, lit from the top left.
#include "engine/platform/app_icon.h"

#include <cmath>

void DrawAppIcon(uint32_t pixels[APP_ICON_SIZE * APP_ICON_SIZE]) {
    const float centreX = 15.5f;
    const float centreY = 17.0f;
    const float spots[3][3] = {{11.0f, 13.0f, 3.0f}, {19.0f, 21.0f, 3.5f}, {18.0f, 10.0f, 2.0f}};
    for (int32_t y = 0; y < APP_ICON_SIZE; ++y) {
        for (int32_t x = 0; x < APP_ICON_SIZE; ++x) {
            float dx = (static_cast<float>(x) - centreX) / 11.5f;
            float dy = static_cast<float>(y) - centreY;
            // Narrower at the top than at the bottom, as an egg is.
            dy /= dy < 0.0f ? 15.0f : 13.0f;
            float distance = std::sqrt(dx * dx + dy * dy);
            uint32_t colour = 0x00000000;
            if (distance <= 0.88f) {
                colour = 0xFFF6E7C1;
                for (const auto& spot : spots) {
                    float sx = static_cast<float>(x) - spot[0];
                    float sy = static_cast<float>(y) - spot[1];
                    if (sx * sx + sy * sy <= spot[2] * spot[2]) {
                        colour = 0xFF5FA83A;
                    }
                }
                if (dx + dy < -0.9f) {
                    colour = 0xFFFFFFFF; // highlight
                }
            } else if (distance <= 1.0f) {
                colour = 0xFF3B2A1E;
            }
            pixels[y * APP_ICON_SIZE + x] = colour;
        }
    }
}
