// SPDX-License-Identifier: MIT
// One game played a frame at a time for a libretro frontend.
#include "libretro/CoreGame.h"

#include "GameMain.h"
#include "app/SoundEvents.h"
#include "app/SoundPlayer.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/FormEvents.h"
#include "platform/libretro/RetroPad.h"

#include <stdexcept>

namespace ulvaren {

namespace {

LibretroHostOptions HostOptions(const TCoreGameSettings& settings)
{
    LibretroHostOptions options;
    options.ExeName = settings.GameFolder + "/ulvaren";
    options.Text = settings.Text;
    options.FrameWidth = GW;
    options.FrameHeight = GH;
    options.Scale = settings.Scale;
    options.OnMessage = settings.OnMessage;
    return options;
}

}  // namespace

TCoreGame::TCoreGame(TCoreGameSettings settings) : FHost(HostOptions(settings)), FOldDir(GetCurrentDir())
{
    // The title picture is looked for in the folder the game starts in.
    if (!SetCurrentDir(settings.GameFolder)) {
        throw std::runtime_error("cannot make the game folder \"" + settings.GameFolder + "\" current");
    }
    FApp = std::make_unique<TApplication>(FHost);
    FApp->OnWarning = settings.OnWarning;
    FApp->Initialize();
    FApp->MainFormOnTaskBar = true;
    FForm = &FApp->CreateForm<TForm1>();
    FAudio.SetMuted(!settings.Sound);
    FSound = std::make_unique<TSoundPlayer>(&FAudio, settings.GameFolder + "/", !settings.Sound,
                                            [this](const std::string& text) { FApp->Warn(text); });
    FApp->AddEventHook(*FSound);
    FSoundWatch = std::make_unique<TSoundWatch>(*FForm, *FSound);
    FApp->AddEventHook(*FSoundWatch);
}

TCoreGame::~TCoreGame()
{
    // The hooks are the application's until its form is gone.
    FApp->DestroyMainForm();
    FApp.reset();
    SetCurrentDir(FOldDir);
}

void TCoreGame::Frame(const TKeyChanges& changes)
{
    if (Ended()) {
        return;
    }
    for (std::size_t i = 0; i < changes.Count(); ++i) {
        if (changes[i].Down) {
            DeliverKeyDown(*FApp, changes[i].Key, TShiftState{});
        } else {
            DeliverKeyUp(*FApp, changes[i].Key);
        }
    }
    DeliverTick(*FApp);
    if (FApp->Terminated()) {
        FApp->DestroyMainForm();
        FForm = nullptr;
    }
}

bool TCoreGame::SaveState(std::vector<uint8_t>& out)
{
    if (Ended()) {
        return false;
    }
    FForm->SaveState(out);
    return true;
}

std::string TCoreGame::LoadState(std::span<const uint8_t> bytes)
{
    if (Ended()) {
        return "the game has ended";
    }
    std::string fault = FForm->LoadState(bytes, "the frontend's saved state");
    if (fault.empty()) {
        // The game holds the keys it held when it was saved; from here on it
        // holds those of the pad as it is now, which the caller hands in
        // again with the next frame.
        for (const TRetroButton& button : RetroButtons()) {
            DeliverKeyUp(*FApp, button.Key);
        }
    }
    return fault;
}

}  // namespace ulvaren
