// lunarcal --ics: the reminder file as an iCalendar file (RFC 5545) that any
// calendar program imports. Dated, monthly and weekly records repeat by a
// rule; lunar and solar-term records, whose days no rule can name, become
// one event for each of their days in the years exported; urgent records
// become to-dos. It only reads the file.
#pragma once

#include <string>

#include "driver/agenda.h"
#include "driver/clock.h"
#include "driver/command_line.h"

namespace lunarcal {

struct Console;
class FileReader;

struct IcalRequest {
  PageLanguage language = PageLanguage::english;  // of the lunar dates in the descriptions
  std::string stamp;       // DTSTAMP: the time of the export, "20261222T094012Z"
  bool festivals = false;  // the festivals, traditional days and solar terms as events too
};

// Writes the calendar of `agenda`, gathered with AgendaTexts::as_stored and
// AgendaDays::first_of_rules.
void write_ical(const Agenda& agenda, const IcalRequest& request, const OutputSink& write);

// The UTC time of `now` as a DTSTAMP value.
std::string ical_stamp(const ClockReading& now);

// Returns the exit status.
int show_ical_export(const CommandLine& command_line, const ClockReading& now, Console& console,
                     const FileReader& files);

}  // namespace lunarcal
