// SPDX-License-Identifier: MIT
// The program entry: the application with its one form on the windowed backend.
#include "GameMain.h"
#include "platform/sdl/SdlHost.h"

#include <cstdio>

namespace ulvaren {
TForm1* Form1 = nullptr;
}  // namespace ulvaren

int main()
{
    using namespace ulvaren;
    try {
        const std::unique_ptr<SdlHost> host = SdlHost::Create();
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
