// SPDX-License-Identifier: MIT
// The replay runner: the program entry's start-up on the headless backend,
// then one script command at a time.
#include "Runner.h"

#include "ImageFile.h"
#include "Trace.h"
#include "platform/Files.h"

#include <algorithm>
#include <stdexcept>

namespace ulvaren::replay {

namespace fs = std::filesystem;

// The current directory is read before Start changes it, so the destructor can put it back.
TReplayRunner::TReplayRunner(TRunnerSettings settings, std::ostream* trace)
    : FSettings(std::move(settings)), FTrace(trace), FOldDir(GetCurrentDir())
{
    // A relative picture name then resolves against the folder that was current when the runner
    // was made, not against the start folder the game runs in.
    if (FSettings.OutputDir.empty()) {
        FSettings.OutputDir = FOldDir;
    }
    // FText is declared before FHost, so the renderer outlives the host that holds a pointer to
    // it; without text the host gets null.
    if (FSettings.WithText) {
        FText = CreateTextRenderer();
    }
    HeadlessOptions host;
    host.ExeName = (FSettings.GameDir / "ulvaren").string();
    host.ScreenWidth = FSettings.ScreenWidth;
    host.ScreenHeight = FSettings.ScreenHeight;
    host.Text = FText.get();
    FHost = std::make_unique<HeadlessHost>(host);
    MakeApplication();
    // Enough for a line with a tile map and five enemies, so that a trace
    // does not grow its buffers line after line.
    FLine.reserve(4096);
    FState.reserve(4096);
}

void TReplayRunner::MakeApplication()
{
    FApp = std::make_unique<TApplication>(*FHost);
    // Each reported error is kept with the index the host's next message will take, as where that
    // error's box lands: with two messages already shown the error records 2, and CollectBoxes
    // then leaves message 2 out of msgs.
    FApp->OnException = [this](const std::string& text) {
        FErrors.push_back(text);
        FErrorBoxes.push_back(FHost->Messages().size());
    };
}

void TReplayRunner::Restart()
{
    // The form goes before the application is replaced, and FForm is cleared because its object no
    // longer exists.
    FApp->DestroyMainForm();
    FForm = nullptr;
    // The old application holds the sound watch among its hooks: it goes first.
    MakeApplication();
    FSoundWatch.reset();
    FHost->Messages().clear();
    FErrors.clear();
    FErrorBoxes.clear();
    FEvents = 0;
    FStarted = false;
    Start();
}

TReplayRunner::~TReplayRunner()
{
    FApp->DestroyMainForm();
    SetCurrentDir(FOldDir.string());
}

void TReplayRunner::Start()
{
    // Through the file services, which may serve the game folder from memory.
    const fs::path start = FSettings.StartDir.empty() ? FSettings.GameDir : FSettings.StartDir;
    if (!SetCurrentDir(start.string())) {
        throw std::runtime_error("cannot make the folder \"" + start.string() + "\" current");
    }
    // Pictures is read at each start, which is why SetPictures affects only games started
    // afterwards.
    FHost->SetPictures(FSettings.Pictures);
    FApp->Initialize();
    FApp->MainFormOnTaskBar = true;
    FForm = &FApp->CreateForm<TForm1>();
    FForm->SetStartLevel(FSettings.StartLevel);
    // The sound watch, and with it the collection of sounds into FSounds, exists only when a sound
    // log is wanted.
    if (FSettings.SoundLog != nullptr) {
        FSoundWatch = std::make_unique<TSoundWatch>(*FForm, FSounds);
        FApp->AddEventHook(*FSoundWatch);
    }
    FHost->Show();
    FStarted = true;
    Event("create", 0, false);
}

const TCommand* TReplayRunner::Play(const std::vector<TCommand>& commands)
{
    for (const TCommand& command : commands) {
        if (Ended()) {
            return &command;
        }
        Run(command);
    }
    return nullptr;
}

bool TReplayRunner::Play(TCommandSource& source, TCommand& ignored)
{
    // Next fills ignored with each command it reads, so when the loop stops at the end, ignored
    // holds the first command not played.
    while (source.Next(ignored)) {
        if (Ended()) {
            return true;
        }
        Run(ignored);
    }
    return false;
}

void TReplayRunner::Run(const TCommand& command)
{
    if (!FStarted) {
        Start();
    }
    switch (command.Kind) {
    case TCommandKind::Tick:
        // A count stops at the game's end: tick 100 on a game that ends at the third makes three
        // events, and the other 97 are not reported as ignored; a count below 1 makes none.
        for (int64_t i = 0; i < command.Count && !Ended(); ++i) {
            const bool ran = FHost->Tick(*FApp);
            Event("tick", command.Line, !ran);
        }
        break;
    case TCommandKind::Paint:
        for (int64_t i = 0; i < command.Count && !Ended(); ++i) {
            FHost->Paint(*FApp);
            Event("paint", command.Line, false);
        }
        break;
    case TCommandKind::Down:
        if (!Ended()) {
            FHost->KeyDown(*FApp, command.Key, TShiftState{false, false, command.Alt});
            Event("down", command.Line, false);
        }
        break;
    case TCommandKind::Up:
        if (!Ended()) {
            FHost->KeyUp(*FApp, command.Key);
            Event("up", command.Line, false);
        }
        break;
    case TCommandKind::Close:
        if (!Ended()) {
            FHost->Close(*FApp);
            Event("close", command.Line, false);
        }
        break;
    // Dump and Shot check for the end themselves and make no event, so they neither number a trace
    // line nor clear the messages.
    case TCommandKind::Dump:
        Dump(command);
        break;
    case TCommandKind::Shot:
        Shot(command);
        break;
    }
}

void TReplayRunner::Event(std::string_view name, int line, bool skipped)
{
    // The number is raised first, so the create event is 1 and every sound and trace line of this
    // event carries the same number.
    ++FEvents;
    const bool ended = FApp->Terminated();
    if (FTrace != nullptr) {
        // Read before the form goes: the line shows the state the event left.
        FState.clear();
        TForm1Probe probe{*FForm};
        AppendFormState(FState, probe);
    }
    // Once terminated, the form is destroyed and FForm cleared, which is what makes Ended true
    // from here on.
    if (ended) {
        FApp->DestroyMainForm();
        FForm = nullptr;
    }
    if (FTrace != nullptr) {
        WriteTrace(name, line, skipped, ended);
    }
    WriteSounds();
    FHost->Messages().clear();
    FErrors.clear();
    FErrorBoxes.clear();
}

void TReplayRunner::WriteSounds()
{
    if (FSettings.SoundLog == nullptr) {
        return;
    }
    // Each pending sound is written with this event's number, then the list is emptied for the
    // next event.
    for (std::size_t i = 0; i < FSounds.Pending.Count; ++i) {
        *FSettings.SoundLog << FEvents << ' ' << SoundName(FSounds.Pending.Items[i]) << '\n';
    }
    FSounds.Pending.Count = 0;
}

void TReplayRunner::CollectBoxes()
{
    FBoxes.clear();
    const std::vector<std::string>& shown = FHost->Messages();
    // Error boxes are told apart by index; a message at an index no error recorded goes to msgs.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (std::find(FErrorBoxes.begin(), FErrorBoxes.end(), i) == FErrorBoxes.end()) {
            FBoxes.push_back(shown[i]);
        }
    }
}

void TReplayRunner::WriteTrace(std::string_view name, int line, bool skipped, bool ended)
{
    CollectBoxes();
    FLine.clear();
    // The line is '{', the head, a comma, the state kept by Event, then '}' and a newline; the
    // head's first key follows '{' and gets no comma.
    FLine += '{';
    AppendEventHead(FLine, TEventHead{FEvents, name, line, skipped, FBoxes, FErrors, ended});
    FLine += ',';
    FLine += FState;
    FLine += "}\n";
    FTrace->write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
}

std::string TReplayRunner::OutputPath(const std::string& file) const
{
    const fs::path path(file);
    return (path.is_absolute() ? path : FSettings.OutputDir / path).string();
}

void TReplayRunner::RefuseWithoutPictures(const TCommand& command) const
{
    const std::string path = OutputPath(command.File);
    if (!FSettings.Pictures) {
        throw EImageFileError(path + ": this run makes no pictures");
    }
    for (const fs::path& kept : FSettings.Kept) {
        if (SameFile(path, kept.string())) {
            throw EImageFileError(path + ": the picture would write over \"" + kept.string() +
                                  "\", which this run reads or writes");
        }
    }
}

void TReplayRunner::Dump(const TCommand& command)
{
    if (Ended()) {
        return;
    }
    RefuseWithoutPictures(command);
    TForm1Probe probe{*FForm};
    // The picture is the form's own frame buffer, unlike Shot, which takes the host's client
    // image.
    const std::unique_ptr<TBitmap>& frame = probe.FBuf();
    if (!frame) {
        throw EImageFileError(OutputPath(command.File) + ": there is no frame buffer to write");
    }
    WriteImage(OutputPath(command.File), *frame);
}

void TReplayRunner::Shot(const TCommand& command)
{
    if (Ended()) {
        return;
    }
    RefuseWithoutPictures(command);
    WriteImage(OutputPath(command.File), FHost->ClientImage());
}

}  // namespace ulvaren::replay
