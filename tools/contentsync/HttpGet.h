#pragma once
// The one GET of the sync tool, on libcurl: TLS peer and host verified, a total time-out, https
// only except for the local machine, redirects followed over https only, a size cap.
#include <string>

#include "game/content/ReadGoogleSheets.h"

namespace contentsync {

struct HttpOptions {
    long timeoutSeconds = 30;
    long maxBytes = 32L * 1024 * 1024;
};

// ok is true only for a completed transfer with a 2xx status.
game::WebResponse HttpGet(const std::string& url, const HttpOptions& options);

// True for http://localhost, http://127.x.x.x and http://[::1] addresses.
bool IsLoopbackHttp(const std::string& url);

}  // namespace contentsync
