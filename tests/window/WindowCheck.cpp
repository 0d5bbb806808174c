// SPDX-License-Identifier: MIT
// The real-window test's helper: writes the fixture title picture, checks
// screenshots of the window and the screen against what the title must show,
// and asks a window to close the way a window manager's close button does.
//
//   window_check picture FILE
//   window_check windowed SHOT.ppm CLIENT_X CLIENT_Y [SCALE]
//   window_check fullscreen SHOT.ppm LEFT TOP RIGHT BOTTOM
//   window_check close WINDOW_ID
//   window_check level FOLDER [gap]
//   window_check hero SHOT.ppm CLIENT_X CLIENT_Y [SCALE]
//   window_check pixel SHOT.ppm X Y
//
// Exit status 0 when the check holds; otherwise 1 with the faults on stderr.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int GW = 320;
constexpr int GH = 200;
constexpr int PicW = 320;
constexpr int PicH = 160;
constexpr int PicY = 40;  // the title picture's top row in the frame buffer
// Frame-buffer rows that the two lines of text may touch; the picture is
// transparent there, so only its side columns are compared.
constexpr int TextTop = 115;
constexpr int TextBottom = 170;

struct Rgb {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb Black{0, 0, 0};

// The palette colours the fixture uses: blue 1, green 2, red 4, white 15.
Rgb PaletteColour(uint8_t index)
{
    switch (index) {
    case 1:
        return {0, 0, 0xAA};
    case 2:
        return {0, 0xAA, 0};
    case 4:
        return {0xAA, 0, 0};
    case 15:
        return {0xFF, 0xFF, 0xFF};
    default:
        return Black;
    }
}

// The picture spans the buffer's full width and reaches its bottom row, so
// every edge of the presented rectangle shows: a blue frame, a green block
// and a red and white checkerboard, which shows any smoothing. Everything
// else is transparent.
uint8_t PictureIndex(int x, int y)
{
    if (x == 0 || x == PicW - 1 || y == 0 || y == PicH - 1) {
        return 1;
    }
    if (x >= 101 && x <= 150 && y >= 10 && y <= 29) {
        return 2;
    }
    if (x >= 200 && x <= 239 && y >= 10 && y <= 29) {
        return (x + y) % 2 == 0 ? 4 : 15;
    }
    return 0;
}

// What the frame buffer holds at (x, y) outside the text.
Rgb BufferColour(int x, int y)
{
    if (x < 0 || x >= GW || y < PicY || y >= PicY + PicH) {
        return Black;
    }
    return PaletteColour(PictureIndex(x, y - PicY));
}

bool InTextBand(int x, int y)
{
    return y >= TextTop && y < TextBottom && x > 0 && x < GW - 1;
}

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bytes;

    [[nodiscard]] Rgb At(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
        return {Bytes[i], Bytes[i + 1], Bytes[i + 2]};
    }
};

// A binary PPM, 8-bit or 16-bit samples (ImageMagick writes its own depth).
bool ReadPpm(const std::string& path, Image& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> image.Width >> image.Height >> maxValue) || magic != "P6" ||
        (maxValue != 255 && maxValue != 65535) || image.Width <= 0 || image.Height <= 0) {
        return false;
    }
    in.get();
    const std::size_t samples = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 3;
    const std::size_t width = maxValue == 255 ? 1 : 2;
    std::vector<uint8_t> raw(samples * width);
    if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()))) {
        return false;
    }
    image.Bytes.resize(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        // The high byte of a big-endian 16-bit sample is the 8-bit value.
        image.Bytes[i] = raw[i * width];
    }
    return true;
}

class Faults {
public:
    void Add(const std::string& what)
    {
        if (FCount++ < 12) {
            std::cerr << what << "\n";
        }
    }
    [[nodiscard]] int ExitStatus() const
    {
        if (FCount > 12) {
            std::cerr << "... " << FCount << " faults in all\n";
        }
        return FCount == 0 ? 0 : 1;
    }

private:
    int FCount = 0;
};

std::string Describe(int x, int y, const Rgb& got, const Rgb& want)
{
    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(got.R) + "," +
           std::to_string(got.G) + "," + std::to_string(got.B) + ", expected " + std::to_string(want.R) + "," +
           std::to_string(want.G) + "," + std::to_string(want.B);
}

int WritePicture(const std::string& path)
{
    std::vector<uint8_t> bytes{static_cast<uint8_t>((PicW - 1) & 0xFF), static_cast<uint8_t>((PicW - 1) >> 8),
                               static_cast<uint8_t>((PicH - 1) & 0xFF), static_cast<uint8_t>((PicH - 1) >> 8)};
    for (int y = 0; y < PicH; ++y) {
        for (int x = 0; x < PicW; ++x) {
            bytes.push_back(PictureIndex(x, y));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}

struct TextFound {
    int Count = 0;
    int Left = 1 << 30;
    int Right = -1;
};

// The maker's name is drawn in red 255, green 63 and the prompt in grey; their
// smoothed edges are the same colours at lower levels.
bool IsNameRed(const Rgb& c)
{
    return c.R >= 60 && c.B == 0 && std::abs(c.G - c.R / 4) <= 2;
}

bool IsPromptGrey(const Rgb& c)
{
    return c.R >= 40 && c.R == c.G && c.G == c.B && c.R <= 127;
}

template <typename Test>
TextFound FindText(const Image& shot, int left, int top, int width, int rowFrom, int rowTo, Test test)
{
    TextFound found;
    for (int y = top + rowFrom; y < top + rowTo; ++y) {
        for (int x = left; x < left + width; ++x) {
            if (test(shot.At(x, y))) {
                ++found.Count;
                found.Left = std::min(found.Left, x);
                found.Right = std::max(found.Right, x + 1);
            }
        }
    }
    return found;
}

void CheckText(const TextFound& text, const std::string& name, int centre, Faults& faults)
{
    if (text.Count < 40) {
        faults.Add(name + ": " + std::to_string(text.Count) + " text pixels where the line belongs");
        return;
    }
    const int middle = (text.Left + text.Right) / 2;
    if (std::abs(middle - centre) > 8) {
        faults.Add(name + ": centred at x " + std::to_string(middle) + ", expected about " + std::to_string(centre));
    }
}

int CheckWindowed(const Image& shot, int cx, int cy, int scale)
{
    Faults faults;
    if (scale < 1 || cx < 0 || cy < 0 || cx + scale * GW > shot.Width || cy + scale * GH > shot.Height) {
        std::cerr << "the client area is not on the screen\n";
        return 1;
    }
    // Enlarged by a whole factor, pixels repeated: each buffer pixel is a
    // square block of its exact colour.
    for (int y = 0; y < scale * GH; ++y) {
        for (int x = 0; x < scale * GW; ++x) {
            if (InTextBand(x / scale, y / scale)) {
                continue;
            }
            const Rgb want = BufferColour(x / scale, y / scale);
            const Rgb got = shot.At(cx + x, cy + y);
            if (!(got == want)) {
                faults.Add("windowed " + Describe(x, y, got, want));
            }
        }
    }
    CheckText(FindText(shot, cx, cy, scale * GW, scale * 118, scale * 138, IsNameRed), "\"Vornack\" in red",
              cx + scale * GW / 2, faults);
    CheckText(FindText(shot, cx, cy, scale * GW, scale * 143, scale * 160, IsPromptGrey), "the prompt in grey",
              cx + scale * GW / 2, faults);
    return faults.ExitStatus();
}

int CheckFullscreen(const Image& shot, int left, int top, int right, int bottom)
{
    Faults faults;
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0 || right > shot.Width || bottom > shot.Height) {
        std::cerr << "the rectangle does not fit the screen\n";
        return 1;
    }
    for (int y = 0; y < shot.Height; ++y) {
        for (int x = 0; x < shot.Width; ++x) {
            const Rgb got = shot.At(x, y);
            if (x < left || x >= right || y < top || y >= bottom) {
                if (!(got == Black)) {
                    faults.Add("letterbox bar " + Describe(x, y, got, Black));
                }
                continue;
            }
            // Scaled by a factor that is not whole, a screen pixel shows the
            // buffer pixel under it or, at a seam, its neighbour; never a blend.
            const int bx = static_cast<int>(static_cast<int64_t>(x - left) * GW / w);
            const int by = static_cast<int>(static_cast<int64_t>(y - top) * GH / h);
            if (InTextBand(bx, by)) {
                continue;
            }
            bool matches = false;
            for (int dy = -1; dy <= 1 && !matches; ++dy) {
                for (int dx = -1; dx <= 1 && !matches; ++dx) {
                    const int nx = std::clamp(bx + dx, 0, GW - 1);
                    const int ny = std::clamp(by + dy, 0, GH - 1);
                    matches = got == BufferColour(nx, ny) && !InTextBand(nx, ny);
                }
            }
            if (!matches) {
                faults.Add("full screen " + Describe(x, y, got, BufferColour(bx, by)));
            }
        }
    }
    // The picture's frame touches every edge of the rectangle.
    const Rgb blue = PaletteColour(1);
    const int midY = top + (PicY + PicH / 2) * h / GH;
    for (const auto& [x, y] : std::array<std::pair<int, int>, 3>{{{left, midY}, {right - 1, midY}, {left + w / 2, bottom - 1}}}) {
        if (!(shot.At(x, y) == blue)) {
            faults.Add("picture edge " + Describe(x, y, shot.At(x, y), blue));
        }
    }
    CheckText(FindText(shot, left, top, w, 118 * h / GH, 138 * h / GH, IsNameRed), "\"Vornack\" in red",
              left + w / 2, faults);
    return faults.ExitStatus();
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

constexpr int HeroW = 16;
constexpr int HeroH = 24;

// A level of one empty screen with a floor that draws nothing, and a hero
// that is a white block in every frame: on black, where he stands shows.
// With a gap, the floor has none under the hero's start: he falls and dies.
int WriteLevel(const std::string& folder, bool gap)
{
    const std::filesystem::path root(folder);
    std::vector<uint8_t> screen(80, 0);
    std::fill(screen.begin() + (gap ? 72 : 70), screen.end(), uint8_t{60});
    screen.push_back(0);
    std::error_code error;
    std::filesystem::create_directories(root / "SPRITES.NEW", error);
    bool ok = !error && WriteFile(root / "LEVEL1.SF!", screen);
    std::vector<uint8_t> hero{HeroW - 1, 0, HeroH - 1, 0};
    hero.resize(4 + HeroW * HeroH, 15);
    const char* const frames[] = {"01", "02", "03", "04", "05", "06", "07", "08", "S1", "S2", "JP",
                                  "01k", "02k", "03k"};
    for (const char* frame : frames) {
        const std::string name = std::string("hero") + frame;
        ok = ok && WriteFile(root / "SPRITES.NEW" / (name + ".IMG"), hero) &&
             WriteFile(root / "SPRITES.NEW" / (name + "M.IMG"), hero);
    }
    return ok ? 0 : 1;
}

// Prints the frame-buffer position of the hero's top-left corner, as
// "X Y", from the white block in a client area enlarged scale times.
int FindHero(const Image& shot, int cx, int cy, int scale)
{
    const Rgb white = PaletteColour(15);
    int left = 1 << 30;
    int top = 1 << 30;
    for (int y = 0; y < scale * GH && cy + y < shot.Height; ++y) {
        for (int x = 0; x < scale * GW && cx + x < shot.Width; ++x) {
            if (shot.At(cx + x, cy + y) == white) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    if (left == 1 << 30) {
        std::cerr << "no hero in the window\n";
        return 1;
    }
    std::cout << left / scale << " " << top / scale << "\n";
    return 0;
}

// What a window manager sends when the close button is clicked.
int AskToClose(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "no display\n";
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}

int Usage()
{
    std::cerr << "usage: window_check picture FILE | windowed SHOT X Y [SCALE] | fullscreen SHOT L T R B | close WINDOW | level FOLDER [gap] | hero SHOT X Y [SCALE] | pixel SHOT X Y\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "picture") {
        return WritePicture(args[1]);
    }
    if ((args.size() == 2 || (args.size() == 3 && args[2] == "gap")) && args[0] == "level") {
        return WriteLevel(args[1], args.size() == 3);
    }
    if (args.size() == 2 && args[0] == "close") {
        return AskToClose(std::stoul(args[1]));
    }
    if (args.size() < 2) {
        return Usage();
    }
    Image shot;
    if (!ReadPpm(args[1], shot)) {
        std::cerr << "cannot read the screenshot " << args[1] << "\n";
        return 1;
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == "windowed") {
        return CheckWindowed(shot, std::stoi(args[2]), std::stoi(args[3]), args.size() == 5 ? std::stoi(args[4]) : 2);
    }
    if ((args.size() == 4 || args.size() == 5) && args[0] == "hero") {
        return FindHero(shot, std::stoi(args[2]), std::stoi(args[3]), args.size() == 5 ? std::stoi(args[4]) : 2);
    }
    if (args.size() == 4 && args[0] == "pixel") {
        const int x = std::stoi(args[2]);
        const int y = std::stoi(args[3]);
        if (x < 0 || y < 0 || x >= shot.Width || y >= shot.Height) {
            std::cerr << "pixel " << x << "," << y << " is outside the screenshot\n";
            return 1;
        }
        const Rgb got = shot.At(x, y);
        std::cout << int{got.R} << "," << int{got.G} << "," << int{got.B} << "\n";
        return 0;
    }
    if (args.size() == 6 && args[0] == "fullscreen") {
        return CheckFullscreen(shot, std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]), std::stoi(args[5]));
    }
    return Usage();
}
