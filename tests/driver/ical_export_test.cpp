// The time stamp of the export, and the UIDs of its events and to-dos.
#include "driver/ical_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/memory_file_reader.h"

namespace lunarcal {
namespace {

// The time stamp is the clock's local time as UTC, across the ends of days,
// months and years either way.
TEST(IcalExport, TheStampIsTheLocalTimeInUtc) {
  struct Case {
    ClockReading now;
    const char* stamp;
  };
  const Case cases[] = {
      {{{2026, 12, 22}, {10, 40, 12, 0}, 0}, "20261222T104012Z"},
      {{{2026, 12, 22}, {1, 0, 0, 0}, 8 * 3600}, "20261221T170000Z"},      // Beijing, before UTC's midnight
      {{{2027, 1, 1}, {3, 30, 0, 0}, 8 * 3600}, "20261231T193000Z"},       // and back over the year's end
      {{{2026, 12, 31}, {20, 0, 59, 0}, -6 * 3600}, "20270101T020059Z"},  // west of Greenwich, into the next year
      {{{2028, 3, 1}, {0, 15, 0, 0}, 3600}, "20280229T231500Z"},           // into a leap day
  };
  for (const Case& c : cases) EXPECT_EQ(ical_stamp(c.now), c.stamp) << c.stamp;
}

// The agenda that an export of `calendar` for the year from 1 May 1995 writes.
Agenda year_from_may(const std::string& calendar) {
  return gather_agenda(MemoryFileReader{{{"calendar", calendar}}}, "calendar", false, SolarDate{1995, 5, 1}, 365,
                       AgendaTexts::as_stored, AgendaDays::first_of_rules);
}

// The export of `agenda`: each event's or to-do's message, unfolded, with
// the first UID it has, without its count, its date and "@lunarcal".
std::map<std::string, std::string> hashes_by_message(const Agenda& agenda) {
  std::string ical;
  write_ical(agenda, IcalRequest{PageLanguage::english, "19950501T000000Z", false},
             [&ical](std::string_view text) { ical += text; });
  for (std::size_t fold; (fold = ical.find("\r\n ")) != std::string::npos;) ical.erase(fold, 3);
  std::map<std::string, std::string> hashes;
  const std::regex item(
      "UID:([0-9a-f]{16})[^@]*@lunarcal\r\n(?:DTSTAMP:[^\r]*\r\n)?(?:[A-Z]+[^\r]*\r\n)*?SUMMARY:([^\r]*)\r");
  for (std::sregex_iterator it(ical.begin(), ical.end(), item), end; it != end; ++it)
    hashes.emplace((*it)[2].str(), (*it)[1].str());
  return hashes;
}

// A record's UID is a hash of its kind, numbers and message, the same from
// one export to the next and from one version to the next, so that a
// calendar that took in an earlier export updates its events where it
// would add them twice. These are the UIDs that every export has given.
TEST(IcalExport, UidsStayFromVersionToVersion) {
  const std::map<std::string, std::string> hashes = hashes_by_message(year_from_may(
      "14 0\n6 17 3 Mother's birthday\nL8 15 3 Mid-Autumn dinner\nLL6 1 0 Grandpa's birthday\nM 1 2 Pay the rent\n"
      "LM 1 0 Incense\nW 5 0 Put the bins out\nT7 2 Sweep the tombs\nd12 31 5 Book the train\n"
      "*1 1 0 Renew the passport\n7 4 0\n5 20 0 \xe5\xa6\x88\xe5\xa6\x88\xe7\x9a\x84\xe7\x94\x9f\xe6\x97\xa5\n"));
  const std::map<std::string, std::string> expected = {
      {"Mother's birthday", "7361269524799ca5"},
      {"Mid-Autumn dinner", "3d253bb02f49ed45"},
      {"Grandpa's birthday", "688db35b54f975e8"},
      {"Pay the rent", "053b87d3de89322f"},
      {"Incense", "a577c0748055cfd1"},
      {"Put the bins out", "8ff86ab24b0053ab"},
      {"Sweep the tombs", "313a5994f994ba04"},
      {"Book the train", "ce03ff9c57d42d6c"},
      {"Renew the passport", "722c988bb63243a4"},
      {"", "e2ea9fcc2bb66262"},
      {"\xe5\xa6\x88\xe5\xa6\x88\xe7\x9a\x84\xe7\x94\x9f\xe6\x97\xa5", "14b67bc3b3cf3171"},
  };
  EXPECT_EQ(hashes, expected);
}

// The hash of each record is FNV-1a of "kind|month|day|message", as the
// reading took them: many records of every kind, none alike, with messages
// of plain and Chinese characters of every length up to 60, within the
// piece however it is counted.
TEST(IcalExport, EachUidHashesTheKindNumbersAndMessage) {
  static constexpr const char* HEADS[] = {"6 17 3", "L8 15 3", "LL6 1 0", "M 1 2", "LM 1 0",
                                          "W 5 0",  "T7 2",    "d12 31 5", "*1 1 0", "12 3 0"};
  std::mt19937 random(2024);
  std::string calendar = "14 0\n";
  for (int number = 0; number < 1001; ++number) {
    std::string message = "r";
    message += std::to_string(number);
    for (std::size_t more = random() % (60 - message.size()); more != 0; --more)
      message += random() % 3 == 0 ? "\xe7\xa5\x96" : std::string(1, static_cast<char>('a' + random() % 26));
    calendar += std::string(HEADS[random() % std::size(HEADS)]) + " " + message + "\n";
  }
  const Agenda agenda = year_from_may(calendar);
  const std::map<std::string, std::string> hashes = hashes_by_message(agenda);
  ASSERT_EQ(agenda.records.size(), 1001u);
  ASSERT_EQ(hashes.size(), 1001u);
  for (const AgendaRecord& record : agenda.records) {
    std::string hashed(record_kind_name(record.kind));
    for (const std::string& part : {std::to_string(record.month), std::to_string(record.day), std::string(record.text)})
      hashed += "|" + part;
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char ch : hashed) hash = (hash ^ static_cast<unsigned char>(ch)) * 0x100000001b3ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    if (!hashes.count(std::string(record.text))) { ADD_FAILURE() << "missing " << hashed; continue; }
    EXPECT_EQ(hashes.at(std::string(record.text)), hex) << hashed;
  }
}

// Records alike in kind, numbers and message are told apart by a count:
// the first has the bare hash, the next ones "-2", "-3" and so on, among
// records of other hashes in between.
TEST(IcalExport, RecordsAlikeAreCountedInFileOrder) {
  const std::string calendar =
      "14 0\n6 1 0 same\nM 3 0 rent\n6 1 0 same\n6 1 0 other\nM 3 0 rent\n6 1 0 same\n6 1 0 same\n";
  const Agenda agenda = gather_agenda(MemoryFileReader{{{"calendar", calendar}}}, "calendar", false,
                                      SolarDate{1995, 5, 1}, 365, AgendaTexts::as_stored, AgendaDays::first_of_rules);
  std::string ical;
  write_ical(agenda, IcalRequest{PageLanguage::english, "19950501T000000Z", false},
             [&ical](std::string_view text) { ical += text; });
  std::vector<std::string> uids;
  const std::regex uid_line("UID:([0-9a-f]{16})(-[0-9]+)?@lunarcal\r");
  for (std::sregex_iterator it(ical.begin(), ical.end(), uid_line), end; it != end; ++it)
    uids.push_back((*it)[2].str());
  // The events come by day, then in file order: the monthly ones on 3 May first.
  EXPECT_EQ(uids, (std::vector<std::string>{"", "-2", "", "-2", "", "-3", "-4"}));
}

}  // namespace
}  // namespace lunarcal
