// SPDX-License-Identifier: MIT
// The calls the level editor's page makes into the game's and the level
// tool's code. No main loop: each call does its work and returns. Texts and
// bytes come back in the handle's memory and stay valid until its next call;
// a call that fails returns null (or -1) and leaves its message in
// ulvaren_editor_fault.
#include "EditorSession.h"
#include "GameMain.h"
#include "app/SoundEvents.h"

#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

namespace {

struct EditorHandle {
    std::unique_ptr<ulvaren::editor::EditorSession> Session;
    std::string Text;
    std::string Fault;
};

std::string Bytes(const uint8_t* data, int size)
{
    return size > 0 ? std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
}

// Runs call, which fills handle.Text; its message is kept if it throws.
template <typename Call>
const char* Answer(EditorHandle& handle, Call&& call)
{
    handle.Fault.clear();
    try {
        handle.Text = call();
        return handle.Text.c_str();
    } catch (const std::exception& e) {
        handle.Fault = e.what();
        return nullptr;
    }
}

}  // namespace

extern "C" {

// The files the game reads by fixed names, by their paths in its folder, as
// JSON: the title picture, the hero's frames and the sounds. The levels'
// files and the sprites their lists name come besides them.
EMSCRIPTEN_KEEPALIVE const char* ulvaren_editor_fixed_files()
{
    static const std::string names = [] {
        std::string out = "[\"VORNACK.PIC\"";
        for (const char* frame : ulvaren::HSprFiles) {
            out += ",\"SPRITES.NEW/" + std::string(frame) + "\"";
        }
        for (std::size_t i = 0; i < ulvaren::SoundCount; ++i) {
            out += ",\"" + ulvaren::SoundFile(static_cast<ulvaren::TSound>(i)) + "\"";
        }
        return out + "]";
    }();
    return names.c_str();
}

// Opens level `level` of the game folder. The handle is the page's to give
// back with ulvaren_editor_close; when the folder cannot be opened it holds
// the reason and no session.
EMSCRIPTEN_KEEPALIVE EditorHandle* ulvaren_editor_open(const char* folder, int level)
{
    auto handle = std::make_unique<EditorHandle>();
    try {
        handle->Session = std::make_unique<ulvaren::editor::EditorSession>(folder, level);
    } catch (const std::exception& e) {
        handle->Fault = e.what();
    }
    return handle.release();
}

EMSCRIPTEN_KEEPALIVE void ulvaren_editor_close(EditorHandle* handle)
{
    const std::unique_ptr<EditorHandle> owned(handle);
}

EMSCRIPTEN_KEEPALIVE const char* ulvaren_editor_fault(EditorHandle* handle)
{
    return handle->Fault.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ulvaren_editor_info(EditorHandle* handle)
{
    return handle->Session ? handle->Session->Info().c_str() : nullptr;
}

// The screen of the record as the game draws it: GW x GH RGBA pixels.
EMSCRIPTEN_KEEPALIVE const uint8_t* ulvaren_editor_draw(EditorHandle* handle, const uint8_t* record, int size,
                                                       int withHero)
{
    handle->Fault.clear();
    try {
        return handle->Session->Draw(Bytes(record, size), withHero != 0).data();
    } catch (const std::exception& e) {
        handle->Fault = e.what();
        return nullptr;
    }
}

// A tile (kind 0) or enemy type (kind 1) as RGBA, of the size the info gives.
EMSCRIPTEN_KEEPALIVE const uint8_t* ulvaren_editor_picture(EditorHandle* handle, int kind, int index)
{
    const std::vector<uint8_t>& pixels = handle->Session->Picture(kind, index);
    return pixels.empty() ? nullptr : pixels.data();
}

EMSCRIPTEN_KEEPALIVE const char* ulvaren_editor_source(EditorHandle* handle, const uint8_t* scenario, int size)
{
    return Answer(*handle, [&] { return handle->Session->Source(Bytes(scenario, size)); });
}

// The scenario file the level source builds into; its length from
// ulvaren_editor_size.
EMSCRIPTEN_KEEPALIVE const char* ulvaren_editor_build(EditorHandle* handle, const char* source)
{
    return Answer(*handle, [&] { return ulvaren::editor::EditorSession::Build(source); });
}

EMSCRIPTEN_KEEPALIVE int ulvaren_editor_size(EditorHandle* handle)
{
    return static_cast<int>(handle->Text.size());
}

EMSCRIPTEN_KEEPALIVE const char* ulvaren_editor_check(EditorHandle* handle, const uint8_t* scenario, int size)
{
    return Answer(*handle, [&] { return handle->Session->Check(Bytes(scenario, size)); });
}

EMSCRIPTEN_KEEPALIVE const char* ulvaren_editor_entry(EditorHandle* handle, const uint8_t* scenario, int size,
                                                      int screen)
{
    return Answer(*handle, [&] { return handle->Session->Entry(Bytes(scenario, size), screen); });
}

}  // extern "C"
