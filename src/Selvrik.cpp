// SPDX-License-Identifier: MIT
// The program entry: the application with its one form on the windowed backend.
#include "GameMain.h"
#include "app/GameOptions.h"
#include "platform/sdl/SdlHost.h"

#include <cstdio>
#include <vector>

namespace ulvaren {
TForm1* Form1 = nullptr;
}  // namespace ulvaren

int main(int argc, char** argv)
{
    using namespace ulvaren;
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TGameCommand command = ParseGameOptions(args);
    if (command.Action != TGameAction::Run) {
        const TGameReply reply = ReplyTo(command);
        std::fputs(reply.Text.c_str(), reply.ToStderr ? stderr : stdout);
        return reply.ExitStatus;
    }
    try {
        const TGameOptions& options = command.Options;
        const std::unique_ptr<SdlHost> host =
            SdlHost::Create(TWindowSettings{options.Scale, options.IntegerScale, options.Fullscreen});
        TApplication Application(*host);
        Application.Initialize();
        Application.MainFormOnTaskBar = true;
        Form1 = &Application.CreateForm<TForm1>();
        Application.Run();
        Form1 = nullptr;
    } catch (const ESdlError& error) {
        // Without a window there is nobody to show a message box to.
        std::fprintf(stderr, "ulvaren: %s\n", error.what());
        return 1;
    }
    return 0;
}
