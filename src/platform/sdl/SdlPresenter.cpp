// SPDX-License-Identifier: MIT
// The client area kept as a short list of operations, and the decision of
// what a present must draw.
#include "platform/sdl/SdlPresenter.h"

#include <algorithm>
#include <cstring>

namespace ulvaren {

// Null only when no present path could be made; SDL's error stays as the failed path set it.
std::unique_ptr<SdlPresenter> SdlPresenter::Create(SDL_Window& window, ITextRenderer* text)
{
    std::unique_ptr<PresentPath> path = ChoosePresentPath(window);
    if (!path) {
        return nullptr;
    }
    return std::make_unique<SdlPresenter>(window, std::move(path), text);
}

SdlPresenter::SdlPresenter(SDL_Window& window, std::unique_ptr<PresentPath> path, ITextRenderer* text)
    : FWindow(window), FPath(std::move(path)), FText(text)
{
}

// An equal overlay leaves the presenter as it is, so no present follows. A different one marks the
// picture changed, so the next present draws the overlay again even when the game's pixels did not
// change.
void SdlPresenter::SetOverlay(std::optional<TOverlay> overlay)
{
    if (overlay == FOverlay) {
        return;
    }
    FOverlay = std::move(overlay);
    FFrameChanged = true;
    FDirty = true;
}

// Returns FFrame itself when there is no overlay or no picture has been kept yet. Otherwise FFrame
// is copied row by row into a bitmap that is reused while the size stays the same, and the overlay
// is drawn on that copy. The result is kept in FOverlaidFrame, which Present shows again for as
// long as the picture does not change.
const KeptFrame& SdlPresenter::Overlaid()
{
    if (!FOverlay || FFrame.Width <= 0 || FFrame.Height <= 0) {
        return FFrame;
    }
    if (!FOverlayPicture || FOverlayPicture->Width() != FFrame.Width || FOverlayPicture->Height() != FFrame.Height) {
        FOverlayPicture = std::make_unique<TBitmap>(FFrame.Width, FFrame.Height, FText);
    }
    TBitmap& picture = *FOverlayPicture;
    const auto rowBytes = static_cast<std::size_t>(picture.RowBytes());
    for (int y = 0; y < picture.Height(); ++y) {
        std::memcpy(picture.ScanLine(y), FFrame.Pixels.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    DrawOverlay(picture, *FOverlay);
    FOverlaidFrame.Pixels.assign(picture.Pixels().begin(), picture.Pixels().end());
    FOverlaidFrame.Width = picture.Width();
    FOverlaidFrame.Height = picture.Height();
    return FOverlaidFrame;
}

// Read from SDL each time, so a resize changes it, and Present then sees a different client area
// and draws everything.
TRect SdlPresenter::ClientRect() const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(&FWindow, &w, &h);
    return {0, 0, w, h};
}

// FOps holds a fixed number of operations; when it is full, the oldest is dropped to make room.
void SdlPresenter::Append(const TClientOps::Op& op)
{
    if (FOps.Full()) {
        // The oldest operation is the likeliest to be painted over already.
        FOps.DropBefore(1);
    }
    FOps.Append(op);
}

// Marks the presenter dirty even when the rectangle lies wholly outside the client area. A fill of
// the whole client area in black leaves an empty list, because a present starts from black anyway.
void SdlPresenter::Fill(const TRect& rect, TColor color)
{
    FDirty = true;
    const TRect client = ClientRect();
    const TRect clipped = Intersect(rect, client);
    if (IsEmpty(clipped)) {
        return;
    }
    if (clipped == client) {
        // Everything before is painted over; black is what a present starts from.
        FOps.Clear();
        if (color == clBlack) {
            return;
        }
    }
    Append(TClientOps::Op{false, clipped, color});
}

// When Covers reports dest, together with the operations after the last stretch, as covering the
// client area, every operation before those is dropped, the last stretch included. An empty source
// adds no stretch.
void SdlPresenter::Stretch(const TRect& dest, const TBitmap& source)
{
    FDirty = true;
    const std::size_t previous = FOps.LastStretch();
    const std::size_t firstOp = previous == TClientOps::None ? 0 : previous + 1;
    if (FOps.Covers(dest, firstOp, ClientRect())) {
        FOps.DropBefore(firstOp);
    } else if (previous != TClientOps::None) {
        // One picture is kept: the older stretch gives way to this one. The
        // game always stretches to the same rectangle, which the new picture
        // covers again.
        FOps.Erase(previous);
    }
    if (Keep(source)) {
        Append(TClientOps::Op{true, dest, clBlack});
    }
}

// False only for a source with no pixels. A picture of the same size is compared byte for byte,
// and it counts as changed only when some byte differs.
bool SdlPresenter::Keep(const TBitmap& source)
{
    if (source.Width() <= 0 || source.Height() <= 0) {
        return false;
    }
    const std::vector<uint8_t>& pixels = source.Pixels();
    if (source.Width() == FFrame.Width && source.Height() == FFrame.Height) {
        // Comparing costs less than the conversion and the present it saves.
        if (std::memcmp(FFrame.Pixels.data(), pixels.data(), pixels.size()) != 0) {
            std::memcpy(FFrame.Pixels.data(), pixels.data(), pixels.size());
            FFrameChanged = true;
        }
        return true;
    }
    FFrame.Pixels.assign(pixels.begin(), pixels.end());
    FFrame.Width = source.Width();
    FFrame.Height = source.Height();
    FFrameChanged = true;
    return true;
}

bool SdlPresenter::Covered(const TRect& client) const
{
    // A covered client area lets the path skip clearing to black first.
    const std::size_t stretch = FOps.LastStretch();
    return stretch != TClientOps::None && FOps.Covers(FOps[stretch].Rect, 0, client);
}

// Returns false only when it skips: the screen shows the same operations over the same client area
// and the picture has not changed. A failed Show still returns true, but it leaves FShown false
// and the frame marked changed, so the next present draws again.
bool SdlPresenter::Present()
{
    FDirty = false;
    const TRect client = ClientRect();
    const bool sameScene = FShown && client == FShownClient && FOps.SameAs(FShownOps);
    if (sameScene && !FFrameChanged) {
        return false;
    }
    const KeptFrame& frame = FFrameChanged ? Overlaid() : (FOverlay ? FOverlaidFrame : FFrame);
    const PresentRequest request{FOps, frame, client, Covered(client), FFrameChanged, sameScene};
    FShown = FPath->Show(request);
    if (FShown) {
        FShownOps = FOps;
        FShownClient = client;
        FFrameChanged = false;
    }
    return true;
}

// Clearing the operations leaves the client area black. With FShown false and the presenter dirty,
// the next present draws everything.
void SdlPresenter::Recover()
{
    FPath->Lost();
    FOps.Clear();
    FFrameChanged = true;
    FShown = false;
    FDirty = true;
}

}  // namespace ulvaren
