/*
 * Answers GET and HEAD requests for the site folder's files. serve turns the URL's path into a
 * relative one, requires a listed file type, opens the file and makes an ETag from its size and
 * modification time. A browser that already holds that version gets a 304 without a body; others
 * get the file, gzipped where its type and the request allow. The compressed bodies are kept in a
 * map behind a mutex, the one state that requests change.
 */
#include "server/site_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "console/command_line/file_descriptor.h"
#include "server/http_server.h"

namespace glix::server {

namespace {

struct FileType {
  std::string_view suffix;
  std::string_view type;
  bool compress;
};
// This is also the list of what may be served: a file with another ending gets a 404. PNG and gzip
// files are packed already, so compressing them again would gain next to nothing.
constexpr FileType kTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".webmanifest", "application/manifest+json", true},
    {".json", "application/json", true},
    {".png", "image/png", false},
    {".gz", "application/gzip", false},
    {".glixrec", "text/plain; charset=utf-8", true},
};

const FileType* typeOf(std::string_view path) {
  for (const FileType& type : kTypes) {
    if (path.ends_with(type.suffix)) return &type;
  }
  return nullptr;
}

// A path of the site: no part empty, ".", ".." or hidden, and no byte a file name should
// not hold; the folder's own index for "/".
std::optional<std::string> sitePath(const std::string& url) {
  if (url.empty() || url[0] != '/') return std::nullopt;
  std::string path = url.substr(1);
  if (path.empty() || path.back() == '/') path += "index.html";
  std::size_t start = 0;
  // For "a/b" the parts are [0,1) and [2,3), and start then passes the end at 4. "a//b" has an
  // empty part at 2 and is refused; the test for a leading dot covers ".", ".." and hidden names
  // at once.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part.empty() || part[0] == '.') return std::nullopt;
    start = end + 1;
  }
  for (const char c : path) {
    // Without the cast, bytes from 0x80 up, as in UTF-8 names, could be negative and count as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) return std::nullopt;
  }
  return path;
}

bool acceptsGzip(const HttpRequest& request) {
  return request.header("accept-encoding").find("gzip") != std::string::npos;
}

std::string gzip(const std::string& body) {
  z_stream stream{};
  // The 16 added to the window's 15 bits asks for a gzip wrapper instead of zlib's own.
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib");
  }
  std::string out(deflateBound(&stream, body.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // deflateBound left room for the worst case, so one call must finish the stream. The length is
  // read before deflateEnd, and the state is freed before a failure is thrown.
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib");
  return out;
}

}  // namespace

std::string pagePolicy(const std::string& html) {
  // Matched to the letter, so the page's meta tag must keep these attributes in this order. The
  // value runs to the next double quote; single-quoted words such as 'self' do not end it.
  const std::string marker = "http-equiv=\"Content-Security-Policy\" content=\"";
  const std::size_t at = html.find(marker);
  if (at == std::string::npos) return {};
  const std::size_t start = at + marker.size();
  const std::size_t end = html.find('"', start);
  if (end == std::string::npos) return {};
  return html.substr(start, end - start);
}

SiteFiles::SiteFiles(std::string folder) : folder_(std::move(folder)) {}

HttpResponse SiteFiles::serve(const HttpRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") {
    HttpResponse response = errorResponse(405, "the site's files are only read");
    response.headers.emplace_back("Allow", "GET, HEAD");
    return response;
  }
  const auto path = sitePath(request.path);
  const FileType* type = path ? typeOf(*path) : nullptr;
  // With an empty folder the full path would begin at the file system's root, so nothing is served
  // then.
  if (!path || !type || folder_.empty()) return errorResponse(404, "no such file");
  // Opened without following a link at its end, and served only when it is a regular file of
  // a size worth reading: a FIFO or a device in the folder blocks nobody.
  const std::string full = folder_ + "/" + *path;
  const FileDescriptor fd(::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return errorResponse(404, "no such file");
  // Asked of the open descriptor, not of the path, so the file examined is the very one read
  // below.
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > kLargestFile) {
    return errorResponse(404, "no such file");
  }
  // A file of 1200 bytes changed at second 50 and 7 nanoseconds gets "1200-50.7", with the quotes
  // that HTTP makes part of the tag.
  const std::string etag = "\"" + std::to_string(info.st_size) + "-" +
                           std::to_string(info.st_mtim.tv_sec) + "." +
                           std::to_string(info.st_mtim.tv_nsec) + "\"";
  HttpResponse response;
  response.contentType = std::string(type->type);
  response.headers = {{"ETag", etag},
                      {"Cache-Control", "no-cache"},
                      {"X-Content-Type-Options", "nosniff"},
                      {"Vary", "Accept-Encoding"}};
  if (request.header("if-none-match") == etag) {
    response.status = 304;
    return response;
  }
  std::string body(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t have = 0;
  // One read may return less than was asked for. The size from fstat is the ceiling, so bytes
  // appended since are left out.
  while (have < body.size()) {
    const ssize_t got = ::read(fd.get(), body.data() + have, body.size() - have);
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  body.resize(have);
  if (path->ends_with(".html")) {
    if (const std::string policy = pagePolicy(body); !policy.empty()) {
      response.headers.emplace_back("Content-Security-Policy", policy);
    }
  }
  if (type->compress && acceptsGzip(request)) {
    response.body = compressed(*path, etag, body);
    response.headers.emplace_back("Content-Encoding", "gzip");
  } else {
    response.body = std::move(body);
  }
  return response;
}

// Each file is compressed once a version: the site is a few files that seldom change.
std::string SiteFiles::compressed(const std::string& path, const std::string& etag,
                                  const std::string& body) {
  // Held during the compression too, so that two requests for a new version do the work once, and
  // until the returned copy is made.
  std::lock_guard lock(mutex_);
  Compressed& kept = gzipped_[path];
  // A new entry has an empty tag, which differs from every tag serve makes, so the first request
  // fills it. A changed file replaces the version kept before.
  if (kept.etag != etag) kept = {etag, gzip(body)};
  return kept.body;
}

}  // namespace glix::server
