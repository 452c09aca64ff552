#pragma once
// The one GET of the sync tool, on libcurl: TLS peer and host verified, a total time-out, https
// only except for the local machine, redirects followed over https only, a size cap.
#include <string>

#include "game/content/ReadGoogleSheets.h"

namespace contentsync {

struct HttpOptions {
    long timeoutSeconds = 30;
    // The largest text the content pipeline splits; a bigger answer is cut off with an error.
    long maxBytes = static_cast<long>(game::ReadGoogleSheets::kMaxTextBytes);
};

// ok is true only for a completed transfer with a 2xx status.
game::WebResponse HttpGet(const std::string& url, const HttpOptions& options);

// True for http://localhost, http://127.x.x.x and http://[::1] addresses.
bool IsLoopbackHttp(const std::string& url);

}  // namespace contentsync
