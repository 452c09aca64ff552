/*
 * Runs one HTTPS request on its own thread and hands the result over through an atomic flag. The
 * constructor starts Run, which stores what Fetch returns and then sets done_; the owner polls
 * Done before it reads Answer. The destructor sets cancel_, which the progress callback reads
 * during the transfer, and then joins the thread.
 */
#include "game/publisher/IpLookup.h"

#include <curl/curl.h>

#include <mutex>

namespace game {

namespace {

struct Body {
    std::string text;
    long maxBytes = 0;
    bool tooLarge = false;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    // Checked before appending, so the text never passes the limit: with 16384 allowed, 16000 held
    // and 500 arriving, 16500 is too much and none of the 500 is kept.
    if (body->text.size() + n > static_cast<size_t>(body->maxBytes)) {
        body->tooLarge = true;
        return 0;  // aborts the transfer
    }
    body->text.append(data, n);
    return n;
}

}  // namespace

std::string IpLookup::Url(const std::string& endpoint) {
    std::string base = endpoint;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/getIp";
}

IpLookup::IpLookup(IpLookupSettings settings) : settings_(std::move(settings)) {
    // Not thread-safe in every libcurl, so it runs here on the main thread, once.
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Started last, when the members that Run uses are already constructed.
    worker_ = std::thread([this] { Run(); });
}

IpLookup::~IpLookup() {
    cancel_.store(true);
    // The worker uses this object's members, so it must end before they are destroyed.
    if (worker_.joinable()) worker_.join();
}

int IpLookup::Progress(void* self, long long, long long, long long, long long) {
    // A nonzero return makes curl abort the transfer.
    return static_cast<IpLookup*>(self)->cancel_.load() ? 1 : 0;
}

void IpLookup::Run() {
    answer_ = Fetch();
    // The release pairs with the acquire in Done: whoever sees true also sees the finished
    // answer_.
    done_.store(true, std::memory_order_release);
}

IpLookupAnswer IpLookup::Fetch() {
    IpLookupAnswer answer;
    // An empty endpoint ends here too, before curl is touched.
    if (settings_.endpoint.rfind("https://", 0) != 0) {
        answer.error = "the endpoint is not an https address";
        return answer;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.error = "cannot start an HTTP request";
        return answer;
    }
    const std::string url = Url(settings_.endpoint);
    Body body;
    body.maxBytes = settings_.maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed, so a 302 ends as an HTTP status error below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would reach the game's threads
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // curl calls the progress function only while this option is 0; without it cancel_ would go
    // unread.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Tested before rc, because Append's abort also makes rc an error and curl's general message
    // would hide the size limit.
    if (body.tooLarge) {
        answer.error = "the answer is larger than " + std::to_string(settings_.maxBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        answer.error = errorText[0] ? std::string(errorText) : curl_easy_strerror(rc);
    } else if (status < 200 || status > 299) {
        answer.error = "HTTP status " + std::to_string(status);
    } else {
        answer.ok = true;
        answer.body = std::move(body.text);
    }
    return answer;
}

}  // namespace game
