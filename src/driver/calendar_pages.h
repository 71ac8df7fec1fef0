// The calendar pages of --month and --year: they read the reminder file only
// to mark days, and never prune, hide, write or wait.
#pragma once

#include "driver/clock.h"
#include "driver/command_line.h"
#include "month_view/month_page.h"

namespace lunarcal {

struct Console;
class FileReader;

// Shows the page or pages `command_line` asks for and returns the exit
// status: 0, or 1 for a month outside the calendar or a reminder file that
// could not be read to its end.
// Colour on a colour terminal, bold on a monochrome one, plain elsewhere.
PageOutput page_output(const Console& console);

int show_calendar_pages(const CommandLine& command_line, const ClockReading& now, Console& console,
                        const FileReader& files);

}  // namespace lunarcal
