// The application object and its default error handler.
#include "platform/Application.h"

#include <new>

namespace ulvaren {

TApplication::~TApplication()
{
    DestroyMainForm();
}

void TApplication::Run()
{
    if (FMainForm && !FTerminated) {
        FHost.Run(*this, *FMainForm);
    }
    DestroyMainForm();
}

void TApplication::DestroyMainForm()
{
    if (!FMainForm) {
        return;
    }
    FMainForm->DoDestroy();
    FMainForm.reset();
}

void TApplication::ShowMessagePos(const std::string& text, int /*x*/, int /*y*/)
{
    FHost.ShowMessage(text);
}

void TApplication::HandleException(const std::exception& error)
{
    // Memory exhaustion has no message of its own worth showing a player.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        FHost.ShowMessage("Out of memory");
        return;
    }
    FHost.ShowMessage(error.what());
}

}  // namespace ulvaren
