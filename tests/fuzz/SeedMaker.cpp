// SPDX-License-Identifier: MIT
// Makes the seed corpora of the fuzz targets from the bundled episode as the
// build has made it, so that no binary seed needs to be kept in the sources.
// Usage: ulvaren-fuzz-seeds EPISODE_DIR DATA_SOURCE_DIR OUT_DIR
#include "FuzzGame.h"

#include "ImageFile.h"

#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

void Copy(const fs::path& from, const fs::path& folder)
{
    fs::create_directories(folder);
    fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing);
}

// Every file of folder whose name ends in one of the endings.
void CopyEach(const fs::path& folder, std::initializer_list<std::string> endings, const fs::path& to)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        for (const std::string& ending : endings) {
            if (entry.is_regular_file() && name.size() >= ending.size() &&
                name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
                Copy(entry.path(), to);
            }
        }
    }
}

// A few small pictures of each kind the PNG reader takes in.
void WritePictures(const fs::path& to)
{
    fs::create_directories(to);
    ulvaren::TRgbImage image;
    image.Width = 5;
    image.Height = 3;
    for (int i = 0; i < 15; ++i) {
        image.Pixels.insert(image.Pixels.end(), {static_cast<uint8_t>(i * 17), 0xAA, static_cast<uint8_t>(255 - i)});
    }
    ulvaren::WriteImage((to / "rgb.png").string(), image);
    image.Alpha.assign(15, 0xFF);
    image.Alpha[3] = 0;
    ulvaren::WriteImage((to / "rgba.png").string(), image);
}

void WriteGameSeeds(const fs::path& episode, const fs::path& to)
{
    const ulvaren::TFileSet folder = ulvaren::fuzz::GameFiles(episode);
    fs::create_directories(to);
    const std::vector<std::string> files = ulvaren::fuzz::ReplaceableFiles(folder);
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::ofstream out(to / ("file" + std::to_string(i)), std::ios::binary | std::ios::trunc);
        // Each file's seed starts the game its own way, so that every way is
        // among the seeds.
        const ulvaren::fuzz::TGameChoice choice{i, i % 2 == 1, i % 4 >= 2};
        out << static_cast<char>(ulvaren::fuzz::ChoiceByte(choice, files.size()))
            << *folder.Bytes(folder.Root() + "/" + files[i]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: ulvaren-fuzz-seeds EPISODE_DIR DATA_SOURCE_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path episode = argv[1];
    const fs::path source = argv[2];
    const fs::path out = argv[3];
    try {
        fs::remove_all(out);
        CopyEach(episode / "SPRITES.NEW", {".IMG"}, out / "sprite");
        Copy(episode / "VORNACK.PIC", out / "sprite");
        CopyEach(episode, {".STF", ".ITM"}, out / "stuff_list");
        CopyEach(episode, {".SF!"}, out / "screen_records");
        CopyEach(source / "levels", {".lvl"}, out / "level_source");
        CopyEach(source / "sprites", {".sheet"}, out / "sprite_sheet");
        WritePictures(out / "png");
        Copy(source / "solution.rep", out / "replay_script");
        WriteGameSeeds(episode, out / "game");
    } catch (const std::exception& error) {
        std::cerr << "ulvaren-fuzz-seeds: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
