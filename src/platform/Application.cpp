// SPDX-License-Identifier: MIT
// The application object and its default error handler.
#include "platform/Application.h"

#include <algorithm>
#include <cstdio>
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
        // The loop ends either on Terminate or because the window went.
        if (!FTerminated) {
            WindowClosed();
        }
    }
    DestroyMainForm();
}

bool TApplication::AdmitKey(uint16_t key, TShiftState shift, bool down)
{
    // Every hook must admit the key, and asking stops at the first refusal, so later hooks never
    // see a refused key; with no hooks, every key is admitted.
    return std::all_of(FHooks.begin(), FHooks.end(),
                       [&](IEventHook* hook) { return hook->AdmitKey(key, shift, down); });
}

bool TApplication::AdmitPaint()
{
    return std::all_of(FHooks.begin(), FHooks.end(), [](IEventHook* hook) { return hook->AdmitPaint(); });
}

bool TApplication::TakeTick(TForm& form, TTimer& timer)
{
    // The first hook that takes the tick ends the asking, so later hooks do not see it; with no
    // hooks, no tick is taken.
    return std::any_of(FHooks.begin(), FHooks.end(), [&](IEventHook* hook) { return hook->TakeTick(form, timer); });
}

void TApplication::Delivered(TFormEventKind kind, uint16_t key, TShiftState shift)
{
    for (IEventHook* hook : FHooks) {
        hook->Delivered(kind, key, shift);
    }
}

void TApplication::Handled(TFormEventKind kind)
{
    for (IEventHook* hook : FHooks) {
        hook->Handled(kind);
    }
}

void TApplication::WindowClosed()
{
    // FClosed keeps a second close from telling the hooks again, but Terminate is still set on
    // every call.
    if (!FClosed) {
        FClosed = true;
        for (IEventHook* hook : FHooks) {
            hook->WindowClosed();
        }
    }
    Terminate();
}

void TApplication::DestroyMainForm()
{
    if (!FMainForm) {
        return;
    }
    // The destruction handler runs while the form is still whole; the reset after it makes any
    // later call return at once.
    FMainForm->DoDestroy();
    FMainForm.reset();
}

void TApplication::ShowMessagePos(const std::string& text, int /*x*/, int /*y*/)
{
    for (IEventHook* hook : FHooks) {
        // The hooks hear of the box before the host shows it.
        hook->MessageShowing();
    }
    FHost.ShowMessage(text);
}

void TApplication::HandleException(const std::exception& error)
{
    // Memory exhaustion has no message of its own worth showing a player.
    const std::string text =
        dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? std::string("Out of memory") : error.what();
    if (OnException) {
        OnException(text);
    }
    FHost.ShowMessage(text);
}

void TApplication::Warn(const std::string& text) const
{
    // A set OnWarning replaces standard error rather than adding to it.
    if (OnWarning) {
        OnWarning(text);
        return;
    }
    std::fprintf(stderr, "ulvaren: %s\n", text.c_str());
}

}  // namespace ulvaren
