// Stuff lists and sprite banks (not yet built: placeholder so the game links).
#include "GameMain.h"

namespace ulvaren {

const std::array<const char*, HSprCount> HSprFiles = {
    "hero01.IMG",  "hero02.IMG",  "hero03.IMG",  "hero04.IMG",   "hero05.IMG",   "hero06.IMG",   "hero07.IMG",
    "hero08.IMG",  "heroS1.IMG",  "heroS2.IMG",  "hero01M.IMG",  "hero02M.IMG",  "hero03M.IMG",  "hero04M.IMG",
    "hero05M.IMG", "hero06M.IMG", "hero07M.IMG", "hero08M.IMG",  "heroS1M.IMG",  "heroS2M.IMG",  "heroJP.IMG",
    "heroJPM.IMG", "hero01k.IMG", "hero02k.IMG", "hero03k.IMG",  "hero01kM.IMG", "hero02kM.IMG", "hero03kM.IMG"};

void TForm1::LoadHeroSprites() {}
void TForm1::LoadBgSprites() {}
void TForm1::LoadEnemySprites() {}
void TForm1::LoadStuffList(const std::string&, TNameArray, uint8_t& ACount) { ACount = 0; }
void TForm1::LoadStuffs(const std::string&) {}

}  // namespace ulvaren
