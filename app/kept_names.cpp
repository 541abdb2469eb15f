/*
 * Writes and reads the file names of kept games. keptName turns a start time and sequence into a
 * name; parseKeptName takes a name apart by fixed positions, then builds it again with keptName
 * and accepts it only when both agree. A change to the format must therefore be made in both.
 */
#include "app/kept_names.h"

#include "console/command_line/number_option.h"

namespace glix::app {

std::string keptName(std::time_t startedAt, int sequence) {
  std::tm utc{};
  ::gmtime_r(&startedAt, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string name = "glix-" + std::string(stamp);
  if (sequence > 1) name += "-" + std::to_string(sequence);
  return name + std::string(kKeptSuffix);
}

std::optional<KeptFile> parseKeptName(std::string_view name) {
  // glix-YYYYMMDDTHHMMSSZ[-N].glixrec
  constexpr std::string_view kPrefix = "glix-";
  if (!name.starts_with(kPrefix) || !name.ends_with(kKeptSuffix)) return std::nullopt;
  // The prefix ends in '-', which the suffix does not hold, so the two cannot overlap and this
  // length cannot fall below zero.
  std::string_view rest =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kKeptSuffix.size());
  // The stamp is 16 characters, so this length check must come before any indexing.
  if (rest.size() < 16 || rest[8] != 'T' || rest[15] != 'Z') return std::nullopt;
  const auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
      value = value * 10 + (rest[i] - '0');
    }
    return value;
  };
  const auto year = digits(0, 4), month = digits(4, 2), day = digits(6, 2);
  const auto hour = digits(9, 2), minute = digits(11, 2), second = digits(13, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  KeptFile file;
  file.name = name;
  if (rest.size() > 16) {
    if (rest[16] != '-') return std::nullopt;
    // The range starts at 2 because the first game of a second has no number: "-1" is refused.
    const auto sequence = parseWholeNumber(rest.substr(17), {2, kLastKeptSequence});
    if (!sequence) return std::nullopt;
    file.sequence = static_cast<int>(*sequence);
  }
  std::tm utc{};
  utc.tm_year = *year - 1900;
  utc.tm_mon = *month - 1;
  utc.tm_mday = *day;
  utc.tm_hour = *hour;
  utc.tm_min = *minute;
  utc.tm_sec = *second;
  // timegm carries fields that are too large into the next: 30 February 2026 becomes 2 March,
  // whose name then differs from the one given.
  file.startedAt = ::timegm(&utc);
  // A name whose fields do not round-trip (month 13, say) was not made here.
  if (keptName(file.startedAt, file.sequence) != name) return std::nullopt;
  return file;
}

}  // namespace glix::app
