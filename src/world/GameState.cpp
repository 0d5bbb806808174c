// SPDX-License-Identifier: MIT
// Saving the running game as bytes and going on from them. Pictures are not
// kept: the banks are loaded again from the game folder, level by level as
// the game loaded them, and must come out as they were.
#include "GameMain.h"
#include "world/SavedGame.h"
#include "world/StateBytes.h"

#include <charconv>

#include <algorithm>

namespace ulvaren {

namespace {

// HeaderSize is the eight magic bytes and three 32-bit fields: the length sits at offset 12 and
// the checksum at 16, where SaveState patches them.
constexpr std::array<uint8_t, 8> Magic = {'U', 'L', 'V', 'S', 'T', 'A', 'T', 'E'};
constexpr uint32_t Version = 1;
constexpr std::size_t HeaderSize = 20;  // magic, version, body length, body CRC-32

}  // namespace

// Width and height go in as little-endian 16-bit halves, only their low 16 bits, ahead of the
// pixels. So two sprites with the same pixels in another shape hash apart.
uint64_t StateSpriteHash(const TSprite& s)
{
    const std::array<uint8_t, 4> size = {static_cast<uint8_t>(s.W), static_cast<uint8_t>(s.W >> 8),
                                         static_cast<uint8_t>(s.H), static_cast<uint8_t>(s.H >> 8)};
    return Fnv1a64(s.Pixels, Fnv1a64(size));
}

// Hashes the whole stream from its start, whatever its position, in 512-byte reads until one
// returns nothing. It then puts the position back, so the level reads on where it was.
uint64_t StateStreamHash(TFileStream& stream)
{
    const int64_t at = stream.Position();
    stream.Seek(0);
    std::array<uint8_t, 512> chunk{};
    uint64_t h = Fnv1aSeed;
    for (int64_t got = stream.Read(chunk.data(), chunk.size()); got > 0;
         got = stream.Read(chunk.data(), chunk.size())) {
        h = Fnv1a64(std::span<const uint8_t>(chunk.data(), static_cast<std::size_t>(got)), h);
    }
    stream.Seek(at);
    return h;
}

namespace {

template <typename Bank>
void WriteHashes(TStateWriter& w, const Bank& bank)
{
    for (const TSprite& s : bank) {
        w.U64(StateSpriteHash(s));
    }
}

// The array's size fixes how many hashes are read, so the written bank must hold exactly that many
// sprites for the fields after it to line up.
template <std::size_t N>
void ReadHashes(TStateReader& r, std::array<uint64_t, N>& hashes)
{
    for (uint64_t& h : hashes) {
        h = r.U64();
    }
}

// One list of the hero's fields for both directions.
template <typename Io>
void ExchangeHero(Io& io, THeroState& h)
{
    // This order is the saved format. A field moved here moves in writing and reading alike, and
    // saves made before no longer read.
    io(h.X); io(h.Y); io(h.LastX); io(h.LastY); io(h.CurImg); io(h.LastImg); io(h.Shoot); io(h.ShootY);
    io(h.Jump); io(h.Dead); io(h.VelY); io(h.ShootDelay); io(h.Dir); io(h.ActiveEnemys); io(h.Cnt); io(h.AKill);
    io(h.NEnemys); io(h.SceNum); io(h.HeroSpeed); io(h.EnemySpeed);
}

// Each hero field must have one of these types exactly, since a non-const reference binds no
// other; a field of another type will not compile.
struct TWriteField {
    TStateWriter& W;
    void operator()(int32_t& v) const { W.I32(v); }
    void operator()(uint8_t& v) const { W.U8(v); }
    void operator()(uint16_t& v) const { W.U16(v); }
    void operator()(bool& v) const { W.Bool(v); }
    void operator()(double& v) const { W.F64(v); }
};

struct TReadField {
    TStateReader& R;
    void operator()(int32_t& v) const { v = R.I32(); }
    void operator()(uint8_t& v) const { v = R.U8(); }
    void operator()(uint16_t& v) const { v = R.U16(); }
    void operator()(bool& v) const { v = R.Bool(); }
    void operator()(double& v) const { v = R.F64(); }
};

void WriteEnemy(TStateWriter& w, const TEnemy* e)
{
    // An empty slot still writes a whole default record, so every slot takes the same bytes.
    const TEnemy none;
    const TEnemy& v = e != nullptr ? *e : none;
    w.Bool(e != nullptr);
    w.I32(v.EX);
    w.I32(v.EY);
    w.U8(static_cast<uint8_t>(v.EDirection));
    w.U8(v.EType);
    w.U8(v.EImageNum);
    w.Bool(v.EDead);
    w.U8(v.ECnt);
    w.U8(v.EAnimTick);
}

std::optional<TEnemy> ReadEnemy(TStateReader& r)
{
    // Every field is read even for an empty slot, to stay in step with WriteEnemy. Only a present
    // enemy is checked, for a type of 1 to 8 and a frame of at least 1.
    const bool present = r.Bool();
    TEnemy e;
    e.EX = r.I32();
    e.EY = r.I32();
    e.EDirection = static_cast<int8_t>(r.U8());
    e.EType = r.U8();
    e.EImageNum = r.U8();
    e.EDead = r.Bool();
    e.ECnt = r.U8();
    e.EAnimTick = r.U8();
    if (!present) {
        return std::nullopt;
    }
    if (e.EType < 1 || e.EType > 8 || e.EImageNum < 1) {
        throw EStateError("an enemy of type " + std::to_string(e.EType) + " at frame " +
                          std::to_string(e.EImageNum));
    }
    return e;
}

void ReadNames(TStateReader& r, std::vector<std::string>& names)
{
    // The count is one byte, so there are at most 255 names.
    names.resize(r.U8());
    for (std::string& name : names) {
        name = r.Text();
    }
}

void CheckHero(const THeroState& h)
{
    // Frames up to HSprCount pass, and a direction of 0 is accepted along with the four named
    // ones.
    if (h.CurImg > HSprCount || h.LastImg > HSprCount) {
        throw EStateError("the hero shows frame " + std::to_string(std::max(h.CurImg, h.LastImg)));
    }
    if (h.Dir != 0 && h.Dir != DIR_FW && h.Dir != DIR_BW && h.Dir != DIR_UP && h.Dir != DIR_DN) {
        throw EStateError("the hero faces " + std::to_string(h.Dir));
    }
}

TSavedGame ReadBody(TStateReader& r)
{
    TSavedGame g;
    // Only states 0 and 1 are read back.
    const uint8_t state = r.U8();
    if (state > 1) {
        throw EStateError("the game is in state " + std::to_string(state));
    }
    g.State = static_cast<TGameState>(state);
    g.FadeStep = r.I32();
    g.Quit = r.Bool();
    g.Loaded = r.Bool();
    g.TimerOn = r.Bool();
    // Keys are packed eight to a byte, bit b of each byte holding key i + b, as WriteStateBody
    // packs them.
    for (std::size_t i = 0; i < g.Keys.size(); i += 8) {
        const uint8_t bits = r.U8();
        for (std::size_t b = 0; b < 8; ++b) {
            g.Keys[i + b] = ((bits >> b) & 1U) != 0;
        }
    }
    TReadField read{r};
    ExchangeHero(read, g.Hero);
    CheckHero(g.Hero);
    for (std::optional<TEnemy>& e : g.Enemies) {
        e = ReadEnemy(r);
    }
    if (r.Bool()) {
        g.Field.emplace();
        for (uint8_t& cell : *g.Field) {
            cell = r.U8();
        }
    }
    g.TitleHash = r.U64();
    g.FirstBankLevel = r.U8();
    g.LastBankLevel = r.U8();
    // Either both are 0, with no banks loaded, or both name a level and the last is not below the
    // first.
    if ((g.FirstBankLevel == 0) != (g.LastBankLevel == 0) || g.LastBankLevel < g.FirstBankLevel) {
        throw EStateError("the banks of levels " + std::to_string(g.FirstBankLevel) + " to " +
                          std::to_string(g.LastBankLevel));
    }
    ReadNames(r, g.EnemyNames);
    ReadNames(r, g.TileNames);
    if (g.TileNames.size() > 50) {
        throw EStateError(std::to_string(g.TileNames.size()) + " tile names");
    }
    ReadHashes(r, g.HeroHashes);
    ReadHashes(r, g.EnemyHashes);
    ReadHashes(r, g.TileHashes);
    if (r.Bool()) {
        g.ScenarioName = r.Text();
        g.ScenarioSize = static_cast<int64_t>(r.U64());
        g.ScenarioPosition = static_cast<int64_t>(r.U64());
        g.ScenarioHash = r.U64();
        // Sizes are stored as unsigned 64-bit numbers. One above the signed range turns negative
        // here and is refused with the rest.
        if (g.ScenarioSize < 0 || g.ScenarioPosition < 0 || g.ScenarioPosition > g.ScenarioSize) {
            throw EStateError("the level is read at " + std::to_string(g.ScenarioPosition) + " of " +
                              std::to_string(g.ScenarioSize) + " bytes");
        }
    }
    // Bytes left over mean the body does not match this reading of it.
    if (r.Left() != 0) {
        throw EStateError(std::to_string(r.Left()) + " bytes after the end");
    }
    return g;
}

}  // namespace

TSavedGame ParseState(std::span<const uint8_t> bytes)
{
    // Too short for a header, the magic decides the message: 10 bytes beginning with it are cut
    // short, while 5 bytes are not a saved game.
    if (bytes.size() < HeaderSize) {
        throw EStateError(bytes.size() < Magic.size() || !std::equal(Magic.begin(), Magic.end(), bytes.begin())
                              ? "not a saved game of this game"
                              : "cut short");
    }
    if (!std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
        throw EStateError("not a saved game of this game");
    }
    // Reads the version, body length and checksum from bytes 8 to 19.
    TStateReader header(bytes.subspan(Magic.size(), HeaderSize - Magic.size()));
    const uint32_t version = header.U32();
    if (version != Version) {
        throw EStateError("saved by format version " + std::to_string(version) + "; this game reads version " +
                          std::to_string(Version));
    }
    const uint32_t length = header.U32();
    const uint32_t crc = header.U32();
    const std::span<const uint8_t> body = bytes.subspan(HeaderSize);
    // The body must be exactly the length the header gives, neither cut short nor followed by
    // more.
    if (body.size() < length) {
        throw EStateError("cut short: " + std::to_string(bytes.size()) + " of " +
                          std::to_string(HeaderSize + length) + " bytes");
    }
    if (body.size() > length) {
        throw EStateError(std::to_string(body.size() - length) + " bytes after the end");
    }
    // The checksum covers the body only; the header is checked field by field above.
    if (Crc32(body) != crc) {
        throw EStateError("damaged: the checksum does not match");
    }
    TStateReader reader(body);
    try {
        return ReadBody(reader);
    } catch (const EStateError& error) {
        throw EStateError(std::string("damaged: ") + error.what());
    }
}

void TForm1::SaveState(std::vector<uint8_t>& out)
{
    out.clear();
    TStateWriter w(out);
    for (const uint8_t b : Magic) {
        w.U8(b);
    }
    w.U32(Version);
    w.U32(0);  // the body's length and checksum, once it is written
    w.U32(0);
    WriteStateBody(w);
    // The span is taken only once the body is complete, so the length and checksum cover every
    // byte written.
    const std::span<const uint8_t> body = std::span<const uint8_t>(out).subspan(HeaderSize);
    w.PatchU32(12, static_cast<uint32_t>(body.size()));
    w.PatchU32(16, Crc32(body));
}

void TForm1::WriteStateBody(TStateWriter& w)
{
    // These writes are in the order ReadBody reads; changing either one alone breaks every save.
    w.U8(static_cast<uint8_t>(FState));
    w.I32(FFadeStep);
    w.Bool(FQuit);
    w.Bool(FLoaded);
    w.Bool(Timer1.Enabled());
    // The 256 key states take 32 bytes.
    for (int i = 0; i < 256; i += 8) {
        uint8_t bits = 0;
        for (int b = 0; b < 8; ++b) {
            bits = static_cast<uint8_t>(bits | (FKeys[i + b] ? 1U << b : 0U));
        }
        w.U8(bits);
    }
    THeroState hero{.X = FX,
                    .Y = FY,
                    .LastX = FLastX,
                    .LastY = FLastY,
                    .CurImg = FCurImg,
                    .LastImg = FLastImg,
                    .Shoot = FHeroShoot,
                    .ShootY = FShootY,
                    .Jump = FHeroJump,
                    .Dead = FHeroDead,
                    .VelY = FVelY,
                    .ShootDelay = FShootDelay,
                    .Dir = static_cast<uint16_t>(FDir),
                    .ActiveEnemys = FActiveEnemys,
                    .Cnt = FCnt,
                    .AKill = FAKill,
                    .NEnemys = FNEnemys,
                    .SceNum = FSceNum,
                    .HeroSpeed = FHeroSpeed,
                    .EnemySpeed = FEnemySpeed};
    TWriteField write{w};
    ExchangeHero(write, hero);
    // Every slot is written, empty ones too, so the reader always finds the same number of
    // records.
    for (const PEnemy& e : FObjEnemy) {
        WriteEnemy(w, e.get());
    }
    w.Bool(FGameField != nullptr);
    if (FGameField) {
        for (const uint8_t cell : *FGameField) {
            w.U8(cell);
        }
    }
    w.U64(StateSpriteHash(FTitleSpr));
    WriteBankState(w);
    WriteScenarioState(w);
}

void TForm1::WriteBankState(TStateWriter& w)
{
    // A game loads its banks when it leaves the title, from its first level
    // (from level 1 when it starts as if the earlier ones had been played),
    // and again at each level it opens. A level whose file was not there or
    // could not be opened loaded none.
    uint8_t first = 0;
    uint8_t last = 0;
    if (FState == TGameState::gsPlaying) {
        // Example: a game started at level 3 with no start entry, whose change to level 5 opened
        // no file, saves banks 3 to 4, since level 5 loaded none.
        first = FStartEntry ? 1 : FStartLevel;
        last = !FScenario && FSceNum > first ? static_cast<uint8_t>(FSceNum - 1) : FSceNum;
    }
    w.U8(first);
    w.U8(last);
    w.U8(FESprCount);
    for (int i = 1; i <= FESprCount; ++i) {
        w.Text(FESprFiles[i]);
    }
    w.U8(FSprCount);
    for (int i = 1; i <= FSprCount; ++i) {
        w.Text(FBgFiles[i]);
    }
    WriteHashes(w, FHeroSpr);
    WriteHashes(w, FEnemySpr);
    WriteHashes(w, FBgSpr);
}

void TForm1::WriteScenarioState(TStateWriter& w)
{
    w.Bool(FScenario != nullptr);
    if (!FScenario) {
        return;
    }
    // Spelt out in place: a save allocates nothing.
    std::array<char, 16> name{'L', 'E', 'V', 'E', 'L'};
    // LEVEL, at most three digits and .SF! come to 12 characters, inside the 16 reserved.
    char* end = std::to_chars(name.data() + 5, name.data() + name.size(), int{FSceNum}).ptr;
    for (const char c : std::string_view(".SF!")) {
        *end++ = c;
    }
    w.Text(std::string_view(name.data(), static_cast<std::size_t>(end - name.data())));
    w.U64(static_cast<uint64_t>(FScenario->Size()));
    w.U64(static_cast<uint64_t>(FScenario->Position()));
    // StateStreamHash leaves the level file at the position just written.
    w.U64(StateStreamHash(*FScenario));
}

}  // namespace ulvaren
