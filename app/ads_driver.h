#pragma once
// The driver's view of advertising: what the host bridge waits for, the banners, the video panel
// and the channel switches; and the "host" operation that answers the simulated host.

#include "app/driver.h"

#include <nlohmann/json.hpp>

// The "ads" member of the driver's state.
nlohmann::json AdsState();

// Adds "host": {"answer": "watched"|"closed"|"failed"|"interstitial_closed"} answers the oldest
// fitting request of the simulated host; {"message": TEXT} posts TEXT as a host message;
// {"delay": S} sets the simulated host's delay (< 0: orders only).
void AddAdsOperations(Driver& driver);
