/*
 * Fetches a URL into memory over https alone, with helpers that check a URL or shorten it for
 * messages. A fetch first makes the loggable form of the URL, then checks the scheme, splits the
 * URL to choose a proxy, sets up a curl handle and runs it on the calling thread until it ends.
 * While it runs, curl hands each piece of the body to a callback, which shares one transfer record
 * with the fetch: the body so far, the size limit and the progress callbacks. Failures come back
 * as error texts.
 */
#include "https_fetcher.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include <curl/curl.h>

namespace lom::updater {
namespace {

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct UrlParts {
  std::string scheme, host;
};

// Gives the two parts the choice of a proxy needs; a URL without either, or with a scheme curl
// does not support, gives none.
std::optional<UrlParts> split_url(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  UrlParts parts;
  for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &parts.scheme}, std::pair{CURLUPART_HOST, &parts.host}}) {
    char* value = nullptr;
    if (curl_url_get(handle.get(), part, &value, 0) != CURLUE_OK) return std::nullopt;
    *out = value;
    // curl allocates each part it returns, and the caller has to release it once it is copied.
    curl_free(value);
  }
  return parts;
}

// Lives on the stack of `fetch_https`, which outlasts the transfer, so the plain pointers stay
// valid for each callback.
struct Transfer {
  CURL* curl;
  const FetchProgress* progress;
  std::vector<std::uint8_t> body;
  std::optional<std::size_t> max_bytes;
  bool started = false;
  bool too_large = false;

  // Announces the start once, however often it is called: the first piece of the body does it, or
  // the end of the fetch when no piece came.
  void start() {
    if (started) return;
    started = true;
    if (!progress->on_start) return;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // curl answers -1 when the server named no length, which is passed on as "unknown" and not as
    // a number.
    progress->on_start(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt);
  }
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::size_t length = size * count;
  transfer->start();
  // Compares with the room left instead of adding, so the sum cannot overflow, and `min` keeps the
  // subtraction from going below zero. With a limit of 100 and 90 bytes held, a piece of 10 fits
  // and one of 11 ends the transfer.
  if (transfer->max_bytes && length > *transfer->max_bytes - std::min(*transfer->max_bytes, transfer->body.size())) {
    // curl reports the stop only as a write error; this flag tells the fetch the real reason.
    transfer->too_large = true;
    return 0;  // curl ends the transfer
  }
  transfer->body.insert(transfer->body.end(), data, data + length);
  if (transfer->progress->on_chunk && length > 0) transfer->progress->on_chunk(length);
  return length;
}

}  // namespace

// Builds the text from the scheme, host, port and path, so a user name, password, query or
// fragment never gets into it. Schemes curl does not support are read as well, so that a message
// refusing one can still name the address.
std::string url_for_log(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  // Unreadable: nothing of it is shown, it may hold anything.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return "(an address that cannot be read)";
  }
  std::string shown;
  for (auto [part, before] : {std::pair{CURLUPART_SCHEME, ""}, std::pair{CURLUPART_HOST, "://"},
                              std::pair{CURLUPART_PORT, ":"}, std::pair{CURLUPART_PATH, ""}}) {
    char* value = nullptr;
    // A part the URL does not have, such as a port, is left out together with its separator.
    if (curl_url_get(handle.get(), part, &value, 0) != CURLUE_OK) continue;
    shown += before;
    shown += value;
    curl_free(value);
  }
  return shown;
}

// Looks only at the text before the first colon, in any case of letters: "HTTPS:" passes, "http:"
// and a text without a colon do not.
bool uses_https(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "https";
}

// True when a segment of the path is exactly "." or "..", written plainly or percent-encoded; a
// name such as "..." or ".a" is not one.
bool has_dot_segments(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  // As written: curl would otherwise take the dot segments out while reading the URL.
  // An unreadable URL is left to the fetch, which refuses it as such.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) return false;
  char* raw = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_PATH, &raw, 0) != CURLUE_OK) return false;
  std::string path = raw;
  curl_free(raw);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  // Decoded, a segment may also hide a slash ("..%2f"): backslashes and slashes both split.
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // An escape needs two hex digits after the sign; an incomplete or broken one stays as it is
    // written.
    if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
      // "%2e" gives 2 * 16 + 14 = 46, the code of a dot, so "%2e%2E" is seen as "..".
      decoded += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  std::size_t start = 0;
  // The last segment ends at the end of the text, which sets `start` to size + 1 and so ends the
  // loop.
  while (start <= decoded.size()) {
    auto end = decoded.find_first_of("/\\", start);
    if (end == std::string::npos) end = decoded.size();
    auto segment = std::string_view(decoded).substr(start, end - start);
    if (segment == "." || segment == "..") return true;
    start = end + 1;
  }
  return false;
}

std::expected<std::vector<std::uint8_t>, std::string> fetch_https(const std::string& url, const FetchOptions& options,
                                                                  const FetchProgress& progress) {
  static std::once_flag curl_ready;
  // curl's global set-up has to be done once before handles are used; threads that come here
  // together wait until the first has finished it.
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  // Messages name the host and path only: a query may carry a signature or a token.
  const std::string shown = url_for_log(url);
  if (!uses_https(url)) return std::unexpected("refusing to fetch `" + shown + "`: only https is allowed");
  auto parts = split_url(url);
  if (!parts) return std::unexpected("`" + shown + "` is not a valid URL");

  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return std::unexpected("the HTTP client could not be started");
  CURL* c = curl.get();
  char error[CURL_ERROR_SIZE] = {};
  Transfer transfer{c, &progress, {}, options.max_bytes};

  // Proxies are chosen here (upper-case names first), so curl's own reading of the
  // environment is switched off: an empty proxy is a direct connection.
  auto proxy = proxy_for(parts->scheme, parts->host, options.environment);
  std::string accept_header = "Accept: " + options.accept;
  curl_slist* headers = curl_slist_append(nullptr, accept_header.c_str());
  // curl keeps only a pointer to the header list, so the list must live until the transfer is
  // over.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(headers, curl_slist_free_all);

  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed, up to ten, and this holds each of them to https as well; the check of
  // the scheme above sees the first URL only.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the host asked for, not just that it is valid.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options.ca_file) {
    const std::string ca_file = options.ca_file->string();
    curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.c_str());  // curl keeps a copy
  } else {
#if defined(_WIN32)
    // The Windows certificate store, also when curl is built with OpenSSL.
    curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
  }
  curl_easy_setopt(c, CURLOPT_PROXY, proxy ? proxy->c_str() : "");
  // Without this curl would still read the list of proxy exceptions from the environment and could
  // go past the proxy chosen above.
  curl_easy_setopt(c, CURLOPT_NOPROXY, "");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "LOM-updater");
  // A status of 400 or more becomes an error, so a server's error page is not taken for the file
  // asked for.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The 30 seconds cover connecting only, so they do not cut off a long download.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  if (options.max_bytes) {
    // Lets curl refuse at once an answer whose announced length is too large; `on_data` counts the
    // bytes for the answers that announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(*options.max_bytes));
  }

  CURLcode result = curl_easy_perform(c);
  if (result == CURLE_HTTP_RETURNED_ERROR) {
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return std::unexpected("the server answered HTTP status " + std::to_string(status) + " for `" + shown + "`");
  }
  // Comes before the general error check, which would report a stop by `on_data` as a mere write
  // error. Both conditions arise only with a limit set, so `max_bytes` holds a value here.
  if (transfer.too_large || result == CURLE_FILESIZE_EXCEEDED) {
    const std::size_t most = *options.max_bytes;
    // A limit of 5242880 is shown as "5 MiB", one of 1500000 as "1500000 bytes".
    const std::string limit = most % (1024 * 1024) == 0 ? std::to_string(most / (1024 * 1024)) + " MiB"
                                                        : std::to_string(most) + " bytes";
    return std::unexpected("the answer of `" + shown + "` is larger than " + limit + ", so it was not read");
  }
  if (result != CURLE_OK) {
    // curl does not fill the buffer for every error; its general text for the code then stands in.
    std::string detail = error[0] ? error : curl_easy_strerror(result);
    return std::unexpected("could not fetch `" + shown + "`: " + detail);
  }
  transfer.start();  // an empty body still announces its start
  // A plain return would copy the body, since a member of a local object is not moved by itself.
  return std::move(transfer.body);
}

}  // namespace lom::updater
