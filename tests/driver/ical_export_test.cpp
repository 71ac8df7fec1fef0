// The time stamp of the export: the clock's local time as UTC, across the
// ends of days, months and years either way.
#include "driver/ical_export.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/memory_file_reader.h"

namespace lunarcal {
namespace {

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
