// SPDX-License-Identifier: MIT
// Events delivered to the main form one at a time.
#include "platform/FormEvents.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace ulvaren {

namespace {

TForm* LiveForm(TApplication& application)
{
    // A terminated application counts as having no form, so every Deliver function returns false
    // once it has ended.
    return application.Terminated() ? nullptr : application.MainForm();
}

}  // namespace

bool DeliverTick(TApplication& application)
{
    TForm* form = LiveForm(application);
    if (form == nullptr) {
        return false;
    }
    bool ran = false;
    for (TTimer* timer : form->Timers()) {
        // Terminated is checked for each timer, since a handler may end the application midway and
        // the later timers are then skipped. ran becomes true for any enabled timer handed over,
        // even if TakeTick then takes its tick.
        if (timer->Enabled() && !application.Terminated()) {
            form->DoTimer(*timer);
            ran = true;
        }
    }
    return ran;
}

bool DeliverPaint(TApplication& application)
{
    TForm* form = LiveForm(application);
    if (form == nullptr) {
        return false;
    }
    form->DoPaint();
    return true;
}

bool DeliverKeyDown(TApplication& application, uint16_t key, TShiftState shift)
{
    TForm* form = LiveForm(application);
    if (form == nullptr) {
        return false;
    }
    // key is a local copy, so changes a handler makes to it stay here.
    form->DoKeyDown(key, shift);
    return true;
}

bool DeliverKeyUp(TApplication& application, uint16_t key)
{
    TForm* form = LiveForm(application);
    if (form == nullptr) {
        return false;
    }
    // Key-up always carries an empty shift state.
    form->DoKeyUp(key, TShiftState{});
    return true;
}

}  // namespace ulvaren
