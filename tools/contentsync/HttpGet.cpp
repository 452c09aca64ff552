/*
 * Fetches one URL into memory with libcurl and reports the outcome as a WebResponse. HttpGet
 * settles by the URL's scheme and host whether the address may be asked at all, with
 * IsLoopbackHttp and HostOf answering for plain http. libcurl then hands the body to Append piece
 * by piece, and Append gathers it in a Body and stops the transfer once the cap would be passed.
 * Failures come back as text in the response's error, with ok left unset.
 */
#include "tools/contentsync/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace contentsync {

namespace {

struct Body {
    std::string text;
    long maxBytes = 0;
    bool tooLarge = false;
};

// libcurl may call this many times per transfer. Returning anything but the number of bytes
// offered makes it give up with a write error, so tooLarge records the real cause for HttpGet. A
// body of exactly maxBytes still fits.
size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (static_cast<long>(body->text.size() + n) > body->maxBytes) {
        body->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body->text.append(data, n);
    return n;
}

std::string HostOf(const std::string& url, size_t schemeLength) {
    std::string rest = url.substr(schemeLength);
    size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    if (!authority.empty() && authority[0] == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

}  // namespace

bool IsLoopbackHttp(const std::string& url) {
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string host = HostOf(url, scheme.size());
    // The digits-and-dots test keeps out names that only begin like a loopback address, such as
    // 127.example.com.
    const bool ipv4Loopback =
        host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
    return host == "localhost" || host == "[::1]" || ipv4Loopback;
}

game::WebResponse HttpGet(const std::string& url, const HttpOptions& options) {
    static std::once_flag init;
    // libcurl's global set-up must come before the first handle and is done once per process.
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    game::WebResponse r;
    const bool https = url.rfind("https://", 0) == 0;
    if (!https && !IsLoopbackHttp(url)) {
        r.error = "refusing " + url + ": sheets are fetched over https (plain http only on this machine)";
        return r;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start an HTTP request";
        return r;
    }
    Body body;
    body.maxBytes = options.maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    // The first request may be plain http to this machine, but a redirect from there can only lead
    // to https.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    // Connecting gets at most 15 seconds of the total: a time-out of 30 gives 15, one of 5 gives
    // 5.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(options.timeoutSeconds, 15L));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "claimdesk-contentsync");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    CURLcode rc = curl_easy_perform(curl);
    // The status must be read before the handle is cleaned up.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);

    // Checked ahead of rc, since an aborted oversized transfer also sets rc, but only to a general
    // write error.
    if (body.tooLarge) {
        r.error = url + ": the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        r.error = url + ": " + (errorText[0] ? std::string(errorText) : curl_easy_strerror(rc));
    } else if (r.status < 200 || r.status > 299) {
        r.error = url + ": HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    // The body is handed over on failure too, so callers must look at ok before using it.
    r.body = std::move(body.text);
    return r;
}

}  // namespace contentsync
