// Slide shows: the ".pre" reader, the timing of slides and their sounds, and the drawing of
// pictures with their colour veils, motion and captions.
#include "app/presentation.h"

#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/core/float_to_int.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/input/controls.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr float OPAQUE_FROM = 0.997f;
constexpr float INVISIBLE_UPTO = 0.003f;
constexpr float CAPTION_MARGIN = 0.3f; // the band shows this long around a caption's window
constexpr float BAND_OPACITY = 0.6f;
constexpr float BAND_GREY = 0.2f;
constexpr int32_t BAND_CENTRE_Y = 392;
constexpr int32_t BAND_HALF_HEIGHT = 22;
constexpr int32_t CAPTION_TOP = 390;

// fmin and fmax return the number when the other side is not one, so a NaN channel becomes 0.
float Clamp01(float value) {
    return std::fmin(1.0f, std::fmax(0.0f, value));
}

float Mix(float from, float to, float p) {
    return (1.0f - p) * from + p * to;
}

bool IsWord(const TScriptReader& reader, const char* word) {
    return EqualsIgnoringCase(reader.GetToken(), word);
}

bool IsChar(const TScriptReader& reader, char c) {
    const char* token = reader.GetToken();
    return token[0] == c && token[1] == '\0';
}

// A file or image name; the end of the input is the reader's error, not an empty name.
TString ReadName(TScriptReader& reader) {
    reader.GetToken();
    TString name = reader.CopyToken();
    reader.Advance();
    return name;
}

float ReadReal(TScriptReader& reader) {
    float value = reader.ReadFloat();
    reader.Advance();
    return value;
}

void ReadColour(TScriptReader& reader, TColor& colour) {
    reader.ExpectChar('(');
    colour.r = ReadReal(reader);
    colour.g = ReadReal(reader);
    colour.b = ReadReal(reader);
    colour.a = ReadReal(reader);
    reader.ExpectChar(')');
}

} // namespace

TPresentation::TPresentation(TDisplay& display, TSoundSystem& sound, TPresentationHost& host)
    : display(&display), sound(&sound), host(&host) {}

TPresentation::~TPresentation() {
    for (const std::unique_ptr<TSlide>& slide : slides) {
        display->Release(slide->image);
    }
}

void TPresentation::Load(const char* file) {
    std::unique_ptr<TStream> stream =
        file != nullptr ? display->getFileSystem().Open(file, "rt") : nullptr;
    if (!stream) {
        throw TError(ERR_BAD_DATA, file != nullptr ? file : "");
    }
    Read(file, *stream);
}

void TPresentation::Read(const char* name, TStream& stream) {
    TScriptReader reader(&stream);
    while (!reader.AtEnd()) {
        if (IsWord(reader, "Diapositiva")) {
            reader.Advance();
            ReadSlide(reader, name);
        } else if (IsWord(reader, "Mapa")) {
            reader.Advance();
            map = ReadName(reader); // a later one replaces an earlier one
        } else if (IsWord(reader, "Musica")) {
            reader.Advance();
            TString music = ReadName(reader);
            host->PlayMusic(music.CStr(), true);
        } else {
            throw TError(ERR_BAD_DATA, name);
        }
    }
    current = slides.empty() ? nullptr : slides.front().get();
    elapsed = 0.0f;
}

TSlide& TPresentation::AppendSlide() {
    auto slide = std::make_unique<TSlide>();
    TSlide* added = slide.get();
    if (!slides.empty()) {
        slides.back()->next = added;
    }
    slides.push_back(std::move(slide));
    return *added;
}

void TPresentation::ReadSlide(TScriptReader& reader, const char* name) {
    reader.ExpectChar('{');
    // Appended before its keywords are read, so a picture taken before a failure is still
    // given back by the destructor.
    TSlide& slide = AppendSlide();
    while (!IsChar(reader, '}')) {
        if (IsWord(reader, "Foto")) {
            reader.Advance();
            TString image = ReadName(reader);
            TSurface* picture = display->GetImage(image.Get());
            // A second "Foto" replaces the first; its reference must not be kept.
            display->Release(slide.image);
            slide.image = picture;
        } else if (IsWord(reader, "Tiempo")) {
            reader.Advance();
            slide.duration = ReadReal(reader);
        } else if (IsWord(reader, "Color_Inicial")) {
            reader.Advance();
            ReadColour(reader, slide.colorStart);
        } else if (IsWord(reader, "Color_Final")) {
            reader.Advance();
            ReadColour(reader, slide.colorEnd);
        } else if (IsWord(reader, "Transparente")) {
            reader.Advance();
            slide.transparent = true;
        } else if (IsWord(reader, "Posicion_Inicial")) {
            reader.Advance();
            slide.posStart[0] = ReadReal(reader);
            slide.posStart[1] = ReadReal(reader);
        } else if (IsWord(reader, "Posicion_Final")) {
            reader.Advance();
            slide.posEnd[0] = ReadReal(reader);
            slide.posEnd[1] = ReadReal(reader);
        } else if (IsWord(reader, "Titulo")) {
            reader.Advance();
            reader.ExpectChar('{');
            TCaption caption;
            caption.start = ReadReal(reader);
            caption.end = ReadReal(reader);
            caption.text = ReadName(reader);
            reader.ExpectChar('}');
            slide.captions.push_back(std::move(caption));
        } else if (IsWord(reader, "Ambientacion")) {
            reader.Advance();
            reader.ExpectChar('{');
            TSlideSound effect;
            effect.time = ReadReal(reader);
            ReadReal(reader); // read for the format's sake; it has no effect
            reader.ReadInt();
            reader.Advance();
            TString file = ReadName(reader);
            reader.ExpectChar('}');
            effect.sound = sound->GetSound(file.Get(), 1);
            slide.sounds.push_back(effect);
        } else {
            throw TError(ERR_BAD_DATA, name);
        }
    }
    reader.Advance();
}

void TPresentation::Update(float dt) {
    if (finished) {
        return;
    }
    const TControls& controls = host->GetControls();
    float step = dt;
    if (controls.escape) {
        step = SKIP_STEP;
    } else if (controls.any) {
        step = dt * FAST_FORWARD;
    }
    elapsed += step;

    if (current != nullptr) {
        for (TSlideSound& effect : current->sounds) {
            if (!effect.played && !(effect.time > elapsed)) {
                if (effect.sound != nullptr) {
                    effect.sound->Play(1.0f, 0.0f, 1.0f);
                }
                effect.played = true;
            }
        }
    }
    // Slides passed within this step are skipped with their sounds.
    while (current != nullptr && current->duration < elapsed) {
        elapsed -= current->duration;
        current = current->next;
    }

    if (current == nullptr || controls.escapePressed) {
        finished = true;
        host->StopMusic();
        // The host may destroy this show in either call: nothing of it is used afterwards.
        if (!map.IsEmpty()) {
            TString next = map;
            host->LoadLevel(next.CStr());
        } else {
            host->OpenMainMenu();
        }
    }
}

void TPresentation::Draw() {
    if (current == nullptr) {
        return;
    }
    DrawSlide(*current);
    DrawCaptions(*current);
}

void TPresentation::DrawSlide(const TSlide& slide) {
    if (slide.image == nullptr) {
        return;
    }
    // A slide of no length is left in the step it is entered; before that it shows its start.
    const float p = slide.duration > 0.0f ? elapsed / slide.duration : 0.0f;
    const TColor colour{Clamp01(Mix(slide.colorStart.r, slide.colorEnd.r, p)),
                        Clamp01(Mix(slide.colorStart.g, slide.colorEnd.g, p)),
                        Clamp01(Mix(slide.colorStart.b, slide.colorEnd.b, p)),
                        Clamp01(Mix(slide.colorStart.a, slide.colorEnd.a, p))};
    const float screenW = static_cast<float>(display->getWidth());
    const float screenH = static_cast<float>(display->getHeight());
    const int32_t w = slide.image->getWidth();
    const int32_t h = slide.image->getHeight();
    const int32_t x = TruncToInt(screenW * Mix(slide.posStart[0], slide.posEnd[0], p) +
                                 screenW / 2.0f - static_cast<float>(w) / 2.0f);
    const int32_t y = TruncToInt(screenH * Mix(slide.posStart[1], slide.posEnd[1], p) +
                                 screenH / 2.0f - static_cast<float>(h) / 2.0f);

    if (colour.a >= OPAQUE_FROM) {
        slide.image->draw(x, y, false, false, 1.0f);
    } else if (slide.transparent) {
        if (colour.a > INVISIBLE_UPTO) {
            slide.image->draw(x, y, false, false, colour.a);
        }
    } else {
        // An opaque picture comes out of, or goes into, a plain colour laid over it.
        slide.image->draw(x, y, false, false, 1.0f);
        display->fillRect(x, y, x + w, y + h,
                          TColor{colour.r, colour.g, colour.b, 1.0f - colour.a});
    }
}

void TPresentation::DrawCaptions(const TSlide& slide) {
    const int32_t centreX = display->getWidth() / 2;
    TFont* font = host->GetFont();
    for (const TCaption& caption : slide.captions) {
        const float from = caption.start - CAPTION_MARGIN;
        const float to = caption.end + CAPTION_MARGIN;
        if (!(elapsed >= from && elapsed <= to)) {
            continue;
        }
        // The band grows in over the first margin and shrinks away over the last one.
        const float q = std::min(1.0f, std::min(elapsed - from, to - elapsed) / CAPTION_MARGIN);
        const int32_t halfW = TruncToInt(static_cast<float>(centreX) * q);
        const int32_t halfH = TruncToInt(static_cast<float>(BAND_HALF_HEIGHT) * q);
        if (halfW > 0 && halfH > 0) {
            display->fillRect(centreX - halfW, BAND_CENTRE_Y - halfH, centreX + halfW,
                              BAND_CENTRE_Y + halfH,
                              TColor{BAND_GREY, BAND_GREY, BAND_GREY, BAND_OPACITY * q});
        }
        if (font != nullptr && !caption.text.IsEmpty() && elapsed > caption.start &&
            elapsed < caption.end) {
            int32_t width = 0;
            font->Measure(&width, nullptr, "%s", caption.text.Get());
            font->DrawText(centreX - width / 2, CAPTION_TOP, "%s", caption.text.Get());
        }
    }
}
