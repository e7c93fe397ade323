// Animations: the .ani notation, the store of loaded sets, and how a player walks the frames
// of its animation as time goes by.
#include "engine/display/animation.h"

#include "engine/core/error.h"
#include "engine/display/resource_manager.h"
#include "engine/display/surface.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"
#include "engine/res/stream.h"

#include <cmath>
#include <memory>

namespace {

// Past this many whole passes in one update, the passes are dropped at once: walking them
// frame by frame could take for ever (and, far enough, a frame's duration no longer changes
// the time at all).
constexpr double PASSES_WALKED = 64.0;

} // namespace

TAnimation::TAnimation(const char* fileName, TResourceManager& resourceManager)
    : fileName(fileName), resourceManager(&resourceManager) {}

TAnimation::~TAnimation() {
    for (TEntry& entry : animations) {
        for (TFrame& frame : entry.frames) {
            resourceManager->Release(frame.image);
        }
    }
}

void TAnimation::Read(TStream& stream) {
    TScriptReader reader(&stream);
    // Inside the list, the end of the input is this format's own error, not the reader's.
    auto token = [&]() -> const char* {
        if (reader.AtEnd()) {
            throw TError(ERR_BAD_DATA, fileName.CStr());
        }
        return reader.GetToken();
    };
    reader.Expect("Animaciones");
    reader.ExpectChar('{');
    while (token()[0] != '}') {
        // The element is added before its frames, so that a failure further on still gives
        // back every image taken so far.
        animations.emplace_back();
        TEntry& entry = animations.back();
        entry.name = reader.CopyToken();
        reader.Advance();
        while (token()[0] != '{') {
            if (EqualsIgnoringCase(reader.GetToken(), "Loop")) {
                entry.loop = 1;
            } else if (EqualsIgnoringCase(reader.GetToken(), "Flip")) {
                entry.flip = 1;
            } else {
                throw TError(ERR_BAD_DATA, fileName.CStr());
            }
            reader.Advance();
        }
        reader.Advance();
        while (token()[0] != '}') {
            reader.ExpectChar('(');
            token();
            TString imageName = reader.CopyToken();
            reader.Advance();
            token();
            reader.ExpectChar(',');
            token();
            float duration = reader.ReadFloat();
            reader.Advance();
            token();
            reader.ExpectChar(')');
            TFrame& frame = entry.frames.emplace_back();
            frame.duration = duration;
            frame.image = resourceManager->GetImage(imageName.Get());
            entry.totalDuration += static_cast<double>(duration);
            if (entry.flip != 0 && frame.image != nullptr) {
                frame.image->prepareMirror();
            }
        }
        reader.Advance();
    }
    reader.ExpectChar('}');
}

int32_t TAnimation::Find(const char* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < animations.size(); ++i) {
        const char* candidate = animations[i].name.Get();
        if (candidate != nullptr && EqualsIgnoringCase(candidate, name)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

TAnimationManager::TAnimationManager(TResourceManager& resourceManager, TFileSystem& fileSystem)
    : resourceManager(&resourceManager), fileSystem(&fileSystem) {}

TAnimationManager::~TAnimationManager() {
    while (sets != nullptr) {
        TAnimation* set = sets;
        sets = set->next;
        delete set;
    }
}

TAnimation* TAnimationManager::Get(const char* fileName) {
    if (fileName == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, "");
    }
    for (TAnimation* set = sets; set != nullptr; set = set->next) {
        if (set->GetFileName() != nullptr && EqualsIgnoringCase(set->GetFileName(), fileName)) {
            return set;
        }
    }
    std::unique_ptr<TStream> stream = fileSystem->Open(fileName, "rt");
    if (!stream) {
        throw TError(ERR_FILE_NOT_FOUND, fileName);
    }
    auto set = std::make_unique<TAnimation>(fileName, *resourceManager);
    set->Read(*stream);
    set->next = sets;
    sets = set.release();
    return sets;
}

TAnimationPlayer::TAnimationPlayer(TAnimation& set) : set(&set) {
    Play(0, 0.0f, 1.0f);
}

bool TAnimationPlayer::Play(int32_t index, float start, float newSpeed) {
    speed = newSpeed;
    startTime = start;
    if (index < 0 || index >= set->GetCount()) {
        throw TError(ERR_BAD_DATA, "Animation out of range");
    }
    animation = index;
    time = start;
    frame = set->GetEntry(index).frames.empty() ? -1 : 0;
    return Update(0.0f);
}

bool TAnimationPlayer::Update(float seconds) {
    time += seconds * speed;
    if (frame < 0) {
        return false;
    }
    const TAnimation::TEntry& entry = set->GetEntry(animation);
    const auto count = static_cast<int32_t>(entry.frames.size());
    // A bound that sound data never reaches: durations of opposite signs may round so that a
    // pass uses no time up.
    int64_t stepsLeft = (static_cast<int64_t>(PASSES_WALKED) + 2) * count;
    while (time > entry.frames[static_cast<size_t>(frame)].duration && stepsLeft-- > 0) {
        time -= entry.frames[static_cast<size_t>(frame)].duration;
        if (++frame < count) {
            continue;
        }
        if (entry.loop == 0) {
            frame = count - 1;
            return false;
        }
        frame = 0;
        // Frames that take no time in all would turn for ever without using any up.
        if (!(entry.totalDuration > 0.0)) {
            return true;
        }
        if (!std::isfinite(time)) {
            time = 0.0f;
        } else if (static_cast<double>(time) > entry.totalDuration * PASSES_WALKED) {
            time = static_cast<float>(std::fmod(static_cast<double>(time), entry.totalDuration));
        }
    }
    return true;
}

TSurface* TAnimationPlayer::GetImage() const {
    if (frame < 0) {
        return nullptr;
    }
    return set->GetEntry(animation).frames[static_cast<size_t>(frame)].image;
}
