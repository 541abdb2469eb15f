#pragma once

#include <map>
#include <mutex>
#include <string>

#include "server/http_types.h"

namespace glix::server {

// The site folder that scripts/web --build writes, served as it is: only regular files inside
// it, gzip where the browser takes it, every file revalidated by its ETag (the service worker
// keeps them under the site's version), and the page's Content-Security-Policy as a header.
class SiteFiles {
 public:
  explicit SiteFiles(std::string folder);
  HttpResponse serve(const HttpRequest& request);

  static constexpr std::size_t kLargestFile = 64 * 1024 * 1024;

 private:
  struct Compressed {
    std::string etag;
    std::string body;
  };
  std::string compressed(const std::string& path, const std::string& etag, const std::string& body);

  std::string folder_;
  std::mutex mutex_;
  std::map<std::string, Compressed> gzipped_;
};

// The policy of the page's <meta http-equiv="Content-Security-Policy">, or an empty text.
std::string pagePolicy(const std::string& html);

}  // namespace glix::server
