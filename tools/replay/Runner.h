// SPDX-License-Identifier: MIT
// Plays a replay script against the game form on the headless backend, event
// by event, and writes the trace. With no trace the runner itself allocates
// nothing per event, so it can drive the game as fast as the game goes.
#pragma once

#include "GameMain.h"
#include "GameProbe.h"
#include "app/SoundEvents.h"
#include "Script.h"
#include "ScriptSource.h"
#include "platform/headless/HeadlessHost.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ulvaren::replay {

struct TRunnerSettings {
    std::filesystem::path GameDir;   // stands for the executable's folder
    std::filesystem::path StartDir;  // current at start-up; GameDir when empty
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    uint8_t StartLevel = 1;
    // Relative picture file names are taken from here; the current directory
    // when empty (the game changes the current directory as it plays).
    std::filesystem::path OutputDir;
    bool WithText = true;  // draw text (needs the system's fonts)
    // False: the game composes no picture, which a driver that wants only
    // the game's state need not pay for. The play is the same; the trace's
    // fbuf is then that of an empty frame buffer, and dump and shot refuse.
    bool Pictures = true;
    // When set: a line for every sound the game starts, "EVENT NAME", EVENT
    // numbered as in the trace.
    std::ostream* SoundLog = nullptr;
    // Files the run reads or writes besides its pictures: a picture the
    // script names is never written over one of them.
    std::vector<std::filesystem::path> Kept;
};

class TReplayRunner {
public:
    // trace may be null: no trace. The first command starts the form when
    // Start has not.
    TReplayRunner(TRunnerSettings settings, std::ostream* trace);
    // Destroys the form if it is still there and restores the current directory.
    ~TReplayRunner();
    TReplayRunner(const TReplayRunner&) = delete;
    TReplayRunner& operator=(const TReplayRunner&) = delete;

    // Makes the start folder current, creates and shows the form as the
    // program entry does, and traces that.
    void Start();
    // Ends the game where it stands and starts it afresh, as a new run of the
    // program would, on the same headless host: for a driver that plays many
    // short games in a row without making the host again.
    void Restart();
    // Whether the games started from now on compose pictures.
    void SetPictures(bool pictures) { FSettings.Pictures = pictures; }
    // Plays the commands in order; those after the application's end are
    // ignored, and the first of them is returned (null when all were played).
    // Raises EImageFileError when a picture cannot be written.
    const TCommand* Play(const std::vector<TCommand>& commands);
    // As above, taking the commands from the source as they are played: the
    // first one after the end is left in ignored, and true returned.
    bool Play(TCommandSource& source, TCommand& ignored);
    void Run(const TCommand& command);

    // The application has ended and the form is gone.
    [[nodiscard]] bool Ended() const { return FForm == nullptr && FStarted; }
    [[nodiscard]] int64_t Events() const { return FEvents; }
    HeadlessHost& Host() { return *FHost; }
    TApplication& App() { return *FApp; }
    // Null once the form is gone.
    TForm1* Form() { return FForm; }

private:
    void MakeApplication();
    void Event(std::string_view name, int line, bool skipped);
    void WriteTrace(std::string_view name, int line, bool skipped, bool ended);
    void CollectBoxes();
    void Dump(const TCommand& command);
    void Shot(const TCommand& command);
    void RefuseWithoutPictures(const TCommand& command) const;
    [[nodiscard]] std::string OutputPath(const std::string& file) const;

    TRunnerSettings FSettings;
    std::ostream* FTrace;
    std::filesystem::path FOldDir;
    std::unique_ptr<ITextRenderer> FText;
    std::unique_ptr<HeadlessHost> FHost;
    std::unique_ptr<TApplication> FApp;
    TForm1* FForm = nullptr;
    bool FStarted = false;
    int64_t FEvents = 0;

    // Error reports of the running event, and where their boxes landed among
    // the host's messages, so that those boxes are not counted twice.
    std::vector<std::string> FErrors;
    std::vector<std::size_t> FErrorBoxes;
    std::vector<std::string> FBoxes;
    std::string FLine;
    std::string FState;

    // The sounds started by the running event, written with its number.
    class TSoundLog : public ISoundSink {
    public:
        void Play(TSound sound) override { Pending.Add(sound); }
        void Loop(TSound sound, bool on) override
        {
            if (on) {
                Pending.Add(sound);
            }
        }
        TSoundList Pending;
    };
    TSoundLog FSounds;
    std::unique_ptr<TSoundWatch> FSoundWatch;
    void WriteSounds();
};

}  // namespace ulvaren::replay
