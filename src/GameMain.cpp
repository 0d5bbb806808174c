// SPDX-License-Identifier: MIT
// The game form's life: creation, destruction, painting and the tick that
// drives the two top-level states.
#include "GameMain.h"

namespace ulvaren {

TForm1::TForm1(TApplication& application) : TForm(application), Timer1(*this)
{
    OnCreate = [this](TObject& sender) { FormCreate(sender); };
    OnDestroy = [this](TObject& sender) { FormDestroy(sender); };
    OnKeyDown = [this](TObject& sender, uint16_t& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnKeyUp = [this](TObject& sender, uint16_t& key, TShiftState shift) { FormKeyUp(sender, key, shift); };
    OnPaint = [this](TObject& sender) { FormPaint(sender); };
    Timer1.OnTimer = [this](TObject& sender) { Timer1Timer(sender); };
    TicksIdle = [this] { return TitleSettled(); };
    Timer1.SetInterval(25);
    Timer1.SetEnabled(false);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject& /*sender*/)
{
    SetCaption("Ulvaren");
    const int32_t scale = PlayerWindow().Scale;
    SetClientWidth(GW * scale);
    SetClientHeight(GH * scale);
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);

    ITextRenderer* text = Application().Host().Text();
    // Nothing is drawn when nobody looks: the buffers are left empty.
    const bool pictures = PicturesWanted();
    FBack = std::make_unique<TBitmap>(pictures ? GW : 0, pictures ? GH : 0, text);
    FBuf = std::make_unique<TBitmap>(pictures ? GW : 0, pictures ? GH : 0, text);

    Timer1.SetInterval(25);
    Timer1.SetEnabled(false);

    FFullscreen = false;
    FState = TGameState::gsTitle;
    FFadeStep = 0;
    FKeys.Fill(false);

    for (TSprite& s : FHeroSpr) {
        s = TSprite{};
    }
    for (TSprite& s : FEnemySpr) {
        s = TSprite{};
    }
    for (TSprite& s : FBgSpr) {
        s = TSprite{};
    }

    BuildVGAPalette();
    // A damaged title picture is reported, but must not keep the timer from
    // starting: the game is playable without it.
    try {
        LoadTitlePicture();
    } catch (const std::exception& error) {
        Application().HandleException(error);
    }

    // Last, so that no tick finds the form half made.
    Timer1.SetInterval(30);
    Timer1.SetEnabled(true);
}

void TForm1::LoadTitlePicture()
{
    // The picture is looked for where the program was started, and then in
    // the game folder, where every game folder keeps one: started from
    // anywhere else, the title still shows it.
    if (LoadSprite("VORNACK.PIC", FTitleSpr)) {
        return;
    }
    std::string gameDir = ExtractFilePath(Application().ExeName());
    if (LoadSprite(gameDir + "VORNACK.PIC", FTitleSpr)) {
        return;
    }
    const std::string startDir = GetCurrentDir();
    if (gameDir.size() > 1 && (gameDir.back() == '/' || gameDir.back() == '\\')) {
        gameDir.pop_back();
    }
    Application().Warn("title picture VORNACK.PIC not found in " + startDir +
                       (startDir == gameDir ? std::string() : " nor in " + gameDir) +
                       "; the title shows its texts alone");
}

void TForm1::FormDestroy(TObject& /*sender*/)
{
    Timer1.SetEnabled(false);
    FreeEnemies();
    FGameField.reset();
    FScenario.reset();
    FBack.reset();
    FBuf.reset();
}

void TForm1::FormPaint(TObject& /*sender*/)
{
    if (FState == TGameState::gsTitle) {
        RenderTitle();
    } else if (FLoaded) {
        RenderFrame();
    }
}

void TForm1::Timer1Timer(TObject& /*sender*/)
{
    if (FQuit) {
        Timer1.SetEnabled(false);
        Application().Terminate();
        return;
    }
    if (FState == TGameState::gsTitle) {
        TitleTick();
    } else {
        ProcessKeys();
        CheckKill();
        RenderFrame();
    }
}

}  // namespace ulvaren
