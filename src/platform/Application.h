// SPDX-License-Identifier: MIT
// The application object: creates the main form, runs the event loop of its
// backend, ends it on request, and reports errors that escape a handler.
#pragma once

#include "platform/EventHook.h"
#include "platform/Form.h"
#include "platform/Host.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ulvaren {

class TApplication {
public:
    explicit TApplication(IHost& host) : FHost(host) {}
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    void Initialize() {}
    bool MainFormOnTaskBar = false;

    // Constructs the main form, runs its creation handler and keeps it until
    // the application is destroyed. Returns the form.
    template <typename TF>
    TF& CreateForm()
    {
        auto form = std::make_unique<TF>(*this);
        TF& result = *form;
        FMainForm = std::move(form);
        FMainForm->DoCreate();
        return result;
    }

    // Runs the event loop until Terminate or the window is closed, then
    // destroys the main form.
    void Run();
    // The loop ends once the running handler has returned; no tick runs after.
    void Terminate() { FTerminated = true; }
    [[nodiscard]] bool Terminated() const { return FTerminated; }

    // Destroys the main form (its destruction handler first), if there is one.
    void DestroyMainForm();
    [[nodiscard]] TForm* MainForm() const { return FMainForm.get(); }

    [[nodiscard]] std::string ExeName() const { return FHost.ExeName(); }

    // The modal message box of the platform, centred on the screen; x and y
    // are accepted for the call's shape, and (-1, -1) means centred.
    void ShowMessagePos(const std::string& text, int x = -1, int y = -1);

    // Runs handler; an error that escapes it is reported in a message box and
    // goes no further.
    template <typename F>
    void Dispatch(F&& handler)
    {
        try {
            handler();
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }
    void HandleException(const std::exception& error);
    // One line on standard error about something the game goes on without,
    // naming what is missing and where it was looked for: a player who
    // wonders why a picture or a text is not there finds the reason.
    void Warn(const std::string& text) const;
    // Where Warn's lines go instead, when set: a tool that reports the same
    // faults in its own words keeps them off standard error.
    std::function<void(const std::string& text)> OnWarning;
    // Told the text of every error report just before its box is shown, so
    // a driver can tell error reports from the game's own boxes.
    std::function<void(const std::string& text)> OnException;

    IHost& Host() { return FHost; }

    // Hooks see the backend's events in the order they were added; they are
    // not owned and must outlive the event loop.
    void AddEventHook(IEventHook& hook) { FHooks.push_back(&hook); }
    // For the form: what the hooks make of an event of the backend.
    [[nodiscard]] bool AdmitKey(uint16_t key, TShiftState shift, bool down);
    [[nodiscard]] bool AdmitPaint();
    [[nodiscard]] bool TakeTick(TForm& form, TTimer& timer);
    void Delivered(TFormEventKind kind, uint16_t key, TShiftState shift);
    void Handled(TFormEventKind kind);
    // For the backend: the player closed the window. The hooks are told once,
    // then the application ends.
    void WindowClosed();

private:
    IHost& FHost;
    std::unique_ptr<TForm> FMainForm;
    bool FTerminated = false;
    bool FClosed = false;
    std::vector<IEventHook*> FHooks;
};

}  // namespace ulvaren
