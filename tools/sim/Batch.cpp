/*
 * Plays the simulator's runs, either one after another in this process or spread over forked
 * children, and hands them back in run order. A child shares no ordinary memory with its parent
 * after the fork, so it writes its runs as tagged text lines to a file in a temporary folder. The
 * parent decodes those files once all the children have ended well, then puts the runs back in
 * order. The encoder and the decoder must agree on the order of the fields.
 */
#include "tools/sim/Batch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/TempFolder.h"

namespace pelko::sim {

std::string encodeRun(const SimRun& run) {
    std::ostringstream s;
    for (const SimRow& r : run.rows) {
        s << "R " << r.run << ' ' << r.seed << ' ' << r.day << ' ' << r.visit << ' ' << r.clock << ' '
          << r.money << ' ' << r.level << ' ' << r.exp << ' ' << r.typesMet << ' ' << r.diary << ' '
          << r.neets << ' ' << r.defeats;
        for (int a : r.arrivals) s << ' ' << a;
        s << ' ' << r.earned << ' ' << r.spent << ' ' << r.weaponSteps << ' ' << r.videos << '\n';
    }
    for (const SimEvent& e : run.events) s << "E " << e.foreground << ' ' << e.clock << '\n';
    // The text of what goes last on its line because the decoder takes the whole rest of the line
    // for it, spaces included.
    for (const SimPurchase& p : run.purchases)
        s << "P " << p.clock << ' ' << p.price << ' ' << p.moneyAfter << ' ' << p.what << '\n';
    // One job's file can hold several runs, and END is what separates them.
    s << "END\n";
    return s.str();
}

bool decodeRuns(const std::string& text, std::vector<SimRun>& runs) {
    std::istringstream in(text);
    std::string line;
    SimRun run;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string tag;
        l >> tag;
        if (tag == "R") {
            SimRow r;
            l >> r.run >> r.seed >> r.day >> r.visit >> r.clock >> r.money >> r.level >> r.exp >>
                r.typesMet >> r.diary >> r.neets >> r.defeats;
            for (int& a : r.arrivals) l >> a;
            l >> r.earned >> r.spent >> r.weaponSteps >> r.videos;
            run.rows.push_back(r);
        } else if (tag == "E") {
            SimEvent e;
            l >> e.foreground >> e.clock;
            run.events.push_back(e);
        } else if (tag == "P") {
            SimPurchase p;
            l >> p.clock >> p.price >> p.moneyAfter;
            std::getline(l >> std::ws, p.what);
            run.purchases.push_back(p);
        } else if (tag == "END") {
            runs.push_back(std::move(run));
            // A moved-from run has no promised contents, so the next one starts from a fresh
            // object.
            run = SimRun();
            continue;
        } else {
            return false;
        }
        if (!l) return false;
    }
    // Rows still waiting here had no END after them, so the text was cut short. Empty text gives
    // true with no runs, which runBatch notices by counting.
    return run.rows.empty();
}

bool runBatch(const SimOptions& o, std::vector<SimRun>& runs, std::string& error) {
    runs.clear();
    // Counting starts at 0, so run 1 plays the given seed itself and run 2 the seed plus 1.
    auto one = [&o](int k) { return Simulator(o).run(k + 1, o.seed + static_cast<uint32_t>(k)); };
    if (o.jobs <= 1) {
        for (int k = 0; k < o.runs; ++k) {
            runs.push_back(one(k));
            if (runs.back().rows.empty()) {
                error = "run " + std::to_string(k + 1) + " failed (no data folder)";
                return false;
            }
        }
        return true;
    }
    const engine::TempFolder folder("pelko-sim-jobs");
    if (!folder.ok()) {
        error = "cannot make a folder for the jobs";
        return false;
    }
    // Empties the stdio buffers before fork copies them, so no child can print the parent's
    // pending text again.
    std::fflush(nullptr);
    std::map<pid_t, int> children;
    for (int j = 0; j < o.jobs && j < o.runs; ++j) {
        const pid_t pid = fork();
        if (pid < 0) {
            error = "cannot start a job process";
            break;
        }
        if (pid == 0) {
            // Runs j, j + jobs, ...; the file appears whole or not at all.
            const std::string path = folder.file("job" + std::to_string(j));
            std::ofstream f(path + ".part", std::ios::binary);
            for (int k = j; k < o.runs; k += o.jobs) {
                const SimRun r = one(k);
                if (r.rows.empty()) _exit(1);
                f << encodeRun(r);
            }
            f.close();
            // The stream's state after close covers all the writes, and a failed one stops the
            // rename. _exit skips destructors, so a child does not run the one of the folder the
            // parent still needs.
            _exit(f && std::rename((path + ".part").c_str(), path.c_str()) == 0 ? 0 : 1);
        }
        children[pid] = j;
    }
    bool ok = error.empty();
    // Waits for each started child even when a fork or an earlier child failed; error keeps the
    // first failure.
    for (const auto& [pid, j] : children) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (ok) error = "job " + std::to_string(j + 1) + " failed";
            ok = false;
        }
    }
    if (!ok) return false;
    std::vector<std::vector<SimRun>> byJob(children.size());
    for (size_t j = 0; j < byJob.size(); ++j) {
        std::ifstream f(folder.file("job" + std::to_string(j)), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        if (!decodeRuns(s.str(), byJob[j])) {
            error = "job " + std::to_string(j + 1) + " handed back a broken file";
            return false;
        }
    }
    for (int k = 0; k < o.runs; ++k) {
        // Undoes the children's stride: with 7 runs over 3 jobs, job index 2 played k = 2 and 5,
        // so k = 5 is found at j = 2, i = 1.
        const size_t j = static_cast<size_t>(k) % byJob.size(), i = static_cast<size_t>(k) / byJob.size();
        if (i >= byJob[j].size()) {
            error = "job " + std::to_string(j + 1) + " handed back too few runs";
            return false;
        }
        runs.push_back(std::move(byJob[j][i]));
    }
    return true;
}

}  // namespace pelko::sim
