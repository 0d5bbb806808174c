// SPDX-License-Identifier: MIT
// The form: window settings forwarded to the backend, and the events that the
// backend raises, each run under the application's default error handler.
#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Host.h"
#include "platform/Timer.h"

namespace ulvaren {

void TWindowCanvas::FillRect(const TRect& r)
{
    // Empty or inverted rectangles are skipped, so the host never sees them: {5, 5, 5, 9} has zero
    // width and draws nothing.
    if (r.Right > r.Left && r.Bottom > r.Top) {
        // Only Brush.Color reaches the host; Brush.Style is not consulted.
        FHost.FillClientRect(r, Brush.Color);
    }
}

void TWindowCanvas::StretchBlt(const TRect& dest, const TBitmap& source)
{
    FHost.StretchToClient(dest, source);
}

TForm::TForm(TApplication& application)
    : FApplication(application), FHost(application.Host()), FCanvas(application.Host())
{
}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& caption)
{
    // The caption is kept here as well, so Caption() answers without asking the host.
    FCaption = caption;
    FHost.SetCaption(caption);
}

int TForm::ClientWidth() const { return FHost.ClientWidth(); }
int TForm::ClientHeight() const { return FHost.ClientHeight(); }

// The host takes both sizes at once, so each setter reads back the other dimension to keep it
// unchanged.
void TForm::SetClientWidth(int width) { FHost.SetClientSize(width, FHost.ClientHeight()); }
void TForm::SetClientHeight(int height) { FHost.SetClientSize(FHost.ClientWidth(), height); }

void TForm::SetBorderStyle(TBorderStyle style)
{
    FBorderStyle = style;
    FHost.SetBorderStyle(style);
}

void TForm::SetPosition(TPosition position)
{
    FPosition = position;
    FHost.SetPosition(position);
}

void TForm::SetWindowState(TWindowState state)
{
    FWindowState = state;
    FHost.SetWindowState(state);
}

TRect TForm::BoundsRect() const { return FHost.BoundsRect(); }
void TForm::SetBoundsRect(const TRect& bounds) { FHost.SetBoundsRect(bounds); }

void TForm::DoCreate()
{
    if (OnCreate) {
        // The handler runs through Dispatch, which captures this, so the form must outlive the
        // call.
        FApplication.Dispatch([this] { OnCreate(*this); });
    }
}

void TForm::DoDestroy()
{
    if (OnDestroy) {
        FApplication.Dispatch([this] { OnDestroy(*this); });
    }
}

void TForm::DoPaint()
{
    // The application's paint hook may hold a paint back; only an admitted paint reaches
    // DeliverPaint.
    if (FApplication.AdmitPaint()) {
        DeliverPaint();
    }
}

void TForm::DoKeyDown(uint16_t& key, TShiftState shift)
{
    // key goes by reference, so a hook or handler that changes it changes the caller's value; true
    // marks a key going down.
    if (FApplication.AdmitKey(key, shift, true)) {
        DeliverKeyDown(key, shift);
    }
}

void TForm::DoKeyUp(uint16_t& key, TShiftState shift)
{
    if (FApplication.AdmitKey(key, shift, false)) {
        DeliverKeyUp(key, shift);
    }
}

void TForm::DoTimer(TTimer& timer)
{
    // A disabled timer is dropped. When TakeTick returns true the application has taken the tick,
    // and the handler is not run from here.
    if (timer.Enabled() && !FApplication.TakeTick(*this, timer)) {
        DeliverTimer(timer);
    }
}

void TForm::DeliverPaint()
{
    // Delivered and Handled bracket every paint, even one with no OnPaint handler.
    FApplication.Delivered(TFormEventKind::Paint, 0, {});
    if (OnPaint) {
        FApplication.Dispatch([this] { OnPaint(*this); });
    }
    FApplication.Handled(TFormEventKind::Paint);
}

void TForm::DeliverKeyDown(uint16_t& key, TShiftState shift)
{
    FApplication.Delivered(TFormEventKind::KeyDown, key, shift);
    if (OnKeyDown) {
        // key is captured by reference, so the handler's changes reach the caller's variable.
        FApplication.Dispatch([this, &key, shift] { OnKeyDown(*this, key, shift); });
    }
    FApplication.Handled(TFormEventKind::KeyDown);
}

void TForm::DeliverKeyUp(uint16_t& key, TShiftState shift)
{
    // Key-up is reported with an empty shift state, though the handler still receives shift.
    FApplication.Delivered(TFormEventKind::KeyUp, key, {});
    if (OnKeyUp) {
        FApplication.Dispatch([this, &key, shift] { OnKeyUp(*this, key, shift); });
    }
    FApplication.Handled(TFormEventKind::KeyUp);
}

void TForm::DeliverTimer(TTimer& timer)
{
    // Enabled is checked again because hooks call this directly. Unlike paints and keys, a
    // disabled or handlerless timer produces no Delivered and Handled pair.
    if (timer.Enabled() && timer.OnTimer) {
        FApplication.Delivered(TFormEventKind::Tick, 0, {});
        FApplication.Dispatch([&timer] { timer.OnTimer(timer); });
        FApplication.Handled(TFormEventKind::Tick);
    }
}

}  // namespace ulvaren
