#pragma once
// The system service's persistent record, stored as one JSON object under
// "Dovra.HyperCasual.SystemService.SaveData". The game's own data record rides inside it as a
// JSON text (`userData`), so it is written whenever this record is.

#include <cstdint>
#include <string>
#include <vector>

namespace Dovra::HyperCasual {

struct SystemServiceSaveData {
  double totalPlayTime = 0;
  bool vibrationEnabled = true;
  bool soundEnabled = true;
  bool testGroupAssigned = false;
  bool reviewRequested = false;
  std::vector<std::string> testGroupValues;
  float urpDpi = 0;
  int32_t msaa = 1;
  bool shadowCascadeEnabled = false;
  std::string firstOpenTime;
  std::string userData;
  float prevFps = 0;
  float prevUrpDpi = 0;
  int32_t prevMsaa = 0;
  bool prevShadowCascadeEnabled = false;
  float dFpsPerReso = 0;

  SystemServiceSaveData() = default;
  SystemServiceSaveData(float dpi, bool cascade) : shadowCascadeEnabled(cascade) { Verify(dpi); }

  // Repairs a loaded record: an MSAA count of 0 becomes 1, a dpi of 0 the given one.
  void Verify(float defaultDpi) {
    if (msaa == 0) msaa = 1;
    if (urpDpi == 0) urpDpi = defaultDpi;
  }

  template <class V>
  void Reflect(V& v) {
    v("totalPlayTime", totalPlayTime);
    v("vibrationEnabled", vibrationEnabled);
    v("soundEnabled", soundEnabled);
    v("testGroupAssigned", testGroupAssigned);
    v("reviewRequested", reviewRequested);
    v("testGroupValues", testGroupValues);
    v("urpDpi", urpDpi);
    v("msaa", msaa);
    v("shadowCascadeEnabled", shadowCascadeEnabled);
    v("firstOpenTime", firstOpenTime);
    v("userData", userData);
    v("prevFps", prevFps);
    v("prevUrpDpi", prevUrpDpi);
    v("prevMsaa", prevMsaa);
    v("prevShadowCascadeEnabled", prevShadowCascadeEnabled);
    v("dFpsPerReso", dFpsPerReso);
  }
};

}  // namespace Dovra::HyperCasual
