/*
 * Checks a loaded mod's tables for references that point outside their targets and for flag bits
 * the format does not define. CheckMod builds a Checker over the input, which runs every reference
 * rule, then the flag check per kind, then the graphic check of images.dat. The collected findings
 * are then stable-sorted; the list-size cache lives only for that run. The free functions turn
 * findings into lines or CSV, and IconCountOf reads the icon count the input needs.
 */
#include "tools/ModCheck.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "archives/PreviewLayout.h"
#include "dat/FormatFiles.h"
#include "editor/ControlMap.h"
#include "strings/Tbl.h"
#include "tools/ModCheckRules.h"
#include "tools/TableCsv.h"

namespace ostrel {

namespace {

// The images.dat variable holding, per image, the string number of its graphic path.
constexpr int ImagesGrpVariable = 0;

// Range(130) gives "0-129"; a count of 0 or less gives "none".
std::string Range(int64_t count) { return count > 0 ? "0-" + std::to_string(count - 1) : "none"; }

// Digits are prepended lowest first, and the do-while runs at least once, so 0 gives "0x0" and
// 0x1F0 gives "0x1F0", without padding.
std::string Hex(uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

// A value as its field holds it: the field's bytes, unsigned.
uint32_t FieldValue(const FileData& table, int e, int v) {
    // Masking keeps only the field's bytes, so a one-byte field whose value comes back as -1 reads
    // 0xFF rather than 0xFFFFFFFF.
    auto raw = static_cast<uint32_t>(table.Value(e, v));
    switch (table.Size(v)) {
        case 1: return raw & 0xFFu;
        case 2: return raw & 0xFFFFu;
        default: return raw;
    }
}

// Any size other than 1 or 2 counts as four bytes.
uint32_t AllOnes(int size) { return size == 1 ? 0xFFu : size == 2 ? 0xFFFFu : 0xFFFFFFFFu; }

size_t TblCount(const CustomFile& file) { return TblStringCount(file.Data); }

class Checker {
public:
    explicit Checker(const ModCheckInput& input) : in_(input) {}

    // The passes only set the insertion order. The stable sort then puts errors before warnings by
    // the enum's order, then orders by kind, entry and variable, keeping insertion order for equal
    // keys.
    std::vector<ModFinding> Run() {
        for (const ReferenceRule& rule : ReferenceRules()) CheckRule(rule);
        for (int kind = 0; kind < DatKindCount; ++kind) CheckFlags(kind);
        CheckGraphics();
        std::stable_sort(findings_.begin(), findings_.end(), [](const ModFinding& a, const ModFinding& b) {
            return std::tie(a.Severity, a.Kind, a.Entry, a.Variable) < std::tie(b.Severity, b.Kind, b.Entry, b.Variable);
        });
        return std::move(findings_);
    }

private:
    // Null for a kind out of range, not given or not loaded, which makes every check that needs it
    // skip.
    const FileData* Table(int kind) const {
        const FileData* t = kind >= 0 && kind < DatKindCount ? in_.Tables[static_cast<size_t>(kind)] : nullptr;
        return t && t->Loaded() ? t : nullptr;
    }
    const CustomFile* Strings(int tbl) const {
        const CustomFile* f = tbl >= 0 && tbl < TblKindCount ? in_.StringTables[static_cast<size_t>(tbl)] : nullptr;
        return f && f->Loaded() ? f : nullptr;
    }
    // Each list is asked for once per check.
    std::optional<size_t> ListSize(const std::string& name) const {
        // nullopt is cached as well, both for a missing list and when no ListSize function was
        // given, so neither is asked again.
        auto [at, added] = listSizes_.try_emplace(name);
        if (added && in_.ListSize) at->second = in_.ListSize(name);
        return at->second;
    }
    std::string Caption(int kind, int v) const {
        const Lines* lines = in_.FormatLines[static_cast<size_t>(kind)];
        std::string caption = lines ? VariableCaption(*lines, v) : "";
        // A variable without a caption still gets a readable name, such as "Variable 7".
        return caption.empty() ? "Variable " + std::to_string(v) : caption;
    }
    std::string EntryName(int kind, int e) const {
        const Lines* names = in_.EntryNames[static_cast<size_t>(kind)];
        // Entries past the end of the entry list get an empty name.
        return names && e >= 0 && static_cast<size_t>(e) < names->size() ? (*names)[static_cast<size_t>(e)] : "";
    }

    void Add(FindingSeverity severity, int kind, int e, int v, const std::string& control, int unitPage,
             uint32_t value, std::string problem) {
        findings_.push_back({severity, kind, e, EntryName(kind, e), v, Caption(kind, v), control, unitPage, value,
                             std::move(problem)});
    }

    // What is wrong with `value` under `rule`; "" when it points somewhere.
    struct Verdict {
        bool Checked = false;  // false when the target is not at hand
        std::string Problem;
        FindingSeverity Severity = FindingSeverity::Error;
    };

    // Leaving Checked false tells CheckRule the target is not at hand. `within` accepts values
    // below count, and count itself when noneAtCount makes it the "none" value.
    Verdict Judge(const ReferenceRule& rule, uint32_t value, int size) const {
        Verdict verdict;
        auto within = [&](uint64_t count, bool noneAtCount, std::string problem) {
            verdict.Checked = true;
            if (value < count || (noneAtCount && value == count)) return;
            verdict.Problem = std::move(problem);
        };
        switch (rule.Target) {
            case ReferenceTarget::Entries: {
                const FileData* target = Table(rule.TargetIndex);
                if (!target) break;
                int n = target->OutputEntrycount();
                // For 130 entries, values 0-129 and 130 pass; 131 is reported as "... has 130
                // entries (0-129, 130 = none)".
                within(static_cast<uint64_t>(n), true,
                       DatFileName(rule.TargetIndex) + ".dat has " + std::to_string(n) + " entries (" + Range(n) + ", " +
                           std::to_string(n) + " = none)");
                break;
            }
            case ReferenceTarget::Strings: {
                const CustomFile* file = Strings(rule.TargetIndex);
                // A string table without strings is a stand-in, not the mod's: nothing to check against.
                if (!file || TblCount(*file) == 0) break;
                size_t n = TblCount(*file);
                std::string name = TblFileName(rule.TargetIndex) + ".tbl has " + std::to_string(n) + " strings (";
                // With WithNone, strings count from 1 and 0 means none, so for 5 strings values 0
                // to 5 pass. Without it, values 0 to 4 pass.
                within(n, rule.WithNone,
                       rule.WithNone ? name + (n > 0 ? "1-" + std::to_string(n) + ", " : "") + "0 = none)"
                                     : name + Range(static_cast<int64_t>(n)) + ")");
                break;
            }
            case ReferenceTarget::Icons: {
                if (!in_.IconCount || *in_.IconCount == 0) break;
                // The game writes all ones where an order highlights no icon.
                if (value == AllOnes(size)) {
                    verdict.Checked = true;
                    break;
                }
                int n = *in_.IconCount;
                // No value besides all ones means "none" here, so with 40 icons only 0-39 pass.
                within(static_cast<uint64_t>(n), false,
                       "cmdicons.grp has " + std::to_string(n) + " icons (" + Range(n) + ")");
                break;
            }
            case ReferenceTarget::Scripts:
            case ReferenceTarget::Animations:
            case ReferenceTarget::ValueList: {
                std::optional<size_t> n = ListSize(rule.ListName);
                if (!n) break;
                std::string what = rule.Target == ReferenceTarget::Scripts      ? "scripts"
                                   : rule.Target == ReferenceTarget::Animations ? "animations"
                                                                                : "values";
                within(*n, false,
                       "the list " + rule.ListName + " has " + std::to_string(*n) + " " + what + " (" +
                           Range(static_cast<int64_t>(*n)) + ")");
                // An out-of-range value-list reference is only a warning; scripts and animations
                // stay errors.
                if (rule.Target == ReferenceTarget::ValueList) verdict.Severity = FindingSeverity::Warning;
                break;
            }
            case ReferenceTarget::Sublabels: {
                const CustomFile* stat = Strings(TblStatTxt);
                if (!stat) break;
                auto strings = static_cast<int64_t>(TblCount(*stat));
                // The sublabels are the stat_txt strings from FirstSublabelString to
                // LastSublabelString that exist. n is one more than their count so that 0, no
                // sublabel, also passes. n is 1 when stat_txt ends before the first one.
                int64_t n = 1 + std::clamp<int64_t>(std::min<int64_t>(strings, LastSublabelString + 1) - FirstSublabelString,
                                                    0, LastSublabelString - FirstSublabelString + 1);
                within(static_cast<uint64_t>(n), false,
                       "there are " + std::to_string(n - 1) + " sublabels (1-" + std::to_string(n - 1) +
                           ", 0 = no sublabel)");
                verdict.Severity = FindingSeverity::Warning;
                break;
            }
            case ReferenceTarget::SelectionCircle: {
                const FileData* images = Table(KindImages);
                if (!images) break;
                int n = images->OutputEntrycount();
                // Value v selects image FirstCircleImage + v, so v must stay below the image count
                // minus that offset; max keeps the bound at 0 when images.dat is shorter than the
                // offset.
                within(static_cast<uint64_t>(std::max(0, n - FirstCircleImage)), false,
                       "its image " + std::to_string(FirstCircleImage + static_cast<int64_t>(value)) +
                           " is past the end of images.dat (" + std::to_string(n) + " entries)");
                break;
            }
        }
        return verdict;
    }

    void CheckRule(const ReferenceRule& rule) {
        const FileData* table = Table(rule.Kind);
        // Nothing to check when the table is absent or has fewer variables than the rule names.
        if (!table || rule.Variable >= table->Varcount()) return;
        // A variable the game does not read cannot point anywhere harmful.
        const std::string caption = Caption(rule.Kind, rule.Variable);
        bool unused = caption.starts_with("Unused") || caption.starts_with("unused");
        const int v = rule.Variable;
        for (int e = 0; e < table->OutputEntrycount(); ++e) {
            if (!table->HasValue(e, v)) continue;
            uint32_t value = FieldValue(*table, e, v);
            Verdict verdict = Judge(rule, value, table->Size(v));
            // Whether the target is at hand does not depend on the value, so the first unchecked
            // verdict ends the whole rule.
            if (!verdict.Checked) return;
            if (verdict.Problem.empty()) continue;
            // Findings on unused variables are downgraded to warnings.
            Add(unused ? FindingSeverity::Warning : verdict.Severity, rule.Kind, e, v, rule.Control, rule.UnitPage,
                value, verdict.Problem);
        }
    }

    // The check box that shows a flag variable's bits, for the jump.
    static std::pair<std::string, int> FlagControl(int kind, int v) {
        // A check row's Tag of 1000 or more holds the variable number in its thousands, e.g. Tag
        // 3004 belongs to variable 3. The first match over the kind's pages wins; "" with -1 means
        // no control.
        for (const PageMap* page : AllPageMaps()) {
            if (page->Kind != kind) continue;
            for (const ControlRow* row : PageRows(*page))
                if (row->Kind == ControlKind::Check && row->Tag >= 1000 && row->Tag / 1000 == v)
                    return {row->Name, page->UnitPage};
        }
        return {"", -1};
    }

    void CheckFlags(int kind) {
        const FileData* table = Table(kind);
        const Lines* lines = in_.FormatLines[static_cast<size_t>(kind)];
        if (!table || !lines) return;
        for (int v = 0; v < table->Varcount(); ++v) {
            FormatVariable variable = VariableOf(*lines, v);
            if (!variable.IsFlags || variable.Flags.empty()) continue;
            // Field sizes are clamped to 1-4 bytes, giving 8 to 32 bits.
            const int bits = 8 * std::clamp(table->Size(v), 1, 4);
            // When the flags name every bit nothing is undefined; skipping also keeps the shift
            // below under 32, which would be undefined for a 32-bit unsigned operand.
            if (static_cast<int>(variable.Flags.size()) >= bits) continue;
            // A one-byte field with five named flags gives 0xFF & ~0x1F = 0xE0; a value 0x21 is
            // reported with 0x20 undefined and the flags 0x1F.
            const uint32_t undefined = AllOnes(table->Size(v)) & ~((1u << variable.Flags.size()) - 1u);
            auto [control, unitPage] = FlagControl(kind, v);
            for (int e = 0; e < table->OutputEntrycount(); ++e) {
                if (!table->HasValue(e, v)) continue;
                uint32_t value = FieldValue(*table, e, v);
                if ((value & undefined) == 0) continue;
                Add(FindingSeverity::Warning, kind, e, v, control, unitPage, value,
                    "bits the game does not define are set (" + Hex(value & undefined) + "; the flags are " +
                        Hex(~undefined & AllOnes(table->Size(v))) + ")");
            }
        }
    }

    void CheckGraphics() {
        const FileData* images = Table(KindImages);
        const CustomFile* names = Strings(TblImages);
        // Runs only with an archive lookup, a loaded images.dat and its image-name string table.
        if (!in_.HasFile || !images || !names || ImagesGrpVariable >= images->Varcount()) return;
        const size_t count = TblCount(*names);
        std::map<uint32_t, std::optional<std::string>> missing;  // by string number: the path not found
        for (int e = 0; e < images->OutputEntrycount(); ++e) {
            uint32_t value = FieldValue(*images, e, ImagesGrpVariable);
            if (value == 0 || value > count) continue;  // none, or a string reference already reported
            // Each string number is looked up once. The map holds the missing path, or nullopt
            // when the path was found or the string could not be read. Every entry using a missing
            // path gets its own error.
            auto [at, added] = missing.try_emplace(value);
            if (added) {
                // String numbers count from 1, TblString indexes from 0.
                std::optional<std::string_view> text = TblString(names->Data, value - 1);
                std::string path = GraphicPath(text.value_or(std::string_view()));
                if (text && !in_.HasFile(path)) at->second = path;
            }
            if (at->second)
                Add(FindingSeverity::Error, KindImages, e, ImagesGrpVariable, "ImgGRP", -1, value,
                    *at->second + " is in none of the archives");
        }
    }

    const ModCheckInput& in_;
    std::vector<ModFinding> findings_;
    mutable std::map<std::string, std::optional<size_t>> listSizes_;
};

const char* SeverityWord(FindingSeverity severity) { return severity == FindingSeverity::Error ? "error" : "warning"; }


std::string EntryText(const ModFinding& f) {
    return std::to_string(f.Entry) + (f.EntryName.empty() ? "" : " (" + f.EntryName + ")");
}

}  // namespace

std::string ModFinding::ShownValue() const {
    // Problems from the flag check begin with "bits ", so those values show in hexadecimal and all
    // others in decimal.
    return Problem.starts_with("bits ") ? Hex(Value) : std::to_string(Value);
}

std::string ModFinding::Text() const { return Caption + " " + ShownValue() + ": " + Problem; }

std::vector<ModFinding> CheckMod(const ModCheckInput& input) { return Checker(input).Run(); }

std::string FindingLine(const ModFinding& f) {
    return std::string(SeverityWord(f.Severity)) + ": " + DatFileName(f.Kind) + ".dat " + EntryText(f) + ": " +
           f.Text();
}

std::string FindingsCsv(const std::vector<ModFinding>& findings) {
    // Only the name, caption and problem pass through CsvField; the severity, file name, entry and
    // value are written as they are.
    std::string csv = "severity,table,entry,name,field,value,problem\n";
    for (const ModFinding& f : findings)
        csv += std::string(SeverityWord(f.Severity)) + "," + DatFileName(f.Kind) + ".dat," + std::to_string(f.Entry) +
               "," + CsvField(f.EntryName) + "," + CsvField(f.Caption) + "," + f.ShownValue() + "," +
               CsvField(f.Problem) + "\n";
    return csv;
}

std::optional<int> IconCountOf(const CustomFile& icons) {
    if (icons.Data.size() < 6) return std::nullopt;
    // The first two bytes, low byte first, give the count; data shorter than six bytes yields
    // nullopt.
    return icons.Data[0] | (icons.Data[1] << 8);
}

}  // namespace ostrel
