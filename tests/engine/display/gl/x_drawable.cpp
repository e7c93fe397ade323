// The GL drawable's size as the X server has it, apart from the tests so that the X headers'
// macros stay out of them.
#include <GL/glx.h>

#include <cstdint>

// Declared in gl_fixture.h, which cannot be included beside the X headers (both name KeyCode).
bool RealDrawableSize(int32_t& width, int32_t& height);

bool RealDrawableSize(int32_t& width, int32_t& height) {
    Display* server = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (server == nullptr || drawable == 0) {
        return false;
    }
    unsigned int w = 0;
    unsigned int h = 0;
    glXQueryDrawable(server, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(server, drawable, GLX_HEIGHT, &h);
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return w > 0 && h > 0;
}
