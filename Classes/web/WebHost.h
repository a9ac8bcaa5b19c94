#pragma once
// The host of the web page: the desktop host's rules (analytics to the log,
// only http, https and mailto addresses opened, the e-mail share as a mailto
// address) with the page's way of opening an address: a new tab of the
// browser, which the page cannot reach back into.

#include <memory>

#include "host/HostServices.h"

std::unique_ptr<host::HostServices> webHost();
