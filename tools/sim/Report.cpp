/*
 * Turns the rows of finished runs into a CSV file and, unless only that is wanted, into plots and
 * an HTML page. The report is built in memory as small tables of text, one for each plot or layer
 * of a plot, which are written out for gnuplot only when it is installed. One generated script
 * then draws all the images in a single gnuplot call. Rows with visit 0 close a day and feed the
 * figures per day; rows with a higher visit number feed the curves over the clock. The column
 * order of each table is tied to the column numbers in the script, so the two must change
 * together.
 */
#include "tools/sim/Report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelko::sim {

namespace fs = std::filesystem;

namespace {

// Sets how many entries the diary table and its plot cover. The HTML table tests for 16 by itself,
// so a change here needs one there too.
constexpr int kDiaryEntries = 16;

// Writes beside the target and renames at the end, so a reader finds either the old file or the
// complete new one.
bool writeFile(const fs::path& path, const std::string& text, std::string& error) {
    const fs::path tmp = path.string() + ".part";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << text;
        // Buffered text may fail only when it is flushed, so the stream is closed before its state
        // is tested.
        f.close();
        if (!f) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot rename " + tmp.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Takes a copy because sorting must not disturb the caller's order. The list must not be empty:
// callers check that first. An even count averages the middle two, so 1, 2, 3, 4 gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The first day whose end-of-day row meets the test, as text; "not reached" otherwise.
template <typename Pred>
std::string daysTo(const SimRun& run, Pred pred) {
    // Rows are searched in stored order, so the answer is the earliest day only while they stay in
    // day order.
    for (const SimRow& r : run.rows)
        if (r.visit == 0 && pred(r)) return std::to_string(r.day);
    return "not reached";
}

bool haveGnuplot() {
    // The shell's command -v exits with 0 only when it finds the name, and its output is thrown
    // away.
    return std::system("command -v gnuplot >/dev/null 2>&1") == 0;
}

}  // namespace

std::string csvText(const std::vector<SimRun>& runs) {
    std::ostringstream s;
    // The header and the rows below are written separately, so a new column must go into both at
    // the same place.
    s << "run,seed,day,visit,clock,money,level,exp,types_met,diary,neets,defeats";
    for (const char* f : kFoodNames) s << ",arrivals_" << f;
    s << ",money_earned,money_spent,weapon_levels,videos\n";
    for (const SimRun& run : runs)
        for (const SimRow& r : run.rows) {
            s << r.run << ',' << r.seed << ',' << r.day << ',' << r.visit << ',' << r.clock << ',' << r.money
              << ',' << r.level << ',' << r.exp << ',' << r.typesMet << ',' << r.diary << ',' << r.neets
              << ',' << r.defeats;
            for (int a : r.arrivals) s << ',' << a;
            s << ',' << r.earned << ',' << r.spent << ',' << r.weaponSteps << ',' << r.videos << '\n';
        }
    return s.str();
}

bool writeReport(const SimOptions& o, const std::vector<SimRun>& runs, std::string& error) {
    const fs::path dir(o.out);
    std::error_code ec;
    // Passing ec makes a missing or unreadable folder come back as false instead of an exception.
    if (!fs::is_directory(dir, ec)) {
        error = "no folder " + dir.string();
        return false;
    }
    // The plots of run 1 and the medians across runs need at least one run with rows.
    if (runs.empty() || runs[0].rows.empty()) {
        error = "the run produced no rows";
        return false;
    }
    if (o.csvOnly) return writeFile(dir / "report.csv", csvText(runs), error);

    // Per day across runs: median, least and most of money, level and types met.
    std::ostringstream spread;
    spread << "# day money_med money_min money_max level_med level_min level_max types_med types_min "
              "types_max\n";
    // Columns come out as day, then three each for money (2 to 4), levels (5 to 7) and types (8 to
    // 10). The script works out its column numbers from this layout.
    for (int day = 1; day <= o.days; ++day) {
        std::vector<double> m, l, t;
        for (const SimRun& run : runs)
            for (const SimRow& r : run.rows)
                if (r.visit == 0 && r.day == day)
                    m.push_back(r.money), l.push_back(r.level), t.push_back(r.typesMet);
        // A day without rows gets no line, as median and min_element need at least one value.
        if (m.empty()) continue;
        spread << day;
        for (auto* v : {&m, &l, &t})
            spread << ' ' << median(*v) << ' ' << *std::min_element(v->begin(), v->end()) << ' '
                   << *std::max_element(v->begin(), v->end());
        spread << '\n';
    }
    // New NEETs a day by food (median over runs), from the end-of-day rows' running counts.
    std::ostringstream perDay;
    perDay << "# day";
    for (const char* f : kFoodNames) perDay << ' ' << f;
    perDay << '\n';
    for (int day = 1; day <= o.days; ++day) {
        perDay << day;
        for (int f = 0; f < 5; ++f) {
            std::vector<double> a;
            for (const SimRun& run : runs) {
                // The arrivals are running totals, so a day's own share is the difference from the
                // day before: 12 at the end of day 3 and 20 at the end of day 4 make 8. On day 1
                // the total before is 0. An at of -1 means the run has no row for that day, and it
                // is left out of the median.
                int before = 0, at = -1;
                for (const SimRow& r : run.rows)
                    if (r.visit == 0 && r.day == day - 1)
                        before = r.arrivals[f];
                    else if (r.visit == 0 && r.day == day)
                        at = r.arrivals[f];
                if (at >= 0) a.push_back(at - before);
            }
            // A day without values still gets a 0, so that each line keeps its five food columns.
            perDay << ' ' << (a.empty() ? 0.0 : median(a));
        }
        perDay << '\n';
    }
    // The first run's money at each visit's end, and what it bought.
    std::ostringstream money1, bought, weapons;
    money1 << "# days money (run 1, end of each visit)\n";
    // Dividing the clock by 86400 gives days with a fraction: 129600 becomes 1.5.
    for (const SimRow& r : runs[0].rows)
        if (r.visit > 0) money1 << static_cast<double>(r.clock) / 86400.0 << ' ' << r.money << '\n';
    bought << "# days money_after price what (run 1's purchases of food)\n";
    weapons << "# days money_after price what (run 1's weapon purchases)\n";
    // rfind with position 0 tests whether the text starts with "weapon", and that picks the
    // stream. The quotes keep the name and price together as column 4, which the weapon plot
    // prints as a label.
    for (const SimPurchase& b : runs[0].purchases)
        (b.what.rfind("weapon", 0) == 0 ? weapons : bought)
            << static_cast<double>(b.clock) / 86400.0 << ' ' << b.moneyAfter << ' ' << b.price << " \""
            << b.what << " (" << b.price << ")\"\n";
    // Each table starts with a header line, so there is data only if something follows the first
    // line break.
    const bool anyWeapon = weapons.str().find('\n') + 1 < weapons.str().size();
    const bool anyFood = bought.str().find('\n') + 1 < bought.str().size();
    // Arrivals by food at the end, across runs.
    std::ostringstream foods;
    foods << "# food name median min max\n";
    for (int f = 0; f < 5; ++f) {
        std::vector<double> a;
        // back() needs a row in each run; runBatch returns false when a run has none.
        for (const SimRun& run : runs) a.push_back(run.rows.back().arrivals[f]);
        // The columns are index, name, median, least and most; the script takes its tick names
        // from column 2.
        foods << f << ' ' << kFoodNames[f] << ' ' << median(a) << ' ' << *std::min_element(a.begin(), a.end())
              << ' ' << *std::max_element(a.begin(), a.end()) << '\n';
    }
    // Days (of the virtual clock, to the end of the visit) to each diary entry, across the runs
    // that reached it; the sixteenth is the ending.
    std::ostringstream diary;
    diary << "# entry days_med days_min days_max runs_reached\n";
    bool anyDiary = false;
    std::ostringstream diaryLabels;
    // For each entry, a run adds the clock of its first visit that ended with at least that many
    // entries. A jump from 2 to 4 within one visit therefore gives entries 3 and 4 the same day.
    for (int e = 1; e <= kDiaryEntries; ++e) {
        std::vector<double> d;
        for (const SimRun& run : runs)
            for (const SimRow& r : run.rows)
                if (r.visit > 0 && r.diary >= e) {
                    d.push_back(static_cast<double>(r.clock) / 86400.0);
                    // Later visits meet the test as well, so without this stop a run would be
                    // counted many times.
                    break;
                }
        // Marks an entry that some runs missed, since its median covers only the others: 3 runs
        // out of 10 give "reached by 3/10".
        if (d.size() < runs.size())
            diaryLabels << "set label '"
                        << (d.empty() ? std::string("not reached")
                                      : "reached by " + std::to_string(d.size()) + "/" +
                                            std::to_string(runs.size()))
                        << "' at " << e << ", graph 0.03 rotate by 90 left front\n";
        // The label is already stored at this point, so an entry no run reached still gets its
        // "not reached" mark but no line of data.
        if (d.empty()) continue;
        anyDiary = true;
        diary << e << ' ' << median(d) << ' ' << *std::min_element(d.begin(), d.end()) << ' '
              << *std::max_element(d.begin(), d.end()) << ' ' << d.size() << '\n';
    }

    std::vector<std::string> plots;
    std::string plotNote;
    // The data files are written before the script runs, as gnuplot reads them by path.
    if (haveGnuplot()) {
        if (!writeFile(dir / "spread.dat", spread.str(), error) ||
            !writeFile(dir / "foods.dat", foods.str(), error) ||
            !writeFile(dir / "diary.dat", diary.str(), error) ||
            !writeFile(dir / "perday.dat", perDay.str(), error) ||
            !writeFile(dir / "money1.dat", money1.str(), error) ||
            !writeFile(dir / "bought.dat", bought.str(), error) ||
            !writeFile(dir / "weapons.dat", weapons.str(), error))
            return false;
        std::ostringstream g;
        // noenhanced makes gnuplot print texts as they are, without reading characters such as
        // underscores as markup. Settings last from one plot to the next in a script, so each plot
        // has to undo what the following one must not inherit.
        g << "set terminal pngcairo size 1000,450 noenhanced\nset grid\nset xlabel 'day'\nset key left top\n";
        const char* names[] = {"money", "level", "types"};
        for (int k = 0; k < 3; ++k) {
            // Gives the median's column in spread.dat: 2 for money, 5 for level, 8 for types. The
            // least and the most follow in the next two columns.
            const int c = 2 + 3 * k;
            g << "set output '" << (dir / (std::string(names[k]) + ".png")).string() << "'\n"
              << "set title '" << names[k] << " at the end of each day (median, range over runs)"
              << (k == 0 ? "; run 1 at each visit with its purchases" : "") << "'\n";
            // The axis is fixed a little above 40 so that the red line stays in view even when the
            // runs meet few types.
            if (k == 2)
                g << "set yrange [0:42]\nset arrow 1 from graph 0, first 40 to graph 1, first 40 nohead dt 2 "
                     "lc rgb 'red'\nset label 1 'all 40 types' at graph 0.99, first 40.8 right\nset key "
                     "right center\n";
            // An empty file name in a plot command repeats the file named before it.
            g << "plot '" << (dir / "spread.dat").string() << "' using 1:" << c + 1 << ":" << c + 2
              << " with filledcurves lc rgb '#bbccee' title 'range', '' using 1:" << c
              << " with linespoints lw 2 title 'median'";
            // The layers of run 1 belong to the money plot alone. The purchase layers are added
            // only when their tables have data.
            if (k == 0) {
                g << ", '" << (dir / "money1.dat").string()
                  << "' using 1:2 with lines lc rgb '#888888' title 'run 1'";
                if (anyFood)
                    g << ", '" << (dir / "bought.dat").string()
                      << "' using 1:2 with points pt 1 ps 0.6 lc rgb '#cc8800' title 'run 1 buys food'";
                if (anyWeapon)
                    g << ", '" << (dir / "weapons.dat").string()
                      << "' using 1:2 with points pt 7 ps 1.2 lc rgb 'red' title 'run 1 buys a weapon step', "
                         "'' "
                         "using 1:2:4 with labels rotate by 60 left offset 0.5,0.5 font ',8' notitle";
            }
            g << "\n";
            // Takes the marks and the fixed axis of the types plot off again before the next
            // plots.
            if (k == 2) g << "unset arrow 1\nunset label 1\nset yrange [*:*]\nset key left top\n";
            plots.push_back(std::string(names[k]) + ".png");
        }
        g << "set output '" << (dir / "arrivals-day.png").string()
          << "'\nset title 'new NEETs a day by the food served when they came (median over runs)'\n"
          << "set xlabel 'day'\nset yrange [0:*]\nset style data histograms\nset style histogram rowstacked\n"
          << "set style fill solid 0.8\nset boxwidth 0.8\nset key outside right top\nplot";
        // Column 1 is the day, so food f is in column f + 2. Only the first series sets the ticks
        // for the whole plot. Beyond 20 days just those divisible by 5 get a label, so that the
        // labels do not run into each other.
        for (int f = 0; f < 5; ++f)
            g << (f ? "," : "") << " '" << (dir / "perday.dat").string() << "' using " << f + 2
              << (f > 0         ? ""
                  : o.days > 20 ? ":xtic(int($1) % 5 == 0 ? stringcolumn(1) : '')"
                                : ":xtic(1)")
              << " title '" << kFoodNames[f] << "'";
        // Returns to points, a free axis and the key inside the plot, since the histogram settings
        // would otherwise carry on.
        g << "\nset style data points\nset yrange [*:*]\nset key left top\n";
        plots.push_back("arrivals-day.png");
        g << "set output '" << (dir / "arrivals.png").string()
          << "'\nset title 'new NEETs by the food served when they came (median, range over runs)'\n"
          << "set xlabel 'food'\nset style fill solid\nset boxwidth 0.6\nset yrange [0:*]\n"
          << "plot '" << (dir / "foods.dat").string() << "' using 1:3:xtic(2) with boxes notitle, '' using "
          << "1:3:4:5 with yerrorbars lc rgb 'black' pt 0 notitle\n";
        plots.push_back("arrivals.png");
        // Without a single entry the plot would have no data: gnuplot refuses such a file.
        if (anyDiary) {
            // The x range ends half a step beyond the first and last entries, 0.5 to 16.5, to
            // leave room for whole boxes. The labels must come before the plot command to be
            // drawn. They are never unset, so a plot added after this one would show them too.
            g << "set output '" << (dir / "diary.png").string()
              << "'\nset title 'days to each diary entry; entry " << kDiaryEntries
              << " is the ending (median, range over runs)'\n"
              << "set xlabel 'diary entry'\nset ylabel 'day'\nset xrange [0.5:" << kDiaryEntries + 0.5
              << "]\nset xtics 1\nset yrange [0:*]\nset boxwidth 0.6\nset style fill solid 0.4\n"
              << diaryLabels.str() << "plot '" << (dir / "diary.dat").string()
              << "' using 1:2 with boxes title 'median', '' "
              << "using 1:2:3:4 with yerrorbars lc rgb 'black' pt 0 title 'range'\n";
            plots.push_back("diary.png");
        } else {
            plotNote = "No run reached a diary entry: no diary plot.";
        }
        if (!writeFile(dir / "plots.gp", g.str(), error)) return false;
        const std::string cmd =
            "gnuplot '" + (dir / "plots.gp").string() + "' 2>'" + (dir / "gnuplot.log").string() + "'";
        // The folder goes to the shell in single quotes: one in its name is refused.
        if (o.out.find('\'') != std::string::npos) {
            error = "the output folder's name may not hold a quote (') for the plots";
            return false;
        }
        // A result other than 0 covers both a gnuplot that would not start and one that stopped on
        // an error. The return comes before the CSV and the HTML are written.
        if (std::system(cmd.c_str()) != 0) {
            error = "gnuplot failed (see " + (dir / "gnuplot.log").string() + ")";
            return false;
        }
    } else {
        // A missing gnuplot is no failure: the note goes into the page, and the CSV and HTML are
        // still written.
        plotNote = "gnuplot is not installed: no plots were made.";
        std::fprintf(stderr, "pelko-sim: %s\n", plotNote.c_str());
    }

    std::ostringstream h;
    h << "<!doctype html><html><head><meta charset=\"utf-8\"><title>pelko-sim report</title></head><body>\n"
      << "<h1>Balance report</h1>\n<p>" << o.days << " days, " << o.visitsPerDay << " visits of "
      << o.minutesPerVisit << " minutes a day, food " << kFoodNames[o.food] << ", a tap every " << o.tapEvery
      << " frames, weapons "
      << (!o.buyWeapons      ? "never bought"
          : o.upgradeWeapons ? "bought and upgraded"
                             : "bought, not upgraded")
      << ", candy "
      << (o.candyEvery > 0 ? "kept in hand and thrown every " + std::to_string(o.candyEvery) + " frames"
                           : "not kept in hand")
      << ", reward video " << (o.watchVideo ? "watched when offered" : "never watched") << "; " << runs.size()
      << " run(s) from seed " << o.seed << ".</p>\n"
      << "<table border=\"1\"><tr><th>seed</th><th>days to level 25</th><th>50</th><th>99</th>"
         "<th>days to all 40 types</th><th>days to the ending</th><th>money at the end</th></tr>\n";
    // These days are the numbers of end-of-day rows, while the diary plot uses the clock at the
    // end of a visit, so the two can differ for the same entry.
    for (const SimRun& run : runs) {
        h << "<tr><td>" << run.rows[0].seed << "</td><td>"
          << daysTo(run, [](const SimRow& r) { return r.level >= 25; }) << "</td><td>"
          << daysTo(run, [](const SimRow& r) { return r.level >= 50; }) << "</td><td>"
          << daysTo(run, [](const SimRow& r) { return r.level >= 99; }) << "</td><td>"
          << daysTo(run, [](const SimRow& r) { return r.typesMet >= 40; }) << "</td><td>"
          << daysTo(run, [](const SimRow& r) { return r.diary >= 16; }) << "</td><td>"
          << run.rows.back().money << "</td></tr>\n";
    }
    h << "</table>\n";
    if (!plotNote.empty()) h << "<p>" << plotNote << "</p>\n";
    // The names carry no folder, so the page finds its images as long as they lie beside it.
    for (const std::string& p : plots) h << "<p><img src=\"" << p << "\" alt=\"" << p << "\"></p>\n";
    h << "<p>Rows: report.csv (visit 0 is the end-of-day row).</p></body></html>\n";

    // The CSV last of the data, the HTML last of all: a report.html means the report is whole.
    return writeFile(dir / "report.csv", csvText(runs), error) &&
           writeFile(dir / "report.html", h.str(), error);
}

}  // namespace pelko::sim
