// SPDX-License-Identifier: MIT
// The headless backend.
#include "platform/headless/HeadlessHost.h"

#include "platform/FormEvents.h"

#include <algorithm>
#include <cstring>

namespace ulvaren {

namespace {

// The frame a bordered window gets around its client area.
constexpr int FrameSide = 3;
constexpr int FrameTop = 26;

}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : FOptions(std::move(options)) {}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::Fullscreen() const
{
    return FWindowState == TWindowState::wsMaximized;
}

int HeadlessHost::ClientWidth() const
{
    // In full screen the client area is the whole screen from the options; the windowed size stays
    // in FClientWidth and FClientHeight for coming back.
    return Fullscreen() ? FOptions.ScreenWidth : FClientWidth;
}

int HeadlessHost::ClientHeight() const
{
    return Fullscreen() ? FOptions.ScreenHeight : FClientHeight;
}

void HeadlessHost::SetClientSize(int width, int height)
{
    FClientWidth = std::max(width, 0);
    FClientHeight = std::max(height, 0);
    // While full screen, ResizeClient sees an unchanged size and keeps the image; the new windowed
    // size applies when the window returns.
    ResizeClient();
}

void HeadlessHost::SetBorderStyle(TBorderStyle style)
{
    FBorderStyle = style;
}

void HeadlessHost::SetWindowState(TWindowState state)
{
    FWindowState = state;
    // The state decides the effective size through Fullscreen(), so the image is checked against
    // it at once.
    ResizeClient();
}

TRect HeadlessHost::BoundsRect() const
{
    if (Fullscreen()) {
        return {0, 0, FOptions.ScreenWidth, FOptions.ScreenHeight};
    }
    const int side = FBorderStyle == TBorderStyle::bsSingle ? FrameSide : 0;
    const int top = FBorderStyle == TBorderStyle::bsSingle ? FrameTop : 0;
    // The frame adds FrameSide on the left, right and bottom and FrameTop above: a bordered
    // 640x400 client at (0, 0) gives 646x429.
    return {FLeft, FTop, FLeft + FClientWidth + 2 * side, FTop + FClientHeight + top + side};
}

void HeadlessHost::SetBoundsRect(const TRect& bounds)
{
    const int side = FBorderStyle == TBorderStyle::bsSingle ? FrameSide : 0;
    const int top = FBorderStyle == TBorderStyle::bsSingle ? FrameTop : 0;
    FLeft = bounds.Left;
    FTop = bounds.Top;
    // The inverse of BoundsRect; clamped at zero so bounds smaller than the frame leave an empty
    // client area.
    FClientWidth = std::max(bounds.Width() - 2 * side, 0);
    FClientHeight = std::max(bounds.Height() - top - side, 0);
    ResizeClient();
}

void HeadlessHost::Show()
{
    // Only the first Show centres, using the outer bounds: 646x429 on 1920x1080 is placed at (637,
    // 325).
    if (!FShown && FPosition == TPosition::poScreenCenter) {
        const TRect bounds = BoundsRect();
        FLeft = (FOptions.ScreenWidth - bounds.Width()) / 2;
        FTop = (FOptions.ScreenHeight - bounds.Height()) / 2;
    }
    FShown = true;
}

void HeadlessHost::ResizeClient()
{
    const int width = ClientWidth();
    const int height = ClientHeight();
    // An unchanged size keeps both the image and the pending operations.
    if (FClient && FClient->Width() == width && FClient->Height() == height) {
        return;
    }
    // A new size shows the form's black background until something is drawn.
    FClient = std::make_unique<TBitmap>(width, height);
    // Pending operations were recorded for the old size, so they are discarded with it.
    FOps.Clear();
}

void HeadlessHost::FillClientRect(const TRect& rect, TColor color)
{
    if (!FOptions.Pictures) {
        return;
    }
    // Materialise applies the pending operations to FClient and empties the list, making room for
    // this one.
    if (FOps.Full()) {
        Materialise();
    }
    FOps.Append(TClientOps::Op{false, rect, color});
}

void HeadlessHost::StretchToClient(const TRect& dest, const TBitmap& source)
{
    if (!FOptions.Pictures) {
        return;
    }
    const std::size_t previous = FOps.LastStretch();
    // Operations after the last stretch are fills; firstFill indexes the first of them, or 0 when
    // no stretch is pending.
    const std::size_t firstFill = previous == TClientOps::None ? 0 : previous + 1;
    if (FOps.Covers(dest, firstFill, {0, 0, ClientWidth(), ClientHeight()})) {
        // Everything before those fills is painted over: no need to compose it.
        FOps.DropBefore(firstFill);
    } else if (previous != TClientOps::None || FOps.Full()) {
        // The one kept picture is about to be replaced: compose what it shows.
        Materialise();
    }
    // FSnapshot is reallocated only when the dimensions change, so the copy below always lands in
    // a buffer of the source's size.
    if (!FSnapshot || FSnapshot->Width() != source.Width() || FSnapshot->Height() != source.Height()) {
        FSnapshot = std::make_unique<TBitmap>(source.Width(), source.Height());
    }
    if (!source.Pixels().empty()) {
        std::memcpy(FSnapshot->ScanLine(0), source.Pixels().data(), source.Pixels().size());
    }
    // The stretch records only its destination; the colour is unused and the pixels are read from
    // FSnapshot when composed.
    FOps.Append(TClientOps::Op{true, dest, clBlack});
}

void HeadlessHost::ApplyOp(const TClientOps::Op& op)
{
    if (!op.Stretch) {
        TCanvas& canvas = FClient->Canvas();
        canvas.Brush.Color = op.Color;
        canvas.FillRect(op.Rect);
        return;
    }
    const TRect& d = op.Rect;
    const int sw = FSnapshot->Width();
    const int sh = FSnapshot->Height();
    // An empty destination or snapshot draws nothing.
    if (d.Width() <= 0 || d.Height() <= 0 || sw == 0 || sh == 0) {
        return;
    }
    const int left = std::max(d.Left, 0);
    const int right = std::min(d.Right, FClient->Width());
    for (int y = std::max(d.Top, 0); y < std::min(d.Bottom, FClient->Height()); ++y) {
        // Nearest neighbour in 64 bits: with a destination 400 high and a snapshot 200 high, rows
        // 0 and 1 take source row 0. Measuring from d.Top, not from the clipped start, keeps the
        // visible part of a partly off-screen picture aligned.
        const auto sy = static_cast<int>(static_cast<int64_t>(y - d.Top) * sh / d.Height());
        const uint8_t* srcRow = FSnapshot->ScanLine(sy);
        uint8_t* dstRow = FClient->ScanLine(y);
        for (int x = left; x < right; ++x) {
            const auto sx = static_cast<int>(static_cast<int64_t>(x - d.Left) * sw / d.Width());
            // Three bytes per pixel are copied, the same layout in both bitmaps.
            std::memcpy(dstRow + 3 * x, srcRow + 3 * sx, 3);
        }
    }
}

void HeadlessHost::Materialise()
{
    // Applied in recorded order, so later operations paint over earlier ones.
    for (std::size_t i = 0; i < FOps.Count(); ++i) {
        ApplyOp(FOps[i]);
    }
    FOps.Clear();
}

const TBitmap& HeadlessHost::ClientImage()
{
    // Resizing first ensures FClient exists and matches the current size before the pending
    // operations are applied to it.
    ResizeClient();
    Materialise();
    return *FClient;
}

void HeadlessHost::ShowMessage(const std::string& text)
{
    // Nothing is displayed; the driver reads and may clear the list through Messages().
    FMessages.push_back(text);
}

void HeadlessHost::Run(TApplication& /*application*/, TForm& /*mainForm*/)
{
    // The driver delivers every event itself; there is no loop to run.
    Show();
}

bool HeadlessHost::Tick(TApplication& application)
{
    return DeliverTick(application);
}

bool HeadlessHost::Paint(TApplication& application)
{
    return DeliverPaint(application);
}

bool HeadlessHost::KeyDown(TApplication& application, uint16_t key, TShiftState shift)
{
    return DeliverKeyDown(application, key, shift);
}

bool HeadlessHost::KeyUp(TApplication& application, uint16_t key)
{
    return DeliverKeyUp(application, key);
}

void HeadlessHost::Close(TApplication& application)
{
    // Only the application is told; the host's own state is unchanged.
    application.WindowClosed();
}

}  // namespace ulvaren
