/*
 * Reads the command line into the options for a batch and holds the help text and the food names
 * that go with it. The parser walks the arguments once: switches stand alone, other options take
 * the next argument as their value, and numbers pass through one table of ranges. Rules that
 * involve several options are tested after the walk, when the final values are known. An option
 * left out keeps what the caller's object already held.
 */
#include "tools/sim/SimOptions.h"

#include <charconv>

namespace pelko::sim {

// A name's position is the food's index in the options, and the report uses the same index for the
// arrivals. Reordering the names would therefore attach them to the wrong numbers.
const char* const kFoodNames[5] = {"water", "potato", "drink", "dvd", "book"};

namespace {

// Accepts the text only if all of it is one number: "5x", " 5", "+5" and empty text fail, as does
// a value too large for long long. A minus sign is read, and the range test then refuses the
// negative number.
bool toInt(const std::string& s, long long& v) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

}  // namespace

// The text is written by hand, so an option, limit or default changed elsewhere has to be changed
// here as well.
std::string simUsage() {
    return "usage: pelko-sim --days N --out DIR [--seed S] [options]\n"
           "  --days N        days of calendar time to play (1 or more)\n"
           "  --out DIR       where report.csv, the plots and report.html go; made if missing, but\n"
           "                  its parent folder must exist\n"
           "  --seed S        the first run's seed (0 or more; default 1)\n"
           "  --runs K        K runs with seeds S, S+1, ... (default 1)\n"
           "  --jobs J        spread the runs over J processes (default 1); the report is the same\n"
           "  --tables FILE   replace cells of the balance tables for this run from a JSON or CSV\n"
           "                  file (see the README); a bad cell is refused; repeatable, in order\n"
           "  --csv-only      write report.csv only (no plots, no HTML)\n"
           "  --check         check the options and tables files, run nothing\n"
           "  --visits V      visits a day, evenly spaced 08:00-22:00 (default 6)\n"
           "  --minutes M     minutes per visit (default 5)\n"
           "  --food NAME     food bought when none is served: water, potato, drink, dvd, book\n"
           "                  (default potato; a cheaper one when the money does not reach)\n"
           "  --tap-every K   frames between taps on a NEET, 0 for none (default 30)\n"
           "  --no-weapons    never buy weapons (otherwise, as money allows, the cheapest step of\n"
           "                  buying a weapon not owned and upgrading the one in hand)\n"
           "  --no-upgrades   buy weapons but never upgrade them\n"
           "  --candy-every K frames between candy throws, 0 for none (default 0); with K > 0 the\n"
           "                  candy, once bought, is kept in hand and thrown at a NEET every K\n"
           "                  frames (the game refuses throws faster than its level allows)\n"
           "  --no-video      never tap the reward-video offer (otherwise it is tapped when it\n"
           "                  shows and the video watched)\n"
           "  --help          this text\n";
}

ParseResult parseSimOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
    bool haveDays = false, haveOut = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help wins at once over whatever follows it, but a bad argument before it has already
        // ended the parsing.
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--csv-only" || a == "--check") {
            (a == "--csv-only" ? o.csvOnly : o.checkOnly) = true;
            continue;
        }
        if (a == "--no-weapons" || a == "--no-upgrades" || a == "--no-video") {
            (a == "--no-weapons"    ? o.buyWeapons
             : a == "--no-upgrades" ? o.upgradeWeapons
                                    : o.watchVideo) = false;
            continue;
        }
        // Unknown names stop here, so the code below may assume one of these options. A new
        // numeric option has to be added here, to the ranges and to the assignments; without a
        // range of its own it would be judged by the one for --candy-every.
        if (a != "--days" && a != "--seed" && a != "--out" && a != "--runs" && a != "--visits" &&
            a != "--minutes" && a != "--food" && a != "--tap-every" && a != "--candy-every" &&
            a != "--jobs" && a != "--tables") {
            error = "unknown option " + a;
            return ParseResult::Bad;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return ParseResult::Bad;
        }
        // The next argument is taken as the value whatever it looks like: "--out --check" names a
        // folder called --check.
        const std::string& v = args[++i];
        if (a == "--out") {
            o.out = v;
            // An empty folder name counts as not given, even after an earlier good one, and is
            // reported at the end.
            haveOut = !v.empty();
            continue;
        }
        if (a == "--tables") {
            // Files pile up in the order given, whereas the other options with a value keep only
            // the last one.
            o.tables.push_back(v);
            if (v.empty()) {
                error = "--tables needs a file";
                return ParseResult::Bad;
            }
            continue;
        }
        if (a == "--food") {
            // Starts from -1, which no food has, so that an unknown name can be told from water at
            // index 0.
            o.food = -1;
            for (int f = 0; f < 5; ++f)
                if (v == kFoodNames[f]) o.food = f;
            if (o.food < 0) {
                error = "unknown food " + v + " (water, potato, drink, dvd, book)";
                return ParseResult::Bad;
            }
            continue;
        }
        long long n = 0;
        if (!toInt(v, n)) {
            error = a;
            error += " wants a whole number, not ";
            error += v;
            return ParseResult::Bad;
        }
        struct Range {
            const char* name;
            long long lo, hi;
        };
        // The upper end for --seed is the largest 32-bit unsigned value, and the other limits fit
        // an int, so the casts below lose nothing.
        const Range r = a == "--days"        ? Range{"--days", 1, 3650}
                        : a == "--seed"      ? Range{"--seed", 0, 4294967295LL}
                        : a == "--runs"      ? Range{"--runs", 1, 1000}
                        : a == "--jobs"      ? Range{"--jobs", 1, 256}
                        : a == "--visits"    ? Range{"--visits", 1, 1440}
                        : a == "--minutes"   ? Range{"--minutes", 1, 600}
                        : a == "--tap-every" ? Range{"--tap-every", 0, 1000000}
                                             : Range{"--candy-every", 0, 1000000};
        if (n < r.lo || n > r.hi) {
            error = std::string(r.name) + " must be between " + std::to_string(r.lo) + " and " +
                    std::to_string(r.hi) + ", not " + v;
            return ParseResult::Bad;
        }
        if (a == "--days") o.days = static_cast<int>(n), haveDays = true;
        if (a == "--seed") o.seed = static_cast<uint32_t>(n);
        if (a == "--runs") o.runs = static_cast<int>(n);
        if (a == "--jobs") o.jobs = static_cast<int>(n);
        if (a == "--visits") o.visitsPerDay = static_cast<int>(n);
        if (a == "--minutes") o.minutesPerVisit = static_cast<int>(n);
        if (a == "--tap-every") o.tapEvery = static_cast<int>(n);
        if (a == "--candy-every") o.candyEvery = static_cast<int>(n);
    }
    // Both are needed even with --check; only --help gets by without them.
    if (!haveDays || !haveOut) {
        error = "--days and --out are required";
        return ParseResult::Bad;
    }
    // Visits longer than the gaps between them would overlap the next one.
    if (o.visitsPerDay > 1 && o.minutesPerVisit * 60LL * (o.visitsPerDay - 1) > 14LL * 3600) {
        // V visits from 08:00 to 22:00 leave V - 1 gaps in 14 hours. With 6 visits each gap is 168
        // minutes, so 168 minutes still pass, as a visit may end just when the next begins, and
        // 169 are refused. A single visit has no gap to keep.
        error = "visits of " + std::to_string(o.minutesPerVisit) + " minutes overlap at " +
                std::to_string(o.visitsPerDay) + " a day";
        return ParseResult::Bad;
    }
    return ParseResult::Run;
}

}  // namespace pelko::sim
