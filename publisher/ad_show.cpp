/*
 * Asks the bridge, if one exists, to hide the banner, ignoring completion.
 */
#include "publisher/ad_show.h"

#include "publisher/ads_manager_info.h"

void ADShow::OnEnable() {
  if (AdsManagerInfo* bridge = AdsManagerInfo::Instance.get()) bridge->HideBanner([] {});
}
