// The map loader, entity spawning, the camera limits, and the level's step and frame.
#include "game/world/level.h"

#include "engine/core/error.h"
#include "engine/display/display.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"
#include "game/world/entity.h"
#include "game/world/entity_table.h"
#include "game/world/map_items.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <memory>
#include <utility>

// Only pointers are kept, so the world, its display and events, and the entity table must outlive
// the level.
TLevel::TLevel(TWorld& gameWorld, const TEntityTable& entities)
    : display(&gameWorld.Display()), events(&gameWorld.events), entities(&entities) {}

TLevel::~TLevel() {
    // Clearing in the body deletes every object while the level's other members still exist.
    // Member destruction only starts after the body.
    for (TLayer& layer : layers) {
        layer.Clear();
    }
}

void TLevel::Reset(const char* name) {
    TString newName(name); // name may be this level's own mapName
    for (TLayer& layer : layers) {
        layer.Clear();
    }
    // This clear would free the text that name points at when name is mapName's own, hence the
    // copy made first. Colour, time limit and the three profiles are not reset: they keep their
    // values unless the new map names them.
    mapName.Clear();
    events->StopMusic();
    music.Clear();
    camX = 0.0f;
    camY = 0.0f;
    mapName = std::move(newName);
}

void TLevel::Load(const char* name) {
    Reset(name);
    std::unique_ptr<TStream> stream =
        name != nullptr ? display->getFileSystem().Open(mapName.Get(), "rt") : nullptr;
    if (!stream) {
        throw TError(ERR_BAD_DATA, mapName.CStr());
    }
    TScriptReader reader(stream.get());
    ReadMap(reader);
    // Music starts only once the whole map has been read. A TError while reading leaves the layers
    // partly filled and the music stopped by Reset.
    events->PlayMusic(music.Get(), true);
    stream.reset();
    // Clamping after the read puts the camera, reset to (0, 0), inside the new map's limits.
    ClampCamera();
}

void TLevel::Load(const char* name, TStream& stream) {
    Reset(name);
    TScriptReader reader(&stream);
    ReadMap(reader);
    events->PlayMusic(music.Get(), true);
    ClampCamera();
}

void TLevel::ReadMap(TScriptReader& reader) {
    // Entries come in any order and may repeat; a later one overwrites the earlier value. A
    // repeated Capa of the same number adds its items to that layer and replaces its speed. Any
    // other word is a TError.
    while (!reader.AtEnd()) {
        const char* token = reader.GetToken();
        if (EqualsIgnoringCase(token, "Capa")) {
            reader.Advance();
            const int32_t n = reader.ReadInt();
            reader.Advance();
            if (n < 0 || n >= LAYER_COUNT) {
                throw TError(ERR_BAD_DATA, mapName.CStr());
            }
            ReadLayer(reader, layers[n]);
        } else if (EqualsIgnoringCase(token, "Piso")) {
            reader.Advance();
            floor.Read(reader, mapName.CStr());
        } else if (EqualsIgnoringCase(token, "Camara_Min")) {
            reader.Advance();
            cameraMin.Read(reader, mapName.CStr());
        } else if (EqualsIgnoringCase(token, "Camara_Max")) {
            reader.Advance();
            cameraMax.Read(reader, mapName.CStr());
        } else if (EqualsIgnoringCase(token, "Musica")) {
            reader.Advance();
            music = reader.CopyToken();
            reader.Advance();
        } else if (EqualsIgnoringCase(token, "Titulo") || EqualsIgnoringCase(token, "SubTitulo")) {
            reader.Advance();
            reader.GetToken(); // the value must be there, and is not used
            reader.Advance();
        } else if (EqualsIgnoringCase(token, "Tiempo")) {
            reader.Advance();
            timeLimit = reader.ReadFloat();
            reader.Advance();
        } else if (EqualsIgnoringCase(token, "Color")) {
            reader.Advance();
            // Red, green and blue, drawn with alpha 1 by Draw.
            for (int i = 0; i < 3; ++i) {
                colour[i] = reader.ReadFloat();
                reader.Advance();
            }
        } else {
            throw TError(ERR_BAD_DATA, mapName.CStr());
        }
    }
}

void TLevel::ReadLayer(TScriptReader& reader, TLayer& layer) {
    // A layer block is "Velocidad speed { items }". The speed scales only the horizontal scroll in
    // Draw.
    reader.Expect("Velocidad");
    layer.speed = reader.ReadFloat();
    reader.Advance();
    reader.ExpectChar('{');
    while (reader.GetToken()[0] != '}') {
        const char* token = reader.GetToken();
        if (EqualsIgnoringCase(token, "Decorado")) {
            ReadItem(reader, layer, false);
        } else if (EqualsIgnoringCase(token, "Entidad")) {
            ReadItem(reader, layer, true);
        } else {
            throw TError(ERR_BAD_DATA, "Layer error");
        }
    }
    reader.Advance();
}

// An item line is x, y, mirror and picture, and a placement also carries a keyword and arguments.
// Add pushes at the front, so of lines A then B the list holds B, A: B is drawn first and A lies
// on top of it.
void TLevel::ReadItem(TScriptReader& reader, TLayer& layer, bool placement) {
    reader.Advance();
    const int32_t x = reader.ReadInt();
    reader.Advance();
    reader.ExpectChar(',');
    const int32_t y = reader.ReadInt();
    reader.Advance();
    reader.ExpectChar(',');
    const int32_t mirror = reader.ReadInt();
    reader.Advance();
    reader.ExpectChar(',');
    const TString picture = reader.CopyToken();
    reader.Advance();
    TString keyword;
    TString arguments;
    if (placement) {
        keyword = reader.CopyToken();
        reader.Advance();
        arguments = reader.CopyToken();
        reader.Advance();
    }
    TSurface* image = display->GetImage(picture.Get());
    if (placement) {
        // Placements carry no dynamic flag, so they land in the static list that SpawnEntities
        // walks.
        layer.Add(new TEntidadMapa(image, x, y, mirror != 0, keyword.Get(), arguments.Get()));
    } else {
        layer.Add(new TDecorado(image, x, y, mirror != 0));
    }
}

void TLevel::Adopt(TLayerObject* object) {
    // Only entities get the display for their outlines; other objects are left untouched.
    if (auto* entity = dynamic_cast<TEntity*>(object)) {
        entity->SetOutlineDisplay(display);
    }
}

// Replaces every placement (kind 18) with the entity it names. Tracked items are numbered in walk
// order, layer 0 to 15 and head onwards, so the same map gives the same numbers on every load. For
// example, with three tracked items where the second was taken, they get 0, 1 and 2, item 1 is
// deleted, and the total is 3.
void TLevel::SpawnEntities() {
    int32_t index = 0;
    for (TLayer& layer : layers) {
        TLayerObject* object = layer.staticList;
        while (object != nullptr) {
            // The successor is saved before the placement is unlinked and deleted.
            TLayerObject* successor = object->next;
            if (object->GetKind() == 18) {
                auto* placement = static_cast<TEntidadMapa*>(object);
                TLayerObject* entity = placement->CreateEntity(*entities);
                if (entity != nullptr && entity->GetKind() == ITEM_KIND) {
                    auto* item = dynamic_cast<TTrackedItem*>(entity);
                    if (item != nullptr && item->IsTracked()) {
                        item->SetCollectionIndex(index);
                        if (events->IsItemTaken(index)) {
                            delete entity;
                            entity = nullptr;
                        }
                        ++index;
                    }
                }
                // The entity goes to the front of the list its own flags choose. A static one is
                // placed before the walk's position and is not visited again.
                layer.Remove(placement);
                if (entity != nullptr) {
                    Adopt(entity);
                    layer.Add(entity);
                }
                // The placement is deleted whether or not an entity was made.
                delete placement;
            }
            object = successor;
        }
    }
    events->SetItemsTotal(index);
    if (TEntity* player = events->GetPlayer()) {
        // The hero starts 320 pixels (half the view width) from the left edge and 140 from the
        // top. The camera is clamped on the next Update.
        camX = player->pos.x - 320.0f;
        camY = player->pos.y - 140.0f;
    }
}

void TLevel::Update(float dt) {
    // The camera is clamped before the layers update, and the world step runs after every layer
    // has updated.
    ClampCamera();
    for (TLayer& layer : layers) {
        layer.Update(dt);
    }
    world.Run(layers, LAYER_COUNT, floor, events->GetPlayer(), dt);
}

void TLevel::Draw() {
    display->clear(TColor{colour[0], colour[1], colour[2], 1.0f});
    const int32_t ix = TruncToInt(camX);
    const int32_t iy = TruncToInt(camY);
    for (TLayer& layer : layers) {
        // Only the horizontal scroll is scaled by the layer's speed. For example, camX 100.7 gives
        // ix 100, and a speed of 0.5 gives 50; every layer gets the same vertical scroll.
        layer.Draw(TruncToInt(static_cast<float>(ix) * layer.speed), iy);
    }
}

void TLevel::ClampCamera() {
    // The left limit is the larger first x of the two profiles, and the right limit is the smaller
    // last x minus 640. When the map is narrower than the view, right is below left and the second
    // test wins. The vertical limits are taken at the camera's truncated x.
    const float left = static_cast<float>(std::max(cameraMin.FirstX(), cameraMax.FirstX()));
    const float right =
        static_cast<float>(std::min(cameraMin.LastX(), cameraMax.LastX())) - VIEW_WIDTH;
    if (camX < left) {
        camX = left;
    }
    if (camX > right) {
        camX = right;
    }
    const int32_t at = TruncToInt(camX);
    const float top = static_cast<float>(cameraMin.HeightAt(at));
    // The bottom limit is cameraMax's height minus 480. As on the horizontal axis, if bottom is
    // above top the later test wins.
    const float bottom = static_cast<float>(cameraMax.HeightAt(at)) - VIEW_HEIGHT;
    if (camY < top) {
        camY = top;
    }
    if (camY > bottom) {
        camY = bottom;
    }
}

void TLevel::AddToLayer(TLayerObject* object, int32_t n) {
    if (object == nullptr || n < 0 || n >= LAYER_COUNT) {
        return;
    }
    // Adopted before it enters the list.
    Adopt(object);
    layers[n].Add(object);
}

void TLevel::RemoveFromLayers(TLayerObject* object) {
    // Remove ignores layers that do not hold the object, so this unlinks it from whichever one
    // does. The object is not deleted.
    for (TLayer& layer : layers) {
        layer.Remove(object);
    }
}

void TLevel::BringToFront(TLayerObject* object) {
    RemoveFromLayers(object);
    // Layer 14 is drawn after layers 0 to 13 and before 15. Within its list the object sits at the
    // head, which Draw visits first.
    AddToLayer(object, 14);
}
