/*
 * Changes game balance values from a JSON or CSV text. Each settable value has a dotted name, such
 * as neetParam.3.life, tied to its address, type and allowed range. applyTablesFile reads the file
 * and picks the format, then applyTablesText hands the whole JSON document, or one CSV line at a
 * time, to Cells::set, which walks down to single values that store checks and writes. All writes
 * go to a working copy that replaces the caller's tables at the very end, so a file with an error
 * changes nothing.
 */
#include "tools/sim/TablesFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace pelko::sim {

namespace {

using nlohmann::json;

enum class Kind { Int, Float, Bool };

// The kind says what ptr really points to, and store casts by it, so the two must match. Both
// bounds are allowed values.
struct Cell {
    Kind kind;
    double lo, hi;
    void* ptr;
};

// Every cell a file may set, with the range the game can take.
class Cells {
public:
    // Keeps the addresses of fields inside t, so t must outlive this object and stay where it is.
    // A field without an add here cannot be set from a file.
    explicit Cells(BalanceTables& t) {
        for (int i = 0; i < NEET_TYPE_COUNT; ++i) {
            const std::string p = "neetParam." + std::to_string(i) + ".";
            NeetParam& n = t.neetParam[i];
            add(p + "life", n.life, 1, 9999);
            add(p + "speed", n.speed, 0, 5000);
            add(p + "exp", n.exp, 0, 9999);
            // Souls are price / 5.
            add(p + "price", n.price, 0, 99999);
            add(p + "kareLimit", n.kareLimit, 1, 1e7);
            add(p + "runAwayLimit", n.runAwayLimit, 0.1, 3600);
            add(p + "rare", n.rare, 0, 5);
            const std::string c = "neetCreateParam." + std::to_string(i) + ".";
            NeetCreateParam& k = t.neetCreateParam[i];
            add(c + "level", k.level, 1, SOCIAL_LEVEL_MAX);
            // These are flags, so they go through the add overload that takes no range.
            for (int f = 0; f < FOOD_KIND_COUNT; ++f) add(c + "food." + std::to_string(f), k.food[f]);
            add(c + "needType", k.needType, 0, NEET_TYPE_COUNT - 1);
            add(c + "needDefeat", k.needDefeat, 0, 1e6);
            add(c + "weight", k.weight, 1, 1e6);
            add(c + "rareType", k.rareType, -1, 2);
        }
        for (int w = 0; w < WEAPON_KIND_COUNT; ++w) {
            for (int l = 0; l < WEAPON_LEVEL_COUNT; ++l)
                add("weaponDamage." + std::to_string(w) + "." + std::to_string(l), t.weaponDamage[w][l], 0,
                    1000);
            // Prices have five digits in the weapon window.
            for (int l = 0; l < WEAPON_LEVEL_COUNT - 1; ++l)
                add("weaponCost." + std::to_string(w) + "." + std::to_string(l), t.weaponCost[w][l], 0,
                    99999);
        }
        for (int l = 0; l < WEAPON_LEVEL_COUNT; ++l) {
            const std::string s = "." + std::to_string(l);
            add("motherSpeed" + s, t.motherSpeed[l], 0, 10000);
            add("candyInterval" + s, t.candyInterval[l], 0, 60);
            add("taraiInterval" + s, t.taraiInterval[l], 0, 60);
            add("taraiGravity" + s, t.taraiGravity[l], 0, 1000);
        }
        for (int f = 0; f < FOOD_KIND_COUNT; ++f)
            add("foodUnitPrice." + std::to_string(f), t.foodUnitPrice[f], 0, 99999);
        // A saved window longer than 8 hours is cut to 8 hours on load.
        for (int q = 0; q < FOOD_QUANTITY_COUNT; ++q)
            add("foodDuration." + std::to_string(q), t.foodDuration[q], 1, 28800);
        // The HUD shows four digits of experience.
        for (int l = 1; l < SOCIAL_LEVEL_MAX; ++l)
            add("levelUpExp." + std::to_string(l), t.levelUpExp[l], 1, 9999);
        add("createTiming", t.createTiming, 1, 3600);
        add("offlineArrivalSeconds", t.offlineArrivalSeconds, 1, 3600);
        add("soulValue", t.soulValue, 0, 9999);
        add("witheredSoulValue", t.witheredSoulValue, 0, 9999);
    }

    // A name is either a cell, the beginning of longer cell names, or unknown. The empty name is
    // the root, whose children are the tables themselves. The method is const because it changes
    // the tables through the stored pointers, not the map. On an error, values written earlier in
    // the same call stay written, so the caller must work on a copy.
    bool set(const std::string& name, const json& v, std::string& error) const {
        const auto exact = cells_.find(name);
        const std::vector<std::string> parts = children(name);
        if (exact == cells_.end() && parts.empty()) {
            error = "unknown cell " + (name.empty() ? std::string("(none)") : name);
            return false;
        }
        if (v.is_object()) {
            if (exact != cells_.end()) return fail(error, name, "is one value, not a table");
            // An object may name just some of the children. Its keys are joined with dots, so
            // {"neetParam.3": {"life": 40}} reaches the same cell as three nested levels would.
            for (const auto& [k, child] : v.items()) {
                std::string path = name;
                if (!path.empty()) path += '.';
                path += k;
                if (!set(path, child, error)) return false;
            }
            return true;
        }
        // A list stands for children that are all numbered and must give each of them. neetParam
        // can be a list of records, but neetParam.3 cannot be a list, since its children are named
        // fields.
        if (v.is_array()) {
            if (exact != cells_.end()) return fail(error, name, "is one value, not a list");
            if (!std::all_of(parts.begin(), parts.end(), isIndex))
                return fail(error, name, "is a record: give its fields by name");
            if (v.size() != parts.size())
                return fail(
                    error, name,
                    "wants a list of " + std::to_string(parts.size()) + ", not " + std::to_string(v.size()));
            // Elements pair with the child names by position, not by their own index. levelUpExp
            // has no cell 0, so the first element of its list goes to levelUpExp.1.
            for (size_t i = 0; i < parts.size(); ++i)
                if (!set(name + "." + parts[i], v[i], error)) return false;
            return true;
        }
        if (exact == cells_.end())
            return fail(error, name,
                        "is a table of " + std::to_string(parts.size()) + " entries, not one value");
        return store(name, exact->second, v, error);
    }

private:
    // The overloads let the field's own type choose the kind, which keeps kind and pointer in
    // step.
    void add(const std::string& name, int& v, double lo, double hi) {
        cells_[name] = {Kind::Int, lo, hi, &v};
    }
    void add(const std::string& name, float& v, double lo, double hi) {
        cells_[name] = {Kind::Float, lo, hi, &v};
    }
    void add(const std::string& name, bool& v) { cells_[name] = {Kind::Bool, 0, 1, &v}; }

    // The character is taken as unsigned because isdigit is undefined for negative values, which a
    // plain char outside ASCII can have.
    static bool isIndex(const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    }

    static bool fail(std::string& error, const std::string& name, const std::string& what) {
        error = name + " " + what;
        return false;
    }

    // The next name parts below `prefix`, indexes in number order.
    std::vector<std::string> children(const std::string& prefix) const {
        // The closing dot keeps weaponDamage.1 from also matching names that start with
        // weaponDamage.10. The map is sorted, so names with the same prefix stand together and the
        // walk can stop at the first that differs.
        const std::string p = prefix.empty() ? "" : prefix + ".";
        std::vector<std::string> out;
        for (auto it = cells_.lower_bound(p); it != cells_.end() && it->first.compare(0, p.size(), p) == 0;
             ++it) {
            // Below neetParam, the name neetParam.3.life leaves 3.life, and the part is 3. The
            // other fields of that record give 3 again and are dropped.
            const std::string rest = it->first.substr(p.size());
            const std::string part = rest.substr(0, rest.find('.'));
            if (std::find(out.begin(), out.end(), part) == out.end()) out.push_back(part);
        }
        // The map orders names as text, with 10 before 2, which would put list elements into the
        // wrong cells.
        if (std::all_of(out.begin(), out.end(), isIndex))
            std::sort(out.begin(), out.end(),
                      [](const std::string& a, const std::string& b) { return std::stol(a) < std::stol(b); });
        return out;
    }

    // Checks the type first and then the range, and writes only when both hold.
    static bool store(const std::string& name, const Cell& c, const json& v, std::string& error) {
        if (c.kind == Kind::Bool) {
            if (v.is_boolean()) return *static_cast<bool*>(c.ptr) = v.get<bool>(), true;
            // 0 and 1 also pass for a flag, but only as whole numbers: 1.0 is refused here.
            if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1))
                return *static_cast<bool*>(c.ptr) = v.get<long long>() == 1, true;
            return fail(error, name, "wants true or false");
        }
        if (!v.is_number()) return fail(error, name, "wants a number");
        const double d = v.get<double>();
        // The test is on the value and not on how it is written, so 5.0 passes for an int cell and
        // 5.5 does not.
        if (c.kind == Kind::Int && (!std::isfinite(d) || d != std::floor(d)))
            return fail(error, name, "wants a whole number, not " + v.dump());
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
        // too. It also keeps the cast to int below within what an int can hold.
        if (!(d >= c.lo && d <= c.hi)) {
            std::ostringstream s;
            s << "must be between " << c.lo << " and " << c.hi << ", not " << v.dump();
            return fail(error, name, s.str());
        }
        if (c.kind == Kind::Int)
            *static_cast<int*>(c.ptr) = static_cast<int>(d);
        else
            *static_cast<float*>(c.ptr) = static_cast<float>(d);
        return true;
    }

    std::map<std::string, Cell> cells_;
};

// Stripping \r matters because files are read in binary, where a line ending in \r\n keeps its \r
// after getline.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A CSV value as JSON: true/false, a whole number or a number.
bool csvValue(const std::string& text, json& v) {
    if (text == "true" || text == "false") return v = text == "true", true;
    // Without this, strtoll would stop at once on the terminator and an empty value would count as
    // 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // Whole numbers are tried first so that 0 and 1 stay integers, as flag cells need. For 1.5
    // strtoll stops at the point and strtod reads the text again from its start. A number too long
    // for long long is capped at its limit, which the range check then refuses.
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (*end == '\0') return v = n, true;
    const double d = std::strtod(text.c_str(), &end);
    if (*end != '\0') return false;
    return v = d, true;
}

}  // namespace

bool applyTablesText(const std::string& text, bool isJson, BalanceTables& tables, std::string& error) {
    // The cells point into this copy, so an early return below leaves the caller's tables as they
    // were.
    BalanceTables work = tables;
    const Cells cells(work);
    if (isJson) {
        // With exceptions turned off, bad JSON comes back as a discarded value instead of being
        // thrown.
        const json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            error = "not valid JSON";
            return false;
        }
        if (!doc.is_object()) {
            error = "the tables file must be an object of cells";
            return false;
        }
        if (!cells.set("", doc, error)) return false;
    } else {
        std::istringstream in(text);
        std::string line;
        // Blank and comment lines are counted too, so the number in an error is the line's place
        // in the file. The header is skipped on the first line only. When a cell appears twice,
        // the later line wins.
        for (int n = 1; std::getline(in, line); ++n) {
            line = trim(line);
            if (line.empty() || line[0] == '#' || (n == 1 && line == "cell,value")) continue;
            const size_t comma = line.find(',');
            // Exactly one comma is accepted, so a decimal comma such as 1,5 after the name is an
            // error and not a silently cut value.
            if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos) {
                error = "line " + std::to_string(n) + ": want cell,value";
                return false;
            }
            const std::string name = trim(line.substr(0, comma));
            json v;
            if (!csvValue(trim(line.substr(comma + 1)), v)) {
                error = name + " wants a number, not " + trim(line.substr(comma + 1));
                return false;
            }
            if (!cells.set(name, v, error)) return false;
        }
    }
    // Reached only when all values were accepted.
    tables = work;
    return true;
}

bool applyTablesFile(const std::string& path, BalanceTables& tables, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    const std::string text = s.str();
    auto endsWith = [&](const char* e) {
        const std::string x(e);
        // The length is compared first, because the unsigned subtraction would wrap for a path
        // shorter than the ending.
        return path.size() >= x.size() && path.compare(path.size() - x.size(), x.size(), x) == 0;
    };
    const std::string head = trim(text);
    // A known ending decides, whatever the content. With any other name, an opening brace means
    // JSON and all else is read as CSV.
    const bool isJson = endsWith(".json") || (!endsWith(".csv") && !head.empty() && head[0] == '{');
    if (!applyTablesText(text, isJson, tables, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace pelko::sim
