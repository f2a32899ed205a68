// The save record: the service's record as stored in the settings, read as the service reads it
// at start (salvaging), then the game's data inside it, migrated with a shipped skin table and
// written back.
#include "FuzzTarget.h"

#include "data/SkinTable.h"
#include "data/UserData.h"
#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "services/SystemServiceSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<SkinTable> skins = [] {
    fuzz::QuietLog();
    engine::Assets::SetRoot(JETFLIGHT_ASSETS);
    auto t = SkinTable::LoadOrDefault("11");
    if (t) t->SetPriceMultiply(SkinTable::PriceMultiplyFor(4));
    return t;
  }();
  Dovra::HyperCasual::SystemServiceSaveData record;
  std::vector<std::string> problems;
  if (!engine::json::FromJsonSalvaging(fuzz::Text(data, size), record, problems)) return 0;
  record.Verify(250);
  UserData user = UserData::FromStored(record.userData);
  user.Migration(skins.get(), nullptr);
  user.GetCoin(7, false);
  user.AddCoin(12);
  (void)user.EnableRewardedEffect();
  record.userData = user.ToJson();
  (void)engine::json::ToJson(record);
  return 0;
}
